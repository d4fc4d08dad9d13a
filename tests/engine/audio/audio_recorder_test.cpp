// The recording and its cue list: a cue names the sample at which the recording first hears its clip, so a sound
// can be found in the mix; a cue list that cannot be written fails the recording instead of leaving it half-said.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/audio/audio_recorder.h"
#include "engine/audio/audio_source.h"
#include "engine/object/world.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A scratch folder for one test, named by process id so runs side by side keep apart. The
// constructor clears what an earlier process with the same id may have left. Declare it before the
// World: locals are destroyed in reverse order, so the folder goes last, after the recorder that
// writes into it.
struct Recording {
    Recording() : dir(fs::temp_directory_path() / ("stackmine_recorder_" + std::to_string(getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Recording() { fs::remove_all(dir); }
    fs::path dir;
};

TEST(AudioRecording, EachCueNamesTheClipAndTheSampleWhereTheRecordingFirstHearsIt) {
    Recording r;
    const fs::path wav = r.dir / "run.wav";
    AudioClip beep("beep", std::vector<float>(1000, 0.5f));
    AudioClip chirp("chirp", std::vector<float>(700, -0.25f));
    std::string failure;
    {
        // The world owns the recorder, so this inner scope ends the recording before the files are
        // read. The clips and `failure` are declared outside it, because voices and the callback
        // may still use them while the world is torn down.
        World world;
        Audio& audio = world.installService(std::make_unique<Audio>(world, AudioOutput::Capture));
        world.installService(std::make_unique<AudioRecorder>(world, audio, wav, [&](const std::string& why) { failure = why; }));
        AudioSource* source = world.createObject("speaker")->addComponent<AudioSource>();
        // Odd frame lengths, so a cue off by a frame or by the rounding of game time shows.
        for (int frame = 0; frame < 40; ++frame) {
            if (frame == 7) source->PlayOneShot(&beep);
            // Sixteen frames after the beep, about 0.27 s, so the beep is over by then: the checks
            // below expect silence on both sides of each clip.
            if (frame == 23) source->PlayOneShot(&chirp);
            world.step(frame % 2 ? 1.f / 61.f : 1.f / 59.f);
        }
    }
    ASSERT_EQ(failure, "");
    std::ifstream in(wav, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto sample = [&](std::size_t i) {
        // Samples are 16-bit little-endian after a 44-byte header. Each byte goes through uint8_t
        // first, as a negative char would otherwise spread its sign over the high byte: 00 E0 must
        // give 0xE000, which is -8192.
        return std::int16_t(std::uint16_t(std::uint8_t(bytes[44 + 2 * i])) | std::uint16_t(std::uint8_t(bytes[45 + 2 * i])) << 8);
    };
    const std::size_t samples = (bytes.size() - 44) / 2;

    std::ifstream cues(AudioRecorder::cuesPath(wav));
    ASSERT_TRUE(cues) << "written beside the recording as " << AudioRecorder::cuesPath(wav);
    EXPECT_EQ(AudioRecorder::cuesPath(wav), r.dir / "run.cues.tsv");
    struct Expected {
        const char* name;
        std::size_t length;
        int level;
    } expected[] = {{"beep", 1000, 16384}, {"chirp", 700, -8192}};
    std::string line;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(std::getline(cues, line));
        std::istringstream fields(line);
        std::size_t at = 0, length = 0;
        std::string kind, name;
        fields >> at >> kind >> name >> length;
        EXPECT_EQ(kind, "clip");
        EXPECT_EQ(name, e.name);
        EXPECT_EQ(length, e.length);
        // Fatal and strict, because the last check reads the sample just past the clip, which has
        // to exist.
        ASSERT_LT(at + e.length, samples);
        EXPECT_EQ(sample(at - 1), 0) << "nothing before the cue";
        EXPECT_NEAR(sample(at), e.level, 2) << "the clip from the cue's sample on";
        EXPECT_NEAR(sample(at + e.length - 1), e.level, 2);
        EXPECT_EQ(sample(at + e.length), 0) << "and no further";
    }
    EXPECT_FALSE(std::getline(cues, line)) << "one cue a clip started";
}

TEST(AudioRecording, ACueListThatCannotBeWrittenFailsTheRecordingOnce) {
    Recording r;
    // Opening a file for writing fails where a directory has the same name.
    fs::create_directories(r.dir / "run.cues.tsv");  // a folder where the list would go
    int failures = 0;
    std::string why;
    World world;
    Audio& audio = world.installService(std::make_unique<Audio>(world, AudioOutput::Capture));
    world.installService(std::make_unique<AudioRecorder>(world, audio, r.dir / "run.wav", [&](const std::string& w) {
        ++failures;
        why = w;
    }));
    for (int frame = 0; frame < 5; ++frame) world.step(1.f / 60.f);
    // Several frames were stepped, yet the callback ran a single time: a failure is not repeated
    // each frame.
    EXPECT_EQ(failures, 1);
    EXPECT_NE(why.find("run.cues.tsv"), std::string::npos) << why;
}

}  // namespace
