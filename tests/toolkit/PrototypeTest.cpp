/*
 * Checks how Prototype copies, pools and reuses components, through a small component that counts
 * its clone and unclone hooks. The fixture builds one template row under a list and ticks once,
 * and the tests then clone and release copies and watch which object comes back. A released copy
 * goes to the pool of the template at the root of its chain, even when it was cloned from another
 * copy.
 */
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/RectTransform.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/prototype/Prototype.h"

namespace PrototypeTests {

using namespace PellmarkTools::Core::DesignPatterns;

class Row : public Prototype<Row> {
    RUBBLE_COMPONENT(Row)

public:
    int clones = 0;
    int unclones = 0;

protected:
    void OnClone() override { ++clones; }
    void OnUnclone() override { ++unclones; }
};

RUBBLE_REGISTER_COMPONENT(Row, Component, [](TypeInfo&) {})

class PrototypeTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        list = GameObject::Create("List");
        GameObject* go = GameObject::Create("Row", &list->transform());
        rect = go->AddComponent<RectTransform>();
        rect->anchorMin = {0.0f, 1.0f};
        rect->anchorMax = {1.0f, 1.0f};
        rect->pivot = {0.5f, 1.0f};
        rect->sizeDelta = {0.0f, 80.0f};
        go->transform().SetLocalPosition({1, 2, 3});
        go->transform().SetLocalScale({2, 2, 2});
        row = go->AddComponent<Row>();
        engine->Tick();  // scene start: the template hides itself
    }

    GameObject* list = nullptr;
    RectTransform* rect = nullptr;
    Row* row = nullptr;
};

TEST_F(PrototypeTest, TheTemplateHidesItselfAndCopiesTakeItsPlacement) {
    EXPECT_FALSE(row->gameObject().ActiveSelf());
    EXPECT_TRUE(row->IsOriginal());
    Row* copy = row->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->gameObject().ActiveSelf());
    EXPECT_EQ(copy->transform().Parent(), &list->transform());
    EXPECT_EQ(copy->transform().LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copy->transform().LocalScale(), (Vector3{2, 2, 2}));
    auto* copyRect = copy->gameObject().GetComponent<RectTransform>();
    ASSERT_NE(copyRect, nullptr);
    EXPECT_EQ(copyRect->anchorMin, rect->anchorMin);
    EXPECT_EQ(copyRect->pivot, rect->pivot);
    EXPECT_EQ(copyRect->sizeDelta, rect->sizeDelta);
    EXPECT_FALSE(copy->IsOriginal());
    EXPECT_EQ(copy->Original(), row);
    // The hook runs on the copy, so the count rises there.
    EXPECT_EQ(copy->clones, 1);
    engine->Tick();
    EXPECT_TRUE(copy->gameObject().ActiveSelf()) << "copies do not hide at their start";
}

TEST_F(PrototypeTest, ReleasedCopiesComeBackLastReleasedFirstBeforeAnyNewCopy) {
    Row* a = row->Clone();
    Row* b = row->Clone();
    Row* c = row->Clone();
    (void)c;
    // Counted after the three clones, so a reused copy leaves the number unchanged while a new one
    // would raise it.
    const size_t objects = engine->ObjectCount();
    a->Unclone();
    b->Unclone();
    EXPECT_FALSE(a->gameObject().ActiveSelf());
    EXPECT_EQ(a->unclones, 1);
    // The pool works as a stack: a and then b were released, so b comes out first and a second.
    EXPECT_EQ(row->Clone(), b);
    EXPECT_EQ(row->Clone(), a);
    EXPECT_EQ(engine->ObjectCount(), objects) << "no new copy was made";
    // One call from the first creation and one from the reuse: OnClone runs again when a copy
    // leaves the pool.
    EXPECT_EQ(a->clones, 2);

    row->Unclone();  // the template is never pooled
    EXPECT_TRUE(row->poolClones.empty());
    a->Unclone();
    a->Unclone();
    EXPECT_EQ(row->poolClones.size(), 2u) << "releasing twice pools the copy twice";
}

TEST_F(PrototypeTest, CopiesOfCopiesReleaseIntoTheTemplatesPool) {
    Row* copy = row->Clone();
    Row* grandchild = copy->Clone();
    EXPECT_EQ(grandchild->clonedFrom.Get(), copy);
    EXPECT_EQ(grandchild->Original(), row);
    grandchild->Unclone();
    // Release follows Original() to row rather than clonedFrom, which here is copy.
    EXPECT_EQ(row->poolClones.size(), 1u);
    EXPECT_TRUE(copy->poolClones.empty());
    Row* another = copy->Clone();  // the copy's own pool is empty: a new copy
    EXPECT_NE(another, grandchild);
    EXPECT_EQ(another->clonedFrom.Get(), copy);
}

TEST_F(PrototypeTest, APooledCopyDestroyedByItsSceneIsNeverHandedOutAgain) {
    Row* a = row->Clone();
    Row* b = row->Clone();
    a->Unclone();
    b->Unclone();
    // b was released last and would be next out, so destroying it forces the next Clone to pass
    // over a dead entry and reach a.
    Object::Destroy(&b->gameObject());
    engine->Tick();
    EXPECT_EQ(row->Clone(), a);
    // With a taken and b destroyed, the pool has nothing usable left, so this call has to make a
    // new copy.
    Row* fresh = row->Clone();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->gameObject().ActiveSelf());
}

TEST_F(PrototypeTest, DestroyingTheTemplateDestroysItsPooledCopiesButNotThoseInUse) {
    Row* inUse = row->Clone();
    Row* pooled = row->Clone();
    pooled->Unclone();
    // The raw pointers may dangle after the tick, while a Ref yields null once its target is
    // destroyed.
    Ref<Row> inUseRef(inUse), pooledRef(pooled);
    Object::Destroy(&row->gameObject());
    engine->Tick();
    EXPECT_EQ(pooledRef.Get(), nullptr);
    EXPECT_NE(inUseRef.Get(), nullptr);
}

}  // namespace PrototypeTests
