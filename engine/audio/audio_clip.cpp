#include "engine/audio/audio_clip.h"

#include <nlohmann/json.hpp>

#include "engine/data/assets.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::make_shared<const std::vector<float>>(std::move(samples))) {}

std::unique_ptr<AudioClip> AudioClip::fromRecipe(std::string name, const nlohmann::json& recipe, const std::string& source) {
    ClipRecipe r = ClipRecipe::parse(recipe, source);
    return std::make_unique<AudioClip>(std::move(name), r.synthesize());
}

std::unique_ptr<AudioClip> AudioClip::loadAsset(const AssetRequest& request) {
    if (!request.json) return nullptr;  // no such recipe: the asset cache says so
    try {
        return AudioClip::fromRecipe(request.name, *request.json, request.displayFile);
    } catch (const ClipRecipeError& e) {
        request.error(e.path(), e.detail());
        return nullptr;
    }
}

}  // namespace engine
