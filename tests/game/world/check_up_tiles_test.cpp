#include "game/world/check_up_tiles.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

constexpr int kCheckUpTileLayer = 8;

class CheckUpTilesTest : public game_test::GameFixture {
protected:
    // A unit tile centred at `position`, on the tile layer unless told otherwise.
    CheckUpTiles* tile(const std::string& name, engine::Vec3 position, int layer = kCheckUpTileLayer) {
        engine::GameObject* g = world().createObject(name);
        g->setLayer(layer);
        g->transform().setPosition(position);
        g->addComponent<engine::BoxCollider>();
        auto* check = g->addComponent<CheckUpTiles>();
        check->_layer = engine::LayerMask::of(kCheckUpTileLayer);
        return check;
    }
    // A stack of `count` tiles from y = 0.5 up, one unit apart.
    std::vector<CheckUpTiles*> stack(int count, float x = 0.f) {
        std::vector<CheckUpTiles*> tiles;
        for (int i = 0; i < count; ++i)
            tiles.push_back(tile("t" + std::to_string(i), {x, 0.5f + static_cast<float>(i), 0.f}));
        return tiles;
    }
};

TEST_F(CheckUpTilesTest, TheTopIsTheFarthestTileAboveWithinTheSearchDistance) {
    auto tiles = stack(4);
    tile("bomb", {0.f, 4.5f, 0.f}, 3);  // not on the tile layer
    struct Case {
        std::size_t from;
        float distance;
        std::size_t top;
    } cases[] = {
        {0, 10.f, 3},  // the whole stack is within reach
        {1, 10.f, 3},
        {3, 10.f, 3},  // nothing above: its own top
        {0, 2.f, 2},   // a stack taller than the search: the farthest tile within it
        {0, 2.5f, 3},  // a tile entered exactly at the distance still counts
        {0, 0.4f, 0},  // nothing reached
    };
    for (const Case& c : cases) {
        tiles[c.from]->raycastDistance = c.distance;
        EXPECT_EQ(tiles[c.from]->TopOfTiles(), &tiles[c.top]->gameObject())
            << "from t" << c.from << " within " << c.distance;
    }
    // Tilted tiles look along their own up.
    tiles[0]->transform().setRotation(engine::eulerDegrees({0.f, 0.f, 90.f}));
    tiles[0]->raycastDistance = 10.f;
    EXPECT_EQ(tiles[0]->TopOfTiles(), &tiles[0]->gameObject());
}

TEST_F(CheckUpTilesTest, OfTwoTilesAtTheSameGreatestDistanceTheFirstReturnedWins) {
    auto tiles = stack(2);
    CheckUpTiles* twin = tile("twin", {0.f, 1.5f, 0.f});
    auto hits = engine::Physics::raycastAll(tiles[0]->transform().position(), engine::kUp, 10.f,
                                            engine::LayerMask::of(kCheckUpTileLayer));
    ASSERT_EQ(hits.size(), 2u);
    ASSERT_FLOAT_EQ(hits[0].distance, hits[1].distance);
    engine::GameObject* first = &hits[0].collider->gameObject();
    EXPECT_TRUE(first == &tiles[1]->gameObject() || first == &twin->gameObject());
    EXPECT_EQ(tiles[0]->TopOfTiles(), first);
}

}  // namespace

}  // namespace game
