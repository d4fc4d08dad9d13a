// Progress through the real binary: a quit right after a scene loads keeps the saved money, a game killed at any
// write of a level change or of the wrap restarts in the level it left, as it was, or in the next one, a save made
// of two halves is never found with one, and a SIGTERM while the game boots leaves the save alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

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
    ASSERT_NO_FATAL_FAILURE(setKeys({{"Money", "int", "500"}}));
    std::string out;
    ASSERT_EQ(e2e::runGame({"--headless", "--frames", "1", "--save-dir", save.string()}, out), 0) << out;
    EXPECT_EQ(e2e::saveDump(save)["Money"], "int 500") << out;

    // Every frame of two level changes, including the ones in which a new level scene has just come up.
    for (int frames = 1; frames <= 10; ++frames) {
        SCOPED_TRACE("frames " + std::to_string(frames));
        fs::remove_all(save);
        ASSERT_NO_FATAL_FAILURE(seedMidLevel());
        ASSERT_EQ(e2e::runGame(gates(frames), out), 0) << out;
        EXPECT_EQ(e2e::saveDump(save)["Money"], "int 500");
    }
}

TEST_F(SaveProgress, AQuitBeforeTheFirstFrameKeepsTheSavedProgress) {
    ASSERT_NO_FATAL_FAILURE(
        setKeys({{"LevelIndex", "int", "1"}, {"SaleGemDesbloqueada", "bool", "true"}, {"Money", "int", "500"}}));
    const Keys before = e2e::saveDump(save);
    std::string out;
    ASSERT_EQ(e2e::runGame({"--headless", "--frames", "0", "--save-dir", save.string()}, out), 0) << out;
    // The boot opens the saved level, which may write what it holds (the gem counts at 0): none of it replaces
    // what was saved.
    const Keys after = e2e::saveDump(save);
    for (const auto& [key, value] : before) EXPECT_EQ(after.contains(key) ? after.at(key) : "missing", value) << key;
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

// The three whole states a run from the middle of GateA through GateB and back to GateA can leave.
const Keys kBefore = {{"LevelIndex", "int 0"},  {"DestroyedTiles", "int 1"}, {"UpgradeBomb", "int 2"},
                      {"UpgradeBag", ""},       {"UpgradeBelt", "int 1"},    {"GateATowers", "list<int> [1]"},
                      {"GateBTowers", ""},      {"Topazio", "int 3"},        {"Money", "int 500"}};
const Keys kChanged = {{"LevelIndex", "int 1"}, {"DestroyedTiles", "int 0"}, {"UpgradeBomb", "int 0"},
                       {"UpgradeBag", "int 0"}, {"UpgradeBelt", "int 0"},    {"GateATowers", "list<int> [2]"},
                       {"GateBTowers", ""},     {"Topazio", "int 0"},        {"Money", "int 500"}};
Keys wrappedState() {
    Keys wrapped = kChanged;
    wrapped["LevelIndex"] = "int 0";
    wrapped["GateBTowers"] = "list<int> [2]";
    return wrapped;
}
constexpr int kGateFrames = 9;  // Boot, GateA, the change to GateB, the wrap to GateA

// Counts, over a sweep, how many saves were found in each whole state and how many were a mix (each mix is a
// failure of the calling test).
struct StateCount {
    int whole[3] = {0, 0, 0};
    int mixed = 0;
    void add(const Keys& found) {
        const Keys states[3] = {kBefore, kChanged, wrappedState()};
        for (int i = 0; i < 3; ++i)
            if (found == states[i]) {
                ++whole[i];
                return;
            }
        ++mixed;
        std::string listed;
        for (auto& [k, v] : found) listed += k + "=" + v + " ";
        ADD_FAILURE() << "the save holds a state between levels: " << listed;
    }
};

// The game under strace. Leak checking cannot run under a tracer (it would end every sanitizer run) and is not what
// these tests look at; everything else the sanitizers check still is.
class TracedSaveProgress : public SaveProgress {
protected:
    void SetUp() override {
        SaveProgress::SetUp();
        const char* asan = std::getenv("ASAN_OPTIONS");
        env = {"ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") + ":detect_leaks=0"};
        std::string out;
        if (e2e::runGame({"--version"}, out, env, {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=none"}) != 0)
            GTEST_SKIP() << "the game cannot run under strace here: " << out;
    }
    // The writes to the save files of a traced run of `args`, which must end well.
    int countWrites(const std::vector<std::string>& args) {
        std::string out;
        EXPECT_EQ(traced(args, out, {"-e", "trace=pwrite64"}, trace()), 0) << out;
        int calls = 0;
        std::ifstream lines(trace());
        for (std::string line; std::getline(lines, line);) calls += line.find('(') != std::string::npos;
        fs::remove(trace());
        return calls;
    }
    // The writes of a run from the middle of GateA through both gates, which must end wrapped.
    int countGateWrites() {
        seedMidLevel();
        if (HasFatalFailure()) return 0;  // the caller's count check ends the test
        int writes = countWrites(gates(kGateFrames));
        EXPECT_EQ(levelKeys(e2e::saveDump(save)), wrappedState());
        return writes;
    }
    int traced(const std::vector<std::string>& args, std::string& out, const std::string& expr) {
        return traced(args, out, {"-e", expr}, "/dev/null");
    }
    int traced(const std::vector<std::string>& args, std::string& out, const std::vector<std::string>& filters,
               const fs::path& output) {
        std::vector<std::string> strace = {"strace", "-f", "-qq", "-o", output.string()};
        strace.insert(strace.end(), filters.begin(), filters.end());
        return e2e::runGame(args, out, env, strace);
    }
    fs::path trace() const { return save.parent_path() / (save.filename().string() + ".trace"); }

    std::vector<std::string> env;
};

// strace's fault injection kills the game before its Nth write to the save files, for every N of the run: the file
// only changes at those writes, so this stops the game at every moment the file can be in. (Other writes add no
// moment, and under the sanitizers their runtime makes hundreds.) Every restart must find one of the three whole
// states.
TEST_F(TracedSaveProgress, KilledAtAnyWriteOfALevelChangeOrTheWrapTheGameResumesTheOldLevelOrTheNew) {
    const int writes = countGateWrites();
    ASSERT_GT(writes, 10);
    StateCount states;
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(writes));
        fs::remove_all(save);
        ASSERT_NO_FATAL_FAILURE(seedMidLevel());
        std::string out;
        traced(gates(kGateFrames), out, "inject=pwrite64:signal=SIGKILL:when=" + std::to_string(n));
        states.add(levelKeys(e2e::saveDump(save)));
    }
    // The kill points reach into all three stretches of the run.
    EXPECT_GT(states.whole[0], 0);
    EXPECT_GT(states.whole[1], 0);
    EXPECT_GT(states.whole[2], 0);
}

// An I/O error at each of the save file's writes of the run, once (a passing fault) and from there on (a disk that
// fails for good): the save holds a whole state, the game plays on to the end of the run and says once that
// progress is not being kept, and after a passing fault the next save keeps everything.
TEST_F(TracedSaveProgress, AnIOErrorAtAnyWriteOfALevelChangeOrTheWrapLeavesAWholeStateAndTheGamePlaysOn) {
    const int writes = countGateWrites();
    ASSERT_GT(writes, 5);
    StateCount states;
    for (const char* lasting : {"", "+"}) {
        for (int n = 1; n <= writes; ++n) {
            SCOPED_TRACE("I/O error at write " + std::to_string(n) + lasting + " of " + std::to_string(writes));
            fs::remove_all(save);
            ASSERT_NO_FATAL_FAILURE(seedMidLevel());
            std::string out;
            EXPECT_EQ(traced(gates(kGateFrames), out, "inject=pwrite64:error=EIO:when=" + std::to_string(n) + lasting), 0)
                << out;
            Keys found = levelKeys(e2e::saveDump(save));
            states.add(found);
            std::size_t warned = out.find("progress is not being kept");
            EXPECT_EQ(out.find("progress is not being kept", warned + 1), std::string::npos) << "said more than once";
            EXPECT_EQ(out.find("rollback"), std::string::npos) << out;
            if (*lasting == '\0') {
                EXPECT_EQ(found, wrappedState()) << "a passing fault lost progress";
            } else if (found != wrappedState()) {
                EXPECT_NE(warned, std::string::npos) << "progress was lost without a word: " << out;
            }
        }
    }
    std::cout << "I/O errors injected: " << 2 * writes << " (" << writes << " writes, once and for good), whole "
              << states.whole[0] << "/" << states.whole[1] << "/" << states.whole[2] << ", mixed " << states.mixed
              << "\n";
}

// A level where the miner starts in the bear's cage and a dynamite beside it blasts a tower of three tiles a tenth
// of a second in: each is a save of two halves, the bear freed with its kind recorded, and the broken tile counted
// with the tower that lost it.
const std::string kCage = std::string(STACKMINE_FIXTURES) + "/e2e/cage";
constexpr int kCageTiles = 3;

struct CageHalves {
    bool freed = false;
    bool recorded = false;
    int counted = 0;
    int missing = 0;
};

CageHalves cageHalves(const Keys& dump) {
    auto value = [&dump](const char* key) {
        auto it = dump.find(key);
        return it == dump.end() ? std::string() : it->second;
    };
    // The tower is saved as the index of its top tile; absent, it stands whole, and so is an absent count 0.
    std::vector<int> tower = e2e::intList(value("CageTowers"));
    std::string counted = value("DestroyedTiles");
    return {value("AnimalIsHired") == "bool false", value("AnimalsCollected") == "list<bool> [true]",
            counted.empty() ? 0 : std::stoi(counted.substr(counted.find(' ') + 1)),
            tower.empty() ? 0 : kCageTiles - 1 - tower[0]};
}

// The kill sweep over the cage's run: killed before any of its writes, the game leaves both halves of each save
// or neither, never a free bear whose kind is forgotten or a count the tower disagrees with.
TEST_F(TracedSaveProgress, KilledAtAnyWriteOfAFreedAnimalOrABrokenTileTheSaveHoldsBothHalvesOrNeither) {
    const std::vector<std::string> cage = {"--headless", "--content", kCage,
                                           "--save-dir", save.string(), "--frames", "12"};
    const int writes = countWrites(cage);
    CageHalves done = cageHalves(e2e::saveDump(save));
    ASSERT_TRUE(done.freed && done.recorded && done.counted == kCageTiles && done.missing == kCageTiles)
        << "the run frees the bear and breaks every tile";
    bool seenFreed[2] = {false, false};
    std::set<int> seenCounts;
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(writes));
        fs::remove_all(save);
        std::string out;
        traced(cage, out, "inject=pwrite64:signal=SIGKILL:when=" + std::to_string(n));
        CageHalves found = cageHalves(e2e::saveDump(save));
        EXPECT_EQ(found.freed, found.recorded) << "freed: " << found.freed << ", kind recorded: " << found.recorded;
        EXPECT_EQ(found.counted, found.missing) << "tiles counted against tiles missing from the saved tower";
        seenFreed[found.freed] = true;
        seenCounts.insert(found.counted);
    }
    // The kill points fall before and after the bear's save and between each two tiles' saves.
    EXPECT_TRUE(seenFreed[0] && seenFreed[1]);
    EXPECT_EQ(seenCounts, (std::set<int>{0, 1, 2, 3}));
}

// A SIGTERM while the game boots after a finished level, raised by strace as it opens the save and as it opens the
// boot scene: the game stops before its first frame, exits 0, and the save is as it was.
TEST_F(TracedSaveProgress, ASigtermWhileTheGameBootsLeavesTheSaveAsItWasAndExitsCleanly) {
    ASSERT_NO_FATAL_FAILURE(seedMidLevel());
    ASSERT_NO_FATAL_FAILURE(setKeys({{"SaleGemDesbloqueada", "bool", "true"}}));
    std::string out;
    ASSERT_EQ(e2e::runGame(gates(5), out), 0) << out;
    const Keys before = e2e::saveDump(save);
    ASSERT_EQ(levelKeys(before)["LevelIndex"], "int 1") << "GateA is finished";
    for (const fs::path& opened : {save / "save.db", fs::path(kGates) / "scenes" / "Boot.json"}) {
        SCOPED_TRACE("SIGTERM as the game opens " + opened.string());
        // Frames enough to leave GateB: a game that missed the signal would change the save.
        int code = traced(gates(kGateFrames), out,
                          {"-P", opened.string(), "-e", "trace=openat", "-e", "inject=openat:signal=SIGTERM:when=1"},
                          trace());
        std::stringstream raised;
        raised << std::ifstream(trace()).rdbuf();
        fs::remove(trace());
        EXPECT_NE(raised.str().find("--- SIGTERM"), std::string::npos) << "no signal was raised: " << raised.str();
        EXPECT_EQ(code, 0) << out;
        EXPECT_EQ(e2e::saveDump(save), before);
    }
}

// A save folder the player may not write (mode 555, as the user nobody where the tests run as root): the game plays
// on from what it holds, so nothing earned is lost at a gate, the gem shop is not paid for again, and each level
// starts whole.
TEST_F(SaveProgress, InAFolderItCannotWriteTheGamePlaysOnFromWhatItHolds) {
    std::vector<std::string> asUser;
    if (geteuid() == 0) {
        std::string out;
        asUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        if (e2e::runGame({"--version"}, out, {}, asUser) != 0)
            GTEST_SKIP() << "cannot run the game as the user nobody (setpriv): " << out;
    }
    fs::permissions(save, fs::perms::owner_write, fs::perm_options::remove);
    std::string out;
    int code = e2e::runGame({"--headless", "--autoplay", "--levels", "2", "--save-dir", save.string()}, out, {}, asUser);
    fs::permissions(save, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("(Permission denied); progress is not being kept"), std::string::npos) << out;

    // Every change of the money goes on from the last one, across both gates, and what the gem shop still misses
    // only goes down (it is not paid for again in the next level).
    std::istringstream lines(out);
    std::optional<long> money;
    long shopMissing = std::numeric_limits<long>::max();
    int levelsStarted = 0;
    for (std::string line; std::getline(lines, line);) {
        // A fresh run starts every level with all its towers standing ("(28 of 28)").
        if (auto standing = line.find(" tiles standing ("); standing != std::string::npos) {
            ++levelsStarted;
            std::istringstream counts(line.substr(standing + 17));
            int up = -1, of = -2;
            std::string word;
            counts >> up >> word >> of;
            EXPECT_EQ(up, of) << line;
        }
        if (auto shop = line.find("gem shop: "); shop != std::string::npos && line.find(" missing") != std::string::npos) {
            long missing = std::stol(line.substr(line.rfind(' ', line.find(" missing") - 1) + 1));
            EXPECT_LE(missing, shopMissing) << line;
            shopMissing = missing;
        }
        auto at = line.find(": money ");
        auto arrow = line.find(" -> ", at);
        if (at == std::string::npos || arrow == std::string::npos) continue;
        long from = std::stol(line.substr(at + 8, arrow - at - 8));
        if (money) {
            EXPECT_EQ(from, *money) << line;
        }
        money = std::stol(line.substr(arrow + 4));
    }
    EXPECT_TRUE(money.has_value()) << out;
    EXPECT_EQ(levelsStarted, 3) << out;
    EXPECT_FALSE(fs::exists(save / "save.db"));
}

}  // namespace
