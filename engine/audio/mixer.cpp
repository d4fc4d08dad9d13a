#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Ducking and the limiter move their gains once a block of this many samples (about 1.5 ms): smooth to the ear,
// and the per-sample loops stay plain multiplies.
constexpr std::size_t kBlock = 64;
// Per-block steps: ducking falls in about 20 ms and comes back in about 300 ms; the limiter recovers in 150 ms.
const float kDuckAttack = 1.f - std::exp(-float(kBlock) / (0.02f * 44100.f));
const float kDuckRelease = 1.f - std::exp(-float(kBlock) / (0.3f * 44100.f));
const float kLimiterRelease = 1.f - std::exp(-1.f / (0.15f * 44100.f));

}  // namespace

Mixer::Handle Mixer::start(const float* samples, std::size_t count, float gain, bool loop, AudioCategory category,
                           float duck) {
    int slot = -1;
    for (int i = 0; i < kVoices && slot < 0; ++i)
        if (!voices_[i].active) slot = i;
    for (int i = 0; i < kVoices && slot < 0; ++i)
        if (voices_[i].stopping) slot = i;
    if (slot < 0) {
        slot = 0;
        for (int i = 1; i < kVoices; ++i)
            if (voices_[i].serial < voices_[slot].serial) slot = i;
    }
    Voice& v = voices_[slot];
    v = Voice{};
    v.samples = samples;
    v.count = count;
    v.gain = gain;
    v.loop = loop;
    v.category = category;
    v.duck = std::clamp(duck, 0.f, 1.f);
    v.serial = nextSerial_++;
    v.active = count > 0 && samples != nullptr;
    return Handle{slot, v.serial};
}

void Mixer::stop(Handle h) {
    // A second stop must not refill the fade, or repeated calls would keep the voice sounding.
    if (!owns(h) || voices_[h.slot].stopping) return;
    voices_[h.slot].stopping = true;
    voices_[h.slot].fade = kFadeSamples;
}

void Mixer::setGain(Handle h, float gain) {
    if (owns(h)) voices_[h.slot].gain = gain;
}

bool Mixer::active(Handle h) const { return owns(h); }

int Mixer::activeCount() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.active ? 1 : 0;
    return n;
}

float Mixer::duckTarget() const {
    float target = 1.f;
    for (const Voice& v : voices_)
        if (v.active && !v.stopping) target = std::min(target, v.duck);
    return target;
}

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + frames, 0.f);
    if (paused_) return;
    for (std::size_t at = 0; at < std::size_t(frames); at += kBlock) {
        const std::size_t n = std::min(kBlock, std::size_t(frames) - at);
        const float target = duckTarget();
        duck_ += (target - duck_) * (target < duck_ ? kDuckAttack : kDuckRelease);
        mixVoices(out + at, n, duck_);
    }
    // A peak turns the whole sum down at once, so nothing is ever clipped; the gain then recovers slowly.
    for (int i = 0; i < frames; ++i) {
        const float x = std::isfinite(out[i]) ? out[i] : 0.f;
        const float level = std::abs(x) * limiter_;
        if (level > kCeiling) limiter_ = kCeiling / std::abs(x);
        else limiter_ += (1.f - limiter_) * kLimiterRelease;
        out[i] = std::clamp(x * limiter_, -kCeiling, kCeiling);
    }
}

void Mixer::mixVoices(float* out, std::size_t n, float duck) {
    for (Voice& v : voices_) {
        const float gain = v.gain * master_ * category_[int(v.category)] * (v.duck < 1.f ? 1.f : duck);
        std::size_t i = 0;
        // Runs of samples without a clip end or a fade end inside, so the inner loops stay branch-free.
        while (v.active && i < n) {
            if (v.position >= v.count) {
                if (!v.loop) {
                    v.active = false;
                    break;
                }
                v.position = 0;
            }
            std::size_t run = std::min(n - i, v.count - v.position);
            const float* src = v.samples + v.position;
            if (v.stopping) {
                run = std::min(run, std::size_t(v.fade));
                if (run == 0) {
                    v.active = false;
                    break;
                }
                for (std::size_t k = 0; k < run; ++k) out[i + k] += src[k] * gain * float(v.fade - int(k)) / kFadeSamples;
                v.fade -= int(run);
            } else {
                for (std::size_t k = 0; k < run; ++k) out[i + k] += src[k] * gain;
            }
            i += run;
            v.position += run;
        }
    }
}

}  // namespace engine
