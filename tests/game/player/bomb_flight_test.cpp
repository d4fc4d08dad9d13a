// Every thrown bomb lands: one whose tile broke while it flew falls on to the next tile of the stack, or pops on
// the ground with a puff when nothing is left below; the sub-bombs of a power-up bomb do the same. The real bomb
// templates are thrown by a Projectil at a tower standing on a ground tagged "Ground".
#include <gtest/gtest.h>

#include <string>

#include "engine/data/template.h"
#include "engine/physics/collider.h"
#include "game/core/spawn_template.h"
#include "game/player/bomb_explosion.h"
#include "game/player/mining_scene.h"
#include "game/player/projectil.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using namespace game_test;
using engine::Vec3;

class BombFlightTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::World::Batch batch(world());
        buildManagers(world(), {1});
        engine::GameObject* ground = world().createObject("Ground");
        ground->setTag("Ground");
        ground->transform().setPosition({0.f, -0.5f, 0.f});
        ground->addComponent<engine::BoxCollider>()->setSize({30.f, 1.f, 30.f});
        thrower = make<Projectil>("Thrower");
        thrower->_heightParabola = 0.3f;
        engine::GameObject* fire = world().createObject("FirePoint", &thrower->transform());
        fire->transform().setPosition({0.f, 1.75f, 0.f});
        thrower->_firePoint = &fire->transform();
    }

    /// Aims at `tile` and throws a copy of the template `bomb` at it, as the attack does.
    engine::GameObject* thrown(const std::string& bomb, TileStates& tile) {
        thrower->SetTileAtack(&tile.gameObject());
        world().step(kFrame);
        engine::GameObject* b = SpawnTemplate(engine::TemplateRef(bomb), Vec3(0.f), engine::identityQuat());
        thrower->theBombAtack = b;
        thrower->MoveAtack();
        return b;
    }
    int count(const std::string& name) {
        int n = 0;
        for (engine::GameObject* root : world().roots()) n += root->name() == name && !root->destroyRequested();
        return n;
    }
    void frame() { world().step(kFrame); }
    Tower* tower(const std::string& name, int tiles) {
        engine::World::Batch batch(world());
        return buildStack(world(), name, {0.f, 0.f, 2.5f}, std::vector<int>(static_cast<std::size_t>(tiles), 1));
    }
    static int standing(const Tower& t) {
        int n = 0;
        for (const auto& tile : t.Tiles) n += tile && !tile->broken();
        return n;
    }
    int bombsLeft() { return static_cast<int>(world().findAll<BombExplosion>().size()); }
    /// Frames until no bomb is left, at most three seconds (the bombs' own time-out is six); the effects of the
    /// last frames are still there.
    void untilBombsAreGone() {
        for (int i = 0; i < 150 && bombsLeft() > 0; ++i) frame();
    }

    Projectil* thrower = nullptr;
};

TEST_F(BombFlightTest, ABombWhoseTileBrokeInFlightFallsOnToTheNextTileOrPopsOnTheGround) {
    struct Case {
        const char* what;
        int tiles;         // in the tower; the top one breaks as the bomb leaves
        int hitsExpected;  // the tile below takes the bomb
        int puffsExpected;
    } cases[] = {
        {"a tile below the broken top", 3, 1, 0},
        {"nothing left below", 1, 0, 1},
    };
    for (const Case& c : cases) {
        Tower* tower = this->tower(c.what, c.tiles);
        frame();
        TileStates& top = tileOf(*tower, c.tiles - 1);
        thrown("bomb", top);
        top.LostDurability(5);  // broken by an earlier bomb
        untilBombsAreGone();
        EXPECT_EQ(bombsLeft(), 0) << c.what << ": no bomb is left in the air";
        EXPECT_EQ(count("Explosion"), c.hitsExpected) << c.what;
        EXPECT_EQ(count("BombPuff"), c.puffsExpected) << c.what;
        EXPECT_EQ(standing(*tower), c.tiles - 1 - c.hitsExpected) << c.what;
        for (engine::GameObject* root : world().roots())
            if (root->name() == "BombPuff") {
                EXPECT_NEAR(root->transform().position().y, 0.2f, 0.2f) << "on the ground";
            }
        world().destroy(tower->gameObject());
        world().run(100, kFrame);  // the effects are gone
    }
}

TEST_F(BombFlightTest, TheSubBombsOfAPowerUpBombWhoseTowerWasBlastedPopOnTheGround) {
    Tower* tower = this->tower("tower", 4);
    frame();
    thrown("double_bomb", tileOf(*tower, 3));
    world().run(10, kFrame);
    ASSERT_EQ(bombsLeft(), 2);
    for (auto& tile : tower->Tiles) tile->LostDurability(1000);  // a dynamite takes the tower meanwhile
    untilBombsAreGone();
    EXPECT_EQ(bombsLeft(), 0) << "no sub-bomb hovers where the tower stood";
    EXPECT_EQ(count("BombPuff"), 2);
    EXPECT_EQ(count("Explosion"), 0);
}

}  // namespace

}  // namespace game
