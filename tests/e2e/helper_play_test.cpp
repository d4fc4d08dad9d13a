// The helper worker in play: from a fresh save the bot earns its price by selling, hires it in Level1 and again in
// Level2 (Level1 alone under the sanitizers), the helper breaks tiles there (the bot counts them apart from its
// own), and every level change leaves the next level's helper locked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <span>
#include <string>

#include "game_process.h"

namespace fs = std::filesystem;

namespace {

TEST(HelperPlay, FromAFreshSaveTheBotHiresTheHelperInBothLevelsItBreaksTilesAndEachNextLevelStartsLocked) {
    const fs::path save = fs::temp_directory_path() / ("stackmine_e2e_helper_" + std::to_string(getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    std::string out;
    const std::size_t played = e2e::kSanitized ? 1 : 2;
    int code = e2e::runGame(
        {"--headless", "--autoplay", "--levels", std::to_string(played), "--save-dir", save.string()}, out);
    auto keys = e2e::saveDump(save);
    fs::remove_all(save);
    ASSERT_EQ(code, 0) << out;

    // Each level in turn: locked at its start, hired for its price once the money covers it, tiles broken by the
    // helper, and the next level's helper locked again.
    struct Level {
        const char* scene;
        int price;
        const char* next;
    };
    const Level levels[] = {{"Level1", 45, "Level2"}, {"Level2", 60, "Level3"}};
    std::size_t from = 0;
    for (const Level& level : std::span(levels).first(played)) {
        SCOPED_TRACE(level.scene);
        std::size_t locked = out.find("helper: locked", from);
        ASSERT_NE(locked, std::string::npos) << out;
        std::string rest = out.substr(locked);
        std::smatch m;
        static const std::regex hired(R"(hired the helper for (\d+): money (\d+) -> (\d+))");
        ASSERT_TRUE(std::regex_search(rest, m, hired)) << out;
        EXPECT_EQ(std::stoi(m[1]), level.price);
        EXPECT_EQ(std::stoi(m[2]) - std::stoi(m[3]), level.price) << "the price is taken once";
        std::size_t changed = out.find(std::string("level changed: ") + level.next, locked);
        ASSERT_NE(changed, std::string::npos) << out;
        EXPECT_LT(locked + static_cast<std::size_t>(m.position(0)), changed) << "hired within the level";
        static const std::regex broke(R"(the helper broke (\d+) tile\(s\) in (\w+))");
        rest = out.substr(changed);
        ASSERT_TRUE(std::regex_search(rest, m, broke)) << out;
        EXPECT_GE(std::stoi(m[1]), 1);
        EXPECT_EQ(m[2], level.scene);
        from = changed;
    }
    EXPECT_NE(out.find("helper: locked", from), std::string::npos) << "the level after the last change starts locked";
    static const std::regex summary(R"(autoplay: helper: hired (\d+) time\(s\), (\d+) tile\(s\) broken by the helper)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, summary)) << out;
    EXPECT_EQ(std::stoul(m[1]), played);
    EXPECT_GE(std::stoul(m[2]), played);
    EXPECT_EQ(keys["NpcIsHired"], "bool true") << "the level change locked it in the save";
}

}  // namespace
