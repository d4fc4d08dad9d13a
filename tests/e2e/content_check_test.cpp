// `stackmine --check` over a content folder: a level scene that lacks a name the autoplay bot finds things by is
// reported at that file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game_process.h"

namespace {

TEST(ContentCheck, ALevelWithoutANameTheBotNeedsIsReportedAtItsFile) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::path(testing::TempDir()) / "stackmine-check-XXXXXX").string();
    const fs::path folder = mkdtemp(pattern.data());
    const fs::path content = folder / "content";
    fs::copy(fs::path(STACKMINE_FIXTURES).parent_path().parent_path() / "content", content,
             fs::copy_options::recursive);
    // Level1 without its bomb factory.
    const fs::path level = content / "scenes" / "Level1.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(level));
    auto& objects = scene["objects"];
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if (it->value("name", "") == "BombFactory") {
            objects.erase(it);
            break;
        }
    std::ofstream(level) << scene.dump(2);

    std::string out;
    EXPECT_EQ(e2e::runGame({"--check", "--content", content.string()}, out), 1) << out;
    EXPECT_NE(out.find("scenes/Level1.json: the autoplay bot needs an object named \"BombFactory\""), std::string::npos)
        << out;
    EXPECT_NE(out.find("1 error"), std::string::npos) << out;
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
