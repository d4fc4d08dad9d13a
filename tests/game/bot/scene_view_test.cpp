// What the bot sees of the miner's bombs: each bomb on its back, and not the count sign that floats over them, which
// tells it when the bag is full.
#include <gtest/gtest.h>

#include "engine/object/world.h"
#include "engine/ui/text.h"
#include "game/bot/scene_view.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using SceneViewTest = game_test::GameFixture;

// The sign hangs under the stack beside the bombs, so a plain count of active children would be
// one too high whenever it shows.
TEST_F(SceneViewTest, TheBagsCountSignIsNoBomb) {
    engine::GameObject* miner = world().createObject("Miner");
    miner->setTag("Player");
    engine::GameObject* stack = world().createObject("BombStack", &miner->transform());
    engine::GameObject* sign = world().createObject("BagCount", &stack->transform());
    for (int i = 0; i < 3; ++i) world().createObject("Bomb", &stack->transform());
    struct Case {
        bool signShown;
        int bombsShown;
    };
    // With the sign shown, three bombs must give 3, not 4, and no bombs must give 0, not 1.
    for (Case k : {Case{false, 3}, Case{true, 3}, Case{true, 0}}) {
        SCOPED_TRACE(testing::Message() << "sign shown " << k.signShown << ", bombs " << k.bombsShown);
        sign->setActive(k.signShown);
        int i = 0;
        // The sign is skipped before `i++` runs, so it uses up no number: with bombsShown 3 the
        // bombs get 0, 1 and 2 and all show, with 0 none does.
        for (engine::Transform* child : stack->transform().children())
            if (&child->gameObject() != sign) child->gameObject().setActive(i++ < k.bombsShown);
        SceneView view = observeScene(world());
        ASSERT_TRUE(view.hasPlayer);
        EXPECT_EQ(view.carriedBombs, k.bombsShown);
    }
}

TEST_F(SceneViewTest, TheCountSignSaysWhenTheBombBagIsFull) {
    engine::GameObject* miner = world().createObject("Miner");
    miner->setTag("Player");
    engine::GameObject* stack = world().createObject("BombStack", &miner->transform());
    engine::GameObject* sign = world().createObject("BagCount", &stack->transform());
    // The text sits on a child of the sign, so hiding the sign leaves the label's own words
    // unchanged.
    auto* label = world().createObject("Label", &sign->transform())->addComponent<engine::Text>();
    world().createObject("Bomb", &stack->transform());
    struct Case {
        bool signShown;
        const char* says;
        bool full;
    };
    // Both conditions count: a shown sign saying "5/6" is not full, and neither is a hidden one
    // that still says "FULL".
    for (Case k : {Case{true, "FULL", true}, Case{true, "5/6", false}, Case{false, "FULL", false}}) {
        SCOPED_TRACE(testing::Message() << "sign shown " << k.signShown << ", saying " << k.says);
        sign->setActive(k.signShown);
        label->setText(k.says);
        SceneView view = observeScene(world());
        EXPECT_EQ(view.bombBagFull, k.full);
        // The one bomb stays active throughout, so neither the sign nor its words may alter the
        // count.
        EXPECT_EQ(view.carriedBombs, 1);
    }
}

}  // namespace

}  // namespace game
