// Clip recipes: the few numbers that describe a synthesized sound (a tone sweep, a noise burst, a chime or a
// melody, with other recipes layered over it; or a song, sections of those played in an order)
// as written in content/sounds/<name>.json, their validation, and the synthesis into mono PCM.
// Synthesis is deterministic: the same recipe always gives the same samples.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// Sample rate of every clip and of the mixer (samples per second).
inline constexpr int kAudioSampleRate = 44100;
/// Longest clip a recipe may describe (seconds); keeps a typo from allocating minutes of audio.
inline constexpr float kMaxClipSeconds = 10.f;
/// Longest song (sections played in an order, for music), in seconds.
inline constexpr float kMaxSongSeconds = 240.f;

/// A recipe that cannot be synthesized; what() is "source: /json/path: detail".
class ClipRecipeError : public std::runtime_error {
public:
    ClipRecipeError(std::string source, std::string path, std::string detail)
        : std::runtime_error(source + ": " + (path.empty() ? "/" : path) + ": " + detail),
          path_(std::move(path)),
          detail_(std::move(detail)) {}
    /// JSON pointer inside the recipe ("" for the recipe as a whole).
    const std::string& path() const { return path_; }
    const std::string& detail() const { return detail_; }

private:
    std::string path_;
    std::string detail_;
};

struct ClipRecipe {
    enum class Type { Sweep, Noise, Chime, Melody, Song };
    enum class Wave { Sine, Square, Triangle, Saw };
    enum class Glide { Exponential, Linear };

    Type type = Type::Sweep;
    /// Sweep: start and end pitch (one value: a steady tone). Noise: low-pass cut-off at the start and the end
    /// (none: white noise). Chime: the notes, struck one after the other `stagger` seconds apart. Melody: one
    /// note per `step` seconds, 0 for a rest. Hertz.
    std::vector<float> frequencies;
    float duration = 0.1f;  ///< seconds of one sound (one note of a chime or a melody)
    float step = 0.25f;     ///< melody: seconds from one note to the next
    float attack = 0.005f;  ///< seconds of linear rise
    float decay = 0.f;      ///< seconds, time constant of an exponential fall (0: none)
    float release = 0.01f;  ///< seconds of linear fade at the end of the sound
    float volume = 0.5f;    ///< peak amplitude of the finished clip, 0..1
    Wave wave = Wave::Sine;
    Glide glide = Glide::Exponential;
    float stagger = 0.f;   ///< chime: seconds between successive notes
    int repeat = 1;        ///< how many times the sound is struck
    float interval = 0.f;  ///< seconds between the starts of repeats
    float length = -1.f;   ///< total clip length in seconds (< 0: until the last sound ends)
    std::uint32_t seed = 1;
    /// Made to repeat without a seam: no attack or release at its ends, and its end cross-faded into its start.
    bool loop = false;
    /// Each play is pitched up or down by up to this share (0..0.5), so repeats differ (see AudioClip).
    float pitchVariation = 0.f;
    /// Recipes mixed in (each at its own volume), then the whole is scaled to `volume`.
    std::vector<ClipRecipe> layers;
    /// How many takes of the sound are made, each with its own seed (noise differs from take to take); plays
    /// pick among them (see AudioClip).
    int takes = 1;
    /// Song: the sections (each a recipe of at most kMaxClipSeconds), and the order they play in, by index, so
    /// a minute of music is a few sections long.
    std::vector<ClipRecipe> sections;
    std::vector<int> order;

    /// Reads and checks a recipe. `source` (a file name) starts every error message.
    static ClipRecipe parse(const nlohmann::json& json, const std::string& source);

    /// Total length of the clip in seconds.
    float totalSeconds() const;
    /// How many samples synthesize() makes, known without making them.
    std::size_t sampleCount() const;
    /// The same recipe with every seed (its layers' and sections' too) moved on by `offset`: another take.
    ClipRecipe withSeedOffset(std::uint32_t offset) const;
    /// The mono samples at kAudioSampleRate, peak-normalised to `volume`.
    std::vector<float> synthesize() const;

private:
    std::vector<float> synthesizeRaw(std::size_t total, bool edges) const;
};

}  // namespace engine
