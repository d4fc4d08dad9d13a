// The sound and vibration outputs of a game run: the SDL devices in window mode, the silent and recording forms
// headless (--headless promises no audio device), so a bot run sounds nothing but times sounds the same.
#pragma once

namespace engine {

/// Installs the outputs into every world the application creates (engine/app/app.h); call before runApp.
void installAudioOutputs();

}  // namespace engine
