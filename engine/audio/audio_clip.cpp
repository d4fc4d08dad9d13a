#include "engine/audio/audio_clip.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/data/assets.h"

namespace engine {

namespace {

/// The samples played `rate` times as fast (linear interpolation): higher and shorter above 1.
std::vector<float> resampled(const std::vector<float>& in, double rate) {
    if (in.empty()) return {};
    const std::size_t n = std::max<std::size_t>(1, std::size_t(double(in.size()) / rate));
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double at = double(i) * rate;
        const std::size_t k = std::min(std::size_t(at), in.size() - 1);
        const double f = at - double(k);
        out[i] = static_cast<float>(in[k] * (1.0 - f) + in[std::min(k + 1, in.size() - 1)] * f);
    }
    return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, float pitchVariation)
    : name_(std::move(name)), samples_(std::make_shared<const std::vector<float>>(std::move(samples))) {
    if (pitchVariation <= 0.f) return;
    // Five pitches across the range, the original in the middle: repeats differ without any cost when played.
    variants_.push_back(samples_);
    for (double k : {-1.0, -0.5, 0.5, 1.0})
        variants_.push_back(std::make_shared<const std::vector<float>>(resampled(*samples_, 1.0 + k * pitchVariation)));
}

std::unique_ptr<AudioClip> AudioClip::fromRecipe(std::string name, const nlohmann::json& recipe, const std::string& source) {
    ClipRecipe r = ClipRecipe::parse(recipe, source);
    return std::make_unique<AudioClip>(std::move(name), r.synthesize(), r.pitchVariation);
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
