/*
 * Keeps a list of voices whose end is judged by game time, and mirrors them into mixer slots when
 * a mixer exists. play() appends a voice and starts its slot; lateFrame() then drops voices that
 * are over or whose source is gone, and passes the current gains on. New voices go at the back, so
 * index 0 is the oldest. Slot and gain changes happen under the device lock, because the audio
 * thread mixes from the same state.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/data/assets.h"
#include "engine/object/log.h"
#include "engine/object/world.h"

namespace engine {
namespace {

AudioOutput gDefaultOutput = AudioOutput::Null;

// Game time is a sum of float frame lengths: allow for its rounding when a clip ends exactly on a frame.
constexpr double kTimeSlack = 1e-6;

}  // namespace

void Audio::setDefaultOutput(AudioOutput output) { gDefaultOutput = output; }
AudioOutput Audio::defaultOutput() { return gDefaultOutput; }

Audio::Audio(World& world) : Audio(world, gDefaultOutput) {}

// A Null request, or a device that fails to open, leaves mixer_ empty, and the other methods test
// that pointer to skip the sound side.
Audio::Audio(World& world, AudioOutput requested) : world_(world) {
    voices_.reserve(kMaxVoices);
    if (requested == AudioOutput::Capture) {
        mixer_ = std::make_unique<Mixer>();
        output_ = AudioOutput::Capture;
    } else if (requested == AudioOutput::Device) {
        mixer_ = std::make_unique<Mixer>();
        std::string error;
        if (device_.open(*mixer_, error)) {
            output_ = AudioOutput::Device;
            prepareEffects();
        } else {
            mixer_.reset();
            log::info("audio: no output device (" + error + "); playing silently");
        }
    }
}

void Audio::prepareEffects() {
    for (const std::string& name : assetFileNames("clip")) {
        const auto* clip = dynamic_cast<const AudioClip*>(findAsset("clip", name));
        // The returned samples are dropped on purpose: the call makes the clip's variants and the
        // clip keeps them.
        if (clip && clip->length() <= kMaxClipSeconds) clip->samples();
    }
}

// keep_ is declared after device_ and so is destroyed before it, which is why closing can't be
// left to the member destructors.
Audio::~Audio() {
    device_.close();  // the audio thread must be gone before the samples it reads are released
}

double Audio::now() const { return world_.clock().time(); }

// A 0.5 s clip started at 0 is over at t = 0.4999995, since the slack lifts that past 0.5. An
// empty clip is over at once.
bool Audio::ended(const Voice& v, double t) const { return !v.loop && t - v.start + kTimeSlack >= v.length; }

// The owned flag tells a voice that had no source from one whose source has been destroyed: the
// first keeps its scale, the second goes silent. Scale 0.5 with source volume 0.8 gives 0.4.
float Audio::gainOf(const Voice& v) const {
    float g = v.scale;
    if (v.owned) {
        const AudioSource* s = v.owner.get();
        g *= s ? s->volume : 0.f;
    }
    return std::clamp(g, 0.f, 1.f);
}

Audio::VoiceId Audio::play(const AudioClip& clip, float volumeScale, bool loop, AudioSource* owner) {
    if (voices_.size() >= std::size_t(kMaxVoices)) release(0);  // the oldest
    Voice v;
    v.id = nextId_++;
    v.owner = owner;
    v.owned = owner != nullptr;
    // An empty clip is not allowed to loop, or its voice would count as playing until stopped.
    v.loop = loop && clip.sampleCount() > 0;
    std::size_t variant = 0;
    if (!v.loop && clip.variants() > 1) {
        // A xorshift step; a state that starts nonzero stays nonzero. Looping voices skip it and
        // use variant 0.
        pitchPick_ ^= pitchPick_ << 13;
        pitchPick_ ^= pitchPick_ >> 17;
        pitchPick_ ^= pitchPick_ << 5;
        variant = clip.pickVariant(pitchPick_);
    }
    v.start = now();
    // Uses the chosen variant's own length, so a faster pitch ends sooner. This needs no samples,
    // so it works without a mixer.
    v.length = double(clip.sampleCount(variant)) / kAudioSampleRate;
    if (mixer_) v.samples = clip.samples(variant);  // made only for a mixer that will sound them
    v.scale = std::max(volumeScale, 0.f);
    const AudioCategory category = owner ? owner->category : AudioCategory::Sound;
    // The source's duck is in decibels: 20 becomes a factor of 0.1, and 0 or less becomes 1.
    const float duck = owner && owner->duck > 0.f ? std::pow(10.f, -owner->duck / 20.f) : 1.f;
    if (mixer_) {
        AudioClip::Samples previous;
        {
            AudioDeviceLock lock(device_);
            // Start comes first because it names the slot, and the slot's old samples must live
            // until it has moved to the new ones.
            v.mixer = mixer_->start(v.samples->data(), v.samples->size(), gainOf(v), v.loop, category, duck);
            previous = std::move(keep_[v.mixer.slot]);
            keep_[v.mixer.slot] = v.samples;
        }
        // `previous` is freed here, outside the lock.
    }
    voices_.push_back(std::move(v));
    if (started_) started_(clip, variant);
    return voices_.back().id;
}

// Later voices move down one index. The samples stay in keep_ until their slot is reused.
void Audio::release(std::size_t index) {
    if (mixer_) {
        AudioDeviceLock lock(device_);
        mixer_->stop(voices_[index].mixer);
    }
    voices_.erase(voices_.begin() + std::ptrdiff_t(index));
}

void Audio::stop(VoiceId voice) {
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id == voice) return release(i);
}

void Audio::stopAll(const AudioSource& owner) {
    // Runs backwards so that erasing a voice doesn't shift the ones still to be checked.
    for (std::size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].owned && voices_[i].owner.get() == &owner) release(i);
}

bool Audio::isPlaying(VoiceId voice) const {
    const double t = now();
    for (const Voice& v : voices_)
        if (v.id == voice) return !ended(v, t);
    return false;
}

bool Audio::isPlaying(const AudioSource& owner) const {
    const double t = now();
    for (const Voice& v : voices_)
        if (v.owned && v.owner.get() == &owner && !ended(v, t)) return true;
    return false;
}

int Audio::voiceCount() const {
    const double t = now();
    // Counts by time because finished voices stay listed until the next lateFrame().
    return int(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return !ended(v, t); }));
}

void Audio::setMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.f, 1.f);
    if (mixer_) {
        AudioDeviceLock lock(device_);
        mixer_->setMasterGain(master_);
    }
}

void Audio::setCategoryVolume(AudioCategory category, float volume) {
    category_[int(category)] = std::clamp(volume, 0.f, 1.f);
    if (mixer_) {
        AudioDeviceLock lock(device_);
        mixer_->setCategoryGain(category, category_[int(category)]);
    }
}

void Audio::setPaused(bool paused) {
    paused_ = paused;
    if (mixer_) {
        AudioDeviceLock lock(device_);
        mixer_->setPaused(paused);
    }
}

void Audio::render(float* out, int frames) {
    if (frames <= 0) return;
    // Past this test the output is Capture, which has no audio thread, so mixing needs no lock.
    if (!mixer_ || output_ != AudioOutput::Capture) {
        std::fill(out, out + frames, 0.f);
        return;
    }
    mixer_->mix(out, frames);
}

void Audio::lateFrame(float) {
    const double t = now();
    for (std::size_t i = voices_.size(); i-- > 0;) {
        // This reference dangles once either branch below erases the voice, so don't use it after
        // them.
        const Voice& v = voices_[i];
        // A clip over in game time is left to the mixer to finish: its last samples may not be mixed yet (a
        // recording renders this frame's samples after this), and fading them would cut its tail.
        if (ended(v, t)) voices_.erase(voices_.begin() + std::ptrdiff_t(i));
        else if (v.owned && !v.owner) release(i);
    }
    // Gains are sent again on each call, so a change to a source's volume reaches voices already
    // playing.
    if (mixer_ && !voices_.empty()) {
        AudioDeviceLock lock(device_);
        for (const Voice& v : voices_) mixer_->setGain(v.mixer, gainOf(v));
    }
}

}  // namespace engine
