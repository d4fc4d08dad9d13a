// The run report of a bot run through the real binary: each figure of a finished level agrees with the lines the
// bot printed about it, and a report that cannot be written is a failure with its reason.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "game_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test gets its own new folder, which holds both the save and the report, so removing it in
// TearDown() clears everything a run left there.
class RunReport : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "stackmine-report-XXXXXX").string();
        // mkdtemp() overwrites the trailing XXXXXX in place, so it needs the string's own writable
        // buffer.
        folder = mkdtemp(pattern.data());
        std::string out;
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown().
        ASSERT_EQ(e2e::runGame({"save", "set", "Tutorial", "bool", "true", "--save-dir", folder.string()}, out), 0)
            << out;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Returns the game's exit code and replaces whatever `out` held; a game that could not be
    // started gives -1 and leaves `out` untouched.
    int play(const fs::path& report, std::string& out) const {
        return e2e::runGame({"--headless", "--autoplay", "--levels", "1", "--save-dir", folder.string(), "--report",
                             report.string()},
                            out);
    }
    fs::path folder;
};

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Reads the first match only. With no match it gives -1, so a line the bot did not print fails the
// comparison with a count instead of passing as 0.
int number(const std::string& text, const std::regex& pattern, int group = 1) {
    std::smatch m;
    return std::regex_search(text, m, pattern) ? std::stoi(m[group]) : -1;
}

TEST_F(RunReport, AFinishedLevelsFiguresAgreeWithTheLinesTheBotPrinted) {
    std::string out;
    const fs::path file = folder / "report.json";
    ASSERT_EQ(play(file, out), 0) << out;
    const json report = json::parse(std::ifstream(file));
    // One level change leaves two entries, the level played out and the one just entered; the
    // checks below need the first and the last to differ.
    ASSERT_GE(report["levels"].size(), 2u) << report.dump(2);
    const json& level = report["levels"][0];
    EXPECT_EQ(level["scene"], "Level1");
    EXPECT_TRUE(level["finished"]);
    EXPECT_FALSE(report["levels"].back()["finished"]) << "the run ends in the next level";

    // What the bot printed about Level1: the lines up to the level change.
    const std::string lines = out.substr(0, out.find("level changed"));
    // `lines` stops at the first level change, so tiles broken in the next level are not counted
    // against Level1.
    EXPECT_EQ(level["tilesBroken"]["total"], count(lines, "tile broken:"));
    EXPECT_EQ(level["factoryTrips"], count(lines, "bombs loaded:"));
    EXPECT_EQ(level["bombs"]["launched"], number(lines, std::regex(R"(level Level1 took [\d.]+ s: (\d+) thrown)")));
    // All three figures come from one line, since `.` does not match a newline: "earned 120 (8
    // fragment(s) sold, spent 45" gives 120, 8 and 45.
    const std::regex money(R"(level Level1 money: earned (\d+) \((\d+) fragment\(s\) sold.*spent (\d+))");
    EXPECT_EQ(level["earned"]["total"], number(lines, money, 1));
    EXPECT_EQ(level["fragments"]["sold"], number(lines, money, 2));
    EXPECT_EQ(level["spent"]["total"], number(lines, money, 3));
    const int purchases = count(lines, "bought ") + count(lines, "hired the helper") + count(lines, "into the gem shop");
    ASSERT_EQ(level["purchases"].size(), static_cast<std::size_t>(purchases)) << level.dump(2);
    int paid = 0;
    for (const json& p : level["purchases"]) paid += p["price"].get<int>();
    EXPECT_EQ(paid, level["spent"]["total"]) << "every coin spent is a purchase";
    EXPECT_EQ(level["animals"], json::array({"Bear"}));
    EXPECT_LE(level["first"]["tile"].get<double>(), level["first"]["sale"].get<double>());

    // The money curve ends where the bot's money lines do.
    const json& curve = report["moneyCurve"];
    ASSERT_FALSE(curve.empty());
    // rfind() starts the search at the output's last "money ", so "money 40 -> 55" there means the
    // curve's last point must hold 55.
    EXPECT_EQ(curve.back()[1], number(out.substr(out.rfind("money ")), std::regex(R"(money \d+ -> (\d+))")));
    EXPECT_EQ(report["totals"]["levelsFinished"], 1);
}

TEST_F(RunReport, AReportThatCannotBeWrittenFailsTheRunWithItsReason) {
    std::string out;
    EXPECT_EQ(play(folder / "missing" / "report.json", out), 1) << out;
    EXPECT_NE(out.find("autoplay: cannot write the report: " + (folder / "missing" / "report.json").string() +
                       ": No such file or directory"),
              std::string::npos)
        << out;
    // The summary is still printed although the exit code is 1.
    EXPECT_NE(out.find("autoplay: summary: 1 level change(s)"), std::string::npos) << "the run itself is reported";
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

}  // namespace
