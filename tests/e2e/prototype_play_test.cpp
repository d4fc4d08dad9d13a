// The prototype scene played by the bot through the game binary: every pile mined, every rock sold, the restart
// button pressed at exactly the sum it waits for, and the scene started over.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/game_process.h"

namespace fs = std::filesystem;

TEST(PrototypePlay, TheBotPlaysThePrototypeToItsRestartButton) {
    const fs::path save = fs::temp_directory_path() / ("stackmine_e2e_proto_" + std::to_string(getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    std::string out;
    const int code = e2e::runGame(
        {"--headless", "--autoplay", "--scene", "Prototype", "--save-dir", save.string(), "--stall", "30", "--verbose"},
        out);
    fs::remove_all(save);
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("money 2240: the restart button shows"), std::string::npos) << out;
    EXPECT_NE(out.find("pressing restart"), std::string::npos) << out;
    EXPECT_NE(out.find("the scene started over: money 0"), std::string::npos) << out;
    EXPECT_NE(out.find("summary: money 2240, 13 tiles broken"), std::string::npos) << out;
    EXPECT_NE(out.find("26 rocks sold"), std::string::npos) << out;
    EXPECT_NE(out.find("Do Stuff"), std::string::npos) << "the enemy hears the scene's game state\n" << out;
}
