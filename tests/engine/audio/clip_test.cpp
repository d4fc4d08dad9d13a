// Clips: every shipped recipe synthesizes to the length and loudness it states, synthesis follows the recipe
// (pitch glides, struck notes), and bad recipes fail with the file and the JSON path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/data/assets.h"
#include "engine/data/content.h"

using namespace engine;
using nlohmann::json;

namespace {

// Measures the synthesized samples themselves: peak() finds the loudest absolute value in a
// window, pitch() estimates a frequency, and at() turns seconds into the sample indices both take.
// The tests on synthesis write a recipe as inline JSON, build it with AudioClip::fromRecipe and
// check windows of the result. Two tests go through the asset cache, which reads the content
// folder opened last, so the one that opens a temporary folder has to reopen the shipped one.
// peak() stops at the end of the buffer but pitch() does not, so its callers must pass a range
// inside the samples.
float peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float p = 0.f;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

// Upward zero crossings per second over [from, to): a pitch estimate for a clean tone.
double pitch(const std::vector<float>& s, std::size_t from, std::size_t to) {
    // One crossing more or less moves the result by one over the window's length: 10 Hz for a
    // window of 0.1 s. The margins in the tests have to be wider than that. `to` must be greater
    // than `from`, as their difference is the divisor.
    int crossings = 0;
    // Starts one past `from` because each step also reads the sample before. Zero belongs to the
    // upper side, so a wave that lands exactly on zero counts once and silence counts nothing.
    for (std::size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0.f && s[i] >= 0.f) ? 1 : 0;
    return crossings * double(kAudioSampleRate) / double(to - from);
}

// The cast drops the fraction, so a time between two samples gives the earlier one.
std::size_t at(double seconds) { return std::size_t(seconds * kAudioSampleRate); }

}  // namespace

TEST(Clips, EveryShippedRecipeLoadsAsAClipAssetOfItsStatedLengthAndPeak) {
    const std::vector<std::string> names = assetFileNames("clip");
    // With an empty list this loop would check nothing and pass; the search for needed names after
    // it is what fails then.
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(STACKMINE_CONTENT_DIR) + "/sounds/" + name + ".json");
        const json recipeJson = json::parse(in);
        const ClipRecipe recipe = ClipRecipe::parse(recipeJson, name);
        AudioClip* clip = asset<AudioClip>("clip", name);
        EXPECT_EQ(clip->name(), name);
        // One sample period of slack, since a clip holds a whole number of samples and the stated
        // seconds may fall between two.
        EXPECT_NEAR(clip->length(), recipe.totalSeconds(), 1.0 / kAudioSampleRate);
        EXPECT_NEAR(peak(*clip->samples()), recipe.volume, 1e-5f);
        // Both sides are dereferenced to compare sample by sample. The second clip is built
        // directly from the JSON, so it cannot be the cached one compared with itself.
        EXPECT_EQ(*clip->samples(), *AudioClip::fromRecipe(name, recipeJson, name)->samples())
            << "synthesis must be deterministic";
    }
    for (const char* needed : {"pickup", "collect", "coin", "sale", "explosion", "fuse", "footsteps"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
}

// The expected pitch at time t of this one-second sweep is 200 * 4^t, taken at the middle of each
// window: about 214 Hz at 0.05 s and 746 Hz at 0.95 s. The release is 0 so that the tone keeps its
// level up to the last window.
TEST(Clips, SweepGlidesFromItsStartPitchToItsEndPitch) {
    auto clip = AudioClip::fromRecipe(
        "s", json{{"type", "sweep"}, {"frequencies", {200, 800}}, {"duration", 1.0}, {"envelope", {{"release", 0}}}}, "t");
    const auto& s = *clip->samples();
    EXPECT_NEAR(pitch(s, at(0.0), at(0.1)), 200 * std::pow(4.0, 0.05), 25);
    EXPECT_NEAR(pitch(s, at(0.9), at(1.0)), 200 * std::pow(4.0, 0.95), 40);
    // The geometric mean is sqrt(200 * 800) = 400. A linear glide would be at 500 here, well
    // outside the margin of 30.
    EXPECT_NEAR(pitch(s, at(0.45), at(0.55)), 400, 30) << "exponential glide: the geometric mean half-way";
}

TEST(Clips, ChimeStrikesEachNoteAfterTheOneBefore) {
    auto clip = AudioClip::fromRecipe(
        "c", json{{"type", "chime"}, {"frequencies", {500, 1000}}, {"stagger", 0.2}, {"duration", 0.3}}, "t");
    const auto& s = *clip->samples();
    // The second note starts at 0.2 s and lasts 0.3 s, so the clip ends at 0.5 s.
    EXPECT_NEAR(clip->length(), 0.5, 1e-4);
    // The window closes before 0.2 s, when the second note would mix its own crossings into the
    // count.
    EXPECT_NEAR(pitch(s, at(0.02), at(0.15)), 500, 60);
    EXPECT_EQ(peak(s, at(0.31), at(0.5)) > 0.f, true) << "the second note sounds after the first ended";
}

// Two bursts of 0.05 s start at 0 and 0.3 s, so the sound itself is over at 0.35 s and `length`
// pads it to 0.6 s. Attack and release are 0, which gives each burst hard edges.
TEST(Clips, RepeatsStrikeAtTheirIntervalAndSilenceFillsUpToTheLength) {
    auto clip = AudioClip::fromRecipe("f",
                                      json{{"type", "noise"},
                                           {"duration", 0.05},
                                           {"repeat", 2},
                                           {"interval", 0.3},
                                           {"length", 0.6},
                                           {"envelope", {{"attack", 0}, {"release", 0}}}},
                                      "t");
    const auto& s = *clip->samples();
    EXPECT_EQ(s.size(), at(0.6));
    EXPECT_GT(peak(s, at(0.0), at(0.05)), 0.1f);
    // The silent windows start 1 ms after a burst and this one ends 1 ms before the next, so
    // rounding to whole samples cannot let a burst's edge in. Silence must be exactly 0, not just
    // quiet.
    EXPECT_EQ(peak(s, at(0.051), at(0.299)), 0.f);
    EXPECT_GT(peak(s, at(0.3), at(0.35)), 0.1f);
    EXPECT_EQ(peak(s, at(0.351), at(0.6)), 0.f);
}

TEST(Clips, BadRecipesNameTheFileAndTheField) {
    // Each message is looked for as a part of the error text, so a case may leave out the file
    // name or the end of the sentence. The limits on total length are reached by sums: 64 repeats
    // at 1 s with a duration of 1 s make 64 s, over the 10, and 90 sections of 3 s make 270 s,
    // over the 240. Indices count from 0, so order entry 1 is already out of range with one
    // section.
    const std::pair<json, std::string> cases[] = {
        {json::array(), "snd.json: /: a sound recipe is a JSON object"},
        {json{{"duration", 0.1}, {"frequencies", {440}}}, "snd.json: /type: missing"},
        {json{{"type", "beep"}, {"duration", 0.1}}, "snd.json: /type: expected one of"},
        {json{{"type", "sweep"}, {"frequencies", {440}}}, "snd.json: /duration: missing"},
        {json{{"type", "sweep"}, {"frequencies", {440, "high"}}, {"duration", 0.1}}, "/frequencies/1: expected a number"},
        {json{{"type", "sweep"}, {"frequencies", {440, 30000}}, {"duration", 0.1}}, "/frequencies/1: must be between"},
        {json{{"type", "sweep"}, {"frequencies", json::array()}, {"duration", 0.1}}, "/frequencies: a sweep needs"},
        {json{{"type", "chime"}, {"duration", 0.1}}, "/frequencies: a chime needs"},
        {json{{"type", "noise"}, {"duration", -1}}, "/duration: must be between"},
        {json{{"type", "noise"}, {"duration", 3600}}, "/duration: must be between"},
        {json{{"type", "noise"}, {"duration", 1}, {"repeat", 64}, {"interval", 1}}, "more than the 10"},
        {json{{"type", "noise"}, {"duration", 0.1}, {"repeat", 3}}, "/interval: missing"},
        {json{{"type", "noise"}, {"duration", 0.1}, {"envelope", {{"attack", 0.08}, {"release", 0.08}}}},
         "/envelope: attack plus release"},
        {json{{"type", "noise"}, {"duration", 0.1}, {"envelope", {{"sustain", 1}}}}, "/envelope/sustain: unknown"},
        {json{{"type", "noise"}, {"duration", 0.1}, {"volumes", 1}}, "/volumes: unknown field"},
        {json{{"type", "noise"}, {"duration", 0.1}, {"volume", 2}}, "/volume: must be between"},
        {json{{"type", "noise"}, {"duration", 0.1}, {"seed", -4}}, "/seed: expected a whole number"},
        {json{{"type", "sweep"}, {"frequencies", {0}}, {"duration", 0.1}}, "/frequencies/0: must be between"},
        {json{{"type", "melody"}, {"duration", 0.1}}, "/frequencies: a melody needs"},
        {json{{"type", "noise"}, {"duration", 0.1}, {"pitchVariation", 0.9}}, "/pitchVariation: must be between"},
        {json{{"type", "noise"}, {"duration", 0.1}, {"layers", {{{"type", "chime"}, {"duration", 0.1}}}}},
         "/layers/0/frequencies: a chime needs"},
        {json{{"type", "noise"}, {"duration", 0.1}, {"takes", 9}}, "/takes: expected a whole number from 1 to 6"},
        {json{{"type", "song"}, {"order", {0}}}, "/sections: missing"},
        {json{{"type", "song"}, {"sections", {{{"type", "noise"}, {"duration", 1}}}}}, "/order: missing"},
        {json{{"type", "song"}, {"sections", {{{"type", "noise"}, {"duration", 1}}}}, {"order", {0, 1}}},
         "/order/1: names section 1 of 1"},
        {json{{"type", "song"}, {"sections", {{{"type", "noise"}, {"duration", 3}}}}, {"order", json(std::vector<int>(90, 0))}},
         "more than the 240"},
        {json{{"type", "song"}, {"sections", {{{"type", "noise"}}}}, {"order", {0}}}, "/sections/0/duration: missing"},
        {json{{"type", "noise"}, {"duration", 0.1}, {"order", {0}}}, "/order: only a song has sections"},
    };
    for (const auto& [recipe, message] : cases) {
        SCOPED_TRACE(recipe.dump());
        try {
            AudioClip::fromRecipe("x", recipe, "snd.json");
            // Reached only if fromRecipe did not throw. The failure is recorded without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const ClipRecipeError& e) {
            // An exception of another type is not caught here and fails the whole test, so each of
            // these recipes must be refused with ClipRecipeError.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(Clips, ABadRecipeFileIsReportedThroughTheAssetCacheWithItsJsonPath) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("clips_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    std::ofstream(dir / "project.json") << "{}";
    // These streams are temporaries that close at the end of their statement, so the files are
    // complete before openContent is called.
    std::ofstream(dir / "sounds" / "loud.json") << R"({"type": "noise", "duration": 0.1, "volume": 3})";
    std::ofstream(dir / "sounds" / "fine.json") << R"({"type": "noise", "duration": 0.1})";
    // The second argument is the name that stands for the folder in errors, which is why the file
    // is expected as pack/sounds/loud.json and not under its temporary path.
    openContent(dir, "pack");
    std::vector<LoadError> errors;
    EXPECT_EQ(findAsset("clip", "loud", &errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "pack/sounds/loud.json");
    EXPECT_EQ(errors[0].path, "/volume");
    EXPECT_EQ(errors[0].message, "must be between 0 and 1");
    // Lookups append to the list, so it is emptied for the next size check to count the missing
    // recipe alone.
    errors.clear();
    EXPECT_EQ(findAsset("clip", "absent", &errors), nullptr);
    EXPECT_EQ(errors.size(), 1u) << "a missing recipe is reported too";
    // A good recipe beside the bad one still loads after two failed lookups.
    EXPECT_NE(dynamic_cast<AudioClip*>(findAsset("clip", "fine")), nullptr);
    // The open content folder is shared by the whole process. Without this, later tests that ask
    // for shipped clips would look in a folder that is about to be deleted.
    openContent(STACKMINE_CONTENT_DIR);
    std::filesystem::remove_all(dir);
}

TEST(Clips, AMelodyPlaysEachNoteOnItsStepAndRestsAreSilent) {
    auto clip = AudioClip::fromRecipe("m", json{{"type", "melody"}, {"frequencies", {440, 0, 880}}, {"step", 0.2},
                                                {"duration", 0.15}, {"envelope", {{"attack", 0.001}, {"release", 0.01}}}},
                                      "m");
    const auto& s = *clip->samples();
    // Three steps of 0.2 s. The last note is over at 0.55 s, so the clip is filled up to the end
    // of its step.
    EXPECT_NEAR(clip->length(), 0.6, 1e-3);
    EXPECT_NEAR(pitch(s, at(0.02), at(0.12)), 440.0, 25.0);
    // Frequency 0 marks the rest. The window takes in the gap after the first note, which ends at
    // 0.15 s, and the whole second step up to 0.4 s.
    EXPECT_EQ(peak(s, at(0.16), at(0.4)), 0.f) << "the rest";
    EXPECT_NEAR(pitch(s, at(0.42), at(0.52)), 880.0, 40.0);
}

TEST(Clips, ASongPlaysItsSectionsEndToEndInItsOrder) {
    // A sweep with a single frequency holds that pitch, so each section can be recognized by its
    // crossings.
    const json low{{"type", "sweep"}, {"frequencies", {200}}, {"duration", 0.5}, {"envelope", {{"release", 0}}}};
    const json high{{"type", "sweep"}, {"frequencies", {800}}, {"duration", 0.25}, {"envelope", {{"release", 0}}}};
    auto song = AudioClip::fromRecipe("s", json{{"type", "song"}, {"sections", {low, high}}, {"order", {1, 0, 1}}}, "t");
    // The order 1, 0, 1 plays high, low, high: 0.25 + 0.5 + 0.25 = 1 s. The joins are at 0.25 and
    // 0.75 s, and the windows below keep 0.02 s away from them.
    EXPECT_NEAR(song->length(), 1.0, 1e-4);
    const auto& s = *song->samples();
    EXPECT_NEAR(pitch(s, at(0.02), at(0.23)), 800.0, 25.0);
    EXPECT_NEAR(pitch(s, at(0.27), at(0.73)), 200.0, 10.0);
    EXPECT_NEAR(pitch(s, at(0.77), at(0.98)), 800.0, 25.0);
}

TEST(Clips, TakesDifferAndNoTwoPlaysInARowPickTheSameTakeOrPitch) {
    const json burst{{"type", "noise"}, {"duration", 0.1}, {"takes", 3}, {"pitchVariation", 0.1}};
    auto clip = AudioClip::fromRecipe("b", burst, "t");
    ASSERT_EQ(clip->variants(), 15u) << "three takes at five pitches";
    // A variant's index is take * 5 + pitch, so 0 and 5 are the first two takes at the same pitch
    // and can differ only by their noise.
    EXPECT_NE(*clip->samples(0), *clip->samples(5)) << "each take has noise of its own";
    std::size_t last = clip->pickVariant(0);
    for (std::uint32_t r = 1; r < 200; ++r) {
        // The multiplication wraps in 32 bits and spreads the small counter over the whole range,
        // giving varied picks that are the same on each run.
        const std::size_t next = clip->pickVariant(r * 2654435761u);
        ASSERT_LT(next, clip->variants());
        // Dividing by 5 gives the take and the remainder gives the pitch. Going from 7 to 12 would
        // change the take from 1 to 2 but keep pitch 2, and fail the next check.
        EXPECT_NE(next / 5, last / 5) << "take repeated at pick " << r;
        EXPECT_NE(next % 5, last % 5) << "pitch repeated at pick " << r;
        last = next;
    }
}

TEST(Clips, PitchVariationGivesPlaysAFewPitchesAroundTheOriginal) {
    const json tone{{"type", "sweep"}, {"frequencies", {500}}, {"duration", 0.2}, {"pitchVariation", 0.1}};
    auto clip = AudioClip::fromRecipe("t", tone, "t");
    ASSERT_EQ(clip->variants(), 5u);
    // Compares what samples() returns without dereferencing it: variant 0 must be the very same
    // buffer as the default, not an equal copy.
    EXPECT_EQ(clip->samples(0), clip->samples());
    double lowest = 1e9, highest = 0;
    for (std::size_t v = 0; v < clip->variants(); ++v) {
        const auto& s = *clip->samples(v);
        // The end is capped at the buffer's size because variants may differ in length and pitch()
        // does not check its range.
        const double p = pitch(s, at(0.02), std::min(s.size(), at(0.15)));
        lowest = std::min(lowest, p);
        highest = std::max(highest, p);
    }
    // A variation of 0.1 around 500 Hz reaches from 450 to 550 Hz.
    EXPECT_NEAR(lowest, 450.0, 20.0);
    EXPECT_NEAR(highest, 550.0, 20.0);
    EXPECT_EQ(AudioClip::fromRecipe("t", json{{"type", "sweep"}, {"frequencies", {500}}, {"duration", 0.2}}, "t")->variants(), 1u);
}
