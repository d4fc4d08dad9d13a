/*
 * Registers a world hook that installs the sound and vibration services, picking real or silent
 * outputs by the headless option.
 */
#include "engine/app/audio_outputs.h"

#include <memory>

#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/audio/vibration.h"
#include "engine/object/world.h"

void engine::installAudioOutputs() {
    // The choice is made inside the hook because the command line is not parsed yet when this
    // function runs.
    engine::onWorldCreated([](engine::World& world, const engine::AppOptions& options) {
        const bool devices = !options.headless;
        world.installService(std::make_unique<engine::Audio>(
            world, devices ? engine::AudioOutput::Device : engine::AudioOutput::Null));
        world.installService(std::make_unique<engine::Vibration>(
            world, devices ? engine::VibrationOutput::Device : engine::VibrationOutput::Record));
    });
}
