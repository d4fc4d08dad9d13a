// Shared set-up of the game's tests: a world made current, a fresh save folder per test, quiet logs captured,
// and the static progress of the tutorial back at its starting values.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/save/save_store.h"
#include "game/guidance/tutorial.h"

namespace game_test {

class GameFixture : public testing::Test {
protected:
    void SetUp() override {
        engine::log::setStderrEnabled(false);
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "stackmine-game-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        engine::SaveStore::setDefaultFolder(folder_);
        Tutorial::CurrentStep = 0;
        Tutorial::HasTutorialComplete = Tutorial::CompleteSafariTutorial = Tutorial::CompleteGemStoreTutorial = false;
        world_.emplace();
    }
    void TearDown() override {
        world_.reset();  // its objects go before the save folder does
        engine::SaveStore::current().close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        engine::log::setStderrEnabled(true);
    }

    /// A root object with one component of type T (created at once unless inside a World::Batch).
    template <class T>
    T* make(const std::string& name, engine::Transform* parent = nullptr) {
        return world().createObject(name, parent)->template addComponent<T>();
    }

    engine::LogCapture log_;
    std::filesystem::path folder_;
    engine::World& world() { return *world_; }

    std::optional<engine::World> world_;
};

}  // namespace game_test
