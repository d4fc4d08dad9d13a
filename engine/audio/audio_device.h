// AudioDevice: the SDL audio output that runs a Mixer on SDL's audio thread.
// Mono float samples at kAudioSampleRate are requested; SDL converts to whatever the hardware takes.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Mixer;

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice() { close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Opens the default output and starts mixing `mixer` (which must outlive the open device).
    /// Returns false with the reason in `error` when no device opens.
    bool open(Mixer& mixer, std::string& error);
    /// Stops the audio thread; after it returns the mixer is no longer touched.
    void close();
    bool isOpen() const { return id_ != 0; }
    /// Holds off the audio thread while the main thread changes the mixer.
    void lock();
    void unlock();

private:
    std::uint32_t id_ = 0;
    bool subsystem_ = false;
};

/// Locks the device for a scope (no-op when it is not open).
class AudioDeviceLock {
public:
    explicit AudioDeviceLock(AudioDevice& d) : device_(d) { device_.lock(); }
    ~AudioDeviceLock() { device_.unlock(); }
    AudioDeviceLock(const AudioDeviceLock&) = delete;
    AudioDeviceLock& operator=(const AudioDeviceLock&) = delete;

private:
    AudioDevice& device_;
};

}  // namespace engine
