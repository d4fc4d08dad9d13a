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
    : AudioClip(std::move(name), std::vector<std::vector<float>>{std::move(samples)}, pitchVariation) {}

AudioClip::AudioClip(std::string name, std::vector<std::vector<float>> takes, float pitchVariation)
    : name_(std::move(name)) {
    if (takes.empty()) takes.emplace_back();
    for (std::vector<float>& take : takes) {
        auto original = std::make_shared<const std::vector<float>>(std::move(take));
        if (!samples_) samples_ = original;
        if (pitchVariation <= 0.f) {
            if (takes.size() > 1) variants_.push_back(original);
            continue;
        }
        // Five pitches across the range, the original in the middle: repeats differ without any cost when played.
        variants_.push_back(original);
        for (double k : {-1.0, -0.5, 0.5, 1.0})
            variants_.push_back(std::make_shared<const std::vector<float>>(resampled(*original, 1.0 + k * pitchVariation)));
    }
    pitches_ = pitchVariation > 0.f ? 5 : 1;
}

std::size_t AudioClip::pickVariant(std::uint32_t random) const {
    const std::size_t takes = variants() / pitches_;
    // Draws among the others: one fewer choice than there are, skipping the last one.
    auto other = [](std::size_t count, std::size_t last, std::uint32_t r) {
        if (count < 2) return std::size_t(0);
        const std::size_t pick = r % (count - 1);
        return pick >= last ? pick + 1 : pick;
    };
    lastTake_ = other(takes, lastTake_, random);
    lastPitch_ = other(pitches_, lastPitch_, random / 7);
    return lastTake_ * pitches_ + lastPitch_;
}

std::unique_ptr<AudioClip> AudioClip::fromRecipe(std::string name, const nlohmann::json& recipe, const std::string& source) {
    ClipRecipe r = ClipRecipe::parse(recipe, source);
    std::vector<std::vector<float>> takes;
    for (int k = 0; k < r.takes; ++k) takes.push_back(r.withSeedOffset(std::uint32_t(k)).synthesize());
    return std::make_unique<AudioClip>(std::move(name), std::move(takes), r.pitchVariation);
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
