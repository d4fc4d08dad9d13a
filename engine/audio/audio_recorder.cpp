/*
 * Writes a run's mixed sound to a WAV file and a tab-separated cue list, paced by the world clock
 * instead of a sound device. Construction writes a provisional header and hooks clip starts;
 * lateFrame() then pulls from Audio as many samples as the clock has moved on by, and destruction
 * goes back to fill in the header's sizes. written_ ties these together: it paces the rendering,
 * stamps the cues and gives the sizes.
 */
#include "engine/audio/audio_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/object/log.h"
#include "engine/object/world.h"

namespace engine {
namespace {

// Low byte first, as WAV needs, whatever the machine's own order: 2036 (0x07f4) in 4 bytes gives
// f4 07 00 00.
void putLe(unsigned char* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

AudioRecorder::AudioRecorder(World& world, Audio& audio, std::filesystem::path path,
                             std::function<void(const std::string&)> failed)
    : world_(world), audio_(audio), path_(std::move(path)), failed_(std::move(failed)) {
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_ || !writeHeader()) {
        fail(std::strerror(errno));
        return;
    }
    cues_ = std::fopen(cuesPath(path_).c_str(), "w");
    if (!cues_) {
        fail(cuesPath(path_).string() + ": " + std::strerror(errno));
        return;
    }
    audio_.setStartListener([this](const AudioClip& clip, std::size_t variant) {
        cue("clip", clip.name(), clip.sampleCount(variant));
    });
}

std::filesystem::path AudioRecorder::cuesPath(std::filesystem::path wav) { return wav.replace_extension(".cues.tsv"); }

AudioRecorder::~AudioRecorder() {
    // The listener captures this object, so it is unhooked before anything it uses goes away.
    audio_.setStartListener({});
    if (cues_ && std::fclose(cues_) != 0)
        log::error("cannot finish the audio cue list " + cuesPath(path_).string() + ": " + std::strerror(errno));
    if (!file_) return;
    // The sizes are known only now. The run's exit code is settled by now, so a failure here is only said.
    const bool ok = std::fseek(file_, 0, SEEK_SET) == 0 && writeHeader();
    if (std::fclose(file_) != 0 || !ok)
        log::error("cannot finish the audio recording " + path_.string() + ": " + std::strerror(errno));
}

bool AudioRecorder::writeHeader() {
    // Two bytes a sample, capped so that 36 + data still fits 32 bits: 1000 samples give data 2000
    // and a RIFF size of 2036.
    const std::uint32_t data = std::uint32_t(std::min<std::uint64_t>(written_ * 2, 0xffffffffu - 36));
    unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                           1,   0,   1,   0,   0, 0, 0, 0, 0,   0,   0,   0,   2,   0,   16,  0,   'd', 'a', 't', 'a'};
    putLe(h + 4, 36 + data, 4);
    putLe(h + 24, kAudioSampleRate, 4);
    putLe(h + 28, kAudioSampleRate * 2, 4);
    putLe(h + 40, data, 4);
    return std::fwrite(h, 1, sizeof h, file_) == sizeof h && std::fflush(file_) == 0;
}

void AudioRecorder::cue(const char* kind, const std::string& name, std::size_t length) {
    // A voice started now is first heard in the next render, which begins at the sample written next.
    if (cues_ && std::fprintf(cues_, "%llu\t%s\t%s\t%zu\n", static_cast<unsigned long long>(written_), kind,
                              name.c_str(), length) < 0)
        fail(cuesPath(path_).string() + ": " + std::strerror(errno));
}

void AudioRecorder::lateFrame(float) {
    if (!file_) return;
    if (world_.sceneName() != scene_) {
        scene_ = world_.sceneName();
        cue("scene", scene_, 0);
    }
    // Counted from the whole clock time, not from the frame's length, so rounding errors do not
    // add up over a long run. While the clock stands still nothing is due.
    const auto due = std::uint64_t(std::llround(std::max(0.0, world_.clock().time()) * kAudioSampleRate));
    if (due <= written_) return;
    const std::size_t n = std::size_t(due - written_);
    mixed_.resize(n);
    pcm_.resize(n);
    audio_.render(mixed_.data(), int(n));
    // A mixed value of 0.5 becomes 16384; anything beyond ±1 is held at ±32767 instead of wrapping
    // round.
    for (std::size_t i = 0; i < n; ++i)
        pcm_[i] = static_cast<std::int16_t>(std::lround(std::clamp(mixed_[i], -1.f, 1.f) * 32767.f));
    if (std::fwrite(pcm_.data(), sizeof(std::int16_t), n, file_) != n || std::fflush(file_) != 0)
        return fail(std::strerror(errno));
    written_ = due;
}

void AudioRecorder::fail(const std::string& what) {
    // The start listener stays until the destructor (this may run inside it); with no files it writes nothing.
    if (file_) std::fclose(file_);
    if (cues_) std::fclose(cues_);
    // Null handles make lateFrame() return at once and keep the destructor from closing twice;
    // clearing failed_ below limits the report to one.
    file_ = cues_ = nullptr;
    if (failed_) failed_("cannot record audio to " + path_.string() + ": " + what);
    failed_ = nullptr;
}

}  // namespace engine
