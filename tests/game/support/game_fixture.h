// Shared set-up of the game's tests: a world made current, a fresh save folder per test, quiet logs captured,
// and the static progress of the tutorial back at its starting values; after each test, a check that nothing of
// the world outlived it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/save/save_store.h"
#include "game/guidance/tutorial.h"

namespace game {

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
        EXPECT_EQ(leakedSceneObjects(), "") << "still alive after the world was torn down";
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

    /// Game objects and components alive now, one per line (assets may live on in their caches).
    static std::string leakedSceneObjects() {
        std::string out;
        for (const engine::Object* o : engine::Object::live()) {
            if (auto* g = dynamic_cast<const engine::GameObject*>(o))
                out += "object \"" + g->name() + "\"\n";
            else if (dynamic_cast<const engine::Component*>(o))
                out += std::string("component ") + typeid(*o).name() + "\n";
        }
        return out;
    }

    engine::LogCapture log_;
    std::filesystem::path folder_;
    engine::World& world() { return *world_; }

    std::optional<engine::World> world_;
};

}  // namespace game_test

}  // namespace game
