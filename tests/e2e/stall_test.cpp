// Autoplay runs that cannot go on end, through the real binary: a level without its level manager (whose final
// tower never takes damage, so the bot could fetch bombs for ever) ends as stuck with exit 3, and a level list
// naming the same level twice is played through its change to the same scene.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "game_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class Stall : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "stackmine-stall-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        fs::copy(fs::path(STACKMINE_FIXTURES).parent_path().parent_path() / "content", folder / "content",
                 fs::copy_options::recursive);
        fs::create_directories(folder / "save");
        std::string out;
        ASSERT_EQ(e2e::runGame({"save", "set", "Tutorial", "bool", "true", "--save-dir", save()}, out), 0) << out;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string content() const { return (folder / "content").string(); }
    std::string save() const { return (folder / "save").string(); }
    /// Changes every object of the content's scene `name`, its children included.
    void edit(const std::string& name, const std::function<void(json&)>& change) {
        const fs::path file = folder / "content" / "scenes" / (name + ".json");
        json scene = json::parse(std::ifstream(file));
        std::function<void(json&)> visit = [&](json& object) {
            change(object);
            if (object.contains("children"))
                for (json& child : object["children"]) visit(child);
        };
        for (json& object : scene["objects"]) visit(object);
        std::ofstream(file) << scene.dump(1);
    }
    /// Plays with the bot for at most `seconds` of game time.
    int play(std::vector<std::string> more, double seconds, std::string& out) const {
        std::vector<std::string> args{"--headless", "--autoplay", "--content", content(), "--save-dir", save(),
                                      "--frames", std::to_string(static_cast<int>(seconds * 60))};
        args.insert(args.end(), more.begin(), more.end());
        return e2e::runGame(args, out);
    }

    fs::path folder;
};

TEST_F(Stall, ALevelWithoutItsLevelManagerEndsAsStuck) {
    edit("Level1", [](json& object) {
        if (!object.contains("components")) return;
        auto& components = object["components"];
        for (auto it = components.begin(); it != components.end();)
            it = it->value("type", "") == "LevelManager" ? components.erase(it) : it + 1;
    });
    std::string out;
    EXPECT_EQ(play({"--levels", "1", "--stall", "30"}, 1200, out), 3) << out;
    EXPECT_NE(out.find("autoplay: stuck: no progress for 30 s of game time in Level1"), std::string::npos) << out;
    EXPECT_NE(out.find("tile broken"), std::string::npos) << "it played the level first:\n" << out;
    EXPECT_NE(out.find("autoplay: summary: 0 level change(s)"), std::string::npos) << out;
}

TEST_F(Stall, ALevelListedTwiceInARowIsPlayedThroughItsChangeToItself) {
    edit("Boot", [](json& object) {
        if (object.contains("components"))
            for (json& component : object["components"])
                if (component.contains("_levelName")) component["_levelName"] = json::array({"Level1", "Level1"});
    });
    std::string out;
    EXPECT_EQ(play({"--levels", "1"}, 1200, out), 0) << out;
    EXPECT_NE(out.find("level changed: Level1"), std::string::npos) << out;
    EXPECT_NE(out.find("autoplay: summary: 1 level change(s)"), std::string::npos) << out;
}

}  // namespace
