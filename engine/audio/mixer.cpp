#include "engine/audio/mixer.h"

#include <algorithm>

namespace engine {

Mixer::Handle Mixer::start(const float* samples, std::size_t count, float gain, bool loop) {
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
    v.serial = nextSerial_++;
    v.active = count > 0 && samples != nullptr;
    return Handle{slot, v.serial};
}

void Mixer::stop(Handle h) {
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
    for (Voice& v : voices_) {
        if (!v.active) continue;
        const float gain = v.gain * master_;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= v.count) {
                if (!v.loop) {
                    v.active = false;
                    break;
                }
                v.position = 0;
            }
            float s = v.samples[v.position++] * gain;
            if (v.stopping) {
                if (v.fade <= 0) {
                    v.active = false;
                    break;
                }
                s *= float(v.fade--) / kFadeSamples;
            }
            out[i] += s;
        }
    }
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace engine
