// Audio sources over the Audio service: a source reports playing for its clip's length in game time, with the
// null output and with a real (SDL dummy) device alike; restarts, stops, loops and one-shots; and what
// happens to sound when its source is switched off or destroyed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <unistd.h>

#include "engine/data/assets.h"
#include "engine/data/content.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/scene_music.h"
#include "engine/object/log.h"
#include "engine/object/world.h"

using namespace engine;

namespace {

// A clip of constant 0.1, rounded to the nearest whole sample so that a product just under an
// integer does not lose one. The caller owns it; sources are given the bare pointer, and some
// tests destroy the clip early on purpose.
std::unique_ptr<AudioClip> clipOf(double seconds) {
    return std::make_unique<AudioClip>("test", std::vector<float>(std::size_t(std::lround(seconds * kAudioSampleRate)), 0.1f));
}

// A world with one speaker and the chosen output. The service is installed before the source is
// made, since a world without one supplies its own with the default output.
struct Scene {
    explicit Scene(AudioOutput output) {
        world.installService(std::make_unique<Audio>(world, output));
        object = world.createObject("speaker");
        source = object->addComponent<AudioSource>();
    }
    Audio& audio() { return world.service<Audio>(); }
    /// Frames, starting with the current one, for which the source reports playing.
    int framesPlaying(float dt, int limit = 10000) {
        int frames = 0;
        // Asks before it steps, so the current frame counts: 0.25 s at dt 0.1 is playing at 0, 0.1
        // and 0.2 and over at 0.3, which makes 3. The limit ends the count for a source that
        // loops.
        while (source->isPlaying() && frames < limit) {
            ++frames;
            world.step(dt);
        }
        return frames;
    }
    World world;
    GameObject* object;
    AudioSource* source;
};

}  // namespace

TEST(AudioSources, ReportPlayingForTheClipsLengthInGameTimeWithOrWithoutADevice) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);  // a real device and audio thread, without sound hardware
    struct Case {
        double length;
        float dt;
        int frames;  // ceil(length / dt): the frame it starts in counts, the frame it has ended in does not
    };
    // Lengths that are whole multiples of dt, such as 0.3 s at 1/30, would show a frame gained or
    // lost to float rounding. The last clip is shorter than one frame and still gets its one.
    const Case cases[] = {{0.5, 1.f / 60, 30}, {0.25, 0.1f, 3}, {1.0, 0.02f, 50}, {0.3, 1.f / 30, 9}, {0.01, 0.1f, 1}};
    for (AudioOutput output : {AudioOutput::Null, AudioOutput::Device}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "output " << int(output) << ", " << c.length << " s at dt " << c.dt);
            Scene s(output);
            // A device that fails to open turns into the null output, which keeps the same timing,
            // so without this check the device cases could pass with no device at all.
            ASSERT_EQ(s.audio().output(), output);
            auto clip = clipOf(c.length);
            s.source->clip = clip.get();
            s.world.step(c.dt);
            s.source->Play();
            EXPECT_EQ(s.framesPlaying(c.dt), c.frames);
            EXPECT_EQ(s.audio().voiceCount(), 0);
        }
    }
}

TEST(AudioSources, PlayRestartsStopEndsAtOnceAndALoopPlaysUntilStopped) {
    Scene s(AudioOutput::Null);
    auto clip = clipOf(0.5);
    s.source->clip = clip.get();
    s.source->Play();
    // Leaves 10 of the clip's 30 frames, so a Play that did not start over would count 10 below.
    s.world.run(20, 1.f / 60);
    s.source->Play();  // starts over: a full 0.5 s from here
    EXPECT_EQ(s.framesPlaying(1.f / 60), 30);

    s.source->Play();
    s.source->Stop();
    EXPECT_FALSE(s.source->isPlaying());

    s.source->loop = true;
    s.source->Play();
    // Ten seconds of game time, twenty lengths of the clip, still held by a single voice.
    s.world.run(600, 1.f / 60);
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_EQ(s.audio().voiceCount(), 1);
    s.source->Stop();
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.audio().voiceCount(), 0);
}

TEST(AudioSources, OneShotsLayerOverTheMainClipAndRunToTheirOwnEnd) {
    Scene s(AudioOutput::Null);
    auto main = clipOf(0.2), shot = clipOf(0.5);
    s.source->clip = main.get();
    s.source->Play();
    s.source->PlayOneShot(shot.get());
    s.source->PlayOneShot(shot.get(), 0.5f);
    EXPECT_EQ(s.audio().voiceCount(), 3);
    s.source->Play();  // restarts the main clip only
    EXPECT_EQ(s.audio().voiceCount(), 3);
    // At 0.1 s a frame the main clip lasts 2 frames and the one-shots 5, so 5 can only come from
    // the one-shots.
    EXPECT_EQ(s.framesPlaying(0.1f), 5) << "playing while the one-shots last, after the main clip ended";
    // Every voice has ended by now, so a source that still reports silence shows that the null
    // clip started nothing.
    s.source->PlayOneShot(nullptr);
    EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSources, SwitchedOffOrDestroyedSourcesFallSilentAndDoNotStart) {
    Scene s(AudioOutput::Null);
    auto clip = clipOf(5.0);
    s.source->clip = clip.get();

    s.source->setEnabled(false);
    s.source->Play();
    s.source->PlayOneShot(clip.get());
    EXPECT_FALSE(s.source->isPlaying()) << "a disabled source does not play";
    s.source->setEnabled(true);

    s.source->Play();
    s.source->setEnabled(false);
    EXPECT_FALSE(s.source->isPlaying());
    s.source->setEnabled(true);

    // Deactivating the object has to end both kinds of voice, the main clip and the one-shot,
    // though the source itself stays enabled.
    s.source->Play();
    s.source->PlayOneShot(clip.get());
    s.object->setActive(false);
    EXPECT_EQ(s.audio().voiceCount(), 0);
    s.object->setActive(true);

    s.source->Play();
    s.world.destroy(*s.object);
    // The step lets the destruction take effect. From here on only the service is asked, because
    // `s.source` and `s.object` point to what was destroyed.
    s.world.step(0.1f);
    EXPECT_EQ(s.audio().voiceCount(), 0);
}

TEST(AudioSources, MissingOrDestroyedClipsPlayNothing) {
    Scene s(AudioOutput::Null);
    s.source->Play();
    EXPECT_FALSE(s.source->isPlaying());
    auto clip = clipOf(1.0);
    s.source->clip = clip.get();
    // The source's field was set to this clip and is not cleared by hand; Play has to notice that
    // the clip is gone.
    clip.reset();
    s.source->Play();
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.audio().voiceCount(), 0);
}

TEST(AudioSources, PlayOnStartSoundsFromTheFirstFrame) {
    Scene s(AudioOutput::Null);
    auto clip = clipOf(0.05);
    GameObject* g = s.world.createObject("auto");
    auto* src = g->addComponent<AudioSource>();
    src->clip = clip.get();
    src->playOnStart = true;
    EXPECT_FALSE(src->isPlaying());
    s.world.step(0.02f);
    EXPECT_TRUE(src->isPlaying());
    // Three more frames make 0.06 s, past the clip's 0.05 s.
    s.world.run(3, 0.02f);
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSources, WithEveryVoiceBusyTheOldestMakesRoom) {
    Scene s(AudioOutput::Null);
    auto clip = clipOf(2.0);
    // The oldest voice sits on an object of its own, so its isPlaying is not kept true by the
    // one-shots of the other source.
    GameObject* first = s.world.createObject("first");
    auto* oldest = first->addComponent<AudioSource>();
    oldest->clip = clip.get();
    oldest->Play();
    s.source->clip = clip.get();
    // With the oldest this starts nine voices more than the limit. No frame is stepped, so none
    // ends by itself and the count can stay at the limit only by dropping voices.
    for (int i = 0; i < Audio::kMaxVoices + 8; ++i) s.source->PlayOneShot(clip.get());
    EXPECT_EQ(s.audio().voiceCount(), Audio::kMaxVoices);
    EXPECT_FALSE(oldest->isPlaying());
}

TEST(AudioSources, ADeviceThatWillNotOpenFallsBackToSilenceWithOneLogLineAndTheSameTiming) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Capturing starts before the scene is built, because the device is opened, and its failure
    // logged, while the service is constructed.
    LogCapture log;
    Scene s(AudioOutput::Device);
    EXPECT_EQ(s.audio().output(), AudioOutput::Null);
    EXPECT_EQ(log.countContaining("audio: no output device"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    auto clip = clipOf(0.5);
    s.source->clip = clip.get();
    s.source->Play();
    EXPECT_EQ(s.framesPlaying(1.f / 60), 30);
}

TEST(AudioSources, ADeviceMakesEverySoundEffectWhenItOpensAndLeavesMusicToItsFirstPlay) {
    // A first play must not make its samples inside a frame where sound is heard; silent runs never pay for them.
    const auto dir = std::filesystem::temp_directory_path() / ("effects_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    std::ofstream(dir / "project.json") << "{}";
    std::ofstream(dir / "sounds" / "blip.json") << R"({"type": "sweep", "frequencies": [600], "duration": 0.1})";
    std::ofstream(dir / "sounds" / "tune.json")
        << R"({"type": "song", "sections": [{"type": "sweep", "frequencies": [300], "duration": 4}], "order": [0, 0, 0]})";
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (AudioOutput output : {AudioOutput::Null, AudioOutput::Device}) {
        SCOPED_TRACE(int(output));
        openContent(dir, "pack");  // a fresh asset cache: nothing made yet
        Scene s(output);
        ASSERT_EQ(s.audio().output(), output);
        // The cast gives null for a missing asset as well as for one of another type; the
        // assertion below catches both.
        auto* blip = dynamic_cast<AudioClip*>(findAsset("clip", "blip"));
        auto* tune = dynamic_cast<AudioClip*>(findAsset("clip", "tune"));
        ASSERT_TRUE(blip && tune);
        EXPECT_EQ(blip->samplesMade(), output == AudioOutput::Device);
        EXPECT_FALSE(tune->samplesMade());
    }
    // The opened content is shared by the whole process, so the real one is put back for later
    // tests before the temporary folder is deleted.
    openContent(STACKMINE_CONTENT_DIR);
    std::filesystem::remove_all(dir);
}

TEST(AudioSources, AClipDestroyedWhileTheDeviceMixesItIsNotFreedUnderTheAudioThread) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    Scene s(AudioOutput::Device);
    // The null output has no audio thread, so the test would prove nothing with it.
    ASSERT_EQ(s.audio().output(), AudioOutput::Device);
    auto clip = clipOf(0.5);
    s.source->clip = clip.get();
    s.source->loop = true;
    s.source->Play();
    SDL_Delay(30);  // let the audio thread pull a few buffers
    clip.reset();
    SDL_Delay(30);
    // Changing the volume after the clip is gone makes the next frames update a voice whose clip
    // object no longer exists.
    s.source->volume = 0.3f;
    s.world.run(3, 0.02f);
    EXPECT_TRUE(s.source->isPlaying()) << "a playing voice keeps its samples";
}

TEST(AudioSources, TheDeviceOutputsTheClipAtTheSourcesVolumeAndFallsSilentOnStop) {
    // SDL's "disk" driver writes what the mixer hands it to a file in real time: the game's sound as heard.
    const std::string file = testing::TempDir() + "audio_out_" + std::to_string(::getpid()) + ".raw";
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    // Both variables have to be set before the scene opens the device. The process id in the file
    // name keeps parallel runs from writing over each other.
    SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);  // the driver's banner is expected here
    // Reads the whole file anew on each call, since the device keeps adding to it. The integer
    // division drops a float that is only partly written at the end.
    auto written = [&] {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> out(bytes.size() / sizeof(float));
        if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
        return out;
    };
    // Waits (up to 3 s of real time) until the newest output sample is `level`.
    auto reaches = [&](float level) {
        for (int i = 0; i < 300; ++i) {
            std::vector<float> out = written();
            if (!out.empty() && std::abs(out.back() - level) < 1e-4f) return true;
            SDL_Delay(10);
        }
        return false;
    };
    {
        Scene s(AudioOutput::Device);
        ASSERT_EQ(s.audio().output(), AudioOutput::Device);
        // With a constant clip every sample equals 0.2 times the volume, so the newest one tells
        // the level wherever the loop stands.
        auto clip = std::make_unique<AudioClip>("dc", std::vector<float>(4410, 0.2f));
        s.source->clip = clip.get();
        s.source->loop = true;
        s.source->volume = 0.5f;
        s.source->Play();
        EXPECT_TRUE(reaches(0.1f));
        s.source->volume = 1.f;
        s.world.step(0.02f);  // the service hands volume changes to the mixer once a frame
        EXPECT_TRUE(reaches(0.2f));
        // No step follows: unlike a volume change, a stop has to reach the mixer without waiting
        // for the next frame.
        s.source->Stop();
        EXPECT_TRUE(reaches(0.f));
    }
    // The device is closed with the scene, so the file is complete. Its peak must be the clip at
    // full volume, which rules out a spike at the start, the volume change or the stop.
    float loudest = 0.f;
    for (float v : written()) loudest = std::max(loudest, std::abs(v));
    EXPECT_NEAR(loudest, 0.2f, 1e-4f);
    std::remove(file.c_str());
}

TEST(AudioSources, DefaultOutputIsNullSoTestsAndHeadlessRunsStaySilent) {
    World world;
    EXPECT_EQ(Audio::defaultOutput(), AudioOutput::Null);
    // Nothing was installed here: the world makes the service on request, with the default output.
    EXPECT_EQ(world.service<Audio>().output(), AudioOutput::Null);
}

TEST(AudioSources, TheFuseLoopRepeatsWithoutAGapInTheMixedSound) {
    Scene s(AudioOutput::Capture);
    s.source->clip = asset<AudioClip>("clip", "fuse");
    s.source->loop = true;
    s.source->Play();
    const std::size_t loopLength = s.source->clip->sampleCount();
    // Three passes hold two seams, at one and at two loop lengths.
    std::vector<float> heard(loopLength * 3);
    // Pulls the mix by hand in blocks of 512 samples, the last one cut to what is left, so no time
    // or device is involved.
    for (std::size_t at = 0; at < heard.size(); at += 512)
        s.audio().render(heard.data() + at, int(std::min<std::size_t>(512, heard.size() - at)));
    // Loudness over 5 ms windows: none may drop near silence, at the seams between repeats least of all.
    const std::size_t window = kAudioSampleRate / 200;
    auto rms = [&](std::size_t from) {
        double sum = 0;
        for (std::size_t i = from; i < from + window; ++i) sum += double(heard[i]) * heard[i];
        return std::sqrt(sum / double(window));
    };
    double total = 0, quietest = 1e9;
    int windows = 0;
    // Windows overlap by half, so a short gap cannot hide by being split between two neighbours.
    for (std::size_t from = 0; from + window <= heard.size(); from += window / 2, ++windows) {
        total += rms(from);
        quietest = std::min(quietest, rms(from));
    }
    // The grid above need not line up with the seams, so each gets a window centred on it, half
    // before the wrap and half after.
    const double seam = std::min(rms(loopLength - window / 2), rms(2 * loopLength - window / 2));
    // The bound is a share of the clip's own mean loudness, so it holds however loud the clip is
    // made.
    EXPECT_GT(quietest, 0.4 * total / windows);
    EXPECT_GT(seam, 0.4 * total / windows) << "across the wrap";
}

TEST(AudioSources, EachCategoryHasItsOwnVolumeAndPausingSilencesAndHoldsEveryVoice) {
    Scene s(AudioOutput::Capture);
    auto tone = std::make_unique<AudioClip>("dc", std::vector<float>(4410, 0.4f));
    auto* music = s.object->addComponent<AudioSource>();
    music->category = AudioCategory::Music;
    // Both sources loop the same constant clip in different categories, so the mix is the plain
    // sum of their volumes times 0.4: 0.8 with both at full.
    for (AudioSource* a : {s.source, music}) {
        a->clip = tone.get();
        a->loop = true;
        a->Play();
    }
    auto level = [&] {
        float out[64];
        s.audio().render(out, 64);
        return out[63];
    };
    EXPECT_FLOAT_EQ(level(), 0.8f);
    s.audio().setCategoryVolume(AudioCategory::Sound, 0.f);
    EXPECT_FLOAT_EQ(level(), 0.4f) << "the music goes on";
    s.audio().setCategoryVolume(AudioCategory::Music, 0.5f);
    // Sound stays at 0, and the music gives 0.4 times 0.5.
    EXPECT_FLOAT_EQ(level(), 0.2f);
    s.audio().setPaused(true);
    EXPECT_FLOAT_EQ(level(), 0.f);
    s.audio().setPaused(false);
    // The same level as before the pause: both category volumes are kept and the voices go on
    // without a new Play.
    EXPECT_FLOAT_EQ(level(), 0.2f);
}

TEST(SceneMusicPicks, TheThemeListedForEachSceneAndKeepsOneThemeAcrossItsScenes) {
    Scene s(AudioOutput::Null);
    // An empty loader lets the test open scenes by name without any scene files. The speaker has
    // to be kept across loads, or it would go with the scene it was made in.
    s.world.setSceneLoader([](World&, const std::string&) {});
    s.world.keepAcrossLoads(*s.object);
    auto meadow = clipOf(30), cave = clipOf(30);
    s.source->loop = true;
    auto* music = s.object->addComponent<SceneMusic>();
    music->scenes = {"Level1", "Level2", "Level3"};
    // The two lists run in parallel: the clip at an index belongs to the scene at the same index.
    // Level1 and Level2 share a clip, Level3 has its own.
    music->clips = {meadow.get(), meadow.get(), cave.get()};
    auto open = [&](const std::string& scene) {
        s.world.loadSceneNow(scene);
        // One frame lets the component react to the new scene. The clips last 30 s, far longer
        // than the four seconds stepped here, and they loop.
        s.world.step(1.f);
    };
    open("Level1");
    EXPECT_EQ(s.source->clip.get(), meadow.get());
    EXPECT_TRUE(s.source->isPlaying());
    open("Level2");
    EXPECT_EQ(s.source->clip.get(), meadow.get());
    EXPECT_EQ(s.audio().voiceCount(), 1) << "the same theme plays on rather than restarting";
    open("Level3");
    EXPECT_EQ(s.source->clip.get(), cave.get());
    open("Shop");
    EXPECT_EQ(s.source->clip.get(), cave.get()) << "a scene not listed keeps what plays";
    EXPECT_TRUE(s.source->isPlaying());
}
