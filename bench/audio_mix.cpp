// Cost of one audio-thread buffer (512 samples) from the engine's mixer with 4, 16 and 32 looping voices,
// against SDL's own SDL_MixAudioFormat summing the same float voices into the same buffer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/audio/mixer.h"

namespace {

constexpr int kFrames = 512;

// Builds one 44100-sample sine per voice; the phase step is 0.01 * (v + 1) radians, so voices
// differ, yet both benchmarks get identical input.
std::vector<std::vector<float>> voices(int count) {
    std::vector<std::vector<float>> out(std::size_t(count), std::vector<float>(44100));
    for (int v = 0; v < count; ++v)
        for (std::size_t i = 0; i < out[std::size_t(v)].size(); ++i)
            out[std::size_t(v)][i] = 0.05f * std::sin(0.01f * float(i) * float(v + 1));
    return out;
}

void EngineMixer(benchmark::State& state) {
    const auto clips = voices(int(state.range(0)));
    engine::Mixer mixer;
    // The mixer is handed a bare pointer and length, so clips is declared first and outlives it.
    for (const auto& c : clips) mixer.start(c.data(), c.size(), 0.8f, true);
    std::vector<float> out(kFrames);
    for (auto _ : state) {
        mixer.mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts voice-samples, 2048 per buffer at 4 voices, so rates compare across voice counts.
    state.SetItemsProcessed(state.iterations() * kFrames * state.range(0));
}

void SdlMixAudioFormat(benchmark::State& state) {
    const auto clips = voices(int(state.range(0)));
    std::vector<std::size_t> positions(clips.size(), 0);
    std::vector<float> out(kFrames);
    // SDL takes an integer volume out of 128: 0.8 truncates to 102, about 0.797.
    const int volume = int(0.8f * SDL_MIX_MAXVOLUME);
    for (auto _ : state) {
        // SDL adds into the destination, so without clearing, each buffer would pile onto the
        // last.
        std::fill(out.begin(), out.end(), 0.f);
        for (std::size_t v = 0; v < clips.size(); ++v) {
            // 86 whole buffers fit (44032 samples); the last 68 samples are skipped rather than
            // read past the end.
            if (positions[v] + kFrames > clips[v].size()) positions[v] = 0;  // loop, as the mixer does
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()),
                               reinterpret_cast<const Uint8*>(clips[v].data() + positions[v]), AUDIO_F32SYS,
                               kFrames * sizeof(float), volume);
            positions[v] += kFrames;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames * state.range(0));
}

}  // namespace

BENCHMARK(EngineMixer)->Arg(4)->Arg(16)->Arg(32);
BENCHMARK(SdlMixAudioFormat)->Arg(4)->Arg(16)->Arg(32);
