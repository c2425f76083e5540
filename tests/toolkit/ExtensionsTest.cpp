/*
 * Pins down the exact results of the toolkit's small helpers, including the edge cases callers may
 * rely on: empty lists, zero divisors, unknown layer names and opposing contact normals. Pure
 * helpers are tested without an engine, while those that touch scene objects, layers or the shared
 * random generator use the toolkit fixture. Random helpers are checked through fixed seeds or
 * through inputs that leave one possible outcome, so the tests give the same result on each run.
 */
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/extensions/CameraX.h"
#include "toolkit/extensions/CollisionX.h"
#include "toolkit/extensions/ColorExtensions.h"
#include "toolkit/extensions/ComponentX.h"
#include "toolkit/extensions/HierarchyX.h"
#include "toolkit/extensions/LayerMaskX.h"
#include "toolkit/extensions/ListX.h"
#include "toolkit/extensions/MathX.h"
#include "toolkit/extensions/QuaternionX.h"
#include "toolkit/extensions/RandomX.h"
#include "toolkit/extensions/SceneObjectX.h"
#include "toolkit/extensions/StringX.h"
#include "toolkit/extensions/UiRectX.h"

namespace ExtensionsTests {

using namespace PellmarkTools::Core::Extensions;

TEST(StringXTest, ShortNumberTexts) {
    struct Case {
        double value;
        const char* text;
    };
    // Shortened values are cut to two decimals, not rounded: 999999 gives 999.99K and 1999999
    // gives 1.99M. Small values are rounded instead and use a decimal comma, so 0.125 gives 0,13
    // and 999.999 comes out as 1K.
    const Case cases[] = {
        {999, "999"},        {1000, "1K"},       {1234, "1.23K"}, {1050, "1.05K"},
        {999999, "999.99K"}, {1000000, "1M"},    {0, "0"},        {0.5, "0,5"},
        {12.5, "12,5"},      {999.999, "1K"},    {100, "100"},    {1000000000, "1B"},
        {-1234, "-1.23K"},   {1999999, "1.99M"}, {0.125, "0,13"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringX::ToStringFormated(c.value), c.text) << c.value;
    EXPECT_EQ(StringX::ToStringFormated(1234), "1.23K");
    EXPECT_EQ(StringX::ToStringFormated(0), "0");
    EXPECT_EQ(StringX::ToStringFormated(12.5f), "12,5");
    // 2 to the power 40 is 1099511627776, or 1.0995 T, which is cut to 1.09 where rounding would
    // give 1.10.
    EXPECT_EQ(StringX::ToStringFormated(int64_t{1} << 40), "1.09T");

    // The names repeat in steps of five, with one Q for each full five after the name of the
    // remainder: 11 = 2 x 5 + 1 gives K followed by QQ.
    const char* suffixes[] = {"", "K", "M", "B", "T", "Q", "KQ", "MQ", "BQ", "TQ", "QQ", "KQQ"};
    for (int n = 0; n < 12; ++n) EXPECT_EQ(StringX::GetSuffix(n), suffixes[n]) << n;

    EXPECT_EQ(StringX::SeparateThousands(1234567), "1 234 567");
    EXPECT_EQ(StringX::SeparateThousands(123456, "."), ".123.456");
    EXPECT_EQ(StringX::SeparateThousands(123456, ","), "123,456");
    EXPECT_EQ(StringX::SeparateThousands(12), "12");
}

TEST(ListXTest, SeededDrawsRepeatAndEmptyListsFail) {
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    ListX::Shuffle(a, 42);
    ListX::Shuffle(b, 42);
    EXPECT_EQ(a, b);
    // Sorting a copy shows that the shuffle only reorders: no value is lost or doubled. The list
    // itself stays shuffled for the draws below.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<int> none, one{9};
    ListX::Shuffle(none, 1);
    ListX::Shuffle(one, 1);
    EXPECT_EQ(one, std::vector<int>{9});

    EXPECT_EQ(ListX::RandomIndex(a, 7), ListX::RandomIndex(a, 7));
    EXPECT_EQ(ListX::ShuffleRandomItem(a, 13), ListX::ShuffleRandomItem(a, 13));
    // EXPECT_THROW checks the type alone, so the message is caught and compared by hand, and
    // ADD_FAILURE covers a call that returns normally.
    try {
        ListX::RandomItem(none);
        ADD_FAILURE() << "an empty list must fail";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Can't get a random item from an empty list !");
    }
    EXPECT_THROW(ListX::ShuffleRandomItem(none, 3), std::out_of_range);
    EXPECT_THROW(ListX::ShuffleRandomItem(a, -3), std::out_of_range);
    EXPECT_THROW(ListX::FirstItem(none), std::out_of_range);
    EXPECT_THROW(ListX::LastItem(none), std::out_of_range);

    std::vector<int> list{1, 2};
    ListX::AddIfNotContains(list, 2);
    // Values are checked against the list as it grows: the first 3 is added, the second is then a
    // duplicate, and 1 was there from the start.
    ListX::AddIfNotContains(list, std::vector<int>{3, 3, 1});
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    // The 7 is not in the list and is passed over without an error.
    ListX::RemoveIfContains(list, std::vector<int>{2, 7});
    EXPECT_EQ(list, (std::vector<int>{1, 3}));
}

TEST(MathXTest, DivisionRemapAndDivisors) {
    int r = 0;
    EXPECT_EQ(MathX::EuclidianDivision(7, 2, r), 3);
    EXPECT_EQ(r, 1);
    // The quotient is cut towards zero: -7 / 2 gives -3, which leaves -7 - (-6) = -1. A floored
    // division would give -4 and 1.
    EXPECT_EQ(MathX::EuclidianDivision(-7, 2, r), -3);
    EXPECT_EQ(r, -1) << "the remainder takes the sign of p";
    // A zero divisor does not fault: the quotient is 0 and the whole of p becomes the remainder.
    EXPECT_EQ(MathX::EuclidianDivision(5, 0, r), 0);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(MathX::PGCD(12, 18), 6);
    EXPECT_EQ(MathX::PGCD(7, 3), 1);
    EXPECT_EQ(MathX::PGCD(0, 3), 0);
    // 5 is halfway through 0-10, so it maps to 100 + 0.5 x 100 = 150. Input past the range is
    // clamped, so 20 gives 200, and an empty source range such as 4-4 gives the lower target
    // bound.
    EXPECT_FLOAT_EQ(MathX::Remap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(MathX::Remap(20, 0, 10, 100, 200), 200);
    EXPECT_FLOAT_EQ(MathX::Remap(3, 4, 4, 100, 200), 100);
    EXPECT_TRUE(MathX::Inside(1, 1, 2));
    EXPECT_FALSE(MathX::Inside(2.5f, 1, 2));
}

// Leaves deferStart alone, so the base fixture has an engine running before each test body.
class ExtensionsSceneTest : public ToolkitTest {};

TEST_F(ExtensionsSceneTest, RandomHelpersFromTheSharedGenerator) {
    // Five distinct numbers are asked for from a range that holds three, as the upper bound 3 is
    // excluded. The first three are 0, 1 and 2 in some order, and the places that cannot be filled
    // hold 0.
    std::vector<int> numbers = RandomX::GetRandomNumbers(0, 3, 5, true);
    ASSERT_EQ(numbers.size(), 5u);
    std::vector<int> head(numbers.begin(), numbers.begin() + 3);
    std::sort(head.begin(), head.end());
    EXPECT_EQ(head, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(numbers[3], 0);
    EXPECT_EQ(numbers[4], 0);
    // Only the middle index has any weight, so the result is certain although the draw is random.
    EXPECT_EQ(RandomX::PickRandomFromWeightedProbabilityArray({0.0f, 1.0f, 0.0f}), 1);
    EXPECT_THROW(RandomX::PickRandomFromWeightedProbabilityArray({}), std::out_of_range);

    Quaternion q = RandomX::RandomQuaternion();
    EXPECT_TRUE(QuaternionX::IsEqualTo(q, q, 0.0f));
    // The two rotations are 10 degrees apart, which is outside a tolerance of 5 and inside one of
    // 11.
    EXPECT_FALSE(QuaternionX::IsEqualTo(Quaternion::Identity(), Quaternion::Euler(0, 10, 0), 5));
    EXPECT_TRUE(QuaternionX::IsEqualTo(Quaternion::Identity(), Quaternion::Euler(0, 10, 0), 11));
}

TEST_F(ExtensionsSceneTest, HierarchyLayersAndClosestObjects) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", &root->transform());
    GameObject* grandchild = GameObject::Create("Grandchild", &child->transform());
    GameObject* camObject = GameObject::Create("Cam", &root->transform());
    Camera* cam = camObject->AddComponent<Camera>();
    // Counts direct children: Child and Cam, but not Grandchild, which sits one level down.
    EXPECT_EQ(HierarchyX::GetOnlyChildren(root->transform()).size(), 2u);
    auto cams = HierarchyX::GetOnlyChildrenOfType<Camera>(root->transform());
    ASSERT_EQ(cams.size(), 1u);
    EXPECT_EQ(cams[0], cam);

    // Without the last argument only the object itself changes; with true the layer reaches the
    // whole subtree, down to the grandchild.
    SceneObjectX::SetLayer(*root, 4);
    EXPECT_EQ(grandchild->Layer(), 0);
    SceneObjectX::SetLayer(*root, 5, true);
    EXPECT_EQ(grandchild->Layer(), 5);

    GameObject* far = GameObject::Create("Far");
    far->transform().SetPosition({10, 0, 0});
    Camera* farCam = far->AddComponent<Camera>();
    // The cameras are at x = 0 and x = 10, so from x = 9 the distances are 9 and 1, and from x = 1
    // they are 1 and 9.
    EXPECT_EQ(SceneObjectX::FindClosestObjectsOfType<Camera>({9, 0, 0}), farCam);
    EXPECT_EQ(SceneObjectX::FindClosestObjectsOfType<Camera>({1, 0, 0}), cam);

    EXPECT_EQ(ComponentX::GetOrAddComponent<Camera>(*far), farCam);
    farCam->fieldOfView = 33.0f;
    // Child has no camera of its own yet, so the copy's target is added to it and then takes over
    // the field values.
    Camera* copied = ComponentX::CopyComponent(*child, *farCam);
    EXPECT_FLOAT_EQ(copied->fieldOfView, 33.0f);

    HierarchyX::SafeDestroyChildren(root->transform());
    // The child count is read after a frame has run. From here on the pointers to objects under
    // root are stale, while far is not in that tree and can still be used.
    engine->Tick();
    EXPECT_EQ(root->transform().ChildCount(), 0);
    // The returned null lets a caller destroy an object and clear its own pointer in one
    // statement.
    GameObject* gone = ObjectX::SafeDestroy(far);
    EXPECT_EQ(gone, nullptr);
}

TEST_F(ExtensionsSceneTest, LayerNamesCameraMasksAndRectEdges) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Nothing"), -1);
    Layers::Current().SetName(12, "Ghosts");
    EXPECT_EQ(Layers::NameToLayer("Ghosts"), 12);
    EXPECT_EQ(Layers::LayerToName(12), "Ghosts");

    GameObject* go = GameObject::Create("Cam");
    Camera* cam = go->AddComponent<Camera>();
    // Starting from an empty mask makes the next check exact: showing layer 12 must set bit 12 and
    // nothing else.
    cam->cullingMask = 0;
    CameraX::LayerCullingShow(*cam, "Ghosts");
    EXPECT_EQ(cam->cullingMask, 1u << 12);
    EXPECT_TRUE(CameraX::LayerCullingIncludes(*cam, "Ghosts"));
    CameraX::LayerCullingShow(*cam, "Nothing");  // an unknown name stands for layer 31
    EXPECT_TRUE(LayerMaskX::Contains(cam->cullingMask, 31));
    EXPECT_FALSE(CameraX::LayerCullingIncludes(*cam, 1u << 31)) << "the sign bit alone";
    CameraX::LayerCullingHide(*cam, "Ghosts");
    EXPECT_FALSE(CameraX::LayerCullingIncludes(*cam, "Ghosts"));
    // Layer numbers wrap at 32, so 35 tests the same bit as 35 - 32 = 3.
    EXPECT_TRUE(LayerMaskX::Contains(1u << 3, 35));

    RectTransform* rt = GameObject::Create("Panel")->AddComponent<RectTransform>();
    rt->SetOffsetMin({1, 2});
    rt->SetOffsetMax({-3, -4});
    // Each edge changes one coordinate and keeps the other: left sets the x of the lower offset,
    // and top sets the y of the upper offset with its sign turned, so an inset of 20 is stored as
    // -20.
    UiRectX::SetLeft(*rt, 10);
    UiRectX::SetTop(*rt, 20);
    EXPECT_EQ(rt->OffsetMin(), (Vector2{10, 2}));
    EXPECT_EQ(rt->OffsetMax(), (Vector2{-3, -20}));

    // Six digits carry no alpha, so it becomes 1. Hex 80 is 128, which gives 128 / 255 for green.
    Color c = ColorExtensions::HexToColor("FF8000");
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    ColorExtensions::HexToColor("zz");
    EXPECT_TRUE(log->Contains("is not a RRGGBB colour"));
}

TEST_F(ExtensionsSceneTest, LayerNamesComeFromTheProjectSettings) {
    // The fixture has already started an engine, and the names are taken up at start-up, so the
    // engine is dropped before the file is written and then started again.
    engine.reset();
    WriteContent("settings/Layers.json",
                 R"({"layers": {"3": "Water", "40": "Bad", "x": "Worse", "5": 7}})");
    StartEngine();
    // One bad entry does not cost the others: Water is kept, the built-in Default remains, and the
    // number out of range, the key that is no number and the value that is no text are each
    // reported.
    EXPECT_EQ(Layers::NameToLayer("Water"), 3);
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Bad"), -1);
    EXPECT_TRUE(log->Contains("layer '40' is not a number 0-31"));
    EXPECT_TRUE(log->Contains("layer 'x' is not a number 0-31"));
    EXPECT_TRUE(log->Contains("the name of layer 5 is not a text"));
}

TEST(CollisionXTest, AveragesOfContactPoints) {
    Collision none;
    EXPECT_EQ(CollisionX::GetAverageNormal(none), Vector3::Zero());
    EXPECT_THROW(CollisionX::GetAverageCenter(none), std::out_of_range);
    Collision c;
    c.contacts.push_back({{0, 0, 0}, {0, 1, 0}, 0, nullptr, nullptr});
    c.contacts.push_back({{2, 0, 0}, {1, 0, 0}, 0, nullptr, nullptr});
    EXPECT_EQ(CollisionX::GetAverageCenter(c), (Vector3{1, 0, 0}));
    // The normals add up to (1, 1, 0), which is scaled to length 1, so x is 1 / sqrt(2) = 0.7071
    // and not the plain mean of 0.5.
    Vector3 n = CollisionX::GetAverageNormal(c);
    EXPECT_NEAR(n.x, 0.7071f, 1e-3);
    Collision opposite;
    opposite.contacts.push_back({{0, 0, 0}, {0, 1, 0}, 0, nullptr, nullptr});
    opposite.contacts.push_back({{0, 0, 0}, {0, -1, 0}, 0, nullptr, nullptr});
    // Opposing normals cancel out and leave no direction, so the result is the zero vector, the
    // same as with no contacts.
    EXPECT_EQ(CollisionX::GetAverageNormal(opposite), Vector3::Zero());
}

}  // namespace ExtensionsTests
