// PressPop: a held button shrinks and announces its press once, springs back when let go, and a dimmed or
// removed button gives no press. The Button may be destroyed while its PressPop lives (run under the asan preset).
#include <gtest/gtest.h>

#include "engine/ui/press_pop.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {

constexpr Vec2 kPressPopButtonAt{540, 960};

struct PressPopFixture : UiFixture {
    Button* buttonOf = button("Buy", kPressPopButtonAt, {300, 200});
    GameObject& object = buttonOf->gameObject();
    PressPop* pop = object.addComponent<PressPop>();
    int presses = 0;

    PressPopFixture() {
        pop->pressedScale = 0.8f;
        pop->springSeconds = 0.25f;
        pop->pressed().subscribe([this] { ++presses; });
        world.run(1);
    }
    float scale() const { return object.transform().localScale().x; }
};

}  // namespace

TEST(PressPop, AHeldButtonShrinksAndAnnouncesOncePerPressThenSpringsBackToRest) {
    PressPopFixture f;
    f.input.pointerDownCanvas(kPressPopButtonAt);
    f.world.run(5);
    EXPECT_FLOAT_EQ(f.scale(), 0.8f);
    EXPECT_EQ(f.presses, 1) << "one press however long it is held";

    f.input.pointerUpCanvas(kPressPopButtonAt);
    float largest = 0.f;
    for (int frame = 0; frame < 15; ++frame) {  // 0.25 s at 1/60 s
        f.world.run(1);
        largest = std::max(largest, f.scale());
    }
    EXPECT_GT(largest, 1.f) << "it springs past its size";
    EXPECT_FLOAT_EQ(f.scale(), 1.f) << "and rests after springSeconds";

    f.input.clickCanvas(kPressPopButtonAt);  // down and up between two frames: the press is never seen held
    f.input.pointerDownCanvas(kPressPopButtonAt);
    f.world.run(1);
    EXPECT_EQ(f.presses, 2);
}

TEST(PressPop, ADimmedButtonGivesNoPress) {
    struct Case {
        const char* name;
        bool dimBeforeThePress;
    } cases[] = {{"dimmed before the finger comes", true}, {"dimmed while the finger holds it", false}};
    for (const Case& c : cases) {
        PressPopFixture f;
        int clicks = 0;
        f.buttonOf->clicked().subscribe([&clicks] { ++clicks; });
        if (c.dimBeforeThePress) f.buttonOf->setInteractable(false);
        f.input.pointerDownCanvas(kPressPopButtonAt);
        f.world.run(1);
        if (!c.dimBeforeThePress) {
            ASSERT_EQ(f.presses, 1) << c.name;
            f.buttonOf->setInteractable(false);
        }
        f.world.run(20);
        EXPECT_FALSE(f.buttonOf->pressed()) << c.name;
        EXPECT_FLOAT_EQ(f.scale(), 1.f) << c.name << ": at rest under the finger";
        f.input.pointerUpCanvas(kPressPopButtonAt);
        f.world.run(1);
        EXPECT_EQ(f.presses, c.dimBeforeThePress ? 0 : 1) << c.name;
        EXPECT_EQ(clicks, 0) << c.name;
    }
}

TEST(PressPop, ItsButtonDestroyedWhileHeldLeavesItAtRestAndTouchingTheObjectAgainIsSafe) {
    PressPopFixture f;
    f.input.pointerDownCanvas(kPressPopButtonAt);
    f.world.run(1);
    f.world.destroy(*f.buttonOf);
    f.world.run(20);  // gone at the end of the first frame
    ASSERT_EQ(f.object.getComponent<Button>(), nullptr);
    EXPECT_FLOAT_EQ(f.scale(), 1.f);

    f.input.pointerUpCanvas(kPressPopButtonAt);
    f.input.pointerDownCanvas(kPressPopButtonAt);
    f.world.run(5);
    f.object.setActive(false);
    f.object.setActive(true);
    f.world.run(1);
    EXPECT_EQ(f.presses, 1);
    EXPECT_FLOAT_EQ(f.scale(), 1.f);
}
