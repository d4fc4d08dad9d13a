// Runs one of a component's hooks so that a hook that throws does not take the whole game down: the error is
// logged with the object's name and the frame goes on. The world and the physics world call hooks through it.
#pragma once

#include <exception>
#include <string>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/log.h"

namespace engine {

template <class Fn>
void guardedHook(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::error(std::string(hook) + " of " + c.gameObject().name() + " failed: " + e.what());
    }
}

}  // namespace engine
