/*
 * Registers the --record-audio option and a hook that, for each world created, reads the parsed
 * file name and the headless flag to choose the mixer and vibration outputs it installs as
 * services.
 */
#include "engine/app/audio_outputs.h"

#include <iostream>
#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_recorder.h"
#include "engine/audio/vibration.h"
#include "engine/object/world.h"

namespace {
std::string gRecordAudio;  // --record-audio FILE
}

void engine::installAudioOutputs() {
    engine::AppOption record;
    record.name = "--record-audio";
    record.help = "Write the game's sound, in game time, to FILE (WAV) instead of playing it";
    record.text = &gRecordAudio;
    record.valueName = "FILE";
    engine::addAppOption(std::move(record));
    engine::onWorldCreated([](engine::World& world, const engine::AppOptions& options) {
        const bool devices = !options.headless;
        const bool record = !gRecordAudio.empty();
        // Recording is tested first, so --record-audio gives Capture with or without --headless.
        auto audio = std::make_unique<engine::Audio>(
            world, record ? engine::AudioOutput::Capture : devices ? engine::AudioOutput::Device : engine::AudioOutput::Null);
        // Taken before the move, since the recorder needs the mixer after the world has received
        // the pointer.
        engine::Audio& mixer = *audio;
        world.installService(std::move(audio));
        if (record)
            world.installService(std::make_unique<engine::AudioRecorder>(
                world, mixer, gRecordAudio, [&world](const std::string& why) {
                    // A recording failure also ends the run, with exit code 1.
                    std::cerr << "stackmine: " << why << "\n";
                    engine::requestExit(world, 1);
                }));
        world.installService(std::make_unique<engine::Vibration>(
            world, devices ? engine::VibrationOutput::Device : engine::VibrationOutput::Record));
    });
}
