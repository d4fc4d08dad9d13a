// AudioRecorder: writes what the mixer outputs to a WAV file (mono, 16-bit, kAudioSampleRate), one frame's worth
// of samples per frame of game time, so a headless run's sound can be listened to and measured. Beside it, a cue
// list says at which sample each clip started and each scene opened, so a sound can be found in the mix.
// Needs the world's Audio service on the Capture output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/service.h"

namespace engine {

class Audio;
class World;

class AudioRecorder final : public Service {
public:
    /// Opens `path` and cuesPath(path) for writing. A file that cannot be opened or written calls `failed` once
    /// with the reason (the recording then stops; the game goes on).
    AudioRecorder(World& world, Audio& audio, std::filesystem::path path, std::function<void(const std::string&)> failed);
    /// Writes the sizes into the header and closes the file (a failure is logged).
    ~AudioRecorder() override;

    void lateFrame(float dt) override;
    /// Samples written so far.
    std::uint64_t samples() const { return written_; }
    /// The cue list of the recording at `wav`: its name with the extension ".cues.tsv". One line a cue,
    /// tab-separated: the sample the sound starts at (or the scene opened at), "clip" or "scene", the name, and a
    /// clip's length in samples (0 for a scene).
    static std::filesystem::path cuesPath(std::filesystem::path wav);

private:
    void fail(const std::string& what);
    bool writeHeader();
    void cue(const char* kind, const std::string& name, std::size_t length);

    World& world_;
    Audio& audio_;
    std::filesystem::path path_;
    std::function<void(const std::string&)> failed_;
    std::FILE* file_ = nullptr;
    std::FILE* cues_ = nullptr;
    std::string scene_;  // the scene last cued
    std::uint64_t written_ = 0;
    std::vector<float> mixed_;
    std::vector<std::int16_t> pcm_;
};

}  // namespace engine
