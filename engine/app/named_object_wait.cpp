/*
 * Looks up a named object once per poll until it turns up or the wait fails; either outcome sets
 * over_, after which poll returns nullptr.
 */
#include "engine/app/named_object_wait.h"

#include "engine/app/app.h"
#include "engine/object/log.h"
#include "engine/object/world.h"

namespace engine {

GameObject* NamedObjectWait::poll(World& world) {
    if (over_) return nullptr;
    if (GameObject* object = world.findObject(name_, true)) {
        over_ = true;
        return object;
    }
    // Misses 1 to 300 keep waiting; the 301st fails the run.
    if (++framesWaited_ > kWaitFrames) fail(world);
    return nullptr;
}

void NamedObjectWait::runEnded(World& world) {
    if (!over_) fail(world);
}

void NamedObjectWait::fail(World& world, const std::string& problem) {
    over_ = true;
    log::error(option_ + ": " + (problem.empty() ? "no object " + name_ + " in scene " + world.sceneName() : problem));
    requestExit(world, 1);
}

}  // namespace engine
