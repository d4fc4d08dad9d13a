// The helper worker in play: the bot hires it in Level1 and again in Level2, it breaks tiles there (the bot counts
// them apart from its own), and every level change leaves the next level's helper locked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>

#include "game_process.h"

namespace fs = std::filesystem;

namespace {

class HelperPlay : public ::testing::Test {
protected:
    void SetUp() override {
        save = fs::temp_directory_path() / ("stackmine_e2e_helper_" + std::to_string(getpid()));
        fs::remove_all(save);
        fs::create_directories(save);
    }
    void TearDown() override { fs::remove_all(save); }

    /// Plays one level from the saved state with `money` in the save; returns the bot's output.
    std::string playLevel(int money) {
        std::string out;
        EXPECT_EQ(e2e::runGame({"save", "set", "Money", "int", std::to_string(money), "--save-dir", save.string()}, out),
                  0);
        EXPECT_EQ(e2e::runGame({"--headless", "--autoplay", "--levels", "1", "--save-dir", save.string()}, out), 0)
            << out;
        return out;
    }
    /// Checks one level's play: the helper starts locked, is hired for `price`, breaks tiles, and the next level
    /// `next` opens with it locked again.
    void expectHiredLevel(const std::string& out, const std::string& level, int price, const std::string& next) {
        SCOPED_TRACE(level);
        std::size_t locked = out.find("helper: locked");
        ASSERT_NE(locked, std::string::npos) << out;
        std::smatch m;
        static const std::regex hired(R"(hired the helper for (\d+): money (\d+) -> (\d+))");
        ASSERT_TRUE(std::regex_search(out, m, hired)) << out;
        EXPECT_GT(static_cast<std::size_t>(m.position(0)), locked);
        EXPECT_EQ(std::stoi(m[1]), price);
        EXPECT_EQ(std::stoi(m[2]) - std::stoi(m[3]), price) << "the price is taken once";

        static const std::regex broke(R"(the helper broke (\d+) tile\(s\) in (\w+))");
        ASSERT_TRUE(std::regex_search(out, m, broke)) << out;
        EXPECT_GE(std::stoi(m[1]), 1);
        EXPECT_EQ(m[2], level);
        std::size_t changed = out.find("level changed: " + next);
        ASSERT_NE(changed, std::string::npos) << out;
        EXPECT_NE(out.find("helper: locked", changed), std::string::npos) << "the next level's helper is locked:\n"
                                                                           << out;
        static const std::regex summary(R"(autoplay: helper: hired 1 time\(s\), (\d+) tile\(s\) broken by the helper)");
        ASSERT_TRUE(std::regex_search(out, m, summary)) << out;
        EXPECT_GE(std::stoi(m[1]), 1);
        EXPECT_EQ(e2e::saveDump(save)["NpcIsHired"], "bool true") << "the level change locked it in the save";
    }

    fs::path save;
};

TEST_F(HelperPlay, TheBotHiresTheHelperInBothLevelsItBreaksTilesAndEachNextLevelStartsWithItLocked) {
    // Money from the save, as a player who sold enough would have: 50 hires the helper in Level1, 80 in Level2.
    expectHiredLevel(playLevel(60), "Level1", 50, "Level2");
    expectHiredLevel(playLevel(100), "Level2", 80, "Level1");
}

}  // namespace
