// Canvas scaling and rect-transform layout: anchors, pivots, stretch, nesting and scale, at several screen sizes;
// the scale that keeps the reference on screen, and canvases that keep to the safe area.
#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {
// Lays out canvases at known window sizes and compares the resulting window-pixel rectangles with
// values worked out by hand. Canvas units have y up from the bottom-left corner and window pixels
// have y down from the top-left, so the expected rectangles are written with pixels() and compared
// edge by edge here. World canvases also need a projector, a callback that turns a place in the
// world into a window point and a number of pixels per world unit; without one they are not laid
// out. Tests change a transform, a window size or the projector and simply ask again, with no
// rebuild call between.
void expectRect(const UiRect& got, const UiRect& want, const std::string& what) {
    EXPECT_NEAR(got.min.x, want.min.x, 0.01f) << what;
    EXPECT_NEAR(got.min.y, want.min.y, 0.01f) << what;
    EXPECT_NEAR(got.max.x, want.max.x, 0.01f) << what;
    EXPECT_NEAR(got.max.y, want.max.y, 0.01f) << what;
}
// A label over an object: a world canvas `size` canvas units big with a plate filling it; returns the plate.
GameObject* worldLabel(UiFixture& f, const char* name, Vec2 size, Canvas** canvas = nullptr) {
    GameObject* sign = f.world.createObject(name);
    Canvas* label = sign->addComponent<Canvas>();
    label->mode = CanvasMode::World;
    label->referenceResolution = size;
    // World units per canvas unit: a 300 x 100 label is 3 x 1 world units, or 60 x 20 pixels at 20
    // pixels per unit.
    label->worldScale = 0.01f;
    if (canvas) *canvas = label;
    GameObject* plate = f.world.createObject("plate", &sign->transform());
    // A zero margin makes the plate fill the canvas, so the plate's rectangle is also the label's.
    plate->addComponent<RectTransform>()->setStretch(0.f);
    plate->addComponent<Image>();
    return plate;
}
}  // namespace

TEST(UiLayout, CanvasScaleBlendsWidthAndHeightInLogSpace) {
    struct Case {
        Vec2 window;
        float match;
        float scale;
    } cases[] = {
        {{1080, 1920}, 0.5f, 1.f},     {{540, 960}, 0.5f, 0.5f},   {{2160, 3840}, 0.f, 2.f},
        {{1920, 1080}, 0.5f, 1.f},     // twice as wide, half as tall: neutral at 0.5
        {{1440, 1920}, 0.f, 1.33333f}, {{1440, 1920}, 1.f, 1.f},   {{1440, 1920}, 0.5f, 1.154701f},
        {{0, 0}, 0.5f, 1.f},           // a minimised window must not divide by zero
    };
    Canvas c;
    for (const Case& k : cases) {
        // The scale is (width / 1080)^(1 - match) · (height / 1920)^match. For 1440 x 1920 at
        // match 0.5 that is the root of 1.3333, or 1.1547; at match 1 only the height counts and
        // the scale is 1.
        c.matchWidthOrHeight = k.match;
        EXPECT_NEAR(c.scaleFor(k.window), k.scale, 1e-4f) << k.window.x << "x" << k.window.y << " match " << k.match;
    }
}

// The same scene at two window sizes: the phone's own resolution and a half-size portrait one, then a wider one
// where corner-anchored elements must stay in their corners while the canvas grows.
TEST(UiLayout, AnchorsAndPivotsPlaceRectanglesAtTwoScreenSizes) {
    // With both anchors at one point, size is the element's size; with anchors apart it is added
    // to their span, so -40 leaves a 20-unit margin on each side. For topRightRow the pivot lies
    // 110 left of and 330 below the top-right corner, giving a right edge of 970 and a top of 330.
    struct Element {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        UiRect at1080;  // window pixels at 1080x1920 (y down)
    } elements[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, pixels(440, 910, 640, 1010)},
        {"topRightRow", {1, 1}, {1, 1}, {1, 1}, {-110, -330}, {300, 60}, pixels(670, 330, 970, 390)},
        {"bottomLeftPivot", {0, 0}, {0, 0}, {0, 0}, {20, 40}, {100, 50}, pixels(20, 1830, 120, 1880)},
        {"stretchInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, pixels(20, 20, 1060, 1900)},
        {"bottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 120}, pixels(0, 1790, 1080, 1910)},
    };
    UiFixture f;
    std::vector<RectTransform*> rts;
    for (const Element& e : elements) {
        RectTransform* rt = f.rect(e.name, e.anchorMin, e.pivot, e.position, e.size);
        // The fixture's rect takes a single anchor, so the stretched elements get their second one
        // here.
        rt->anchorMax = e.anchorMax;
        rts.push_back(rt);
    }
    for (std::size_t i = 0; i < rts.size(); ++i) expectRect(f.screenOf(rts[i]), elements[i].at1080, elements[i].name);

    f.input.setScreenSize(540, 960);  // same aspect: everything halves
    for (std::size_t i = 0; i < rts.size(); ++i) {
        UiRect want{elements[i].at1080.min * 0.5f, elements[i].at1080.max * 0.5f};
        expectRect(f.screenOf(rts[i]), want, std::string(elements[i].name) + " at 540x960");
    }

    f.input.setScreenSize(1440, 1920);  // wider: scale 1.1547, canvas 1247 x 1663 units
    const float k = 1.154701f;
    // Offsets and sizes grow by k but are still measured from the window's corner, so the right
    // edge is 110 · k, about 127 pixels, in from 1440.
    expectRect(f.screenOf(rts[1]), pixels(1440 - 410 * k, 330 * k, 1440 - 110 * k, 390 * k), "top-right stays at the corner");
    expectRect(f.screenOf(rts[2]), pixels(20 * k, 1920 - 90 * k, 120 * k, 1920 - 40 * k), "bottom-left stays at the corner");
    expectRect(f.screenOf(rts[0]), pixels(720 - 100 * k, 960 - 50 * k, 720 + 100 * k, 960 + 50 * k), "centre");
}

TEST(UiLayout, ChildrenLayOutInTheirParentAndScaleAboutThePivot) {
    UiFixture f;
    RectTransform* panel = f.rect("panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    // Anchor and pivot are both the bottom-right corner, so the child's corner sits 10 units in
    // from the panel's: x 740 - 10 = 730 and y 1060 - 10 = 1050.
    RectTransform* child = f.rect("child", {1, 0}, {1, 0}, {-10, 10}, {100, 50}, &panel->gameObject());
    expectRect(f.screenOf(panel), pixels(340, 860, 740, 1060), "panel");
    expectRect(f.screenOf(child), pixels(630, 1000, 730, 1050), "child in the panel's bottom-right corner");

    // Half scale on the panel keeps its centre (the pivot) and shrinks the child towards it.
    panel->gameObject().transform().setLocalScale({0.5f, 0.5f, 1.f});
    expectRect(f.screenOf(panel), pixels(440, 910, 640, 1010), "scaled panel");
    expectRect(f.screenOf(child), pixels(585, 980, 635, 1005), "child of the scaled panel");

    // Moving an anchored object moves its children; hiding the parent takes both out of the layout.
    panel->anchoredPosition = {100, 0};
    expectRect(f.screenOf(child), pixels(685, 980, 735, 1005), "child follows");
    panel->gameObject().setActive(false);
    EXPECT_FALSE(f.ui.screenRect(child->gameObject()).has_value());
}

TEST(UiLayout, PlaceCenterAndStretchHelpersKeepTheirPromises) {
    UiRect parent{{0, 0}, {1000, 500}};
    // No object or canvas is needed, as layout works from the parent rectangle it is given.
    RectTransform rt;
    rt.anchorMin = {0.2f, 1.f};
    rt.anchorMax = {0.2f, 1.f};
    rt.pivot = {0.f, 1.f};
    rt.sizeDelta = {80, 40};
    // The anchor is at (200, 500) and the pivot is the top-left corner, so the pivot must land at
    // (260, 120), 60 right of and 380 below the anchor. Ignoring the pivot would miss by half the
    // size, 40 and 20 units.
    rt.placeCenterAt({300, 100}, parent);
    EXPECT_NEAR(glm::distance(rt.layout(parent).center(), Vec2(300, 100)), 0.f, 1e-3f);

    rt.pivot = {0.25f, 0.9f};  // an off-centre pivot must not shift the margins
    rt.setStretch(15.f);
    expectRect(rt.layout(parent), UiRect{{15, 15}, {985, 485}}, "stretch with margin 15");
}

TEST(UiLayout, CanvasPointsAndWindowPixelsConvertBothWays) {
    UiFixture f(540, 960);
    // The y axis flips: the canvas origin is the window's bottom-left corner, y 960 in pixels.
    EXPECT_EQ(f.px({0, 0}), Vec2(0, 960));
    EXPECT_EQ(f.px({1080, 1920}), Vec2(540, 0));
    EXPECT_EQ(f.ui.screenToCanvas({270, 480}), Vec2(540, 960));
}

TEST(UiLayout, WorldCanvasesFollowTheProjectorAndVanishWithoutOne) {
    UiFixture f;
    GameObject* shop = f.world.createObject("ShopLabel");
    shop->transform().setPosition({4, 2, 9});
    Canvas* label = shop->addComponent<Canvas>();
    label->mode = CanvasMode::World;
    label->referenceResolution = {400, 200};
    label->worldScale = 0.01f;  // 4 x 2 world units
    GameObject* bar = f.world.createObject("bar", &shop->transform());
    bar->addComponent<RectTransform>()->setStretch(0.f);
    bar->addComponent<Image>();

    EXPECT_FALSE(f.ui.screenRect(*bar)) << "no projector (headless): not drawn";
    EXPECT_EQ(f.ui.hitObject({300, 200}), nullptr);

    // Keeps the place handed to the projector, to show that it is the canvas object's own world
    // position.
    Vec3 seen{0.f};
    f.ui.setWorldProjector([&](Vec3 p, Vec2) -> std::optional<ProjectedPoint> {
        seen = p;
        if (p.z < 0.f) return std::nullopt;  // behind the camera
        return ProjectedPoint{{300, 200}, 50.f};
    });
    // 4 x 2 world units at 50 pixels each make 200 x 100 pixels, centred on the projected point.
    expectRect(f.ui.screenRect(*bar).value(), pixels(200, 150, 400, 250), "2 x 1 units at 50 px per unit around (300, 200)");
    EXPECT_EQ(seen, Vec3(4, 2, 9));
    EXPECT_EQ(f.ui.hitObject({300, 200}), bar);

    shop->transform().setPosition({0, 0, -5});
    EXPECT_FALSE(f.ui.screenRect(*bar)) << "off screen when the projector finds no point";
}

TEST(UiLayout, AWorldLabelStaysOnScreenUnderItsWidthCapAndFadesOverTheFocus) {
    UiFixture f(540, 960);
    GameObject* shop = f.world.createObject("GemStoreLabel");
    Canvas* label = shop->addComponent<Canvas>();
    label->mode = CanvasMode::World;
    label->referenceResolution = {400, 100};
    GameObject* text = f.world.createObject("text", &shop->transform());
    text->addComponent<RectTransform>()->setStretch(0.f);
    text->addComponent<Image>();
    GameObject* miner = f.world.createObject("miner");
    f.ui.setFocus(&miner->transform());
    // Places project by x; the nearer a place (the lower on screen), the larger a world unit appears.
    f.ui.setWorldProjector([](Vec3 p, Vec2) -> std::optional<ProjectedPoint> {
        // World x and z serve directly as window x and y, so a case can put the label at a chosen
        // pixel.
        return ProjectedPoint{{p.x, p.z}, 40.f + p.z};
    });
    // Lays out again on each call, so it sees the latest positions. The -1 for a label that is not
    // laid out matches no expected opacity.
    auto opacity = [&] {
        for (const UiNode& n : f.ui.layout())
            if (n.object == text) return n.tint.a;
        return -1.f;
    };
    const struct {
        Vec3 place;
        const char* what;
    } cases[] = {
        {{270, 0, 950}, "near the camera at the bottom edge: perspective alone would make it 4000 px wide"},
        {{5, 0, 500}, "at the left edge"},
        {{535, 0, 20}, "in the top right corner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shop->transform().setPosition(c.place);
        // Projects outside the window, so the label starts each case uncovered and at full
        // opacity.
        miner->transform().setPosition({-100, 0, -100});
        const UiRect r = f.ui.screenRect(*text).value();
        // The cap is 34% of the window's width, 183.6 of 540 pixels.
        EXPECT_LE(r.width(), 0.34f * 540.f + 0.01f);
        EXPECT_GE(r.min.x, 0.f);
        EXPECT_GE(r.min.y, 0.f);
        EXPECT_LE(r.max.x, 540.f);
        EXPECT_LE(r.max.y, 960.f);
        EXPECT_EQ(opacity(), 1.f);
        // This projector reads z as window y, so the miner lands on the label's centre; the -1 in
        // y has no effect on the projection.
        miner->transform().setPosition({r.center().x, -1.f, r.center().y});
        EXPECT_EQ(opacity(), UiSystem::kFocusAlpha) << "faded while it covers the miner";
    }
    // Here the place itself, x 600 in a 540-pixel window, is outside. A label whose place is
    // inside but whose edges stick out is moved in instead, as in the corner case above.
    shop->transform().setPosition({600, 0, 500});
    EXPECT_FALSE(f.ui.screenRect(*text)) << "hidden while its place is off screen";
}

TEST(UiLayout, AWorldLabelsPivotSitsOnItsPlaceThenTheEdgesHoldIt) {
    UiFixture f(540, 960);
    Canvas* label = nullptr;
    GameObject* plate = worldLabel(f, "HelperPrice", {300, 100}, &label);  // 60 x 20 px at 20 px per unit
    Transform& sign = label->transform();
    f.ui.setWorldProjector([](Vec3 p, Vec2) -> std::optional<ProjectedPoint> { return ProjectedPoint{{p.x, p.y}, 20.f}; });
    const struct {
        // The pivot may lie outside 0..1. At -0.5 the bottom edge is half of the 20-pixel height
        // above the place, so y 400 gives 370..390. At -1 with y 30 the label would span -10..10,
        // and it is pushed down to 0..20.
        Vec2 pivot;
        Vec2 place;
        UiRect want;
        const char* what;
    } cases[] = {
        {{0.5f, 0.5f}, {270, 400}, pixels(240, 390, 300, 410), "centred, as before"},
        {{0.5f, 0.f}, {270, 400}, pixels(240, 380, 300, 400), "its bottom edge on the place"},
        {{0.5f, -0.5f}, {270, 400}, pixels(240, 370, 300, 390), "half its height clear above the place"},
        {{0.f, 1.f}, {270, 400}, pixels(270, 400, 330, 420), "its top-left corner on the place"},
        {{0.5f, -1.f}, {270, 30}, pixels(240, 0, 300, 20), "raised past the top edge: held inside it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        label->pivot = c.pivot;
        sign.setPosition({c.place.x, c.place.y, 0.f});
        expectRect(f.ui.screenRect(*plate).value(), c.want, c.what);
    }
}

TEST(UiLayout, AWorldLabelUnderAHudPlateMovesJustBelowItButNotForButtonsOrHiddenPlates) {
    UiFixture f;  // 1080 x 1920: a canvas unit is a pixel
    auto plate = [&](const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
        RectTransform* rt = f.rect(name, anchor, anchor, position, size);
        // Lets hits through, so that the hit check below reaches the label even where it stays
        // beneath a plate, as in the last case.
        rt->gameObject().addComponent<Image>()->raycastTarget = false;
        return &rt->gameObject();
    };
    GameObject* money = plate("MoneyPlate", {0, 1}, {0, -50}, {400, 110});  // y 50..160
    GameObject* gems = plate("GemRow", {0, 1}, {0, -170}, {400, 60});       // y 170..230
    plate("BagFull", {0, 0}, {0, 20}, {400, 100});                         // y 1800..1900
    f.button("Gear", {985, 1815}, {110, 110});                             // x 930..1040, y 50..160
    GameObject* text = worldLabel(f, "SafariLabel", {300, 100});  // 300 x 100 px at 100 px per unit
    // The plate's parent is the canvas object, the one whose place positions the label.
    Transform& sign = *text->transform().parent();
    f.ui.setWorldProjector([](Vec3 p, Vec2) -> std::optional<ProjectedPoint> { return ProjectedPoint{{p.x, p.y}, 100.f}; });
    const struct {
        Vec2 place;
        bool platesShown;
        UiRect want;
        const char* what;
    } cases[] = {
        {{200, 120}, true, pixels(50, 230, 350, 330), "below the money plate, then below the gem row it met there"},
        {{985, 100}, true, pixels(780, 50, 1080, 150), "a button is no plate: the label stays where it is"},
        {{200, 120}, false, pixels(50, 70, 350, 170), "plates hidden: nothing to keep clear of"},
        {{200, 1850}, true, pixels(50, 1800, 350, 1900), "no room below the plate: it stays"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        money->setActive(c.platesShown);
        gems->setActive(c.platesShown);
        sign.setPosition({c.place.x, c.place.y, 0.f});
        // In the first case the label wants y 70..170 and meets the money plate, so it moves to
        // 160..260; there it meets the gem row and moves on to 230..330. In the last case, below
        // the plate would be 1900..2000, past the window's 1920, so it is left alone.
        expectRect(f.ui.screenRect(*text).value(), c.want, c.what);
        EXPECT_EQ(f.ui.hitObject(c.want.min + Vec2(10.f)), text) << "hit where it is drawn";
    }
}

TEST(UiLayout, CanvasesDrawBySortOrderThenWorldCanvasesThenHierarchyOrder) {
    UiFixture f;  // "Canvas" at root index 0, sort order 0
    GameObject* holder = f.world.createObject("holder");
    // The holder has no canvas, so this one is a canvas of its own although it is not at the root.
    GameObject* late = f.world.createObject("late", &holder->transform());
    late->addComponent<Canvas>();
    GameObject* early = f.world.createObject("early");
    early->addComponent<Canvas>()->sortOrder = -2;
    // Has the default sort order, yet it must follow "early" at -2: a nested canvas does not sort
    // by itself.
    f.world.createObject("insideEarly", &early->transform())->addComponent<Canvas>();  // nested: part of "early"
    // A label over an object, last in the hierarchy: still under the screen canvases of its sort order.
    GameObject* label = f.world.createObject("label");
    label->addComponent<Canvas>()->mode = CanvasMode::World;
    // Needed for the label to be laid out at all and so to appear in the order.
    f.ui.setWorldProjector([](Vec3, Vec2) -> std::optional<ProjectedPoint> { return ProjectedPoint{{300, 200}, 50.f}; });

    std::vector<std::string> order;
    for (const UiNode& n : f.ui.layout())
        if (n.object->getComponent<Canvas>()) order.push_back(n.object->name());
    EXPECT_EQ(order, (std::vector<std::string>{"early", "insideEarly", "label", "Canvas", "late"}));
    label->setActive(false);

    late->setActive(false);
    // Two ways to take a canvas out: deactivating its object, as for "late", or disabling just the
    // component, as here.
    f.canvas->setEnabled(false);
    order.clear();
    for (const UiNode& n : f.ui.layout()) order.push_back(n.object->name());
    EXPECT_EQ(order, (std::vector<std::string>{"early", "insideEarly"}));
}

TEST(UiLayout, ExpandScalesByTheTighterSide) {
    struct Case {
        Vec2 window;
        float scale;
    } cases[] = {{{1080, 1920}, 1.f}, {{1170, 2532}, 1170.f / 1080.f}, {{1536, 2048}, 2048.f / 1920.f},
                 {{1920, 1080}, 1080.f / 1920.f}, {{0, 0}, 1.f}};
    Canvas c;
    c.scaleMode = CanvasScaleMode::Expand;
    // Expand takes the smaller of width / 1080 and height / 1920. For 1170 x 2532 these are 1.083
    // and 1.319, so the width decides; for 1536 x 2048 they are 1.422 and 1.067, so the height
    // does.
    for (const Case& k : cases) EXPECT_NEAR(c.scaleFor(k.window), k.scale, 1e-5f) << k.window.x << "x" << k.window.y;
}

// A notch and a home bar: a safe-area canvas lays out between them and takes taps where it draws; another
// canvas, and broken or oversized insets, do not move it.
TEST(UiLayout, ASafeAreaCanvasKeepsClearOfTheInsetsAndIsHitWhereItIsDrawn) {
    UiFixture f(1170, 2532);
    f.canvas->scaleMode = CanvasScaleMode::Expand;
    RectTransform* gear = f.rect("gear", {1, 1}, {1, 1}, {-40, -50}, {110, 110});
    RectTransform* stick = f.rect("stick", {0, 0}, {0, 0}, {20, 20}, {200, 200});
    Button* button = f.button("button", {100, 1800}, {160, 100});
    // The layout with no insets, which the checks below compare against exactly.
    const UiRect gearBefore = f.screenOf(gear);

    f.ui.setSafeArea({141, 0, 102, 0});
    EXPECT_EQ(f.screenOf(gear), gearBefore) << "only canvases that ask keep to the safe area";
    f.canvas->safeArea = true;
    // The insets leave 2289 pixels of height, and 2289 / 1920 is still above 1170 / 1080, so the
    // width goes on setting the scale and the elements only shift.
    const float k = 1170.f / 1080.f;
    expectRect(f.screenOf(gear), pixels(1170 - 40 * k - 110 * k, 141 + 50 * k, 1170 - 40 * k, 141 + 160 * k), "gear");
    expectRect(f.screenOf(stick), pixels(20 * k, 2532 - 102 - 220 * k, 220 * k, 2532 - 102 - 20 * k), "stick");
    EXPECT_EQ(f.ui.findButtonAt(f.screenOf(button).center()), button);

    // Negative and non-finite insets count as zero, so the layout is the same as with none set.
    for (ScreenInsets broken : {ScreenInsets{-5, NAN, INFINITY, -INFINITY}, ScreenInsets{}}) {
        f.ui.setSafeArea(broken);
        EXPECT_EQ(f.screenOf(gear), gearBefore);
    }
    f.ui.setSafeArea({5000, 5000, 5000, 5000});  // more than the screen: the canvas shrinks to a pixel, no worse
    EXPECT_TRUE(std::isfinite(f.screenOf(gear).min.x));
}
