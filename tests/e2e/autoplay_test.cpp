// The whole game, headless, played by the autoplay bot through the real binary: both levels finished from a fresh
// save and the wrap back to the first, what each level change leaves in the save file, a game killed in the
// middle of a level that comes back with its towers as saved, and a run the bot gives up on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>

#include "game_process.h"

namespace fs = std::filesystem;

namespace {

/// What the bot says when a level opens: its towers' standing tiles in scene order, and the final tower's.
struct LevelLine {
    std::string scene;
    std::vector<int> standing;
    int built = 0;
    int finalTower = 0;
};

std::vector<LevelLine> levelLines(const std::string& output) {
    static const std::regex line(R"(level (\w+): \d+ towers with ([\d ]+) tiles standing \((\d+) of (\d+)\), final tower (\d+))");
    std::vector<LevelLine> found;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
        LevelLine l;
        l.scene = (*it)[1];
        std::istringstream counts((*it)[2].str());
        for (int n; counts >> n;) l.standing.push_back(n);
        l.built = std::stoi((*it)[4]);
        l.finalTower = std::stoi((*it)[5]);
        found.push_back(l);
    }
    return found;
}

int sum(const std::vector<int>& v) {
    int s = 0;
    for (int x : v) s += x;
    return s;
}

/// Position of `text` in `output` at or after `from`, or npos.
std::size_t after(const std::string& output, const std::string& text, std::size_t from = 0) {
    return from == std::string::npos ? std::string::npos : output.find(text, from);
}

/// The bot's purchase lines: "bought Bomb upgrade for 030: money 200 -> 170, now LEVEL 2".
struct Purchase {
    std::string upgrade;
    int price = 0, before = 0, after = 0, level = 0;
};

std::optional<Purchase> purchaseIn(const std::string& line) {
    static const std::regex bought(R"(bought (\w+) upgrade for (\d+): money (\d+) -> (\d+), now LEVEL (\d+))");
    std::smatch m;
    if (!std::regex_search(line, m, bought)) return std::nullopt;
    return Purchase{m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
}

/// Money the bot's purchases in `output` took: upgrades and the helper.
int moneyPaid(const std::string& output) {
    static const std::regex hired(R"(hired the helper for (\d+):)");
    int paid = 0;
    std::istringstream lines(output);
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        if (auto p = purchaseIn(line)) paid += p->price;
        if (std::regex_search(line, m, hired)) paid += std::stoi(m[1]);
    }
    return paid;
}

class Autoplay : public ::testing::Test {
protected:
    void SetUp() override {
        save = fs::temp_directory_path() / ("stackmine_e2e_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(save);
        fs::create_directories(save);
    }
    void TearDown() override { fs::remove_all(save); }

    std::vector<std::string> play(std::vector<std::string> more) const {
        std::vector<std::string> args{"--headless", "--autoplay", "--save-dir", save.string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    void setKey(const std::string& key, const std::string& type, const std::string& value) const {
        std::string out;
        ASSERT_EQ(e2e::runGame({"save", "set", key, type, value, "--save-dir", save.string()}, out), 0) << out;
    }
    static std::string fullTowers(const std::vector<int>& standing) {
        std::string list = "list<int> [";
        for (std::size_t i = 0; i < standing.size(); ++i) list += (i ? "," : "") + std::to_string(standing[i] - 1);
        return list + "]";
    }

    fs::path save;
};

TEST_F(Autoplay, FromAFreshSaveBothLevelsAreFinishedAndTheGameWrapsToTheFirstKeepingMoney) {
    std::string out;
    ASSERT_EQ(e2e::runGame(play({"--levels", "1", "--verbose"}), out), 0) << out;

    // Level1 opens whole and closed, and is played to its gate in the order a player sees it.
    auto levels = levelLines(out);
    ASSERT_EQ(levels.size(), 2u) << out;
    ASSERT_EQ(levels[0].scene, "Level1");
    EXPECT_EQ(sum(levels[0].standing), levels[0].built) << "a fresh save starts with every tile standing";
    EXPECT_NE(out.find("Next Level Check: False"), std::string::npos);
    std::size_t open = after(out, "Next Level Check: True");
    std::size_t shown = after(out, "gate shown", open);
    std::size_t walked = after(out, "walked into the gate", shown);
    std::size_t faded = after(out, "screen faded out", walked);
    std::size_t changed = after(out, "level changed: Level2", faded);
    EXPECT_NE(changed, std::string::npos) << "final tower open, gate shown, walked in, fade, Level2, in that order:\n"
                                          << out;
    EXPECT_EQ(levels[1].scene, "Level2");
    EXPECT_EQ(sum(levels[1].standing), levels[1].built);

    // The level change wrote the per-level keys back to their start and moved the index on.
    auto keys = e2e::saveDump(save);
    EXPECT_EQ(keys["LevelIndex"], "int 1");
    EXPECT_EQ(keys["DestroyedTiles"], "int 0");
    EXPECT_EQ(keys["UpgradeBomb"], "int 0");
    EXPECT_EQ(keys["UpgradeBag"], "int 0") << "the bag level is the index of the level just finished";
    EXPECT_EQ(keys["UpgradeBelt"], "int 0");
    EXPECT_EQ(keys["AnimalIsHired"], "bool true");
    EXPECT_EQ(keys["Level1Towers"], fullTowers(levels[0].standing)) << "the finished level's towers are full again";

    // As if the player had earned money and bought upgrades in Level2: the next start goes on at Level2.
    setKey("Money", "int", "345");
    setKey("UpgradeBomb", "int", "2");
    setKey("UpgradeBelt", "int", "1");
    ASSERT_EQ(e2e::runGame(play({"--levels", "1"}), out), 0) << out;
    EXPECT_EQ(out.find("Next Level Check"), std::string::npos) << "diagnostics only with --verbose";
    levels = levelLines(out);
    ASSERT_EQ(levels.size(), 2u) << out;
    EXPECT_EQ(levels[0].scene, "Level2") << "the game starts at the saved level";
    EXPECT_NE(out.find("gate shown"), std::string::npos) << out;
    EXPECT_NE(out.find("level changed: Level1"), std::string::npos) << out;
    EXPECT_EQ(levels[1].scene, "Level1");
    EXPECT_EQ(sum(levels[1].standing), levels[1].built) << "after the wrap the first level is whole again";

    keys = e2e::saveDump(save);
    EXPECT_EQ(keys["LevelIndex"], "int 0");
    EXPECT_EQ(keys["Money"], "int " + std::to_string(345 - moneyPaid(out))) << "money is kept through the wrap, less "
                                                                                "what the bot spent on upgrades";
    EXPECT_EQ(keys["UpgradeBomb"], "int 0");
    EXPECT_EQ(keys["UpgradeBag"], "int 0");
    EXPECT_EQ(keys["UpgradeBelt"], "int 0");
    EXPECT_EQ(keys["DestroyedTiles"], "int 0");
    EXPECT_EQ(keys["Level2Towers"], fullTowers(levels[0].standing));
    EXPECT_EQ(keys["Level1Towers"], fullTowers(levels[1].standing));
}

TEST_F(Autoplay, AGameKilledInTheMiddleOfALevelComesBackWithItsTowersAsSavedAndCanFinishIt) {
    std::vector<int> saved;
    {
        e2e::GameProcess game(play({}));
        ASSERT_TRUE(game.started());
        int broken = 0;
        while (auto line = game.readLine())
            if (line->find("tile broken:") != std::string::npos && ++broken == 6) break;
        ASSERT_EQ(broken, 6) << game.output();
        EXPECT_EQ(game.killNow(), -SIGKILL);
        ASSERT_EQ(game.output().find("level changed"), std::string::npos) << "killed too late: " << game.output();
    }
    auto keys = e2e::saveDump(save);
    EXPECT_EQ(keys["LevelIndex"], "int 0");
    EXPECT_NE(keys["DestroyedTiles"], "int 0");
    saved = e2e::intList(keys["Level1Towers"]);
    ASSERT_FALSE(saved.empty()) << "the towers were saved as tiles broke";

    std::string out;
    ASSERT_EQ(e2e::runGame(play({"--levels", "1"}), out), 0) << out;
    auto levels = levelLines(out);
    ASSERT_FALSE(levels.empty()) << out;
    ASSERT_EQ(levels[0].scene, "Level1");
    ASSERT_EQ(levels[0].standing.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(levels[0].standing[i], saved[i] + 1) << "tower " << i << " stands as saved";
    EXPECT_LT(sum(levels[0].standing), levels[0].built);
    EXPECT_NE(out.find("level changed: Level2"), std::string::npos) << out;
}

TEST_F(Autoplay, TheBotCollectsWhatItMinesAndBuysAnUpgradeAndTheSaveKeepsGemsLevelAndMoneyPaid) {
    setKey("Money", "int", "200");  // the money comes from the save
    setKey("NpcIsHired", "bool", "false");  // the helper is hired already: the money goes to upgrades
    setKey("Tutorial", "bool", "true");  // past the tutorial, which would have the bot sell first
    e2e::GameProcess game(play({}));
    ASSERT_TRUE(game.started());
    static const std::regex collected(R"(collected (\d+) fragment\(s\) and (\d+) gem\(s\).* (\d+) gem\(s\) on the HUD)");
    std::vector<Purchase> purchases;
    int fragments = 0, gemsShown = 0;
    while (auto line = game.readLine()) {
        if (auto p = purchaseIn(*line)) purchases.push_back(*p);
        std::smatch m;
        if (std::regex_search(*line, m, collected)) {
            fragments += std::stoi(m[1]);
            gemsShown = std::stoi(m[3]);
        }
        if (!purchases.empty() && fragments > 0 && gemsShown >= 2) break;
    }
    ASSERT_FALSE(purchases.empty()) << game.output();
    ASSERT_GE(gemsShown, 2) << game.output();
    game.killNow();
    ASSERT_EQ(game.output().find("level changed"), std::string::npos) << "the level's gems are reset when it ends";

    auto keys = e2e::saveDump(save);
    int savedGems = 0;
    for (const char* key : {"Topazio", "Esmeralda", "Rubi", "Diamante"}) savedGems += e2e::intList("[" + keys[key].substr(4) + "]").at(0);
    EXPECT_EQ(savedGems, gemsShown) << "each gem is saved when it is counted";
    int paid = 0;
    for (const Purchase& p : purchases) paid += p.price;
    EXPECT_EQ(keys["Money"], "int " + std::to_string(200 - paid));
    EXPECT_EQ(keys["UpgradeBomb"], "int " + std::to_string(purchases.back().level - 1));
}

TEST_F(Autoplay, AGameKilledRightAfterAPurchaseKeepsTheMoneyAndTheLevelOfThatPurchaseTogether) {
    setKey("Money", "int", "200");
    setKey("NpcIsHired", "bool", "false");
    setKey("Tutorial", "bool", "true");
    e2e::GameProcess game(play({}));
    ASSERT_TRUE(game.started());
    std::optional<Purchase> first;
    while (auto line = game.readLine())
        if ((first = purchaseIn(*line))) break;
    ASSERT_TRUE(first) << game.output();
    EXPECT_EQ(game.killNow(), -SIGKILL);
    auto keys = e2e::saveDump(save);
    // Killed a moment after the first purchase: it may already have made another, but never half of one. Level1
    // charges 30, 60 and 110 for the first three bomb levels.
    int level = e2e::intList("[" + keys["UpgradeBomb"].substr(4) + "]").at(0);
    ASSERT_GE(level, first->level - 1);
    ASSERT_LE(level, 3);
    const int prices[] = {30, 60, 110};
    int money = 200;
    for (int i = 0; i < level; ++i) money -= prices[i];
    EXPECT_EQ(keys["Money"], "int " + std::to_string(money)) << game.output();
}

TEST_F(Autoplay, ABotThatCannotMakeProgressEndsTheRunWithAFailureAndSaysWhy) {
    // A miner with nothing to mine and no factory, and a scene without a miner at all: nothing ever moves on.
    const std::string stuck = std::string(STACKMINE_FIXTURES) + "/e2e/stuck";
    for (const char* scene : {"Stuck", "Empty"}) {
        SCOPED_TRACE(scene);
        std::string out;
        EXPECT_EQ(e2e::runGame(play({"--content", stuck, "--scene", scene, "--stall", "5"}), out), 3) << out;
        EXPECT_NE(out.find("stuck: no progress for 5 s of game time in " + std::string(scene)), std::string::npos)
            << out;
        EXPECT_NE(out.find("autoplay: summary"), std::string::npos) << out;
    }
}

}  // namespace
