// AudioClip: a sound asset ("clip:<name>" in scene data), mono PCM at kAudioSampleRate synthesized at load
// from the recipe in content/sounds/<name>.json (the asset kind "clip", loaded by AudioClip::loadAsset).
// The samples are immutable and shared with the mixer, so a clip destroyed while it sounds never pulls memory
// from under the audio thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/clip_recipe.h"
#include "engine/object/object.h"

namespace engine {

struct AssetRequest;

class AudioClip final : public Object {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;

    /// `pitchVariation` (0..0.5): plays pick one of a few copies pitched up or down by up to that share.
    AudioClip(std::string name, std::vector<float> samples, float pitchVariation = 0.f);
    /// Several takes of one sound (the same recipe with other seeds); each is pitched as above.
    AudioClip(std::string name, std::vector<std::vector<float>> takes, float pitchVariation);

    /// A clip of a recipe, checked now (throws ClipRecipeError naming `source` and the JSON path) and
    /// synthesized when its samples are first asked for: a run that plays no sound aloud (headless, tests) never
    /// pays for a minute of music it does not hear, and still times every sound by its exact length.
    static std::unique_ptr<AudioClip> fromRecipe(std::string name, const nlohmann::json& recipe, const std::string& source);
    /// The loader of the asset kind "clip" (content/sounds/<name>.json); nullptr after reporting a bad recipe.
    static std::unique_ptr<AudioClip> loadAsset(const AssetRequest& request);

    const std::string& name() const { return name_; }
    /// Seconds of sound.
    double length() const { return double(sampleCount_) / kAudioSampleRate; }
    std::size_t sampleCount() const { return sampleCount_; }
    /// Samples of variant `choice` (out-of-range choices: the original), without making them.
    std::size_t sampleCount(std::size_t choice) const;
    /// Whether the samples exist yet (a recipe's are made on first use, or when an output device opens).
    bool samplesMade() const { return samples_ != nullptr; }
    /// The samples, shared (the mixer keeps them alive while it plays them).
    const Samples& samples() const;
    /// The samples of variant `choice` of variants() (0: as made); out-of-range choices give the original.
    const Samples& samples(std::size_t choice) const;
    /// How many takes and pitches a play may choose from (1 without variation).
    std::size_t variants() const { return takes_ * pitches_; }
    /// A variant for the next play from a random number: never the take nor the pitch the last pick had, so
    /// two sounds in a row never sound alike.
    std::size_t pickVariant(std::uint32_t random) const;

private:
    AudioClip(std::string name, ClipRecipe recipe);
    void make(std::vector<std::vector<float>> takes) const;
    double rate(std::size_t pitch) const;

    std::string name_;
    std::size_t takes_ = 1, pitches_ = 1;
    float pitchVariation_ = 0.f;
    std::size_t sampleCount_ = 0;
    std::optional<ClipRecipe> recipe_;  // until the samples are made
    mutable Samples samples_;
    mutable std::vector<Samples> variants_;  // take-major: every pitch of take 0, then of take 1, ...
    mutable std::size_t lastTake_ = 0, lastPitch_ = 0;
};

}  // namespace engine
