/*
 * Connects a Mixer to SDL's audio thread: open() starts the audio subsystem, opens the default
 * output and unpauses it, after which SDL keeps calling mixCallback to fill its buffer. id_ and
 * subsystem_ record which steps succeeded, so close() undoes just those. lock() and unlock() do
 * nothing without a device.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>

#include "engine/audio/clip_recipe.h"
#include "engine/audio/mixer.h"

namespace engine {
namespace {

void SDLCALL mixCallback(void* user, Uint8* stream, int bytes) {
    static_cast<Mixer*>(user)->mix(reinterpret_cast<float*>(stream), bytes / int(sizeof(float)));
}

}  // namespace

bool AudioDevice::open(Mixer& mixer, std::string& error) {
    // Reopening first drops the old device, so its id is not overwritten while still open.
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;  // ~12 ms: short enough for a click to feel immediate
    want.callback = mixCallback;
    want.userdata = &mixer;
    SDL_AudioSpec got{};
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);  // no allowed changes: SDL converts for us
    if (id_ == 0) {
        error = SDL_GetError();
        close();
        return false;
    }
    // SDL opens a device paused; no callback runs before this call.
    SDL_PauseAudioDevice(id_, 0);
    return true;
}

void AudioDevice::close() {
    if (id_ != 0) {
        SDL_CloseAudioDevice(id_);  // waits for the callback to return
        id_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

void AudioDevice::lock() {
    if (id_ != 0) SDL_LockAudioDevice(id_);
}

void AudioDevice::unlock() {
    if (id_ != 0) SDL_UnlockAudioDevice(id_);
}

}  // namespace engine
