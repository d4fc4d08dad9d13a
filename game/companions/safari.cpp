/*
 * Opens the safari panel when a collider whose object carries a Player enters the trigger and
 * closes it when one leaves; other colliders change nothing.
 */
#include "game/companions/safari.h"

#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/economy/ui_manager.h"
#include "game/guidance/tutorial.h"
#include "game/player/player.h"

namespace game {

void Safari::describe(engine::ComponentType<Safari>& type) { STACKMINE_FIELD(type, Arrow); }

void Safari::onStart() {
    if (Arrow) Arrow->setActive(false);
}

void Safari::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().getComponent<Player>()) return;
    // Once the safari tutorial is complete, entering leaves the arrow in whatever state it has.
    if (Arrow && !Tutorial::CompleteSafariTutorial) Arrow->setActive(false);
    if (UIManager::Instance) UIManager::Instance->ActiveUISafari();
}

void Safari::onTriggerExit(engine::Collider& other) {
    if (other.gameObject().getComponent<Player>() && UIManager::Instance) UIManager::Instance->DesactiveUISafari();
}

}  // namespace game
