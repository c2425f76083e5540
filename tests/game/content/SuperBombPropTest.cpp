#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/src/props/PropCatalog.h"
#include "content/src/props/PropStyle.h"
#include "engine/core/Transform.h"
#include "game/destruction/SuperBomb.h"
#include "tests/game/content/ContentFixture.h"

// Breaking one barrel blasts the next one within its reach, which blasts in turn and sets off
// a third beyond the first blast; a barrel beyond every blast is left whole and unhurt.
TEST_F(ContentTest, AnExplosiveBarrelSetsOffTheBarrelsWithinItsBlastOnly) {
    const PropModel* model = PropCatalog::Model("ExplosiveBarrel", PropStyle::Living());
    ASSERT_NE(model, nullptr);
    const float reach = model->superBomb.radius;
    ASSERT_GT(reach, 1.0f);
    MakeFloor();
    GameObject* group = MakeGroup();
    // Along X: the first barrel, one inside its blast, one only the second blast reaches
    // and one out of every reach on the other side.
    const std::vector<float> spots{0.0f, 0.6f * reach, 1.3f * reach, -1.3f * reach};
    std::vector<SuperBomb*> bombs;
    for (float x : spots) {
        GameObject* go = Spawn("props/ExplosiveBarrel", group);
        ASSERT_NE(go, nullptr);
        go->transform().SetPosition({x, 0.0f, 0.0f});
        bombs.push_back(dynamic_cast<SuperBomb*>(go->GetComponent<Breakable>()));
        ASSERT_NE(bombs.back(), nullptr) << "the template carries a SuperBomb";
    }
    // Settling first: resting contacts must not crack a barrel.
    engine->RunSeconds(1.5f);
    for (SuperBomb* b : bombs) ASSERT_FALSE(b->cracked());
    const float lastHp = bombs[3]->hp();

    bombs[0]->TakeDamage(bombs[0]->hp());
    EXPECT_TRUE(bombs[0]->broke());
    EXPECT_TRUE(bombs[1]->broke()) << "the blast sets off the neighbour at once";
    EXPECT_TRUE(bombs[2]->broke()) << "the neighbour blasts in turn";
    EXPECT_FALSE(bombs[3]->broke());
    EXPECT_FLOAT_EQ(bombs[3]->hp(), lastHp) << "the chain reaches no farther";
}
