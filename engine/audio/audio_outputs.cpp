// Picks the sound and vibration outputs of a game run: the SDL devices in window mode, the silent and recording
// forms headless (--headless promises no audio device), so a bot run sounds nothing but times sounds the same.

#include <memory>

#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/audio/vibration.h"
#include "engine/object/world.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    engine::onWorldCreated([](engine::World& world, const engine::AppOptions& options) {
        const bool devices = !options.headless;
        world.installService(std::make_unique<engine::Audio>(
            world, devices ? engine::AudioOutput::Device : engine::AudioOutput::Null));
        world.installService(std::make_unique<engine::Vibration>(
            world, devices ? engine::VibrationOutput::Device : engine::VibrationOutput::Record));
    });
    return true;
}();

}  // namespace
