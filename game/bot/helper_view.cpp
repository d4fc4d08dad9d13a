/*
 * Takes a snapshot of the helper, its price sign and its purchase panel from the world's active
 * root objects, then looks for the button once the panel has been found. Nothing is kept between
 * calls, so whatever is not found stays at its HelperView default.
 */
#include "game/bot/helper_view.h"

#include <cctype>
#include <cstdlib>

#include "engine/data/project.h"
#include "engine/object/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/bot/bot_names.h"

namespace game {

using namespace bot_names;

HelperView observeHelper(engine::World& world) {
    HelperView sight;
    const int uiLayer = engine::project().layerIndex("UI");
    for (engine::GameObject* root : world.roots()) {
        if (!root->activeInHierarchy()) continue;
        if (!sight.present && root->compareTag(kHelperTag)) {
            sight.present = true;
            sight.position = root->transform().position();
            if (engine::Transform* sign = root->transform().find(kHelperPrice))
                if (sign->gameObject().activeInHierarchy()) {
                    sight.locked = true;
                    // A sign showing without a readable number still counts as locked, with the
                    // price left at -1, and HireHelper will not start on that. Only texts
                    // beginning with a digit count: "250" gives 250, "x250" is passed over, and
                    // the last match wins.
                    for (auto* text : sign->gameObject().getComponentsInChildren<engine::Text>())
                        if (!text->text.empty() && std::isdigit(static_cast<unsigned char>(text->text[0])))
                            sight.price = std::atoi(text->text.c_str());
                }
        }
        // The panel is part of the HUD: only the UI's roots need a look.
        if (root->layer() == uiLayer)
            root->visit(false, [&](const engine::GameObject& g) {
                if (g.name() == kHelperPanel) sight.panelShown = true;
                return true;
            });
    }
    if (sight.panelShown)
        for (const engine::VisibleButton& b : engine::ui::visibleButtons(world))
            if (b.name == kHelperButton) {
                sight.buttonPressable = true;
                sight.buttonCenter = b.center;
            }
    return sight;
}

}  // namespace game
