/*
 * Exercises the economy manager in a small world: a level change must zero the gem counters in
 * memory and in the save but leave the money, and a sound request must let a running clip finish.
 * The first test sets fields and saved keys, announces the change and reads both back. The second
 * counts frames to measure time.
 */
#include "game/economy/economy_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/support/game_fixture.h"
#include "game/world/level_manager.h"

namespace game {

namespace {

using Orvel::Utilities::DataManager;
using EconomyManagerTest = game_test::GameFixture;

TEST_F(EconomyManagerTest, ALevelChangeZeroesTheGemsAndTheirKeysAndKeepsTheMoney) {
    EconomyManager* economy = make<EconomyManager>("Economy");
    economy->_money = 120;
    economy->topazio = 1;
    economy->emerald = 2;
    economy->ruby = 3;
    economy->diamond = -1;
    DataManager::SaveData(SaveKeys::Money, 120);
    // 9 differs from each counter in memory, so a 0 read later can only come from the level
    // change.
    for (auto key : {SaveKeys::Topazio, SaveKeys::Esmeralda, SaveKeys::Rubi, SaveKeys::Diamante})
        DataManager::SaveData(key, 9);

    LevelManager::OnLevelChanged.announce();
    EXPECT_EQ(economy->topazio + economy->emerald + economy->ruby + economy->diamond, 0);
    // A sum of 0 could hide a negative count cancelling a positive one, so the counter that began
    // at -1 is checked alone.
    EXPECT_EQ(economy->diamond, 0);
    for (auto key : {SaveKeys::Topazio, SaveKeys::Esmeralda, SaveKeys::Rubi, SaveKeys::Diamante}) {
        EXPECT_TRUE(DataManager::HasData(key)) << key;
        EXPECT_EQ(DataManager::LoadData<int>(key), 0) << key;
    }
    EXPECT_EQ(economy->_money, 120);
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Money), 120);

    // Switched off: it no longer listens.
    economy->ruby = 4;
    economy->setEnabled(false);
    LevelManager::OnLevelChanged.announce();
    EXPECT_EQ(economy->ruby, 4);
}

TEST_F(EconomyManagerTest, PlaySoundDoesNotRestartASoundStillPlaying) {
    // Half a second of sound on the manager's own object.
    engine::AudioClip clip("coin", std::vector<float>(engine::kAudioSampleRate / 2, 0.1f));
    engine::AudioSource* source;
    EconomyManager* economy;
    {
        engine::World::Batch batch(world());
        engine::GameObject* object = world().createObject("Economy");
        source = object->addComponent<engine::AudioSource>();
        source->clip = &clip;
        economy = object->addComponent<EconomyManager>();
    }
    world().step(1 / 60.f);
    economy->PlaySound();
    EXPECT_TRUE(source->isPlaying());
    world().run(18);  // 0.3 s
    // A restart here, 0.3 s in, would sound until 0.8 s, so silence at 0.55 s shows this call left
    // the clip alone.
    economy->PlaySound();
    world().run(15);  // 0.55 s after the first call: over unless the second call restarted it
    EXPECT_FALSE(source->isPlaying());
    economy->PlaySound();
    EXPECT_TRUE(source->isPlaying()) << "once over, it plays again";
}

}  // namespace

}  // namespace game
