// The on-screen joystick: dead zone, axis modes and snapping as documented in joystick.h, the floating
// background and handle under a dragged pointer, reset, and the keys / injected axes feeding the same values.
#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

using namespace engine;
using namespace engine::test;

// Checks first how a raw stick vector is shaped, then a live joystick fed by pointers, keys and
// injected axes. In the pointer tests the raw vector is the drag from the press point divided by
// the ring's 150-unit radius, and it goes through the same clamping, dead zone and snapping as the
// table. StickFixture nests the knob in the ring and the ring in the touch zone, and centerOf
// brings window positions back to canvas units to compare with the finger's. Held pointers, keys
// and axes carry over between steps of a test, so the steps depend on their order.
TEST(UiJoystick, ShapingTable) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        Vec2 raw;
        JoystickAxes axes;
        bool snapX, snapY;
        Vec2 want;
    } cases[] = {
        {"inside the dead zone", {0.05f, 0.f}, JoystickAxes::Both, false, false, {0, 0}},
        {"diagonal inside the dead zone", {0.06f, 0.06f}, JoystickAxes::Both, false, false, {0, 0}},
        {"just past it, not rescaled", {0.f, 0.1f}, JoystickAxes::Both, false, false, {0, 0.1f}},
        {"half way", {0.5f, 0.f}, JoystickAxes::Both, false, false, {0.5f, 0}},
        {"clamped to the rim", {2.f, 0.f}, JoystickAxes::Both, false, false, {1, 0}},
        {"clamped keeps direction", {3.f, -4.f}, JoystickAxes::Both, false, false, {0.6f, -0.8f}},
        {"horizontal mode drops y", {0.3f, 0.9f}, JoystickAxes::Horizontal, false, false, {0.3f, 0}},
        {"dead zone after dropping an axis", {0.05f, 0.9f}, JoystickAxes::Horizontal, false, false, {0, 0}},
        {"vertical mode drops x", {0.3f, 0.9f}, JoystickAxes::Vertical, false, false, {0, 0.9f}},
        {"snap both: near the x axis", {0.9f, 0.2f}, JoystickAxes::Both, true, true, {1, 0}},
        {"snap both: diagonal", {0.6f, 0.6f}, JoystickAxes::Both, true, true, {1, 1}},
        {"snap both: steep", {0.3f, 0.9f}, JoystickAxes::Both, true, true, {0, 1}},
        {"snap both: back-left diagonal", {-0.5f, -0.5f}, JoystickAxes::Both, true, true, {-1, -1}},
        {"snap both: small but past the dead zone", {-0.15f, 0.f}, JoystickAxes::Both, true, true, {-1, 0}},
        {"snap x only keeps y", {0.9f, 0.2f}, JoystickAxes::Both, true, false, {1, 0.2f}},
        {"snap on its own axis takes the sign", {0.5f, -0.2f}, JoystickAxes::Vertical, false, true, {0, -1}},
        {"not a number reads zero", {nan, 0.5f}, JoystickAxes::Both, false, false, {0, 0}},
    };
    for (const Case& c : cases) {
        // The dead zone goes by length after an axis is dropped: (0.06, 0.06) is 0.085 long and
        // reads zero, and (0.05, 0.9) in horizontal mode leaves 0.05 and does too. Snapping both
        // axes goes by direction, not size: 0.15 alone becomes 1, while 0.3 beside 0.9 becomes 0.
        // One component that is not a number zeroes both.
        Vec2 got = Joystick::shape(c.raw, 0.1f, c.axes, c.snapX, c.snapY);
        EXPECT_NEAR(got.x, c.want.x, 1e-5f) << c.name;
        EXPECT_NEAR(got.y, c.want.y, 1e-5f) << c.name;
    }
}

// A joystick whose zone is the lower half of the canvas, with a 300-unit ring and a 100-unit knob.
struct StickFixture : UiFixture {
    StickFixture() : UiFixture(540, 960) {
        RectTransform* zone = rect("Joystick", {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // With a size of zero the zone is exactly its anchor span, 1080 x 960 canvas units, so y
        // 960 is its upper edge.
        zone->anchorMax = {1.f, 0.5f};
        stick = zone->gameObject().addComponent<Joystick>();
        ring = rect("Background", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}, &zone->gameObject());
        ring->gameObject().addComponent<Image>()->cornerRadius = 150.f;
        // A child of the ring, so the knob travels along when the ring jumps to the finger.
        knob = rect("Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, &ring->gameObject());
        knob->gameObject().addComponent<Image>()->cornerRadius = 50.f;
        stick->background = ring;
        stick->handle = knob;
        // A button in the zone, drawn after the joystick: taps on it must not grab the stick.
        jump = button("Jump", {980, 100}, {120, 120});
    }
    Vec2 centerOf(RectTransform* rt) { return ui.screenToCanvas(screenOf(rt).center()); }
    Joystick* stick;
    RectTransform* ring;
    RectTransform* knob;
    Button* jump;
};

TEST(UiJoystick, RingAppearsUnderTheFingerAndTheHandleFollowsTheDrag) {
    StickFixture f;
    EXPECT_FALSE(f.ui.screenRect(f.ring->gameObject())) << "hidden while idle";

    f.input.pointerDownCanvas({300, 400});
    ASSERT_TRUE(f.stick->held());
    // The ring centres itself on the press, which is why the value is still zero until the finger
    // moves.
    EXPECT_NEAR(glm::distance(f.centerOf(f.ring), Vec2(300, 400)), 0.f, 0.01f);
    EXPECT_EQ(f.stick->value(), Vec2(0.f));

    // 75 units of drag over a radius of 150 give 0.5.
    f.input.pointerMoveCanvas({375, 400});  // half the ring's radius to the right
    EXPECT_NEAR(f.stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(f.stick->Vertical(), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(f.centerOf(f.knob), Vec2(375, 400)), 0.f, 0.01f);

    f.input.pointerMoveCanvas({300, 900});  // far above: clamped to the rim, knob stops at the radius
    EXPECT_NEAR(f.stick->Vertical(), 1.f, 1e-4f);
    // The drag of 500 units is cut to the 150-unit radius: 400 + 150 = 550.
    EXPECT_NEAR(glm::distance(f.centerOf(f.knob), Vec2(300, 550)), 0.f, 0.01f);

    // Scales only how far the knob travels. A drag of -150 still reads -1, but the knob moves 75
    // units, to x 225.
    f.stick->handleRange = 0.5f;
    f.input.pointerMoveCanvas({150, 400});
    EXPECT_NEAR(f.stick->Horizontal(), -1.f, 1e-4f);
    EXPECT_NEAR(glm::distance(f.centerOf(f.knob), Vec2(225, 400)), 0.f, 0.01f) << "handle range halves the travel";

    f.input.pointerUpCanvas({150, 400});
    EXPECT_FALSE(f.stick->held());
    EXPECT_EQ(f.stick->value(), Vec2(0.f));
    EXPECT_FALSE(f.ui.screenRect(f.ring->gameObject()));
}

TEST(UiJoystick, OnlyTouchesInItsZoneAndNotOnButtonsGrabIt) {
    StickFixture f;
    f.input.pointerDownCanvas({540, 1400});  // upper half
    EXPECT_FALSE(f.stick->held());
    f.input.pointerUpCanvas({540, 1400});

    int jumps = 0;
    f.jump->clicked().subscribe([&] { ++jumps; });
    // The point is inside the joystick's zone too, so the button has to win by being drawn later.
    f.input.pointerDownCanvas({980, 100});
    EXPECT_FALSE(f.stick->held());
    f.input.pointerUpCanvas({980, 100});
    EXPECT_EQ(jumps, 1);

    // A second finger cannot take the stick from the first.
    f.input.pointerDownCanvas({300, 400}, kFirstTouchPointer);
    f.input.pointerDownCanvas({700, 300}, kFirstTouchPointer + 1);
    // 150 units up would read a full 1 if this finger had the stick.
    f.input.pointerMoveCanvas({700, 450}, kFirstTouchPointer + 1);
    EXPECT_EQ(f.stick->value(), Vec2(0.f));
    // 75 units down from the first finger's own press point, hence -0.5.
    f.input.pointerMoveCanvas({300, 325}, kFirstTouchPointer);
    EXPECT_NEAR(f.stick->Vertical(), -0.5f, 1e-4f);
}

TEST(UiJoystick, ResetZeroesTheInputRecentresTheHandleAndLetsGoOfTheFinger) {
    StickFixture f;
    f.stick->hideWhenIdle = false;  // keep the ring on screen to see where it goes back to
    // Taken before the press, because the ring leaves this place as soon as it is touched.
    Vec2 rest = f.centerOf(f.ring);

    f.input.pointerDownCanvas({300, 400});
    f.input.pointerMoveCanvas({400, 500});
    EXPECT_GT(glm::length(f.stick->value()), 0.5f);

    // Called with the finger still down; no pointerUp has been sent.
    f.stick->Reset();
    EXPECT_EQ(f.stick->value(), Vec2(0.f));
    EXPECT_FALSE(f.stick->held());
    EXPECT_NEAR(glm::distance(f.centerOf(f.ring), rest), 0.f, 0.01f);
    EXPECT_NEAR(glm::distance(f.centerOf(f.knob), rest), 0.f, 0.01f);

    f.input.pointerMoveCanvas({450, 400});
    EXPECT_EQ(f.stick->value(), Vec2(0.f)) << "the finger still down takes the stick again, centred where it is";
    // Measured from x 450, where the finger took the stick again: 150 units is the full radius.
    // From the old press point at 300 the previous move would already have read 1.
    f.input.pointerMoveCanvas({600, 400});
    EXPECT_NEAR(f.stick->Horizontal(), 1.f, 1e-4f) << "and steers from there without being lifted";
    f.input.pointerUpCanvas({600, 400});
    EXPECT_FALSE(f.stick->held());

    // Hiding the joystick (camera moves do) resets it too, and a hidden stick reads zero.
    f.stick->gameObject().setActive(false);
    EXPECT_FALSE(f.stick->held());
    // Pressed while the stick is hidden and never released, so the key counts as soon as the stick
    // is shown.
    f.input.keyDown(Key::D);
    EXPECT_EQ(f.stick->value(), Vec2(0.f));
    f.stick->gameObject().setActive(true);
    EXPECT_NEAR(f.stick->Horizontal(), 1.f, 1e-4f);
}

TEST(UiJoystick, AFingerHeldThroughACameraMoveSteersAgainWhenTheStickIsBack) {
    StickFixture f;
    f.input.pointerDownCanvas({300, 400});  // the first drag starts the move...
    f.input.pointerMoveCanvas({400, 400});
    f.stick->gameObject().setActive(false);  // ...which hides the stick
    f.input.pointerMoveCanvas({300, 400});
    EXPECT_EQ(f.stick->value(), Vec2(0.f)) << "a hidden stick steers nothing";
    f.stick->gameObject().setActive(true);  // control comes back, the finger never left the glass
    // The first move after the stick returns only sets a new centre at (320, 400); the next one,
    // 200 units up, goes past the radius and steers fully.
    f.input.pointerMoveCanvas({320, 400});
    f.input.pointerMoveCanvas({320, 600});
    EXPECT_GT(f.stick->Vertical(), 0.9f);
    EXPECT_TRUE(f.stick->held());
}

TEST(UiJoystick, KeysAndInjectedAxesFeedTheSameValues) {
    StickFixture f;
    // Letters and arrows for one direction do not add up, so S with Down stays at -1, and opposite
    // keys cancel out.
    struct Case {
        std::vector<Key> keys;
        Vec2 want;
    } cases[] = {
        {{Key::D}, {1, 0}},
        {{Key::Left}, {-1, 0}},
        {{Key::W, Key::D}, {0.70710677f, 0.70710677f}},  // diagonals stay inside the circle
        {{Key::Up, Key::Down}, {0, 0}},
        {{Key::S, Key::Down}, {0, -1}},
    };
    for (const Case& c : cases) {
        for (Key k : c.keys) f.input.keyDown(k);
        EXPECT_NEAR(f.stick->Horizontal(), c.want.x, 1e-5f);
        EXPECT_NEAR(f.stick->Vertical(), c.want.y, 1e-5f);
        // Released before the next row, or the held keys would mix into its result.
        for (Key k : c.keys) f.input.keyUp(k);
    }
    EXPECT_EQ(f.stick->value(), Vec2(0.f));

    f.input.injectAxes(0.05f, 0.f);
    EXPECT_EQ(f.stick->value(), Vec2(0.f)) << "injected axes go through the dead zone";
    // Each axis is limited to 1 before the length is: scaling (-3, 0.4) directly would give about
    // -0.99 instead.
    f.input.injectAxes(-3.f, 0.4f);
    EXPECT_NEAR(f.stick->Horizontal(), -0.9284767f, 1e-5f);  // (-1, 0.4) brought back to length 1
    // (-1, 0.4) lies about 22° off the x axis, near enough to snap to it.
    f.stick->snapX = f.stick->snapY = true;
    EXPECT_EQ(f.stick->value(), Vec2(-1.f, 0.f));
    // Back off again, or the half drag below would snap to a full 1.
    f.stick->snapX = f.stick->snapY = false;

    // The injected (-3, 0.4) has not been cleared yet, so a horizontal zero shows that the finger
    // replaces the axes rather than adding to them.
    f.input.pointerDownCanvas({300, 400});  // a finger wins over the axes
    f.input.pointerMoveCanvas({300, 475});
    EXPECT_NEAR(f.stick->Horizontal(), 0.f, 1e-5f);
    EXPECT_NEAR(f.stick->Vertical(), 0.5f, 1e-5f);
    f.input.pointerUpCanvas({300, 475});
    f.input.clearAxes();
    EXPECT_EQ(f.stick->value(), Vec2(0.f));
}
