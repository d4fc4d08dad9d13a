// The names the autoplay bot finds a level's things by: the shipped levels have them all, and a level without one
// is reported at its file.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "game/bot/bot_names.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using nlohmann::json;

using BotNamesTest = game_test::GameFixture;

// Loads the shipped Level1 afresh on each call. A failed read is recorded as a test failure and
// yields an empty object, so the caller still has a scene to work on.
json level1() {
    std::vector<engine::LoadError> errors;
    auto scene = engine::readJsonFile(engine::contentDir() / "scenes" / "Level1.json", "Level1.json", errors);
    EXPECT_TRUE(scene) << (errors.empty() ? "" : errors[0].text());
    return scene ? *scene : json::object();
}

// Returns a reference into `scene`, so what a case assigns through it changes the scene being
// checked. The first object whose `key` equals `value` wins.
json& entry(json& scene, const char* key, const char* value) {
    for (json& object : scene["objects"])
        if (object.value(key, "") == value) return object;
    // Without a match the test fails here, and the shared null value gives the caller something to
    // write to.
    ADD_FAILURE() << "no object with " << key << " " << value;
    static json none;
    return none;
}

std::vector<engine::LoadError> checkScene(const json& scene) {
    return engine::checkSceneJson(scene, "Level1.json", {checkBotNames});
}

TEST_F(BotNamesTest, TheShippedLevelsHaveEveryName) {
    for (const char* name : {"Level1", "Level2"}) {
        auto errors = engine::checkSceneFile(engine::contentDir() / "scenes" / (std::string(name) + ".json"), name,
                                             {checkBotNames});
        // The message is built only when the expectation fails, so errors[0] is read only if there
        // is an error.
        EXPECT_TRUE(errors.empty()) << name << ": " << errors[0].text();
    }
}

TEST_F(BotNamesTest, ALevelWithoutOneIsReportedAtItsFile) {
    struct Case {
        const char* missing;
        std::function<void(json&)> edit;
    };
    // Each edit renames one thing and leaves the rest of the level whole, so exactly one error is
    // due. The quotes belong to the searched text: "Gate" must appear as a full quoted name.
    const Case cases[] = {
        {"\"BombFactory\"",
         [](json& s) { entry(s, "name", "BombFactory")["name"] = "Factory"; }},
        {"\"Gate\"", [](json& s) { entry(s, "id", "gate")["name"] = "Door"; }},
        {"\"DynamiteButton\"",
         [](json& s) { entry(s, "template", "template:level_hud")["overrides"]["dynamiteButton"]["name"] = "Boom"; }},
        {"below the miner named \"BombStack\"",
         [](json& s) { entry(s, "id", "player")["overrides"]["bombStack"]["name"] = "Pack"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // A fresh copy for each case keeps one rename from adding an error to the next.
        json scene = level1();
        c.edit(scene);
        auto errors = checkScene(scene);
        // Must stop the test on a wrong count, since the lines below read errors[0].
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0].text() + " ...");
        EXPECT_EQ(errors[0].file, "Level1.json");
        EXPECT_EQ(errors[0].path, "");
        EXPECT_NE(errors[0].message.find(c.missing), std::string::npos) << errors[0].text();
    }
}

TEST_F(BotNamesTest, ScenesWithoutALevelManagerAreNoLevels) {
    EXPECT_TRUE(checkScene(json::parse(R"({"objects": [{"name": "Lonely"}]})")).empty());
}

}  // namespace

}  // namespace game
