/*
 * Keeps four player switches as saved "off" flags and carries them to the audio, vibration and
 * renderer services. The saved flags are the only state: toggle() writes one, then Apply() and
 * show() read all of them back, so services and panel follow the same values. Apply() is static
 * and needs only a world, so it can run without a panel instance.
 */
#include "game/feel/settings_panel.h"

#include "engine/audio/audio.h"
#include "engine/audio/vibration.h"
#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"

namespace game {

using Orvel::Utilities::DataManager;

namespace {

// The stored flag means "off", so the answer is its inverse.
bool on(std::string_view offKey) { return !DataManager::LoadData<bool>(offKey); }

}  // namespace

void SettingsPanel::describe(engine::ComponentType<SettingsPanel>& type) {
    STACKMINE_FIELD(type, _panel);
    STACKMINE_FIELD(type, _soundSwitch);
    STACKMINE_FIELD(type, _musicSwitch);
    STACKMINE_FIELD(type, _vibrationSwitch);
    STACKMINE_FIELD(type, _shakeSwitch);
    STACKMINE_FIELD(type, _soundLabel);
    STACKMINE_FIELD(type, _musicLabel);
    STACKMINE_FIELD(type, _vibrationLabel);
    STACKMINE_FIELD(type, _shakeLabel);
    STACKMINE_FIELD(type, onColor);
    STACKMINE_FIELD(type, offColor);
    // The registered names are string literals of their own, so renaming a method in C++ does not
    // change the name it is registered under.
    type.method("Open", &SettingsPanel::Open);
    type.method("Close", &SettingsPanel::Close);
    type.method("ToggleSound", &SettingsPanel::ToggleSound);
    type.method("ToggleMusic", &SettingsPanel::ToggleMusic);
    type.method("ToggleVibration", &SettingsPanel::ToggleVibration);
    type.method("ToggleShake", &SettingsPanel::ToggleShake);
}

// Sets all four settings from storage, whichever one changed. Sound and music are switched through
// their category volume, 0 or 1, so any other level set on those categories is overwritten here.
void SettingsPanel::Apply(engine::World& world) {
    engine::Audio& audio = world.service<engine::Audio>();
    audio.setCategoryVolume(engine::AudioCategory::Sound, on(SaveKeys::SoundOff) ? 1.f : 0.f);
    audio.setCategoryVolume(engine::AudioCategory::Music, on(SaveKeys::MusicOff) ? 1.f : 0.f);
    world.service<engine::Vibration>().setEnabled(on(SaveKeys::VibrationOff));
    world.service<engine::Renderer>().setShakeEnabled(on(SaveKeys::ShakeOff));
}

void SettingsPanel::onStart() {
    if (_panel) _panel->setActive(false);
    Apply(world());
    show();
}

void SettingsPanel::Open() {
    if (_panel) _panel->setActive(true);
    show();
}

void SettingsPanel::Close() {
    if (_panel) _panel->setActive(false);
}

void SettingsPanel::ToggleSound() { toggle(SaveKeys::SoundOff); }
void SettingsPanel::ToggleMusic() { toggle(SaveKeys::MusicOff); }
void SettingsPanel::ToggleVibration() { toggle(SaveKeys::VibrationOff); }
void SettingsPanel::ToggleShake() { toggle(SaveKeys::ShakeOff); }

void SettingsPanel::toggle(std::string_view offKey) {
    // Saving the current "on" state under the "off" key is what flips it: a switch that is on
    // stores true, which reads back as off. The save comes first because the two calls below read
    // the stored flags again.
    DataManager::SaveData(offKey, on(offKey));
    Apply(world());
    show();
}

void SettingsPanel::show() {
    // Face and label are checked separately, so a switch may have just one of them.
    auto paint = [&](engine::Image* face, engine::Text* label, std::string_view offKey) {
        const bool isOn = on(offKey);
        if (face) face->color = isOn ? onColor : offColor;
        if (label) label->setText(isOn ? "ON" : "OFF");
    };
    paint(_soundSwitch.get(), _soundLabel.get(), SaveKeys::SoundOff);
    paint(_musicSwitch.get(), _musicLabel.get(), SaveKeys::MusicOff);
    paint(_vibrationSwitch.get(), _vibrationLabel.get(), SaveKeys::VibrationOff);
    paint(_shakeSwitch.get(), _shakeLabel.get(), SaveKeys::ShakeOff);
}

}  // namespace game
