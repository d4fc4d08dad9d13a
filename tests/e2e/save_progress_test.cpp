// Progress through the real binary: a quit right after a scene loads keeps the saved money, and a game killed at
// any write of a level change or of the wrap restarts in the level it left, as it was, or in the next one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <fstream>

#include "game_process.h"

namespace fs = std::filesystem;

namespace {

using Keys = std::map<std::string, std::string>;

const std::string kGates = std::string(STACKMINE_FIXTURES) + "/e2e/gates";

class SaveProgress : public ::testing::Test {
protected:
    void SetUp() override {
        save = fs::temp_directory_path() / ("stackmine_e2e_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(save);
        fs::create_directories(save);
    }
    void TearDown() override { fs::remove_all(save); }

    void setKeys(const std::vector<std::array<std::string, 3>>& keys) const {
        for (auto& [key, type, value] : keys) {
            std::string out;
            ASSERT_EQ(e2e::runGame({"save", "set", key, type, value, "--save-dir", save.string()}, out), 0) << out;
        }
    }
    // The middle of GateA: partly mined, upgraded, with gems and money.
    void seedMidLevel() const {
        setKeys({{"Money", "int", "500"},
                 {"LevelIndex", "int", "0"},
                 {"DestroyedTiles", "int", "1"},
                 {"UpgradeBomb", "int", "2"},
                 {"UpgradeBelt", "int", "1"},
                 {"GateATowers", "list<int>", "[1]"},
                 {"Topazio", "int", "3"}});
    }
    std::vector<std::string> gates(int frames) const {
        return {"--headless", "--content", kGates, "--save-dir", save.string(), "--frames", std::to_string(frames)};
    }

    fs::path save;
};

// The keys a level change and the wrap write, with absent keys as "".
Keys levelKeys(const Keys& dump) {
    Keys picked;
    for (const char* key : {"LevelIndex", "DestroyedTiles", "UpgradeBomb", "UpgradeBag", "UpgradeBelt", "GateATowers",
                            "GateBTowers", "Topazio", "Money"}) {
        auto it = dump.find(key);
        picked[key] = it == dump.end() ? "" : it->second;
    }
    return picked;
}

TEST_F(SaveProgress, AQuitInAnyFrameAfterASceneLoadsKeepsTheSavedMoney) {
    // The real game: Boot opens Level1 at the end of the first frame.
    setKeys({{"Money", "int", "500"}});
    std::string out;
    ASSERT_EQ(e2e::runGame({"--headless", "--frames", "1", "--save-dir", save.string()}, out), 0) << out;
    EXPECT_EQ(e2e::saveDump(save)["Money"], "int 500") << out;

    // Every frame of two level changes, including the ones in which a new level scene has just come up.
    for (int frames = 1; frames <= 10; ++frames) {
        SCOPED_TRACE("frames " + std::to_string(frames));
        fs::remove_all(save);
        seedMidLevel();
        ASSERT_EQ(e2e::runGame(gates(frames), out), 0) << out;
        EXPECT_EQ(e2e::saveDump(save)["Money"], "int 500");
    }
}

TEST_F(SaveProgress, AQuitBeforeTheFirstFrameKeepsTheSavedProgress) {
    setKeys({{"LevelIndex", "int", "1"}, {"SaleGemDesbloqueada", "bool", "true"}, {"Money", "int", "500"}});
    const Keys before = e2e::saveDump(save);
    std::string out;
    ASSERT_EQ(e2e::runGame({"--headless", "--frames", "0", "--save-dir", save.string()}, out), 0) << out;
    EXPECT_EQ(e2e::saveDump(save), before);
}

// What the save tool and --save-dir cannot do, they say, and a look never makes a folder.
TEST_F(SaveProgress, TheSaveToolAndTheSaveFolderSayWhatTheyCannotDo) {
    std::string out;
    EXPECT_EQ(e2e::runGame({"save", "set", "tutorial", "bool", "true", "--save-dir", save.string()}, out), 2);
    EXPECT_NE(out.find("did you mean Tutorial?"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(save / "save.db"));

    EXPECT_EQ(e2e::runGame({"save", "dump", "--save-dir", (save / "missing").string()}, out), 0) << out;
    EXPECT_FALSE(fs::exists(save / "missing")) << "dump made the folder";

    std::ofstream(save / "a-file") << "not a folder";
    EXPECT_EQ(e2e::runGame({"--headless", "--frames", "1", "--save-dir", (save / "a-file").string()}, out), 0);
    EXPECT_NE(out.find("progress is not being kept"), std::string::npos) << out;
}

// strace's fault injection kills the game at its Nth write system call, for every N of a run that leaves GateA
// for GateB and wraps back to GateA. Every restart must find one of the three whole states.
TEST_F(SaveProgress, KilledAtAnyWriteOfALevelChangeOrTheWrapTheGameResumesTheOldLevelOrTheNew) {
    std::string out;
    if (e2e::runGame({"--help"}, out, {}, {"strace", "-f", "-o", "/dev/null", "-e", "trace=none"}) != 0 &&
        out.find("strace") != std::string::npos)
        GTEST_SKIP() << "strace cannot trace here: " << out;
    constexpr int kFrames = 9;  // Boot, GateA, the change to GateB, the wrap to GateA
    const Keys before = {{"LevelIndex", "int 0"},       {"DestroyedTiles", "int 1"}, {"UpgradeBomb", "int 2"},
                         {"UpgradeBag", ""},            {"UpgradeBelt", "int 1"},    {"GateATowers", "list<int> [1]"},
                         {"GateBTowers", ""},           {"Topazio", "int 3"},        {"Money", "int 500"}};
    const Keys changed = {{"LevelIndex", "int 1"},      {"DestroyedTiles", "int 0"}, {"UpgradeBomb", "int 0"},
                          {"UpgradeBag", "int 0"},      {"UpgradeBelt", "int 0"},    {"GateATowers", "list<int> [2]"},
                          {"GateBTowers", ""},          {"Topazio", "int 0"},        {"Money", "int 500"}};
    Keys wrapped = changed;
    wrapped["LevelIndex"] = "int 0";
    wrapped["GateBTowers"] = "list<int> [2]";

    // Count the writes of a whole run, and check that it ends wrapped.
    seedMidLevel();
    fs::path trace = save.parent_path() / (save.filename().string() + ".trace");
    ASSERT_EQ(e2e::runGame(gates(kFrames), out, {}, {"strace", "-f", "-qq", "-o", trace.string(), "-e", "trace=pwrite64,write"}), 0) << out;
    int writes = 0;
    {
        std::ifstream lines(trace);
        for (std::string line; std::getline(lines, line);) writes += line.find("write") != std::string::npos;
    }
    fs::remove(trace);
    ASSERT_EQ(levelKeys(e2e::saveDump(save)), wrapped);
    ASSERT_GT(writes, 10);

    int states[3] = {0, 0, 0};
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(writes));
        fs::remove_all(save);
        seedMidLevel();
        std::string inject = "inject=pwrite64,write:signal=SIGKILL:when=" + std::to_string(n);
        e2e::runGame(gates(kFrames), out, {}, {"strace", "-f", "-qq", "-o", "/dev/null", "-e", inject});
        Keys found = levelKeys(e2e::saveDump(save));
        if (found == before) {
            ++states[0];
        } else if (found == changed) {
            ++states[1];
        } else if (found == wrapped) {
            ++states[2];
        } else {
            std::string listed;
            for (auto& [k, v] : found) listed += k + "=" + v + " ";
            ADD_FAILURE() << "a restart finds a state between levels: " << listed;
        }
    }
    // The kill points reach into all three stretches of the run.
    EXPECT_GT(states[0], 0);
    EXPECT_GT(states[1], 0);
    EXPECT_GT(states[2], 0);
}

}  // namespace
