/*
 * Reads a sound recipe from JSON, refusing bad input with the path of the offending field, and
 * computes the recipe's mono samples. parse() establishes the limits the rest relies on, such as
 * notes being present and section numbers being in range, so the other methods index and divide
 * without checking again. synthesize() sizes its buffer with sampleCount(), fills it through
 * synthesizeRaw(), adds the layers, blends a loop's ends and scales the result to its peak; a song
 * instead joins its sections' finished samples. Nothing here depends on the time or on shared
 * state, so equal recipes give equal samples.
 */
#include "engine/audio/clip_recipe.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Half the sample rate, the highest pitch the samples can carry: the upper limit for frequencies,
// and the reference for holding a chime's partial down.
constexpr float kNyquist = kAudioSampleRate / 2.f;

[[noreturn]] void fail(const std::string& source, const std::string& path, const std::string& what) {
    throw ClipRecipeError(source, path, what);
}

std::string show(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The finiteness test matters for NaN, which would slip past both range comparisons.
float number(const nlohmann::json& j, const std::string& source, const std::string& path, float lo, float hi) {
    if (!j.is_number()) fail(source, path, "expected a number");
    const double v = j.get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) fail(source, path, "must be between " + show(lo) + " and " + show(hi));
    return static_cast<float>(v);
}

// Maps a JSON string to its enum value. Anything else, a non-string included, fails with the
// accepted names listed in quotes, so the message follows the table the caller passes. As fail()
// never returns, no value is needed at the end.
template <class E>
E choice(const nlohmann::json& j, const std::string& source, const std::string& path,
         std::initializer_list<std::pair<const char*, E>> names) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        for (auto& [name, value] : names)
            if (s == name) return value;
    }
    std::string list;
    for (auto& [name, value] : names) list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    fail(source, path, "expected one of " + list);
}

// Bell-like sound: a partial a little above the octave gives the metallic shimmer of a struck bar.
constexpr float kChimePartial = 2.76f;
// The partial's level at the moment of the strike, relative to the note; it dies away faster than
// the note does.
constexpr float kChimePartialGain = 0.35f;

// Only the fraction of the phase counts, so callers may let it grow without wrapping it. Phase
// 2.25 is a quarter of a cycle: sine 1, square 1, triangle 0, saw -0.5. Triangle and saw start a
// cycle at -1, so without an attack they begin with a step.
float waveAt(ClipRecipe::Wave wave, double phase) {  // phase in cycles
    const double p = phase - std::floor(phase);
    switch (wave) {
        case ClipRecipe::Wave::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
        case ClipRecipe::Wave::Square: return p < 0.5 ? 1.f : -1.f;
        case ClipRecipe::Wave::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case ClipRecipe::Wave::Saw: return static_cast<float>(2.0 * p - 1.0);
    }
    return 0.f;
}

// A song is its sections in order: it needs both, each number naming a section, and no sound fields of its own.
ClipRecipe checkSong(ClipRecipe r, const std::string& source) {
    if (r.sections.empty()) fail(source, "/sections", "missing: a song's sections");
    if (r.order.empty()) fail(source, "/order", "missing: the order its sections play in");
    for (std::size_t i = 0; i < r.order.size(); ++i)
        if (r.order[i] >= int(r.sections.size()))
            fail(source, "/order/" + std::to_string(i), "names section " + std::to_string(r.order[i]) + " of " +
                                                        std::to_string(r.sections.size()));
    if (!r.frequencies.empty() || !r.layers.empty()) fail(source, "", "a song has only sections, an order, volume and loop");
    // Must come after the check of the order above, because totalSeconds() indexes the sections
    // with these numbers unchecked.
    if (r.totalSeconds() > kMaxSongSeconds)
        fail(source, "/order", "the song would last " + show(r.totalSeconds()) + " s, more than the " +
                                   show(kMaxSongSeconds) + " s allowed");
    return r;
}

}  // namespace

// Fields are taken in whatever order the JSON object yields them, so the loop checks each one
// alone, and rules that join several fields wait until all are read. An unknown key is an error,
// which catches misspelt fields that would otherwise leave a default in place.
ClipRecipe ClipRecipe::parse(const nlohmann::json& json, const std::string& source) {
    if (!json.is_object()) fail(source, "", "a sound recipe is a JSON object");
    ClipRecipe r;
    bool haveType = false, haveDuration = false, haveInterval = false;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const std::string path = "/" + key;
        const nlohmann::json& v = it.value();
        if (key == "type") {
            r.type = choice<Type>(v, source, path, {{"sweep", Type::Sweep}, {"noise", Type::Noise}, {"chime", Type::Chime},
                                                     {"melody", Type::Melody}, {"song", Type::Song}});
            haveType = true;
        } else if (key == "frequencies") {
            if (!v.is_array()) fail(source, path, "expected a list of frequencies in Hz");
            // The list given replaces the field's contents instead of adding to them.
            r.frequencies.clear();
            for (std::size_t i = 0; i < v.size(); ++i) {
                const std::string at = path + "/" + std::to_string(i);
                // A melody's rest is a 0 (whether it is a melody is checked once the type is known).
                const bool rest = v[i].is_number() && v[i].get<double>() == 0.0;
                r.frequencies.push_back(rest ? 0.f : number(v[i], source, at, 1.f, kNyquist));
            }
        } else if (key == "duration") {
            r.duration = number(v, source, path, 0.001f, kMaxClipSeconds);
            haveDuration = true;
        } else if (key == "envelope") {
            if (!v.is_object()) fail(source, path, "expected an object with attack, decay, release (seconds)");
            for (auto e = v.begin(); e != v.end(); ++e) {
                const std::string ep = path + "/" + e.key();
                float x = number(e.value(), source, ep, 0.f, kMaxClipSeconds);
                if (e.key() == "attack") r.attack = x;
                else if (e.key() == "decay") r.decay = x;
                else if (e.key() == "release") r.release = x;
                else fail(source, ep, "unknown envelope field (attack, decay, release)");
            }
        } else if (key == "volume") {
            r.volume = number(v, source, path, 0.f, 1.f);
        } else if (key == "wave") {
            r.wave = choice<Wave>(v, source, path,
                                  {{"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw}});
        } else if (key == "glide") {
            r.glide = choice<Glide>(v, source, path, {{"exponential", Glide::Exponential}, {"linear", Glide::Linear}});
        } else if (key == "stagger") {
            r.stagger = number(v, source, path, 0.f, kMaxClipSeconds);
        } else if (key == "repeat") {
            if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 64)
                fail(source, path, "expected a whole number from 1 to 64");
            r.repeat = static_cast<int>(v.get<long long>());
        } else if (key == "interval") {
            r.interval = number(v, source, path, 0.f, kMaxClipSeconds);
            haveInterval = true;
        } else if (key == "length") {
            r.length = number(v, source, path, 0.001f, kMaxClipSeconds);
        } else if (key == "step") {
            r.step = number(v, source, path, 0.001f, kMaxClipSeconds);
        } else if (key == "loop") {
            if (!v.is_boolean()) fail(source, path, "expected true or false");
            r.loop = v.get<bool>();
        } else if (key == "pitchVariation") {
            r.pitchVariation = number(v, source, path, 0.f, 0.5f);
        } else if (key == "layers") {
            if (!v.is_array() || v.size() > 8) fail(source, path, "expected a list of up to 8 recipes");
            for (std::size_t i = 0; i < v.size(); ++i) {
                // A layer is parsed as a recipe of its own, so its errors carry paths relative to
                // itself. The catch puts the layer's place in front: "/volume" in the third layer
                // becomes "/layers/2/volume".
                try {
                    r.layers.push_back(parse(v[i], source));
                } catch (const ClipRecipeError& e) {
                    fail(source, path + "/" + std::to_string(i) + e.path(), e.detail());
                }
                if (!r.layers.back().layers.empty()) fail(source, path + "/" + std::to_string(i), "a layer has no layers");
            }
        } else if (key == "sections") {
            if (!v.is_array() || v.empty() || v.size() > 16) fail(source, path, "expected a list of 1 to 16 recipes");
            for (std::size_t i = 0; i < v.size(); ++i) {
                try {
                    r.sections.push_back(parse(v[i], source));
                } catch (const ClipRecipeError& e) {
                    fail(source, path + "/" + std::to_string(i) + e.path(), e.detail());
                }
                if (r.sections.back().type == Type::Song) fail(source, path + "/" + std::to_string(i), "a section is no song");
            }
        } else if (key == "order") {
            if (!v.is_array() || v.empty() || v.size() > 128) fail(source, path, "expected a list of 1 to 128 section numbers");
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number_integer() || v[i].get<long long>() < 0)
                    fail(source, path + "/" + std::to_string(i), "expected a section number");
                // Held to 1000 so that a huge number fits an int. With at most 16 sections, 1000
                // is still out of range, and checkSong() refuses it.
                r.order.push_back(int(std::min<long long>(v[i].get<long long>(), 1000)));
            }
        } else if (key == "takes") {
            if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 6)
                fail(source, path, "expected a whole number from 1 to 6");
            r.takes = static_cast<int>(v.get<long long>());
        } else if (key == "seed") {
            // The JSON library stores non-negative whole numbers read from text as unsigned, so
            // this test turns away negatives and fractions alike.
            if (!v.is_number_unsigned() || v.get<unsigned long long>() > 0xffffffffull)
                fail(source, path, "expected a whole number from 0 to 4294967295");
            r.seed = static_cast<std::uint32_t>(v.get<unsigned long long>());
        } else {
            fail(source, path, "unknown field");
        }
    }
    if (!haveType) fail(source, "/type", "missing (\"sweep\", \"noise\", \"chime\", \"melody\" or \"song\")");
    // A song leaves here because its time comes from its sections; the duration, note and envelope
    // rules below apply to single sounds.
    if (r.type == Type::Song) return checkSong(std::move(r), source);
    if (!r.sections.empty() || !r.order.empty()) fail(source, r.sections.empty() ? "/order" : "/sections", "only a song has sections");
    // Only a melody has rests.
    if (r.type != Type::Melody)
        for (std::size_t i = 0; i < r.frequencies.size(); ++i)
            if (r.frequencies[i] < 1.f) fail(source, "/frequencies/" + std::to_string(i), "must be between 1 and " + show(kNyquist));
    if (!haveDuration) fail(source, "/duration", "missing (seconds)");
    const std::size_t n = r.frequencies.size();
    if (r.type == Type::Sweep && (n < 1 || n > 2)) fail(source, "/frequencies", "a sweep needs a start and an end pitch (or one steady pitch)");
    if (r.type == Type::Noise && n > 2) fail(source, "/frequencies", "a noise burst takes at most a start and an end cut-off");
    if (r.type == Type::Chime && (n < 1 || n > 16)) fail(source, "/frequencies", "a chime needs 1 to 16 notes");
    if (r.type == Type::Melody && (n < 1 || n > 256)) fail(source, "/frequencies", "a melody needs 1 to 256 notes");
    // Attack and release may meet but not overlap: 0.2 + 0.4 is refused for a duration of 0.5. The
    // small allowance absorbs float rounding when the two fill the duration exactly.
    if (r.attack + r.release > r.duration + 1e-6f) fail(source, "/envelope", "attack plus release is longer than the duration");
    if (r.repeat > 1 && !haveInterval) fail(source, "/interval", "missing: the seconds between repeats");
    // An explicit length was already held to the limit when it was read, so only a computed time
    // needs this check.
    if (r.length < 0.f && r.totalSeconds() > kMaxClipSeconds)
        fail(source, "", "the clip would last " + show(r.totalSeconds()) + " s, more than the " + show(kMaxClipSeconds) +
                             " s allowed");
    return r;
}

// An explicit length wins over everything else, and the sound is cut or padded with silence to
// fit. Otherwise it is the repeats plus the last sound: 3 repeats at interval 0.5 of a 0.2 s sweep
// last 0.5 * 2 + 0.2 = 1.2 s. Layers start together with the main sound, so the longest of them
// can extend the clip.
float ClipRecipe::totalSeconds() const {
    if (type == Type::Song) {
        float total = 0.f;
        for (int i : order) total += sections[std::size_t(i)].totalSeconds();
        return total;
    }
    if (length > 0.f) return length;
    // A chime's last note starts after all the staggers: 3 notes, 0.1 apart and 0.4 long, take 0.2
    // + 0.4 = 0.6 s. The subtraction relies on the chime having at least one note, which parse()
    // ensures.
    float oneSound = (type == Type::Chime ? stagger * float(frequencies.size() - 1) : 0.f) + duration;
    // A melody takes whole steps, rests included, so a rest at the end keeps its time: 8 entries
    // at step 0.25 last 2 s. The duration wins only where it is longer than all the steps
    // together.
    if (type == Type::Melody) oneSound = std::max(step * float(frequencies.size()), duration);
    float total = interval * float(repeat - 1) + oneSound;
    for (const ClipRecipe& layer : layers) total = std::max(total, layer.totalSeconds());
    return total;
}

// Must equal the size of what synthesize() returns, since callers can time a sound by this count
// before its samples exist. A song therefore adds up its sections' rounded counts: two plays of a
// section of 100.4 samples give 200, where rounding the summed time would give 201.
std::size_t ClipRecipe::sampleCount() const {
    if (type == Type::Song) {
        std::size_t total = 0;
        for (int i : order) total += sections[std::size_t(i)].sampleCount();
        return total;
    }
    return static_cast<std::size_t>(std::lround(std::min(totalSeconds(), kMaxClipSeconds) * kAudioSampleRate));
}

// Reaches into layers and sections so that noise anywhere in the recipe changes. Noise alone reads
// the seed, so the other types come out the same for any offset. The addition wraps at 32 bits.
ClipRecipe ClipRecipe::withSeedOffset(std::uint32_t offset) const {
    ClipRecipe r = *this;
    r.seed += offset;
    for (ClipRecipe& layer : r.layers) layer = layer.withSeedOffset(offset);
    for (ClipRecipe& section : r.sections) section = section.withSeedOffset(offset);
    return r;
}

// Makes the loudest sample exactly `peak` away from zero: a mix peaking at 2 with peak 0.5 is
// multiplied by 0.25. Silence is left alone, which avoids dividing by zero.
static void scaleToPeak(std::vector<float>& samples, float peak) {
    float highest = 0.f;
    for (float s : samples) highest = std::max(highest, std::abs(s));
    if (highest > 0.f)
        for (float& s : samples) s *= peak / highest;
}

// Each section is made once, at its own peak, and the song is the sections end to end: a section's notes end on
// their own, so the joins (and a looping song's wrap) need no cross-fade.
static std::vector<float> songSamples(const ClipRecipe& song) {
    std::vector<std::vector<float>> made;
    for (const ClipRecipe& section : song.sections) made.push_back(section.synthesize());
    std::vector<float> out;
    for (int i : song.order) out.insert(out.end(), made[std::size_t(i)].begin(), made[std::size_t(i)].end());
    return out;
}

// The volume is the peak of the finished clip, not a gain. Because layers come back already scaled
// to their own volume while the main sound is still raw, a layer's volume sets its balance against
// the main sound, and this recipe's volume then scales the whole mix.
std::vector<float> ClipRecipe::synthesize() const {
    if (type == Type::Song) {
        std::vector<float> out = songSamples(*this);
        scaleToPeak(out, volume);
        return out;
    }
    const double sr = kAudioSampleRate;
    const std::size_t total = sampleCount();
    // A loop is made a little longer, and its extra tail is faded into its start: the wrap then joins two
    // samples that were neighbours.
    // (A melody's notes end on their own; fading its first note in would blunt it.)
    const std::size_t fade = loop && type != Type::Melody ? std::min<std::size_t>(total / 4, std::size_t(0.05 * sr)) : 0;
    std::vector<float> out = synthesizeRaw(total + fade, !loop);
    for (const ClipRecipe& layer : layers) {
        std::vector<float> more = layer.synthesize();
        // Layers are mixed from the first sample on; whatever runs past the buffer is dropped.
        for (std::size_t i = 0; i < more.size() && i < out.size(); ++i) out[i] += more[i];
    }
    // At the first sample the tail has nearly all the weight and at the last the start has, so
    // out[0] carries on from out[total - 1] when the loop wraps. With a fade of 100, the first u
    // is 0.005: weights 0.07 for the start and 0.998 for the tail, whose squares add up to 1.
    for (std::size_t i = 0; i < fade; ++i) {
        const double u = (double(i) + 0.5) / double(fade);  // equal power: noise keeps its loudness across
        out[i] = static_cast<float>(out[i] * std::sqrt(u) + out[total + i] * std::sqrt(1.0 - u));
    }
    // The tail now lives on in the start, so it is cut off; scaling follows because adding and
    // blending change the peak.
    out.resize(total);

    scaleToPeak(out, volume);
    return out;
}

// Fills `total` samples with the main sound alone, unscaled and without layers. With `edges`
// false, attack and release are left out (a melody keeps them), so that a loop does not dip at its
// wrap.
std::vector<float> ClipRecipe::synthesizeRaw(std::size_t total, bool edges) const {
    const double sr = kAudioSampleRate;
    std::vector<float> out(total, 0.f);
    // Loops keep their sound running into the extra tail instead of ending at `duration`.
    const double length = edges || type == Type::Melody ? double(duration) : double(total) / sr;

    // Three factors multiplied. With duration 1, attack 0.1, release 0.2 and no decay, the level
    // is 0.5 at t = 0.05 and again at t = 0.9. Decay is a time constant, not an end: after that
    // many seconds 37% is left. The local `length` is how long one strike sounds and hides the
    // member of the same name.
    auto envelope = [&](double t) {
        double a = attack > 0.f && (edges || type == Type::Melody) ? std::min(1.0, t / attack) : 1.0;
        double d = decay > 0.f ? std::exp(-t / decay) : 1.0;
        double r = release > 0.f && (edges || type == Type::Melody) ? std::clamp((length - t) / release, 0.0, 1.0) : 1.0;
        return a * d * r;
    };
    // Adds one sound of `length` seconds starting at `start`; `sample(t)` gives the raw wave at time t.
    auto strike = [&](double start, auto&& sample) {
        // Strikes add to what is there, so overlapping notes and repeats sum, and the part beyond
        // the buffer is cut. Each sample function is called once per sample in rising time, which
        // the sweep and the noise rely on because they carry state from call to call.
        const std::size_t first = static_cast<std::size_t>(std::lround(start * sr));
        const std::size_t count = static_cast<std::size_t>(std::lround(length * sr));
        for (std::size_t i = 0; i < count && first + i < total; ++i) {
            const double t = double(i) / sr;
            out[first + i] += static_cast<float>(sample(t) * envelope(t));
        }
    };

    // Xorshift never leaves zero, so seed 0 is swapped for a fixed non-zero value. The generator
    // lives outside the repeat loop, so each repeated noise burst continues the sequence and
    // differs from the one before.
    std::uint32_t rng = seed ? seed : 0x9e3779b9u;
    for (int rep = 0; rep < repeat; ++rep) {
        const double start = double(interval) * rep;
        switch (type) {
            case Type::Sweep: {
                // With a single pitch, front and back are the same element and the sweep stays
                // level.
                const double f0 = frequencies.front(), f1 = frequencies.back();
                // The phase is summed sample by sample because the pitch moves. A linear glide
                // from 200 to 400 Hz in 1 s runs through 300 cycles, while multiplying the final
                // pitch by the time would give 400 and sound too high.
                double phase = 0.0;
                strike(start, [&](double t) {
                    const double u = std::min(t / duration, 1.0);
                    // Halfway from 200 to 800 Hz the exponential glide is at 400, equal musical
                    // steps in equal times, and the linear one at 500. Past the duration u stays
                    // at 1, so a loop's tail holds the end pitch.
                    const double f = glide == Glide::Exponential ? f0 * std::pow(f1 / f0, u) : f0 + (f1 - f0) * u;
                    const float s = waveAt(wave, phase);
                    phase += f / sr;
                    return double(s);
                });
                break;
            }
            case Type::Noise: {
                double low = 0.0;
                strike(start, [&](double t) {
                    rng ^= rng << 13;  // xorshift32: cheap, and the same burst every run
                    rng ^= rng >> 17;
                    rng ^= rng << 5;
                    // Maps the 32-bit number to between -1 and 1; 2147483648 gives 0.
                    const double white = double(rng) / 2147483648.0 - 1.0;
                    if (frequencies.empty()) return white;
                    const double u = std::min(t / duration, 1.0);
                    // Two cut-offs slide by equal ratios, like the exponential sweep. The division
                    // needs a non-zero start, which parse() guarantees by refusing rests outside
                    // melodies.
                    const double fc = frequencies.size() == 2
                                          ? frequencies[0] * std::pow(double(frequencies[1]) / frequencies[0], u)
                                          : double(frequencies[0]);
                    // A one-pole low-pass: each sample moves `low` part of the way towards the
                    // noise. A cut-off of a tenth of the sample rate moves it by about 0.47 of the
                    // gap; lower cut-offs move it less and sound duller.
                    low += (1.0 - std::exp(-2.0 * std::numbers::pi * fc / sr)) * (white - low);
                    return low;
                });
                break;
            }
            case Type::Chime:
                for (std::size_t n = 0; n < frequencies.size(); ++n) {
                    const double f = frequencies[n];
                    // Held below half the sample rate, since a higher partial would fold back as a
                    // false lower tone. A note at half of kNyquist would put it at 1.38 times
                    // kNyquist, so it is set to 0.95 times instead.
                    const double partial = std::min(f * kChimePartial, double(kNyquist) * 0.95);
                    // The partial fades on its own on top of the envelope: after 0.25 s about 5%
                    // of it is left, so the strike is bright and the ring purer.
                    strike(start + double(stagger) * n, [&](double t) {
                        return std::sin(2.0 * std::numbers::pi * f * t) +
                               kChimePartialGain * std::exp(-t * 12.0) * std::sin(2.0 * std::numbers::pi * partial * t);
                    });
                }
                break;
            case Type::Melody:
                for (std::size_t n = 0; n < frequencies.size(); ++n) {
                    // Skipping leaves n counting, so the notes after a rest keep their places: at
                    // step 0.25 entry 2 starts at 0.5 s whatever came before it.
                    if (frequencies[n] <= 0.f) continue;  // a rest
                    const double f = frequencies[n];
                    // The pitch is constant within a note, so frequency times time gives the phase
                    // directly, and every note starts at phase 0.
                    strike(start + double(step) * n, [&](double t) { return double(waveAt(wave, f * t)); });
                }
                break;
            case Type::Song: break;  // made of its sections (songSamples)
        }
    }
    return out;
}

}  // namespace engine
