// The level HUD on the screens players have, from a 4:3 tablet to 21:9 phones with a notch and a home bar: no
// plate runs into another or under the safe area's insets (panels and the level's end are shown alone, over the
// rest, and only have to stay on screen); nothing is drawn over the buttons of an open panel.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/data/scene_file.h"
#include "engine/object/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "game/core/data_manager.h"
#include "game/feel/settings_panel.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using engine::ScreenInsets;
using engine::UiRect;

class LevelHudFitTest : public game_test::GameFixture {};

TEST_F(LevelHudFitTest, NoPlateOverlapsAnotherOrTheInsetsFromTabletsTo21By9Phones) {
    // Saved before the level loads, so that the level starts with the tutorial already done.
    Orvel::Utilities::DataManager::SaveData<bool>("Tutorial", true);
    engine::loadSceneByName(world(), "Level1");
    world().run(2);
    struct Screen {
        const char* name;
        int width, height;
        ScreenInsets insets;
    } screens[] = {
        {"9:16, the design", 1080, 1920, {}},
        {"390x844 at 3, notch and home bar", 1170, 2532, {141, 0, 102, 0}},
        {"20:9 with a camera hole", 1080, 2400, {80, 0, 0, 0}},
        {"21:9", 1080, 2520, {100, 0, 60, 0}},
        {"4:3 tablet", 1536, 2048, {48, 0, 40, 0}},
    };
    // regex_match needs the whole name to fit, so "SettingsPanel" counts as shown alone but a name
    // that merely contains "Panel" does not.
    const std::regex alone("(.*Panel)|LevelComplete|TutorialIcon");
    engine::UiSystem& ui = world().service<engine::UiSystem>();
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        world().service<engine::Input>().setScreenSize(s.width, s.height);
        ui.setSafeArea(s.insets);
        const auto rects = ui.placedRects({float(s.width), float(s.height)});
        // Without a minimum, an empty layout would pass, since the loops below would check
        // nothing.
        ASSERT_GE(rects.size(), 8u);
        // On the 1170x2532 screen with insets of 141 and 102, the safe area runs from y = 141 to
        // 2532 - 102 = 2430.
        const UiRect safe{{s.insets.left, s.insets.top},
                          {float(s.width) - s.insets.right, float(s.height) - s.insets.bottom}};
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const UiRect& a = rects[i].screen;
            // Half a pixel of slack allows for rounding. This check comes before the skip below,
            // so panels must keep to the safe area too.
            EXPECT_TRUE(a.min.x >= safe.min.x - 0.5f && a.min.y >= safe.min.y - 0.5f && a.max.x <= safe.max.x + 0.5f &&
                        a.max.y <= safe.max.y + 0.5f)
                << rects[i].name << " leaves the safe area";
            if (std::regex_match(rects[i].name, alone)) continue;
            // Starting after i compares each pair once and never a plate with itself.
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (std::regex_match(rects[j].name, alone)) continue;
                const UiRect& b = rects[j].screen;
                // The smaller far edge minus the larger near edge is the shared length on an axis:
                // spans 0 to 100 and 90 to 200 share 10, while a gap gives a negative number.
                // Plates collide only if they share more than half a pixel on both axes, so
                // touching edges pass.
                const bool overlap = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 0.5f &&
                                     std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 0.5f;
                EXPECT_FALSE(overlap) << rects[i].name << " runs into " << rects[j].name;
            }
        }
    }
}

TEST_F(LevelHudFitTest, NothingIsDrawnOverTheButtonsOfAnOpenPanelOnAFreshSave) {
    engine::loadSceneByName(world(), "Level1");  // a fresh save: the tutorial's hint is up
    world().run(180);                             // and the level's fade-in is over
    world().service<engine::Input>().setScreenSize(1080, 1920);
    world().findFirst<SettingsPanel>()->Open();
    world().run(1);
    const auto nodes = world().service<engine::UiSystem>().layout();
    // Climbs the parents from `o`, so an object counts as inside itself as well as inside any
    // ancestor.
    auto inside = [](const engine::GameObject& o, const engine::GameObject& root) {
        for (const engine::Transform* t = &o.transform(); t; t = t->parent())
            if (t == &root.transform()) return true;
        return false;
    };
    int buttons = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].button || !inside(*nodes[i].object, *world().findFirst<SettingsPanel>()->_panel))
            continue;
        ++buttons;
        const UiRect& b = nodes[i].screen;
        // Nodes later in the layout are taken as drawn later, so only those after the button can
        // cover it.
        for (std::size_t j = i + 1; j < nodes.size(); ++j) {
            const engine::UiNode& n = nodes[j];
            // Fully transparent images and empty texts hide nothing, which is why the level's fade
            // overlay must have faded in before this point.
            const bool drawn = (n.image && n.image->color.a > 0.f) || (n.text && !n.text->text.empty());
            // The button's own label and icon lie below it in the hierarchy and are meant to be
            // drawn on top of it.
            if (!drawn || inside(*n.object, *nodes[i].object)) continue;
            const UiRect& a = n.screen;
            const bool overlap = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 0.5f &&
                                 std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 0.5f;
            EXPECT_FALSE(overlap) << n.object->name() << " is drawn over " << nodes[i].object->name() << "'s button";
        }
    }
    // Shows that the panel really was open and its buttons were found, as the loop would otherwise
    // pass without comparing anything.
    EXPECT_GE(buttons, 5) << "the four switches and CLOSE";
}

}  // namespace

}  // namespace game
