// Hit-testing and clicks: overlapping buttons, a non-interactable one on top, panels that block, labels that do
// not, canvases by sort order, and press / release rules. Every click goes through Input like a real tap.
#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {
// Taps buttons through the input path and counts the clicks that come out, to settle which object
// wins where several overlap. A HitCounter subscribes to a button's clicked event, and
// OverlapFixture places two overlapping buttons and watches both, so a test taps a canvas point
// and compares the two counts. The subscription captures the counter's address, so a counter must
// not move while its button can still fire. Some tests send whole taps in canvas units; the press
// and release test drives each pointer event itself, in window pixels obtained from px.
struct HitCounter {
    int clicks = 0;
    void watch(Button* b) {
        b->clicked().subscribe([this] { ++clicks; });
    }
};
}  // namespace

// Two buttons overlapping in x 400..500: "under" comes first in the hierarchy, "over" is drawn after it.
struct OverlapFixture : UiFixture {
    // At scale 0.5 and with y flipped, canvas point (450, 1000) is window point (225, 460), so a
    // missing conversion would hit the wrong place.
    OverlapFixture() : UiFixture(540, 960) {  // half-size window: clicks are converted through the canvas scale
        under = button("under", {350, 1000}, {300, 200});  // x 200..500
        over = button("over", {550, 1000}, {300, 200});    // x 400..700
        // The buttons keep the addresses of u and o, so a fixture has to stay where it was built
        // and cannot be copied.
        u.watch(under);
        o.watch(over);
    }
    void tapCanvas(Vec2 p) { input.clickCanvas(p); }
    Button* under;
    Button* over;
    HitCounter u, o;
};

TEST(UiHitTest, TopmostButtonTakesTheClickAndANonInteractableOneBlocks) {
    struct Case {
        const char* name;
        bool overInteractable;
        bool overActive;
        Vec2 tap;  // canvas units
        int underClicks, overClicks;
    } cases[] = {
        {"overlap goes to the one drawn last", true, true, {450, 1000}, 0, 1},
        {"only the lower one there", true, true, {250, 1000}, 1, 0},
        {"only the upper one there", true, true, {650, 1000}, 0, 1},
        {"outside both", true, true, {800, 1000}, 0, 0},
        {"dimmed button on top blocks the one below", false, true, {450, 1000}, 0, 0},
        {"dimmed button takes no click itself", false, true, {650, 1000}, 0, 0},
        {"lower one still works beside it", false, true, {250, 1000}, 1, 0},
        {"a hidden button is not there at all", true, false, {450, 1000}, 1, 0},
    };
    for (const Case& c : cases) {
        // A new fixture per case starts the counts at zero and keeps one case's dimmed or hidden
        // button out of the next.
        OverlapFixture f;
        f.over->interactable = c.overInteractable;
        f.over->gameObject().setActive(c.overActive);
        f.tapCanvas(c.tap);
        EXPECT_EQ(f.u.clicks, c.underClicks) << c.name;
        EXPECT_EQ(f.o.clicks, c.overClicks) << c.name;
        // Where neither count rises, findButtonAt must return null as well: a dimmed button on top
        // is not reported, and neither is the one it covers.
        Button* expect = c.overClicks ? f.over : (c.underClicks ? f.under : nullptr);
        EXPECT_EQ(ui::findButtonAt(f.world, f.px(c.tap)), expect) << c.name;
    }
}

TEST(UiHitTest, PanelsBlockAndLabelsLetThrough) {
    OverlapFixture f;
    // A label over the lower button's free part, and a panel over the upper one's free part.
    RectTransform* label = f.rect("label", {0, 0}, {0.5f, 0.5f}, {250, 1000}, {80, 80});
    label->gameObject().addComponent<Text>()->text = "GO";
    // Spans x 610..690, inside the 500..700 that belongs to "over" alone, so a tap there can be
    // lost to nothing but the panel.
    RectTransform* panel = f.rect("panel", {0, 0}, {0.5f, 0.5f}, {650, 1000}, {80, 80});
    panel->gameObject().addComponent<Image>()->color = {0, 0, 0, 0.5f};

    f.tapCanvas({250, 1000});
    f.tapCanvas({650, 1000});
    EXPECT_EQ(f.u.clicks, 1) << "a label does not take hits";
    EXPECT_EQ(f.o.clicks, 0) << "a panel image does";

    panel->gameObject().getComponent<Image>()->raycastTarget = false;  // decoration only
    f.tapCanvas({650, 1000});
    EXPECT_EQ(f.o.clicks, 1);

    // A label inside a button belongs to the button even when it takes hits itself.
    RectTransform* inner = f.rect("caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}, &f.under->gameObject());
    inner->gameObject().addComponent<Text>()->raycastTarget = true;
    f.tapCanvas({350, 1000});
    EXPECT_EQ(f.u.clicks, 2);
}

TEST(UiHitTest, HigherSortOrderCanvasIsHitFirstWhateverTheHierarchy) {
    OverlapFixture f;
    GameObject* popupRoot = f.world.createObject("Popup");
    popupRoot->addComponent<Canvas>()->sortOrder = -1;  // below the main canvas although created later
    // Spans x 200..300, wholly on top of "under", so the sort order alone decides who gets the tap
    // at x 250.
    RectTransform* rt = f.rect("popupButton", {0, 0}, {0.5f, 0.5f}, {250, 1000}, {100, 100}, popupRoot);
    rt->gameObject().addComponent<Image>();
    HitCounter p;
    p.watch(rt->gameObject().addComponent<Button>());

    f.tapCanvas({250, 1000});
    EXPECT_EQ(f.u.clicks, 1);
    EXPECT_EQ(p.clicks, 0);
    // Changing the order on a live canvas is enough: the next tap already sees it.
    popupRoot->getComponent<Canvas>()->sortOrder = 5;
    f.tapCanvas({250, 1000});
    EXPECT_EQ(f.u.clicks, 1);
    EXPECT_EQ(p.clicks, 1);
}

TEST(UiHitTest, AClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    OverlapFixture f;
    // pointerDown, pointerMove and pointerUp take window pixels, hence px. The away point lies
    // outside both buttons.
    Vec2 onUnder = f.px({250, 1000}), onOver = f.px({650, 1000}), away = f.px({900, 300});

    f.input.pointerDown(onUnder.x, onUnder.y);
    EXPECT_TRUE(f.under->pressed());
    f.input.pointerMove(away.x, away.y);
    EXPECT_FALSE(f.under->pressed()) << "pressed look only while the finger is over it";
    f.input.pointerMove(onUnder.x, onUnder.y);
    f.input.pointerUp(onUnder.x, onUnder.y);
    EXPECT_EQ(f.u.clicks, 1) << "sliding off and back still clicks";

    f.input.pointerDown(onUnder.x, onUnder.y);
    f.input.pointerUp(onOver.x, onOver.y);
    // Counts add up through this test, so the 1 is the click from the first block and nothing new.
    EXPECT_EQ(f.u.clicks + f.o.clicks, 1) << "released on another button: no click on either";

    f.input.pointerDown(onUnder.x, onUnder.y);
    f.under->interactable = false;  // became unaffordable while held
    f.input.pointerUp(onUnder.x, onUnder.y);
    EXPECT_EQ(f.u.clicks, 1);

    // Restored first, so that a missing click below can come only from the hiding.
    f.under->interactable = true;
    f.input.pointerDown(onUnder.x, onUnder.y);
    // Hidden and shown again before the release: the button is hittable when the finger lifts, so
    // the press has to be dropped at the moment of hiding.
    f.under->gameObject().setActive(false);
    f.under->gameObject().setActive(true);
    f.input.pointerUp(onUnder.x, onUnder.y);
    EXPECT_EQ(f.u.clicks, 1) << "hiding the button drops the press";

    f.input.pointerDown(onUnder.x, onUnder.y);
    f.input.handle({.type = InputEventType::FocusLost});
    f.input.pointerUp(onUnder.x, onUnder.y);
    EXPECT_EQ(f.u.clicks, 1) << "a lost press never clicks";
    EXPECT_FALSE(f.under->pressed());

    // Two fingers on two buttons click both.
    f.input.pointerDown(onUnder.x, onUnder.y, kFirstTouchPointer);
    f.input.pointerDown(onOver.x, onOver.y, kFirstTouchPointer + 1);
    // Released in the reverse order of the presses, which works only if each pointer id keeps its
    // own pressed button.
    f.input.pointerUp(onOver.x, onOver.y, kFirstTouchPointer + 1);
    f.input.pointerUp(onUnder.x, onUnder.y, kFirstTouchPointer);
    EXPECT_EQ(f.u.clicks, 2);
    EXPECT_EQ(f.o.clicks, 1);
}

TEST(UiHitTest, ButtonTintShowsPressedAndDimmedStates) {
    OverlapFixture f;
    EXPECT_EQ(f.under->currentTint(), Color(1.f));
    f.under->interactable = false;
    EXPECT_EQ(f.under->currentTint(), f.under->disabledTint);
    f.under->interactable = true;
    Vec2 p = f.px({250, 1000});
    f.input.pointerDown(p.x, p.y);
    // Read between press and release, since the pressed tint lasts only while the button is held.
    EXPECT_EQ(f.under->currentTint(), f.under->pressedTint);
    f.input.pointerUp(p.x, p.y);
}

TEST(UiHitTest, VisibleButtonsListsWhatABotCanPress) {
    OverlapFixture f;
    // Spans x 440..640, clear of the cover below, so being non-interactable is the one reason it
    // is left out.
    Button* dimmed = f.button("dimmed", {540, 400}, {200, 100});
    dimmed->interactable = false;
    Button* covered = f.button("covered", {900, 400}, {100, 100});
    // Spans x 750..1050 and y 250..550, which hides the whole of "covered".
    RectTransform* cover = f.rect("cover", {0, 0}, {0.5f, 0.5f}, {900, 400}, {300, 300});
    cover->gameObject().addComponent<Image>();
    // Spans x -550..-450, entirely left of the canvas.
    Button* offscreen = f.button("offscreen", {-500, 400}, {100, 100});
    (void)covered;
    (void)offscreen;

    auto list = f.ui.visibleButtons();
    std::vector<std::string> names;
    for (auto& v : list) names.push_back(v.name);
    // "under" is still visible at its centre (350 < 400, the start of "over").
    EXPECT_EQ(names, (std::vector<std::string>{"under", "over"}));
    for (auto& v : list) {
        EXPECT_EQ(ui::findButtonAt(f.world, v.center), v.button.get()) << v.name << ": a tap at its centre hits it";
        // 300 canvas units at scale 0.5 are 150 pixels.
        EXPECT_NEAR(v.screen.width(), 150.f, 0.01f) << "window pixels at half scale";
    }
}
