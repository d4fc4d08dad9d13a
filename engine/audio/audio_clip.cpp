/*
 * Holds a sound as a table of variants, takes times pitches, stored take by take so that an index
 * is take * pitches_ + pitch. A clip given samples fills the table in its constructor; one given a
 * recipe records the counts and synthesizes on the first samples() call. sampleCount() works out
 * lengths by arithmetic, so asking for one does not trigger that work. The const methods update
 * cached state without a lock, so calls must not overlap.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/data/assets.h"

namespace engine {

namespace {

/// The samples played `rate` times as fast (linear interpolation): higher and shorter above 1.
std::vector<float> resampled(const std::vector<float>& in, double rate) {
    if (in.empty()) return {};
    // 100 samples at rate 1.25 become 80, at 0.5 they become 200. A non-empty input keeps at least
    // one sample.
    const std::size_t n = std::max<std::size_t>(1, std::size_t(double(in.size()) / rate));
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double at = double(i) * rate;
        // Both indices are clamped, so reading past the end holds the last sample: {0, 1} at rate
        // 0.5 gives 0, 0.5, 1, 1.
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
    : name_(std::move(name)), pitchVariation_(std::max(pitchVariation, 0.f)) {
    // No takes becomes one empty take, so front() below is valid.
    if (takes.empty()) takes.emplace_back();
    takes_ = takes.size();
    pitches_ = pitchVariation_ > 0.f ? 5 : 1;
    // Must be read before make() moves the takes away. This one length stands for every take.
    sampleCount_ = takes.front().size();
    make(std::move(takes));
}

// Members initialize in declaration order, so recipe_, which moves from the argument, must stay
// declared after those that read it.
AudioClip::AudioClip(std::string name, ClipRecipe recipe)
    : name_(std::move(name)),
      takes_(std::size_t(recipe.takes)),
      pitches_(recipe.pitchVariation > 0.f ? 5 : 1),
      pitchVariation_(recipe.pitchVariation),
      sampleCount_(recipe.sampleCount()),
      recipe_(std::move(recipe)) {}

// Five pitches across the range, the original in the middle: repeats differ without any cost when played.
double AudioClip::rate(std::size_t pitch) const {
    // Index 0 must stay the original, as make() and sampleCount() rely on it. A variation of 0.1
    // gives rates 1, 0.9, 0.95, 1.05 and 1.1.
    constexpr double kSteps[] = {0.0, -1.0, -0.5, 0.5, 1.0};
    return 1.0 + kSteps[pitch] * pitchVariation_;
}

void AudioClip::make(std::vector<std::vector<float>> takes) const {
    for (std::vector<float>& take : takes) {
        auto original = std::make_shared<const std::vector<float>>(std::move(take));
        // The first take also serves as the mark that the variants exist; even an empty take sets
        // it.
        if (!samples_) samples_ = original;
        variants_.push_back(original);
        for (std::size_t p = 1; p < pitches_; ++p)
            variants_.push_back(std::make_shared<const std::vector<float>>(resampled(*original, rate(p))));
    }
}

const AudioClip::Samples& AudioClip::samples() const { return samples(0); }

const AudioClip::Samples& AudioClip::samples(std::size_t choice) const {
    // Clips built from samples have this set already, so recipe_ is read just for recipe clips.
    if (!samples_) {
        std::vector<std::vector<float>> takes;
        for (std::size_t k = 0; k < takes_; ++k) takes.push_back(recipe_->withSeedOffset(std::uint32_t(k)).synthesize());
        make(std::move(takes));
    }
    return choice < variants_.size() ? variants_[choice] : samples_;
}

// With 1000 samples, five pitches and a variation of 0.5, choice 9 is pitch 4 at rate 1.5, giving
// 666. An out-of-range choice counts as the original, matching samples().
std::size_t AudioClip::sampleCount(std::size_t choice) const {
    const std::size_t pitch = choice < variants() ? choice % pitches_ : 0;
    if (pitch == 0 || sampleCount_ == 0) return sampleCount_;
    return std::max<std::size_t>(1, std::size_t(double(sampleCount_) / rate(pitch)));  // as resampled() makes it
}

std::size_t AudioClip::pickVariant(std::uint32_t random) const {
    const std::size_t takes = variants() / pitches_;
    // Draws among the others: one fewer choice than there are, skipping the last one.
    auto other = [](std::size_t count, std::size_t last, std::uint32_t r) {
        if (count < 2) return std::size_t(0);
        const std::size_t pick = r % (count - 1);
        // With five pitches and last pitch 2, a draw of 6 gives 6 % 4 = 2, which moves up to 3.
        return pick >= last ? pick + 1 : pick;
    };
    lastTake_ = other(takes, lastTake_, random);
    // Dividing first keeps the pitch draw from using the same remainder as the take draw.
    lastPitch_ = other(pitches_, lastPitch_, random / 7);
    return lastTake_ * pitches_ + lastPitch_;
}

std::unique_ptr<AudioClip> AudioClip::fromRecipe(std::string name, const nlohmann::json& recipe, const std::string& source) {
    return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), ClipRecipe::parse(recipe, source)));
}

std::unique_ptr<AudioClip> AudioClip::loadAsset(const AssetRequest& request) {
    if (!request.json) return nullptr;  // no such recipe: the asset cache says so
    try {
        return AudioClip::fromRecipe(request.name, *request.json, request.displayFile);
    } catch (const ClipRecipeError& e) {
        // A bad recipe is reported through the request and yields null, so the exception goes no
        // further.
        request.error(e.path(), e.detail());
        return nullptr;
    }
}

}  // namespace engine
