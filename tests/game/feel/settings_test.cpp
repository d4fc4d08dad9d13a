// The settings panel: each switch is saved under its key and honoured at once (the mixer falls silent, no
// vibration is recorded, the camera holds still), and a level opened later starts with the saved settings.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/vibration.h"
#include "engine/object/world.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/feel/settings_panel.h"
#include "game/support/game_fixture.h"

namespace game {

using Orvel::Utilities::DataManager;

namespace {

class SettingsTest : public game_test::GameFixture {
protected:
    /// A level's worth of settings: a capture mixer playing a sound and a music loop, and the panel.
    void openLevel() {
        world_.emplace();
        world().installService(std::make_unique<engine::Audio>(world(), engine::AudioOutput::Capture));
        sound_ = std::make_unique<engine::AudioClip>("dc", std::vector<float>(4410, 0.25f));
        for (auto category : {engine::AudioCategory::Sound, engine::AudioCategory::Music}) {
            auto* s = world().createObject("speaker")->addComponent<engine::AudioSource>();
            s->clip = sound_.get();
            s->loop = true;
            s->category = category;
            s->Play();
        }
        panel = make<SettingsPanel>("HUD");
        panel->_soundLabel = world().createObject("label")->addComponent<engine::Text>();
        world().step(1 / 60.f);
    }
    float heard() {
        float out[32];
        world().service<engine::Audio>().render(out, 32);
        return out[31];
    }

    SettingsPanel* panel = nullptr;
    std::unique_ptr<engine::AudioClip> sound_;
};

}  // namespace

TEST_F(SettingsTest, EachSwitchIsSavedAndHonouredAtOnceAndAgainInTheNextLevel) {
    openLevel();
    EXPECT_FLOAT_EQ(heard(), 0.5f) << "everything is on in a fresh save";
    EXPECT_EQ(panel->_soundLabel->text, "ON");

    panel->ToggleSound();
    EXPECT_TRUE(DataManager::LoadData<bool>(SaveKeys::SoundOff));
    EXPECT_FLOAT_EQ(heard(), 0.25f) << "the sounds are silent, the music plays on";
    EXPECT_EQ(panel->_soundLabel->text, "OFF");
    panel->ToggleMusic();
    EXPECT_EQ(heard(), 0.f);

    panel->ToggleVibration();
    world().service<engine::Vibration>().heavyClick();
    EXPECT_EQ(world().service<engine::Vibration>().count(), 0) << "no vibration recorded";
    panel->ToggleShake();
    EXPECT_FALSE(world().service<engine::Renderer>().shakeEnabled());

    openLevel();  // the next level reads them back
    EXPECT_EQ(heard(), 0.f);
    EXPECT_EQ(panel->_soundLabel->text, "OFF");
    world().service<engine::Vibration>().heavyClick();
    EXPECT_EQ(world().service<engine::Vibration>().count(), 0);

    panel->ToggleSound();
    panel->ToggleVibration();
    EXPECT_FALSE(DataManager::LoadData<bool>(SaveKeys::SoundOff));
    EXPECT_FLOAT_EQ(heard(), 0.25f);
    world().service<engine::Vibration>().heavyClick();
    EXPECT_EQ(world().service<engine::Vibration>().count(), 1);
}

}  // namespace game
