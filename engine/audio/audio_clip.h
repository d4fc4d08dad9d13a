// AudioClip: a sound asset ("clip:<name>" in scene data), mono PCM at kAudioSampleRate synthesized at load
// from the recipe in content/sounds/<name>.json (the asset kind "clip", loaded by AudioClip::loadAsset).
// The samples are immutable and shared with the mixer, so a clip destroyed while it sounds never pulls memory
// from under the audio thread.
#pragma once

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

    AudioClip(std::string name, std::vector<float> samples);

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

private:
    std::string name_;
    Samples samples_;
};

}  // namespace engine
