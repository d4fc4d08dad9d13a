// How the game shows what happens: tiles crack and shed debris in their colour, the bag count rides over the
// stack, and the level-complete moment comes once when the gate appears.
#include <gtest/gtest.h>

#include "engine/data/template.h"
#include "engine/object/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/ui/text.h"
#include "game/feel/bag_count.h"
#include "game/feel/level_complete_moment.h"
#include "game/feel/tile_wear.h"
#include "game/resources/bomb_bag.h"
#include "game/support/game_fixture.h"
#include "game/player/mining_scene.h"
#include "game/world/tile_states.h"

namespace game {

namespace {

using namespace game_test;

class FeelTest : public GameFixture {
protected:
    void frame() { world().step(kFrame); }
    // Bursts are told apart by object name. Those of earlier hits still in the world count too, so
    // the test expects a running total: 3 after three hits, 4 after the break.
    std::vector<engine::ParticleBurst*> debris() {
        std::vector<engine::ParticleBurst*> out;
        for (auto* b : world().findAll<engine::ParticleBurst>())
            if (b->gameObject().name() == "TileDebris") out.push_back(b);
        return out;
    }
};

}  // namespace

TEST_F(FeelTest, ATileCracksByTheDurabilityLostAndShedsDebrisInItsColour) {
    engine::Material sand;
    sand.setColor({0.8f, 0.6f, 0.2f, 1.f});
    Tower* tower;
    {
        engine::World::Batch batch(world());
        buildManagers(world(), {4});
        tower = buildStack(world(), "tower", {0.f, 0.f, 0.f}, {4});
    }
    TileStates& tile = *tower->Tiles.at(0);
    // The model hangs under the tile and is not handed to TileWear, which has to find it by
    // itself. Its material gives the debris its colour.
    auto* model = world().createObject("Model", &tile.transform())->addComponent<engine::MeshRenderer>();
    model->materials.push_back(&sand);
    auto* wear = tile.gameObject().addComponent<TileWear>();
    wear->_debrisVfx = engine::TemplateRef("tile_debris");
    frame();
    EXPECT_EQ(model->wear, 0.f);

    // A first hit shows even on a tough tile; later ones crack it by the share lost; a missed frame loses nothing.
    const float expected[] = {0.35f, 0.5f, 0.75f};
    // The tile takes 4 hits. One lost is 1/4, but that 0.25 is lifted to 0.35; two and three lost
    // show as they are, 2/4 = 0.5 and 3/4 = 0.75.
    for (float w : expected) {
        tile.LostDurability(1);
        frame();
        EXPECT_FLOAT_EQ(model->wear, w);
    }
    auto chips = debris();
    ASSERT_EQ(chips.size(), 3u);
    for (auto* c : chips) EXPECT_EQ(engine::Vec3(c->startColor.r, c->startColor.g, c->startColor.b), engine::Vec3(0.8f, 0.6f, 0.2f));

    tile.LostDurability(1);  // breaks: one last, bigger puff
    frame();
    EXPECT_EQ(debris().size(), 4u);
    frame();
    EXPECT_EQ(debris().size(), 4u) << "a broken tile sheds once";
}

TEST_F(FeelTest, TheBagCountRidesOverTheStackAndHidesWhenEmpty) {
    auto* bag = make<BombBag>("Miner");
    engine::GameObject* sign = world().createObject("Sign", &bag->transform());
    auto* label = world().createObject("Label", &sign->transform())->addComponent<engine::Text>();
    auto* count = bag->gameObject().addComponent<BagCount>();
    count->_bag = bag;
    count->_label = label;
    count->_sign = &sign->transform();
    frame();  // the bag takes its space from the upgrades before its first frame
    // 5 is the full count for the cases: 3 bombs read 3/5, and 5 read FULL.
    bag->SpaceInBag = 5;
    struct Case {
        int count;
        bool shown;
        const char* text;
    } cases[] = {{0, false, ""}, {3, true, "3/5"}, {5, true, "FULL"}, {0, false, "FULL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        bag->Count = c.count;
        frame();
        EXPECT_EQ(sign->activeSelf(), c.shown);
        // A hidden label's text is not checked, so the FULL of the last case is not compared with
        // anything.
        if (c.shown) {
            EXPECT_EQ(label->text, c.text);
        }
        // The height follows the count even while the sign is hidden: at 0.4 a bomb, 3 bombs lift
        // it 1.2 above baseHeight and 0 bring it back.
        EXPECT_FLOAT_EQ(sign->transform().localPosition().y, count->baseHeight + 0.4f * float(c.count));
    }
}

TEST_F(FeelTest, TheLevelCompleteMomentComesOnceWhenTheGateAppears) {
    for (bool openAtStart : {false, true}) {
        SCOPED_TRACE(openAtStart ? "gate open at the start (a restored level)" : "gate shown during play");
        engine::GameObject* gate = world().createObject("Gate");
        // The gate's state is set before the moment has its first frame, because a gate found open
        // then counts as a level already done and must not be celebrated.
        gate->setActive(openAtStart);
        engine::GameObject* banner = world().createObject("Banner");
        auto* moment = make<LevelCompleteMoment>("HUD");
        moment->_gate = gate;
        moment->_banner = banner;
        moment->bannerSeconds = 0.5f;
        auto chime = std::make_unique<engine::AudioClip>("chime", std::vector<float>(44100, 0.1f));
        moment->_audioSource = moment->gameObject().addComponent<engine::AudioSource>();
        moment->_chime = chime.get();
        engine::GameObject* bagFull = world().createObject("BagFull");
        moment->_hideOnComplete = {bagFull};
        frame();
        EXPECT_EQ(bagFull->activeSelf(), !openAtStart) << "a sign shows while the level goes on, not after";
        EXPECT_FALSE(banner->activeSelf());
        // In the run that began with an open gate this changes nothing, so banner and celebration
        // stay off.
        gate->setActive(true);
        frame();
        EXPECT_EQ(banner->activeSelf(), !openAtStart);
        EXPECT_EQ(moment->celebrating(), !openAtStart);
        EXPECT_FALSE(moment->_audioSource->isPlaying()) << "the chime waits for the gate's frame to pass";
        int framesToChime = 0;
        // The limit of 40 ends the wait in the restored run, where no chime comes.
        while (!moment->_audioSource->isPlaying() && framesToChime < 40) {
            frame();
            ++framesToChime;
        }
        // One is added for the gate's own frame, which ran before the counting began; the delay
        // may be off by one frame.
        if (!openAtStart) EXPECT_NEAR((framesToChime + 1) * kFrame, moment->chimeDelay, kFrame);
        else EXPECT_EQ(framesToChime, 40) << "no chime for a level that was already done";
        bagFull->setActive(true);  // the bag still full, its own component shows the sign again
        frame();
        EXPECT_FALSE(bagFull->activeSelf()) << "the level is done: its signs stay hidden";
        for (int i = 0; i < 40; ++i) frame();
        EXPECT_FALSE(banner->activeSelf()) << "the banner goes after its time";
        EXPECT_EQ(banner->transform().localScale().x, 1.f);
        // The second run shares this world, so the first one's objects must go. The moment also
        // holds a plain pointer to the chime, which this pass of the loop owns and frees at its
        // end.
        for (auto* g : {gate, banner, bagFull, &moment->gameObject()}) world().destroy(*g);
        frame();
    }
}

}  // namespace game
