/*
 * Reads the prototype scene into a fresh snapshot, from the outside in: the root objects give the
 * fabric area, the money area and the rocks, the trees below them give the counter and the restart
 * button, and the laid-out UI gives the spot to tap. Without a fabric area it stops after the
 * roots, leaving the HUD fields at their defaults.
 */
#include "game/bot/prototype_view.h"

#include <cstdlib>

#include "engine/object/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/bot/bot_names.h"

namespace game {

using namespace bot_names;

PrototypeView observePrototype(engine::World& world) {
    PrototypeView view;
    for (engine::GameObject* root : world.roots()) {
        if (!root->activeInHierarchy() || root->destroyRequested()) continue;
        engine::Transform& t = root->transform();
        if (root->name() == kFabric) {
            view.hasFabric = true;
            view.fabric = t.position();
        } else if (root->name() == kMoneyArea) {
            view.hasMoneyArea = true;
            engine::Transform* spawn = t.find(kCoinSpawn);
            view.moneySpot = spawn ? spawn->position() : t.position();
        } else if (root->compareTag(kRockTag)) {
            view.rocks.push_back(t.position());
        }
    }
    // The counter and the button are the prototype's HUD: only worth a look in a scene with its fabric area.
    if (!view.hasFabric) return view;
    for (engine::GameObject* root : world.roots())
        root->visit(false, [&](const engine::GameObject& g) {
            if (g.name() == kCoinText)
                if (auto* text = g.getComponent<engine::Text>()) view.money = std::atoi(text->text.c_str());
            if (g.name() == kRestartButton) view.restartShown = true;
            return true;
        });
    // The button can be in the scene before it can be pressed, so shown and pressable are kept
    // apart, and the layout is asked for only once the button was found.
    if (view.restartShown)
        for (const engine::VisibleButton& b : engine::ui::visibleButtons(world))
            if (b.name == kRestartButton) {
                view.restartPressable = true;
                view.restartCenter = b.center;
            }
    return view;
}

}  // namespace game
