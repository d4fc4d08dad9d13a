// The safari through the real binary: the kinds collected before and during a level come back in the next one,
// each as a copy that wanders in the meadow, and the bot uses the safari panel to choose the pet at work.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>

#include "game_process.h"

namespace fs = std::filesystem;

namespace {

const char* const kKinds[] = {"Bear", "Skunk", "Mole", "Marten", "Cardinal", "Deer", "Lemur", "Toucan"};

/// The bot's look at the meadow early in each level: "safari: Skunk wandering, Toucan wandering".
std::vector<std::string> safariLines(const std::string& output) {
    static const std::regex line(R"(\] safari: ([^\n]*))");
    std::vector<std::string> found;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) found.push_back((*it)[1]);
    return found;
}

/// The kinds a dumped "list<bool> [false,true,...]" marks collected.
std::vector<std::string> collected(const std::string& dumped) {
    std::vector<std::string> kinds;
    auto open = dumped.find('[');
    std::istringstream items(open == std::string::npos ? "" : dumped.substr(open + 1));
    int i = 0;
    for (std::string item; std::getline(items, item, ','); ++i)
        if (item.find("true") != std::string::npos && i < 8) kinds.push_back(kKinds[i]);
    return kinds;
}

class Safari : public ::testing::Test {
protected:
    void SetUp() override {
        save = fs::temp_directory_path() / ("stackmine_e2e_safari_" + std::to_string(getpid()));
        fs::remove_all(save);
        fs::create_directories(save);
    }
    void TearDown() override { fs::remove_all(save); }
    fs::path save;
};

TEST_F(Safari, TheNextLevelStartsWithAWanderingCopyOfEachCollectedKind) {
    // Two kinds collected in an earlier game; no level cages them.
    std::string out;
    ASSERT_EQ(e2e::runGame({"save", "set", "AnimalsCollected", "list<bool>",
                            "false,true,false,false,false,false,false,true", "--save-dir", save.string()},
                           out),
              0)
        << out;
    ASSERT_EQ(e2e::runGame({"--headless", "--autoplay", "--levels", "1", "--seed", "5", "--save-dir", save.string()},
                           out),
              0)
        << out;

    std::vector<std::string> kinds = collected(e2e::saveDump(save)["AnimalsCollected"]);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "Skunk"), kinds.end()) << "a collected kind is never forgotten";
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "Toucan"), kinds.end());
    EXPECT_GT(kinds.size(), 2u) << "the bot freed Level1's animal:\n" << out;

    EXPECT_NE(out.find("safari panel opened: "), std::string::npos) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(put the \w+ to work from the safari panel)"))) << out;

    // The game goes on at Level2; the bot looks at the meadow in its first seconds.
    ASSERT_EQ(
        e2e::runGame({"--headless", "--autoplay", "--frames", "900", "--seed", "5", "--save-dir", save.string()}, out),
        0)
        << out;
    ASSERT_NE(out.find("level Level2:"), std::string::npos) << out;
    std::vector<std::string> looks = safariLines(out);
    ASSERT_EQ(looks.size(), 1u) << out;
    for (const std::string& kind : kinds)
        EXPECT_NE(looks[0].find(kind + " wandering"), std::string::npos)
            << "Level2 starts with the " << kind << " wandering: " << looks[0];
}

}  // namespace
