// Level1's gem shop has one marker with one rule: the tutorial shows it when it reveals the shop, and it goes for
// the rest of the level once the miner steps onto the shop's pad.
#include <gtest/gtest.h>

#include "engine/data/scene_file.h"
#include "engine/object/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/data_manager.h"
#include "game/economy/gem_trade.h"
#include "game/player/player.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using Orvel::Utilities::DataManager;

class GemStoreMarkerTest : public game_test::GameFixture {
protected:
    // Arrow heads (cones) shown over the shop.
    int markersOverShop() {
        const engine::Vec3 shop = world().findFirst<GemTrade>()->transform().position();
        int count = 0;
        for (engine::MeshRenderer* r : world().findAll<engine::MeshRenderer>()) {
            const engine::Vec3 p = r->transform().position();
            const float away = glm::distance(glm::vec2(p.x, p.z), glm::vec2(shop.x, shop.z));
            if (r->mesh == engine::MeshKind::Cone && away < 2.5f) ++count;
        }
        return count;
    }
};

TEST_F(GemStoreMarkerTest, OneMarkerShowsOverTheRevealedShopAndGoesWhenTheMinerStepsOn) {
    DataManager::SaveData<std::int32_t>("TutorialStep", 4);
    DataManager::SaveData<bool>("TutorialGem", true);  // the shop was revealed before a restart
    engine::loadSceneByName(world(), "Level1");
    world().run(3);
    ASSERT_TRUE(world().findFirst<GemTrade>());
    EXPECT_EQ(markersOverShop(), 1);
    Player* miner = world().findFirst<Player>();
    ASSERT_TRUE(miner);
    miner->transform().setPosition(world().findFirst<GemTrade>()->transform().position());
    world().run(10);
    miner->transform().setPosition(engine::Vec3(0.f));
    world().run(10);
    EXPECT_EQ(markersOverShop(), 0) << "gone once the miner has been there";
}

}  // namespace

}  // namespace game
