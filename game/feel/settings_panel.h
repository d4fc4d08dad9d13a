// SettingsPanel: the gear button's panel with the player's switches (sound, music, vibration, camera shake).
// Each switch is saved at once under its own key and applied at once: the mixer's sound and music volumes, the
// vibration service, the camera shake. Every level applies the saved settings when it starts.
#pragma once

#include <string_view>

#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/object/ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
class World;
template <class T>
class ComponentType;
}  // namespace engine

namespace game {

class SettingsPanel : public engine::Component {
public:
    /// The panel the gear opens.
    engine::Ref<engine::GameObject> _panel;
    /// Each switch: its face (coloured by its state) and its label ("ON" / "OFF"); any may be empty.
    engine::Ref<engine::Image> _soundSwitch, _musicSwitch, _vibrationSwitch, _shakeSwitch;
    engine::Ref<engine::Text> _soundLabel, _musicLabel, _vibrationLabel, _shakeLabel;
    engine::Color onColor{0.3f, 0.75f, 0.35f, 1.f};
    engine::Color offColor{0.45f, 0.47f, 0.52f, 1.f};

    void Open();
    void Close();
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();
    void ToggleShake();

    /// Applies the saved settings to `world`'s mixer, vibration and camera.
    static void Apply(engine::World& world);

    static void describe(engine::ComponentType<SettingsPanel>& type);

protected:
    void onStart() override;

private:
    void toggle(std::string_view offKey);
    void show();
};

}  // namespace game
