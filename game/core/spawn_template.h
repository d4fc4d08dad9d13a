// Spawning game objects from templates during play. Content checks every template a scene names before the scene
// runs, so a failure here means a template set from code; it is logged and nothing is made, instead of the
// exception unwinding a physics event or ending a timed sequence half way.
#pragma once

#include <exception>
#include <string>

#include "engine/data/template.h"
#include "engine/object/log.h"

namespace game {

inline engine::GameObject* SpawnTemplate(const engine::TemplateRef& ref, engine::Vec3 position,
                                         engine::Quat rotation, engine::Transform* parent = nullptr) {
    if (!ref) return nullptr;
    try {
        return engine::instantiate(ref, position, rotation, parent);
    } catch (const std::exception& e) {
        engine::log::error(std::string("cannot spawn template:") + ref.name() + ": " + e.what());
        return nullptr;
    }
}

}  // namespace game
