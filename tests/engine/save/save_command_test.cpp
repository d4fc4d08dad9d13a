/*
 * Runs the save command in-process against a throwaway folder and checks its exit code, its two
 * output streams and what ends up in the store. The fixture points the shared SaveStore at a new
 * folder before each test, and the command and the direct store calls then work on that same
 * store. Accepted commands return 0, while rejected ones return 2, explain themselves on the error
 * stream and leave no save file behind. Declared keys are also shared state, so the test that sets
 * them clears them again.
 */
#include "engine/save/save_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>

#include "engine/object/log.h"
#include "engine/save/save_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SaveCommandTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "stackmine-savecmd-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why the pattern is a writable string and not
        // a literal.
        folder_ = mkdtemp(pattern.data());
        SaveStore::setDefaultFolder(folder_);
    }
    void TearDown() override {
        // The store is closed before its folder is deleted. The error_code overload keeps a failed
        // cleanup from throwing out of the teardown.
        SaveStore::current().close();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    int run(std::vector<std::string> args) {
        // Both streams are emptied first, so each check sees only the latest command's output.
        out_.str("");
        err_.str("");
        return runSaveCommand(args, out_, err_);
    }
    fs::path folder_;
    std::ostringstream out_, err_;
};

TEST_F(SaveCommandTest, SetStoresEachTypeAndDumpListsThemSortedByKey) {
    EXPECT_EQ(run({"set", "Tutorial", "bool", "true"}), 0);
    EXPECT_EQ(out_.str(), "Tutorial bool true\n");
    EXPECT_EQ(run({"set", "Money", "int", "120"}), 0);
    EXPECT_EQ(run({"set", "Towers", "list<int>", "[2,3,0]"}), 0);
    // Brackets may be left out and spaces may follow commas; the dump below shows both forms
    // stored alike.
    EXPECT_EQ(run({"set", "Towers2", "list<int>", "4, -5"}), 0);
    EXPECT_EQ(run({"set", "AnimalsCollected", "list<bool>", "[true,false]"}), 0);
    EXPECT_EQ(run({"set", "Empty", "list<bool>", "[]"}), 0);
    EXPECT_EQ(run({"set", "Spaced", "list<int>", "[1,", "2,", "3]"}), 0) << "a list split by the shell";
    // A leading "save" word is accepted and skipped. The value is the lowest a 32-bit int can
    // hold.
    EXPECT_EQ(run({"save", "set", "Low", "int", "-2147483648"}), 0);

    EXPECT_EQ(SaveStore::current().getIntList("Towers"), (std::vector<std::int32_t>{2, 3, 0}));
    EXPECT_EQ(run({"dump"}), 0);
    EXPECT_EQ(out_.str(),
              "AnimalsCollected list<bool> [true,false]\n"
              "Empty list<bool> []\n"
              "Low int -2147483648\n"
              "Money int 120\n"
              "Spaced list<int> [1,2,3]\n"
              "Towers list<int> [2,3,0]\n"
              "Towers2 list<int> [4,-5]\n"
              "Tutorial bool true\n");
}

TEST_F(SaveCommandTest, BadInputIsRejectedWithExitCode2AndWritesNothing) {
    // Covers missing and surplus arguments, an unknown type name and malformed values. 2147483648
    // is one above the largest 32-bit int, and list brackets must come as a pair or not at all.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"dump", "extra"},
        {"set"},
        {"set", "Money", "int"},
        {"set", "Money", "integer", "1"},
        {"set", "Money", "int", "12abc"},
        {"set", "Money", "int", "2147483648"},
        {"set", "Money", "int", ""},
        {"set", "Money", "int", "1.5"},
        {"set", "Money", "bool", "yes"},
        {"set", "Money", "bool", "1"},
        {"set", "Money", "list<int>", "[1,,2]"},
        {"set", "Money", "list<int>", "[1,2"},
        {"set", "Money", "list<int>", "1,2]"},
        {"set", "Money", "list<int>", "[1,2,]"},
        {"set", "Money", "list<int>", "[true]"},
        {"set", "Money", "list<bool>", "[true,2]"},
    };
    for (auto& args : cases) {
        std::string shown;
        for (auto& a : args) shown += "'" + a + "' ";
        EXPECT_EQ(run(args), 2) << shown;
        EXPECT_FALSE(err_.str().empty()) << shown;
        EXPECT_TRUE(out_.str().empty()) << shown;
    }
    // Checked once after all cases, since a file created by any one of them would still be there.
    EXPECT_FALSE(SaveStore::current().fileExists());
}

TEST_F(SaveCommandTest, ADeclaredKeyTakesOnlyItsOwnType) {
    static constexpr KnownSaveKey kKeys[] = {{"Money", SaveType::Int}, {"AnimalsCollected", SaveType::BoolList}};
    declareSaveKeys(kKeys);
    EXPECT_EQ(run({"set", "Money", "bool", "true"}), 2);
    EXPECT_EQ(err_.str(), "save set: Money is saved as int, not bool; nothing was written\n");
    EXPECT_EQ(run({"set", "AnimalsCollected", "list<int>", "[1]"}), 2);
    // Differs from a declared key only in case, so it is refused with a suggestion, whereas an
    // unrelated unknown name further down is accepted.
    EXPECT_EQ(run({"set", "money", "int", "5"}), 2) << "the game would never read it";
    EXPECT_EQ(err_.str(), "save set: money is not a key of the game; did you mean Money? nothing was written\n");
    EXPECT_FALSE(SaveStore::current().fileExists());
    EXPECT_EQ(run({"set", "Money", "int", "5"}), 0);
    EXPECT_EQ(run({"set", "Level1Towers", "list<int>", "[1,2]"}), 0) << "an undeclared key takes any type";
    // The declarations outlive the fixture, and TearDown does not clear them; left in place they
    // would restrict the keys of later tests.
    declareSaveKeys({});
}

TEST_F(SaveCommandTest, ResetDeletesTheSaveFile) {
    ASSERT_EQ(run({"set", "Money", "int", "5"}), 0);
    EXPECT_EQ(run({"reset"}), 0);
    EXPECT_FALSE(fs::exists(folder_ / "save.db"));
    // Resetting again with no file present still succeeds.
    EXPECT_EQ(run({"reset"}), 0);
    EXPECT_EQ(run({"dump"}), 0);
    EXPECT_EQ(out_.str(), "");
    EXPECT_FALSE(SaveStore::current().fileExists()) << "dump must not create a file";
}

TEST_F(SaveCommandTest, DumpQuotesKeysThatWouldBreakTheLineFormat) {
    // Written through the store directly, so that only the dump's formatting is under test. The
    // newline comes out as \x0a, keeping each entry on one line, and the quotes keep the space
    // from splitting the key.
    SaveStore::current().setInt("two words", 1);
    SaveStore::current().setInt("line\nbreak", 2);
    EXPECT_EQ(run({"dump"}), 0);
    EXPECT_EQ(out_.str(), "\"line\\x0abreak\" int 2\n\"two words\" int 1\n");
}

}  // namespace
}  // namespace engine
