// AudioClip: a sound asset ("clip:<name>" in scene data), mono PCM at kAudioSampleRate synthesized at load
// from the recipe in content/sounds/<name>.json (the asset kind "clip", loaded by AudioClip::loadAsset).
// The samples are immutable and shared with the mixer, so a clip destroyed while it sounds never pulls memory
// from under the audio thread.
#pragma once

#include <cstdint>
#include <memory>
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

    /// Synthesizes a clip from a recipe; throws ClipRecipeError naming `source` and the JSON path.
    static std::unique_ptr<AudioClip> fromRecipe(std::string name, const nlohmann::json& recipe, const std::string& source);
    /// The loader of the asset kind "clip" (content/sounds/<name>.json); nullptr after reporting a bad recipe.
    static std::unique_ptr<AudioClip> loadAsset(const AssetRequest& request);

    const std::string& name() const { return name_; }
    /// Seconds of sound.
    double length() const { return double(samples_->size()) / kAudioSampleRate; }
    std::size_t sampleCount() const { return samples_->size(); }
    /// The samples, shared (the mixer keeps them alive while it plays them).
    const Samples& samples() const { return samples_; }
    /// The samples at pitch `choice` of variants() (0: as made); out-of-range choices give the original.
    const Samples& samples(std::size_t choice) const { return choice < variants_.size() ? variants_[choice] : samples_; }
    /// How many takes and pitches a play may choose from (1 without variation).
    std::size_t variants() const { return variants_.empty() ? 1 : variants_.size(); }
    /// A variant for the next play from a random number: never the take nor the pitch the last pick had, so
    /// two sounds in a row never sound alike.
    std::size_t pickVariant(std::uint32_t random) const;

private:
    std::string name_;
    Samples samples_;
    std::vector<Samples> variants_;  // take-major: every pitch of take 0, then of take 1, ...
    std::size_t pitches_ = 1;
    mutable std::size_t lastTake_ = 0, lastPitch_ = 0;
};

}  // namespace engine
