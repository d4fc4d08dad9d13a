/*
 * Drives SaveStore against real files in throwaway folders and checks three things: what it
 * returns, what it leaves on disk and what it logs. A typical test writes through one store, then
 * damages, locks, deletes or replaces the file behind its back, and reads again through the same
 * store or a second one. The second store is what tells a value on disk from one held in memory.
 * Log lines are counted exactly, so an extra or missing warning fails a test. Checks that change
 * permissions or process limits run in a forked child, which sends back a text that is empty on
 * success.
 */
#include "engine/save/save_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>

#include "engine/object/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Owns a unique directory from construction to destruction. Declare it before the stores that use
// it: locals are destroyed in reverse order, so the stores close their files before the directory
// goes. Do not copy it, since both copies would remove the same directory.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::path(testing::TempDir()) / "stackmine-save-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X characters in the buffer it is given, so
        // the pattern must be a writable string and not a literal.
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The names in `folder` that `keep` takes, sorted.
std::vector<fs::path> filesIn(const fs::path& folder, bool (*keep)(const std::string&) = nullptr) {
    // Only bare names are collected, so callers put the folder in front again before they open a
    // file. A null `keep` takes every entry.
    std::vector<fs::path> names;
    for (auto& e : fs::directory_iterator(folder))
        if (!keep || keep(e.path().filename().string())) names.push_back(e.path().filename());
    // Directory order is unspecified; sorting is what lets callers rely on moved[0].
    std::sort(names.begin(), names.end());
    return names;
}

// Journals moved along with a database share this prefix, so a count made with this predicate
// includes them.
bool isMovedAside(const std::string& name) { return name.starts_with("save.db.corrupt-"); }

std::vector<fs::path> movedAside(const fs::path& folder) { return filesIn(folder, isMovedAside); }

// The moved databases, without their journal files.
std::vector<fs::path> movedDatabases(const fs::path& folder) {
    // The lambda captures nothing, which is what lets it convert to the plain function pointer
    // that filesIn takes.
    return filesIn(folder, [](const std::string& name) {
        return isMovedAside(name) && !name.ends_with("-wal") && !name.ends_with("-shm");
    });
}

// Returns the raw bytes, without newline translation. A file that cannot be opened gives an empty
// string rather than an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Overwrites an existing file in place. The stream closes on return, so the bytes are in the file
// before the caller opens a store on it.
void writeFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives each test an empty folder and a log capture. Both outlive the stores a test body declares,
// so lines logged while a store closes are still captured and its folder still exists.
class SaveStoreTest : public testing::Test {
protected:
    TempFolder dir;
    LogCapture log;
};

TEST_F(SaveStoreTest, EveryTypeRoundTripsAndSurvivesReopening) {
    const std::vector<std::pair<std::string, SaveValue>> cases = {
        {"flag-true", true},
        {"flag-false", false},
        {"int-zero", 0},
        {"int-min", std::int32_t{INT32_MIN}},
        {"int-max", std::int32_t{INT32_MAX}},
        {"ints", std::vector<std::int32_t>{2, -3, 0, INT32_MIN, INT32_MAX}},
        {"ints-empty", std::vector<std::int32_t>{}},
        {"ints-long", std::vector<std::int32_t>(5000, 7)},
        {"bools", std::vector<bool>{true, false, false, true}},
        {"bools-empty", std::vector<bool>{}},
        {"", 42},                                   // the empty string is a key like any other
        {"'); DROP TABLE save;--", true},           // keys are data, never SQL
        {"Ünïcode key with spaces", 5},
    };
    {
        // The inner block closes this store, so the later checks read what reached the disk and
        // not what this object remembers.
        SaveStore store(dir.path);
        for (auto& [key, value] : cases) ASSERT_TRUE(store.set(key, value)) << key;
        // Reading starts only after all the writes, so a key that overwrote another one would show
        // up here.
        for (auto& [key, value] : cases) EXPECT_EQ(store.get(key), value) << key;
    }
    SaveStore reopened(dir.path);
    for (auto& [key, value] : cases) EXPECT_EQ(reopened.get(key), value) << key;
    EXPECT_TRUE(reopened.getIntList("ints-empty").has_value()) << "an empty list is not an absent list";
    // One entry per case: no two keys were merged, and the key that looks like SQL did not drop
    // the table.
    EXPECT_EQ(reopened.entries().size(), cases.size());
    EXPECT_EQ(log.lines().size(), 0u);
}

// "Money", "money" and "Money " are three different keys. The same key then goes from 1 to 2 to
// the list {3}, and a single entry at the end shows that a change of type replaces the old value
// instead of adding a second one.
TEST_F(SaveStoreTest, KeysAreExactAndAWriteReplacesAnyType) {
    SaveStore store(dir.path);
    store.setInt("Money", 1);
    EXPECT_FALSE(store.has("money"));
    EXPECT_FALSE(store.has("Money "));
    store.setInt("Money", 2);
    EXPECT_EQ(store.getInt("Money"), 2);
    store.setIntList("Money", std::vector<std::int32_t>{3});
    EXPECT_EQ(store.getIntList("Money"), std::vector<std::int32_t>{3});
    EXPECT_EQ(store.entries().size(), 1u);
}

TEST_F(SaveStoreTest, AGroupOfWritesIsSeenByOthersOnlyWhenTheOutermostCommitEnds) {
    // Two stores on one folder stand in for two programs; the reader shows what has been
    // committed, not what the writer holds.
    SaveStore writer(dir.path), reader(dir.path);
    writer.setInt("Money", 100);
    ASSERT_TRUE(writer.begin());
    writer.setInt("Money", 70);
    ASSERT_TRUE(writer.begin()) << "groups nest";
    writer.setInt("UpgradeBomb", 1);
    // The inner commit reports success but publishes nothing: the reader still sees 100. Only the
    // commit that matches the first begin makes 70 and the upgrade visible, both together.
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(reader.getInt("Money"), 100) << "nothing of an open group is visible";
    EXPECT_FALSE(reader.has("UpgradeBomb"));
    EXPECT_EQ(writer.getInt("Money"), 70) << "the writer reads its own group";
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(reader.getInt("Money"), 70);
    EXPECT_EQ(reader.getInt("UpgradeBomb"), 1);
    EXPECT_FALSE(writer.commit()) << "a commit without a group";

    ASSERT_TRUE(writer.begin());
    writer.setInt("Money", 1);
    writer.close();  // as good as a kill: the open group is dropped
    EXPECT_EQ(reader.getInt("Money"), 70);
    // Closing also ended the group, so there is nothing left to commit and the call returns false.
    EXPECT_FALSE(writer.commit());
}

TEST_F(SaveStoreTest, ReadsNeverCreateTheFileAndTheFirstWriteDoes) {
    SaveStore store(dir.path / "nested" / "folder");
    // The constructor creates the folder with its missing parents, but no database yet.
    EXPECT_TRUE(fs::is_directory(dir.path / "nested" / "folder"));
    EXPECT_FALSE(store.has("x"));
    EXPECT_EQ(store.getInt("x"), std::nullopt);
    EXPECT_TRUE(store.entries().empty());
    // Removing an absent key counts as success, and it must not create the file either.
    EXPECT_TRUE(store.remove("x"));
    EXPECT_FALSE(store.fileExists());
    store.setBool("x", true);
    EXPECT_TRUE(store.fileExists());
}

TEST_F(SaveStoreTest, RemoveTakesOnlyThatKey) {
    SaveStore store(dir.path);
    store.setInt("a", 1);
    store.setInt("b", 2);
    EXPECT_TRUE(store.remove("a"));
    // The second removal finds nothing and still succeeds, so callers need not check for the key
    // first.
    EXPECT_TRUE(store.remove("a"));
    EXPECT_FALSE(store.has("a"));
    EXPECT_EQ(store.getInt("b"), 2);
}

TEST_F(SaveStoreTest, DeleteFileRemovesTheDatabaseAndItsJournalsAndTheNextWriteStartsAnew) {
    SaveStore store(dir.path);
    store.setInt("a", 1);
    // While open in WAL mode the journal files are there; they must go with the database.
    ASSERT_TRUE(fs::exists(dir.path / "save.db-wal"));
    // The store is still open here: deleteFile has to let go of its own files before removing
    // them, and the same object must stay usable.
    ASSERT_TRUE(store.deleteFile());
    EXPECT_TRUE(filesIn(dir.path).empty());
    EXPECT_FALSE(store.has("a"));
    EXPECT_FALSE(store.fileExists());
    EXPECT_TRUE(store.setInt("b", 2));
    EXPECT_EQ(store.getInt("b"), 2);
    // The old key stays gone after the new file is made, so nothing from before the deletion was
    // carried over.
    EXPECT_FALSE(store.has("a"));
}

// A typed read of a value of another type gives nullopt and leaves the stored value alone. Thirty
// mismatched reads produce two lines, one per key, although "Tutorial" is asked for as two
// different wrong types.
TEST_F(SaveStoreTest, AnotherTypeLoadsAsAbsentAndIsLoggedOncePerKey) {
    SaveStore store(dir.path);
    store.setBool("Tutorial", true);
    store.setInt("Money", 5);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(store.getInt("Tutorial"), std::nullopt);
        EXPECT_EQ(store.getIntList("Tutorial"), std::nullopt);
        EXPECT_EQ(store.getBool("Money"), std::nullopt);
    }
    EXPECT_EQ(log.countContaining("\"Tutorial\" holds a bool"), 1);
    EXPECT_EQ(log.countContaining("\"Money\" holds a int"), 1);
    EXPECT_EQ(log.lines().size(), 2u);
    // has() tells only whether the key is present, so it is true even where the typed reads above
    // gave nothing.
    EXPECT_TRUE(store.has("Tutorial"));
    EXPECT_EQ(store.getBool("Tutorial"), true);
}

// Rows written by hand (another tool, an old build) that do not decode load as absent, once logged.
TEST_F(SaveStoreTest, UndecodableRowsLoadAsAbsent) {
    { SaveStore(dir.path).setInt("seed", 1); }
    // Plain SQLite is used because the store's own setters cannot produce rows like these.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path / "save.db").c_str(), &db), SQLITE_OK);
    // Each row fails to decode in its own way. For instance, 4294967296 is 2^32, one more than 32
    // bits can hold; cutting it down would give 0, which would pass for a real value.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO save VALUES('odd-list', 2, x'010203');"
                           "INSERT INTO save VALUES('big-int', 1, 4294967296);"
                           "INSERT INTO save VALUES('bad-bool', 0, 2);"
                           "INSERT INTO save VALUES('bad-bools', 3, x'0102');"
                           "INSERT INTO save VALUES('text-int', 1, 'five');"
                           "INSERT INTO save VALUES('null-list', 2, NULL);"
                           "INSERT INTO save VALUES('no-type', 9, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    SaveStore store(dir.path);
    for (const char* key : {"odd-list", "big-int", "bad-bool", "bad-bools", "text-int", "null-list", "no-type"}) {
        EXPECT_EQ(store.get(key), std::nullopt) << key;
        // Asked a second time on purpose: the count of one below shows that the warning is not
        // repeated.
        EXPECT_EQ(store.get(key), std::nullopt) << key;
        EXPECT_TRUE(store.has(key)) << key;
        EXPECT_EQ(log.countContaining(std::string("\"") + key + "\" is unreadable"), 1) << key;
    }
    EXPECT_EQ(store.getInt("seed"), 1);
    // Seven bad rows plus "seed": entries() also lists the rows that do not decode.
    EXPECT_EQ(store.entries().size(), 8u);
    // A bad row is not a damaged file, so the database stays in place and its good rows remain
    // readable.
    EXPECT_TRUE(movedAside(dir.path).empty());
}

// Opens the store on a bad file: one warning, the file kept under a new name, and a store that works fresh.
void openAndExpectMovedAside(const fs::path& folder, const LogCapture& log, const std::string& originalBytes) {
    // The caller must pass a log with no lines yet and a folder with nothing moved aside, because
    // both are counted from zero. A failed ASSERT only returns from this helper, so callers wrap
    // it in ASSERT_NO_FATAL_FAILURE to stop as well.
    SaveStore store(folder);
    EXPECT_FALSE(store.has("Money"));
    EXPECT_TRUE(store.entries().empty());

    auto moved = movedDatabases(folder);
    ASSERT_EQ(moved.size(), 1u) << "the bad file is kept under a new name";
    // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of raw bytes.
    EXPECT_TRUE(readFile(folder / moved[0]) == originalBytes) << "moved, not rewritten";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("moved it aside to " + moved[0].string()), std::string::npos) << log.lines()[0];

    EXPECT_TRUE(store.setInt("Money", 7));
    EXPECT_EQ(store.getInt("Money"), 7);
    // A second store reads the value while the first is open, which proves that it is in the new
    // file and not just in memory.
    EXPECT_EQ(SaveStore(folder).getInt("Money"), 7);
    // Checked again after the write: using the fresh file must not touch the kept one or log a
    // second line.
    EXPECT_TRUE(readFile(folder / moved[0]) == originalBytes);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(SaveStoreTest, AFileThatIsNotADatabaseIsMovedAsideWithItsJournals) {
    const std::string junk = "this is a text file, not a save at all\n" + std::string(5000, 'x');
    writeFile(dir.path / "save.db", junk);
    writeFile(dir.path / "save.db-wal", "stray wal");
    ASSERT_NO_FATAL_FAILURE(openAndExpectMovedAside(dir.path, log, junk));
    // The journal's name is the database's name plus "-wal", so it sorts second and moved[0] is
    // the database.
    auto moved = movedAside(dir.path);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(readFile(dir.path / (moved[0].string() + "-wal")), "stray wal");
}

TEST_F(SaveStoreTest, ATruncatedDatabaseIsMovedAside) {
    {
        SaveStore store(dir.path);
        for (int i = 0; i < 300; ++i) store.setIntList("tower" + std::to_string(i), std::vector<std::int32_t>(20, i));
    }  // closing checkpoints the WAL into save.db
    // With no WAL left, save.db is the only copy of the rows, and cutting it loses data that no
    // journal could restore.
    ASSERT_FALSE(fs::exists(dir.path / "save.db-wal"));
    auto size = fs::file_size(dir.path / "save.db");
    // A file of more than 8192 bytes keeps over 4096 after halving. The SQLite header survives, so
    // the damage lies in the missing pages and not in an unrecognisable file.
    ASSERT_GT(size, 8192u);
    fs::resize_file(dir.path / "save.db", size / 2);
    const std::string truncated = readFile(dir.path / "save.db");
    ASSERT_NO_FATAL_FAILURE(openAndExpectMovedAside(dir.path, log, truncated));
}

// Found on the first write rather than at open: the write still lands, in the fresh file.
TEST_F(SaveStoreTest, AWriteToAnUnreadableFileLandsInAFreshOne) {
    // No file exists when the store is made; the junk appears afterwards, so only the write can
    // discover it.
    SaveStore store(dir.path);
    const std::string junk(4096, '\x7f');
    writeFile(dir.path / "save.db", junk);
    EXPECT_TRUE(store.setInt("Money", 3));
    EXPECT_EQ(store.getInt("Money"), 3);
    ASSERT_EQ(movedAside(dir.path).size(), 1u);
    EXPECT_TRUE(readFile(dir.path / movedAside(dir.path)[0]) == junk);
    EXPECT_EQ(log.lines().size(), 1u);
}

// Damage that shows only when a statement reads the broken pages, long after the open-time check.
TEST_F(SaveStoreTest, CorruptionFoundByAWriteMovesTheFileAsideAndTheWriteLandsFresh) {
    { SaveStore seed(dir.path);
      // The block closes the seeding store, which puts the rows into save.db itself, where the
      // scribbling below can reach them.
      for (int i = 0; i < 300; ++i) seed.setIntList("tower" + std::to_string(i), std::vector<std::int32_t>(20, i)); }
    SaveStore store(dir.path);
    // This read makes the store open the file and accept it while it is still whole.
    ASSERT_TRUE(store.has("tower299"));
    {  // keep the schema and root pages, scribble over the rows
        std::fstream f(dir.path / "save.db", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(8192);
        // The junk is as long as the part it covers, so the file keeps its size and a size check
        // alone would not notice the damage.
        const std::string junk(fs::file_size(dir.path / "save.db") - 8192, '\xff');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    // Another connection commits, so our page cache is dropped and the next statement reads the file.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path / "save.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA user_version = 5", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_TRUE(store.setIntList("tower250", std::vector<std::int32_t>{1}));
    EXPECT_EQ(store.getIntList("tower250"), std::vector<std::int32_t>{1});
    // An old row that was not written again is gone: the write landed in a new file, not in a
    // repaired one.
    EXPECT_FALSE(store.has("tower10"));
    EXPECT_EQ(movedDatabases(dir.path).size(), 1u);
    EXPECT_EQ(log.countContaining("moved it aside"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(SaveStoreTest, AnotherProgramsDatabaseIsMovedAsideNotWrittenInto) {
    // Both are sound SQLite files, so the store has to recognise them by their tables and not by
    // damage.
    const char* schemas[] = {
        "CREATE TABLE save(id INTEGER PRIMARY KEY, blob BLOB)",  // our table's name, another layout
        "CREATE TABLE scores(name TEXT, points INTEGER)",        // no table of ours at all
    };
    for (const char* schema : schemas) {
        SCOPED_TRACE(schema);
        TempFolder folder;
        // A folder and a log of its own for each schema, as the helper expects exactly one moved
        // file and one line.
        LogCapture fresh;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder.path / "save.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the bytes are read, so `original` is the finished file.
        sqlite3_close(db);
        const std::string original = readFile(folder.path / "save.db");
        ASSERT_NO_FATAL_FAILURE(openAndExpectMovedAside(folder.path, fresh, original));
    }
}

// `stackmine save reset` (or a restored backup) while the game holds the file: what the game saves afterwards
// goes into the file now at the path, not into the deleted one.
TEST_F(SaveStoreTest, AFileDeletedOrReplacedWhileOpenIsNoticedAtTheNextWrite) {
    enum class Change { Deleted, Replaced };
    for (Change change : {Change::Deleted, Change::Replaced}) {
        SCOPED_TRACE(change == Change::Deleted ? "deleted" : "replaced");
        TempFolder folder;
        LogCapture fresh;
        SaveStore game(folder.path);
        ASSERT_TRUE(game.setInt("Money", 5));
        if (change == Change::Deleted) {
            // The temporary store is a second connection; `game` still has the deleted file open
            // and is not told.
            ASSERT_TRUE(SaveStore(folder.path).deleteFile());
        } else {
            TempFolder backup;
            // The temporary store is closed at the end of this statement, which folds its WAL into
            // save.db. The rename below can then move that one file without losing the value.
            ASSERT_TRUE(SaveStore(backup.path).setInt("Topazio", 9));
            fs::rename(backup.path / "save.db", folder.path / "save.db");
        }
        EXPECT_TRUE(game.setInt("Money", 7));
        SaveStore restarted(folder.path);
        EXPECT_EQ(restarted.getInt("Money"), 7);
        // 9 comes only from the backup. Finding it beside Money shows that the write was added to
        // the replacing file and did not start a new one over it.
        EXPECT_EQ(restarted.getInt("Topazio"), change == Change::Replaced ? std::optional<std::int32_t>(9) : std::nullopt);
        EXPECT_EQ(fresh.countContaining("was removed or replaced"), 1);
    }
}

// Runs `check` in a child process as an ordinary user (nobody when we are root, who may read and write anywhere),
// with an empty folder of its own, and expects every check in it to hold: `check` returns what went wrong, or ""
// (the child's log lines are added to a failure).
template <typename Check>
void expectAsOrdinaryUser(Check check) {
    // After the switch of user, the child must still be able to create its own folder here. The
    // permission is added to the existing ones, not set in their place.
    fs::permissions(testing::TempDir(), fs::perms::others_all, fs::perm_options::add);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        // This text stays in place, and is reported as the failure, if the switch below does not
        // work.
        std::string failed = "cannot switch to the user nobody";
        // The group is changed first, because after setuid the process no longer has the right to
        // change it. A process that is not root skips both calls and runs as it is.
        if (geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0)) {
            LogCapture childLog;
            log::setStderrEnabled(false);
            // Declared inside this block so that its destructor removes the folder before _exit,
            // which runs no destructors.
            TempFolder own;
            failed = check(own.path, childLog);
            if (!failed.empty())
                for (const std::string& line : childLog.lines()) failed += "\n  child log: " + line;
        }
        // _exit keeps the child from returning into the test runner it was forked with. Status 0
        // means that the whole report was sent, not that the check passed; an empty report writes
        // 0 bytes, which equals its size, and so also gives 0.
        _exit(write(report[1], failed.data(), failed.size()) == static_cast<ssize_t>(failed.size()) ? 0 : 1);
    }
    // The parent must drop its own write end, or the read loop would not see the end of the pipe
    // when the child exits.
    close(report[1]);
    std::string failed;
    char buffer[512];
    // The pipe is drained before waitpid, so a long report cannot leave the child stuck on a full
    // pipe while the parent waits for it.
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        failed.append(buffer, static_cast<std::size_t>(n));
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not report (status " << status << ")";
    EXPECT_EQ(failed, "");
}

// A folder the player may not write (mode 555, another user's save): the progress loads, the game plays on from
// what it writes, one warning says that progress is not being kept and why, and once the folder may be written
// again the next save keeps everything held.
TEST_F(SaveStoreTest, AReadOnlyFolderLoadsTheSavePlaysOnFromMemoryAndKeepsItAllOnceWritable) {
    expectAsOrdinaryUser([](const fs::path& own, LogCapture& childLog) -> std::string {
        if (!SaveStore(own).setInt("Money", 500)) return "no save";
        // Only the folder loses its write permission, so save.db itself is still writable but no
        // journal can be created beside it.
        fs::permissions(own, fs::perms::owner_write, fs::perm_options::remove);
        SaveStore store(own);
        if (store.getInt("Money") != 500 || !store.readOnly()) return "not loaded read-only";
        // False means "not on disk", not "forgotten": the next line reads back 2, the later of the
        // two values.
        if (store.setInt("Money", 1) || store.setInt("Money", 2)) return "a write succeeded";
        if (store.getInt("Money") != 2 || !store.hasUncommitted()) return "not held in memory";
        if (childLog.lines().size() != 1 || childLog.countContaining("(Permission denied)") != 1 ||
            childLog.countContaining("progress is not being kept") != 1)
            return "not one warning with the cause";
        // A separate store sees the old 500, so the held values exist only in the first object.
        if (SaveStore(own).getInt("Money") != 500) return "the file changed";
        fs::permissions(own, fs::perms::owner_write, fs::perm_options::add);
        // This writes a different key, yet the held Money must reach the file with it; a fresh
        // store checks both.
        if (!store.setInt("Topazio", 3)) return "no write once writable";
        SaveStore restarted(own);
        if (restarted.getInt("Money") != 2 || restarted.getInt("Topazio") != 3) return "the held writes were not kept";
        if (childLog.countContaining("takes writes again") != 1) return "no line saying so";
        return "";
    });
}

// A save the player may not read is not damage: it stays where it is, untouched, and nothing is written into it.
TEST_F(SaveStoreTest, ASaveThatMayNotBeReadIsLeftWhereItIsAndNothingIsWrittenIntoIt) {
    expectAsOrdinaryUser([](const fs::path& own, LogCapture& childLog) -> std::string {
        if (!SaveStore(own).setInt("Money", 500)) return "no save";
        const std::string before = readFile(own / "save.db");
        fs::permissions(own / "save.db", fs::perms::none);
        SaveStore store(own);
        if (store.setInt("Money", 5)) return "a write succeeded";
        if (store.getInt("Money") != 5) return "not held in memory";
        // The permissions come back before the comparison, as readFile would otherwise return an
        // empty string.
        fs::permissions(own / "save.db", fs::perms::owner_read | fs::perms::owner_write);
        // The list must be exactly save.db: no moved copy, no journal and no fresh database beside
        // it.
        if (filesIn(own) != std::vector<fs::path>{"save.db"} || readFile(own / "save.db") != before)
            return "the file was moved or changed";
        if (childLog.lines().size() != 1 || childLog.countContaining("cannot be read (Permission denied)") != 1)
            return "not one line with the cause";
        return "";
    });
}

// A commit the disk refuses (here a file size limit, as a full disk would) leaves the file as it was; the writes
// are read back from memory and the next commit that works carries all of them, so the file never holds part of a
// group. One warning names the disk's error, not the rollback's.
TEST_F(SaveStoreTest, AFailedCommitKeepsTheOldStateAndTheNextCommitCarriesEverythingHeld) {
    expectAsOrdinaryUser([](const fs::path& own, LogCapture& childLog) -> std::string {
        // Going over the file size limit raises SIGXFSZ, which kills the process by default.
        // Ignored, it turns into a write error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        SaveStore store(own), reader(own);
        if (!store.setInt("LevelIndex", 0)) return "no save";
        rlimit unlimited{};
        getrlimit(RLIMIT_FSIZE, &unlimited);
        rlimit full = unlimited;
        // The WAL may not grow past its present size, so the next commit fails while everything
        // already in it stays readable. Only the soft limit is lowered, which lets an ordinary
        // user raise it again later.
        full.rlim_cur = fs::file_size(own / "save.db-wal");
        setrlimit(RLIMIT_FSIZE, &full);
        store.begin();
        store.setInt("LevelIndex", 1);
        store.setIntList("GateATowers", std::vector<std::int32_t>{2});
        if (store.commit()) return "the commit succeeded";
        // A single write outside any group fails too and joins the two values already held.
        if (store.setInt("DestroyedTiles", 0)) return "a write succeeded";
        if (store.getInt("LevelIndex") != 1 || store.getInt("DestroyedTiles") != 0) return "not read from memory";
        // The reader still sees level 0 and neither of the other keys, so nothing of the failed
        // commits reached the file.
        if (reader.getInt("LevelIndex") != 0 || reader.has("GateATowers") || reader.has("DestroyedTiles"))
            return "part of the group reached the file";
        if (childLog.lines().size() != 1 || childLog.countContaining("File too large") != 1 ||
            childLog.countContaining("rollback") != 0)
            return "not one warning with the cause";
        setrlimit(RLIMIT_FSIZE, &unlimited);
        // One write of Money carries the three held keys with it; the reader then finds all four.
        if (!store.setInt("Money", 7)) return "no write once there is room";
        if (reader.getInt("LevelIndex") != 1 || reader.getIntList("GateATowers") != std::vector<std::int32_t>{2} ||
            reader.getInt("DestroyedTiles") != 0 || reader.getInt("Money") != 7)
            return "the held writes were not all kept";
        if (store.hasUncommitted() || childLog.countContaining("takes writes again") != 1)
            return "still held or not said";
        return "";
    });
}

// With no room for its journal (a full disk) an existing save still loads, and stays where it is.
TEST_F(SaveStoreTest, ASaveOnAFullDiskStillLoads) {
    expectAsOrdinaryUser([](const fs::path& own, LogCapture& childLog) -> std::string {
        if (!SaveStore(own).setInt("Money", 500)) return "no save";
        signal(SIGXFSZ, SIG_IGN);
        rlimit full{0, RLIM_INFINITY};
        getrlimit(RLIMIT_FSIZE, &full);
        // With a limit of zero no file can be given any content, journals included. The store has
        // to read save.db without them.
        full.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &full);
        SaveStore store(own);
        if (store.getInt("Money") != 500) return "not loaded";
        if (store.setInt("Money", 1) || store.getInt("Money") != 1) return "not held in memory";
        if (childLog.lines().size() != 1 || childLog.countContaining("progress is not being kept") != 1)
            return "not one warning";
        // Failing to make a journal must not be taken for damage to the save.
        if (!movedAside(own).empty()) return "moved aside";
        return "";
    });
}

TEST_F(SaveStoreTest, TwoBadFilesInOneSecondGetTwoNames) {
    for (int i = 0; i < 2; ++i) {
        writeFile(dir.path / "save.db", "junk " + std::to_string(i) + std::string(200, '-'));
        // Constructing the store is enough to find the bad file and move it. The second turn
        // normally falls within the same second, so its file needs another name or it would
        // replace the first.
        SaveStore store(dir.path);
    }
    EXPECT_EQ(movedAside(dir.path).size(), 2u);
    EXPECT_EQ(log.countContaining("moved it aside"), 2);
}

TEST_F(SaveStoreTest, AFolderThatCannotBeMadeFailsWritesWithoutCrashing) {
    // A regular file in the middle of the path makes creating the folder fail even for root, which
    // a permission bit would not.
    writeFile(dir.path / "file", "a file where the folder should be");
    SaveStore store(dir.path / "file" / "saves");
    // All five writes fail, but the last value, 4, is the one held and read back below.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(store.setInt("Money", i));
    EXPECT_EQ(store.getInt("Money"), 4) << "the game plays on from what it wrote";
    EXPECT_EQ(log.countContaining("save: could not"), 1) << "a broken disk is reported once, not per save";
    EXPECT_EQ(log.countContaining("progress is not being kept"), 1);
}

TEST(SaveStoreWithoutFolder, ReadsAreAbsentAndWritesFail) {
    SaveStore store;
    EXPECT_FALSE(store.setInt("a", 1));
    // Without a folder a failed write is not held in memory, unlike in a store whose folder could
    // not be made.
    EXPECT_FALSE(store.has("a"));
    EXPECT_FALSE(store.fileExists());
}

// Saves the two variables before each test and restores them afterwards, since the environment is
// shared by the whole process.
class SaveStoreDefaultFolder : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* v = getenv(name);
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // nullopt records "was not set", which differs from an empty value and is restored
            // with unsetenv.
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (auto& [name, value] : saved_) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// An absolute XDG_DATA_HOME wins over HOME. When it is empty, relative or unset, the folder falls
// back to .local/share under HOME.
TEST_F(SaveStoreDefaultFolder, FollowsTheDataHomeConvention) {
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(SaveStore::defaultFolder(), fs::path("/data/home/stackmine"));
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(SaveStore::defaultFolder(), fs::path("/home/player/.local/share/stackmine"));
    setenv("XDG_DATA_HOME", "relative/path", 1);
    EXPECT_EQ(SaveStore::defaultFolder(), fs::path("/home/player/.local/share/stackmine"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SaveStore::defaultFolder(), fs::path("/home/player/.local/share/stackmine"));
}

TEST(SaveStoreCurrent, SetDefaultFolderMovesTheProcessStore) {
    TempFolder a, b;
    SaveStore::setDefaultFolder(a.path);
    SaveStore::current().setInt("k", 1);
    SaveStore::setDefaultFolder(b.path);
    EXPECT_FALSE(SaveStore::current().has("k"));
    EXPECT_EQ(SaveStore::current().folder(), b.path);
    // Going back to the first folder finds its value again: switching changes where the process
    // store looks, not what was saved.
    SaveStore::setDefaultFolder(a.path);
    EXPECT_EQ(SaveStore::current().getInt("k"), 1);
    // The process store outlives this test, so it is closed by hand before the folders are
    // removed.
    SaveStore::current().close();
}

}  // namespace
}  // namespace engine
