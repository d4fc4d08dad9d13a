/*
 * Mixes up to kVoices playing clips into one mono buffer, from a fixed array whose slots are
 * reused. A start fills a slot and stamps it with a fresh serial; later calls act only if the
 * handle's serial still matches and the voice is active. Stopping merely marks the voice, and
 * mix() then runs the fade and frees the slot.
 */
#include "engine/audio/mixer.h"

#include <algorithm>

namespace engine {

Mixer::Handle Mixer::start(const float* samples, std::size_t count, float gain, bool loop, AudioCategory category) {
    int slot = -1;
    for (int i = 0; i < kVoices && slot < 0; ++i)
        if (!voices_[i].active) slot = i;
    for (int i = 0; i < kVoices && slot < 0; ++i)
        if (voices_[i].stopping) slot = i;
    // Every slot is busy and none is fading: the lowest serial is the oldest start, and it is cut
    // off without a fade.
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
    v.serial = nextSerial_++;
    // An empty or null clip still takes the slot and gets a handle, but the voice is never active,
    // so mix() skips it.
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

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + frames, 0.f);
    // Returning before the voices are touched keeps positions and fades frozen.
    if (paused_) return;
    for (Voice& v : voices_) {
        const float gain = v.gain * master_ * category_[int(v.category)];
        std::size_t i = 0;
        const std::size_t n = std::size_t(frames);
        // Runs of samples without a clip end or a fade end inside, so the inner loops stay branch-free.
        while (v.active && i < n) {
            if (v.position >= v.count) {
                if (!v.loop) {
                    v.active = false;
                    break;
                }
                v.position = 0;
            }
            // With 256 frames to fill and 100 samples left in a loop, the first run is 100; the
            // next pass rewinds and fills the other 156.
            std::size_t run = std::min(n - i, v.count - v.position);
            const float* src = v.samples + v.position;
            if (v.stopping) {
                run = std::min(run, std::size_t(v.fade));
                if (run == 0) {
                    v.active = false;
                    break;
                }
                // The fade carries over between runs: from 176, a run of 100 scales by 176/176
                // down to 77/176, and the next begins at 76/176.
                for (std::size_t k = 0; k < run; ++k) out[i + k] += src[k] * gain * float(v.fade - int(k)) / kFadeSamples;
                v.fade -= int(run);
            } else {
                for (std::size_t k = 0; k < run; ++k) out[i + k] += src[k] * gain;
            }
            i += run;
            v.position += run;
        }
    }
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace engine
