// The whole game, headless, played by the autoplay bot through the real binary: the first two levels finished from
// a fresh save with every coin earned by play, the gem shop unlocked and the wrap back to the first (in the game cut
// to those two levels), what each level change
// leaves in the save file, games killed in the middle of a level or of a sale that come back with their towers and
// every credited coin, and a run the bot gives up on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <thread>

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

int intValue(const std::string& dumped) { return dumped.empty() ? 0 : std::stoi(dumped.substr(dumped.find(' ') + 1)); }

/// What the bot's lines say the money did in a level ("level Level1 money: earned 160 (...), spent 150 (upgrades
/// 60, helper 50, gem shop 40, other 0)").
struct LevelMoney {
    int earned = 0, fromGems = 0, gemsSold = 0, spent = 0, upgrades = 0, helper = 0, deposits = 0;
};

std::optional<LevelMoney> levelMoney(const std::string& output, const std::string& scene) {
    static const std::regex line(R"(level (\w+) money: earned (\d+) \(\d+ fragment\(s\) sold, coins \d+, (\d+) gem\(s\) )"
                                 R"(sold for (\d+)\), spent (\d+) \(upgrades (\d+), helper (\d+), gem shop (\d+), other 0\))");
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
        if ((*it)[1] == scene)
            return LevelMoney{std::stoi((*it)[2]), std::stoi((*it)[4]), std::stoi((*it)[3]), std::stoi((*it)[5]),
                              std::stoi((*it)[6]), std::stoi((*it)[7]), std::stoi((*it)[8])};
    return std::nullopt;
}

/// Money the coins of the pet's sales in `output` brought the player.
int petIncome(const std::string& output) {
    static const std::regex coin(R"(picked up a coin of the pet's sale: \+(\d+))");
    int income = 0;
    for (std::sregex_iterator it(output.begin(), output.end(), coin), end; it != end; ++it) income += std::stoi((*it)[1]);
    return income;
}

/// The bot freed the level's caged `kind`, which then worked: some of its fragments were sold in `scene` and the
/// miner picked up coins of those sales.
void expectPetAtWork(const std::string& output, const std::string& kind, const std::string& scene) {
    EXPECT_NE(output.find("freed the " + kind), std::string::npos) << output;
    static const std::regex sold(R"(the pet at work sold (\d+) fragment\(s\) in (\w+))");
    int soldThere = -1;
    for (std::sregex_iterator it(output.begin(), output.end(), sold), end; it != end; ++it)
        if ((*it)[2] == scene) soldThere = std::stoi((*it)[1]);
    EXPECT_GT(soldThere, 0) << "the pet's fragments are sold in " << scene << ":\n" << output;
    EXPECT_GT(petIncome(output), 0) << output;
}

/// The money as the bot's lines left it: the last "money A -> B" it saw, and what it saw bought or paid in.
struct MoneySeen {
    int money = 0;
    std::map<std::string, int> levels;  // "UpgradeBomb" -> the level the last purchase line showed, less one
    bool hired = false;
    int deposited = 0;
};

MoneySeen moneySeen(const std::string& output) {
    static const std::regex change(R"(money (\d+) -> (\d+))"), paidIn(R"(paid (\d+) into the gem shop)");
    MoneySeen seen;
    std::istringstream lines(output);
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, m, change)) seen.money = std::stoi(m[2]);
        if (auto p = purchaseIn(line)) seen.levels["Upgrade" + p->upgrade] = p->level - 1;
        if (line.find("hired the helper") != std::string::npos) seen.hired = true;
        if (std::regex_search(line, m, paidIn)) seen.deposited += std::stoi(m[1]);
    }
    return seen;
}

/// The save after a kill holds every coin the bot saw credited: its "Money" is the money of the bot's last line, or
/// what the frame the kill cut short added to it. A purchase or a deposit in that frame shows in its own key, saved
/// with the money: then the money is below the last line, never by half a purchase's keys.
void expectEveryCreditSaved(std::map<std::string, std::string>& keys, const MoneySeen& seen) {
    bool spentUnseen = false;
    for (const char* key : {"UpgradeBomb", "UpgradeBag", "UpgradeBelt"}) {
        int level = intValue(keys[key]), shown = seen.levels.count(key) ? seen.levels.at(key) : 0;
        EXPECT_GE(level, shown) << key << ": a purchase the bot saw is in the save";
        EXPECT_LE(level, shown + 1) << key;
        spentUnseen = spentUnseen || level > shown;
    }
    EXPECT_GE(intValue(keys["GemDeposit"]), seen.deposited);
    spentUnseen = spentUnseen || intValue(keys["GemDeposit"]) > seen.deposited;
    if (!seen.hired) spentUnseen = spentUnseen || keys["NpcIsHired"] == "bool false";
    const int saved = intValue(keys["Money"]);
    if (spentUnseen) {
        EXPECT_LT(saved, seen.money) << "what was bought in the last frame was paid for";
    } else {
        EXPECT_GE(saved, seen.money) << "a coin the bot saw credited is in the save";
        EXPECT_LE(saved, seen.money + 20) << "no more than one frame's coins ahead of the bot";
    }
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
    /// A copy of the game's content whose level system plays Level1 and Level2 only, so the wrap follows Level2 and
    /// a run through it stays short.
    std::string twoLevelContent() const {
        const fs::path content = save / "content";
        fs::copy(STACKMINE_CONTENT_DIR, content, fs::copy_options::recursive);
        const fs::path boot = content / "scenes" / "Boot.json";
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(boot));
        for (auto& object : scene["objects"])
            for (auto& component : object["components"])
                if (component["type"] == "LevelSystem") component["_levelName"] = {"Level1", "Level2"};
        std::ofstream(boot) << scene.dump(2);
        return content.string();
    }
    static std::string fullTowers(const std::vector<int>& standing) {
        std::string list = "list<int> [";
        for (std::size_t i = 0; i < standing.size(); ++i) list += (i ? "," : "") + std::to_string(standing[i] - 1);
        return list + "]";
    }

    fs::path save;
};

TEST_F(Autoplay, FromAFreshSaveTheBotEarnsItsMoneyFinishesBothLevelsUnlocksTheGemSaleAndWraps) {
    const std::string content = twoLevelContent();
    std::string out;
    ASSERT_EQ(e2e::runGame(play({"--levels", "1", "--verbose", "--content", content}), out), 0) << out;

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

    // Every coin came from a fragment sold; some bought upgrades, and what the level left over went to the gem shop.
    auto first = levelMoney(out, "Level1");
    ASSERT_TRUE(first) << out;
    EXPECT_GT(first->earned, 0);
    EXPECT_GE(first->upgrades, 1) << out;
    EXPECT_NE(out.find("bought Bomb upgrade"), std::string::npos) << "bomb power first:\n" << out;

    // The level change wrote the per-level keys back to their start and moved the index on.
    auto keys = e2e::saveDump(save);
    EXPECT_EQ(keys["LevelIndex"], "int 1");
    EXPECT_EQ(keys["Money"], "int " + std::to_string(first->earned - first->spent));
    EXPECT_EQ(keys["GemDeposit"], "int " + std::to_string(first->deposits));
    EXPECT_EQ(keys["SaleGemDesbloqueada"], "bool false");
    EXPECT_EQ(keys["DestroyedTiles"], "int 0");
    EXPECT_EQ(keys["UpgradeBomb"], "int 0");
    EXPECT_EQ(keys["UpgradeBag"], "int 0") << "the bag level is the index of the level just finished";
    EXPECT_EQ(keys["UpgradeBelt"], "int 0");
    EXPECT_EQ(keys["AnimalIsHired"], "bool true");
    EXPECT_EQ(keys["Topazio"], "int 0") << "the gems are the level's own";
    EXPECT_EQ(keys["Level1Towers"], fullTowers(levels[0].standing)) << "the finished level's towers are full again";
    const int moneyAfterLevel1 = intValue(keys["Money"]);
    expectPetAtWork(out, "Bear", "Level1");

    // The next start goes on at Level2, where the deposits unlock the gem sale and the gems are sold.
    ASSERT_EQ(e2e::runGame(play({"--levels", "1", "--content", content}), out), 0) << out;
    EXPECT_EQ(out.find("Next Level Check"), std::string::npos) << "diagnostics only with --verbose";
    levels = levelLines(out);
    ASSERT_EQ(levels.size(), 2u) << out;
    EXPECT_EQ(levels[0].scene, "Level2") << "the game starts at the saved level";
    expectPetAtWork(out, "Deer", "Level2");
    std::size_t unlocked = after(out, "gem shop unlocked");
    std::size_t sold = after(out, "gem sold:", unlocked);
    EXPECT_NE(after(out, "level changed: Level1", sold), std::string::npos) << "unlocked, a gem sold, the wrap:\n"
                                                                           << out;
    EXPECT_EQ(levels[1].scene, "Level1");
    EXPECT_EQ(sum(levels[1].standing), levels[1].built) << "after the wrap the first level is whole again";
    auto second = levelMoney(out, "Level2");
    ASSERT_TRUE(second) << out;
    EXPECT_GE(second->upgrades, 1) << out;
    EXPECT_GE(second->gemsSold, 1) << out;
    EXPECT_GT(second->fromGems, 0);

    keys = e2e::saveDump(save);
    EXPECT_EQ(keys["LevelIndex"], "int 0");
    EXPECT_EQ(keys["Money"], "int " + std::to_string(moneyAfterLevel1 + second->earned - second->spent))
        << "money is kept through the wrap: what was earned less what was spent";
    EXPECT_EQ(keys["GemDeposit"], "int " + std::to_string(first->deposits + second->deposits)) << "never reset";
    EXPECT_EQ(keys["SaleGemDesbloqueada"], "bool true") << "kept through the wrap";
    for (const char* key : {"UpgradeBomb", "UpgradeBag", "UpgradeBelt", "DestroyedTiles", "Topazio", "Esmeralda",
                            "Rubi", "Diamante"})
        EXPECT_EQ(keys[key], "int 0") << key;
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

TEST_F(Autoplay, TheBotCollectsWhatItMinesSellsItAndBuysAnUpgradeAndTheSaveKeepsGemsLevelAndMoney) {
    // Past the tutorial, which leads the bot its own way at first.
    ASSERT_NO_FATAL_FAILURE(setKey("Tutorial", "bool", "true"));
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
    game.killAndReadRest();
    ASSERT_EQ(game.output().find("level changed"), std::string::npos) << "the level's gems are reset when it ends";
    EXPECT_NE(game.output().find("coin: money 0 -> "), std::string::npos) << "the money came from coins";

    auto keys = e2e::saveDump(save);
    int savedGems = 0;
    for (const char* key : {"Topazio", "Esmeralda", "Rubi", "Diamante"}) savedGems += intValue(keys[key]);
    EXPECT_GE(savedGems, gemsShown) << "each gem is saved when it is counted";
    expectEveryCreditSaved(keys, moneySeen(game.output()));
}

TEST_F(Autoplay, AGameKilledAtRandomMomentsWhileSellingAndBuyingKeepsEveryCreditedCoin) {
    // Killed right after the first purchase, then at seeded random moments from the first sale on: coins credited,
    // the helper hired, upgrades bought.
    std::mt19937 random(13);
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        fs::remove_all(save);
        fs::create_directories(save);
        ASSERT_NO_FATAL_FAILURE(setKey("Tutorial", "bool", "true"));
        const int linesAfterSale = run == 0 ? -1 : std::uniform_int_distribution<int>(0, 24)(random);
        const int delayMicroseconds = run == 0 ? 0 : std::uniform_int_distribution<int>(0, 3000)(random);
        e2e::GameProcess game(play({}));
        ASSERT_TRUE(game.started());
        int counted = -1;
        bool reached = false;
        while (auto line = game.readLine()) {
            if (counted < 0 && line->find("selling ") != std::string::npos) counted = 0;
            if (run == 0 ? purchaseIn(*line).has_value() : counted >= 0 && counted++ == linesAfterSale) {
                reached = true;
                break;
            }
        }
        ASSERT_TRUE(reached) << game.output();
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds));
        EXPECT_EQ(game.killAndReadRest(), -SIGKILL);
        ASSERT_EQ(game.output().find("level changed"), std::string::npos) << "killed too late: " << game.output();
        auto keys = e2e::saveDump(save);
        expectEveryCreditSaved(keys, moneySeen(game.output()));
        if (HasFailure()) FAIL() << game.output();
    }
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
