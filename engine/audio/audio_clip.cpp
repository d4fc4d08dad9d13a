#include "engine/audio/audio_clip.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::make_shared<const std::vector<float>>(std::move(samples))) {}

std::unique_ptr<AudioClip> AudioClip::fromRecipe(std::string name, const nlohmann::json& recipe, const std::string& source) {
    ClipRecipe r = ClipRecipe::parse(recipe, source);
    return std::make_unique<AudioClip>(std::move(name), r.synthesize());
}

std::unique_ptr<AudioClip> AudioClip::load(const std::string& name, const std::string& contentDir) {
    // Clip names come from scene data: keep them to a plain file name inside sounds/.
    const bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
    const std::string path = contentDir + "/sounds/" + name + ".json";
    if (!plain) throw ClipRecipeError("clip:" + name + ": not a valid clip name");
    std::ifstream in(path);
    if (!in) throw ClipRecipeError(path + ": cannot open the sound recipe for clip:" + name);
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) throw ClipRecipeError(path + ": not valid JSON");
    return fromRecipe(name, json, path);
}

}  // namespace engine
