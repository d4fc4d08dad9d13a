// The key-value save store: typed values (bool, int, list of int, list of bool) under string keys in one
// SQLite file, save.db, inside a save folder. Every write is committed before the call returns; a save file
// that cannot be read is moved aside (never deleted) and the store starts empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The four value types a key can hold. The numbers are stored in the file: never renumber.
enum class SaveType : int { Bool = 0, Int = 1, IntList = 2, BoolList = 3 };

/// A stored value; the alternative tells its type (same order as SaveType).
using SaveValue = std::variant<bool, std::int32_t, std::vector<std::int32_t>, std::vector<bool>>;

SaveType saveTypeOf(const SaveValue& value);
/// "bool", "int", "list<int>", "list<bool>" (the names the save command uses).
std::string_view saveTypeName(SaveType type);

/// One row of the store, for dumps. `value` is empty when the row cannot be decoded (a hand-edited file).
struct SaveEntry {
    std::string key;
    std::optional<SaveValue> value;
};

/// One save file in one folder. Main thread only. The database opens lazily: reads never create the file,
/// the first write does. A save file removed or replaced behind the store's back (`stackmine save reset` while
/// the game runs) is noticed at the next write, which goes into the file now at the path. In a folder or file we
/// may not write, the file is opened read-only: its values load, writes fail (warned once).
/// A write that cannot be committed (a read-only folder, a full disk, an I/O error) is held in memory: reads see it,
/// so the game plays on from what it wrote, and every later commit carries all held writes along with its own. The
/// file thus only ever moves from one whole state to a later whole state. Durability: WAL journal with synchronous=NORMAL, so a committed write survives the
/// process being killed at any moment (it is in the WAL before the call returns) and the file is never
/// left half-written; after a power loss the file is still consistent but may lack the last few writes.
/// We accept that to keep an fsync off the frame loop on every save.
class SaveStore {
public:
    static constexpr std::string_view kFileName = "save.db";

    /// A store with no folder: every read is absent and every write fails until open() is called.
    SaveStore() = default;
    /// Same as SaveStore() followed by open(folder).
    explicit SaveStore(std::filesystem::path folder);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    /// Points the store at `folder` (created if missing, unless `createFolder` is false: then the first write makes
    /// it) and opens save.db there if it exists, checking it; an unreadable file is moved aside. Drops what an earlier
    /// folder had not committed. Returns false if the folder cannot be created (logged).
    bool open(const std::filesystem::path& folder, bool createFolder = true);
    /// Closes the database (a later call reopens it) and drops what was not committed, as a kill would. Safe to call
    /// at any time.
    void close();

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path filePath() const { return folder_ / kFileName; }

    /// Write `value` under `key`, replacing any earlier value of any type. Returns false when the write
    /// could not be committed (logged once until a commit works again); the file then keeps its earlier value and
    /// the write is held in memory for the next commit.
    bool set(std::string_view key, const SaveValue& value);
    bool setBool(std::string_view key, bool value) { return set(key, SaveValue{value}); }
    bool setInt(std::string_view key, std::int32_t value) { return set(key, SaveValue{value}); }
    bool setIntList(std::string_view key, std::span<const std::int32_t> value);
    bool setBoolList(std::string_view key, const std::vector<bool>& value) { return set(key, SaveValue{value}); }

    /// Groups the writes up to the matching commit() into one: they are kept all together or not at all, so a
    /// process killed in between keeps none of them. Groups nest (only the outermost commit writes). begin() fails
    /// only without a folder; commit() returns false when the group could not be committed (logged; its writes are
    /// then held in memory as a failed set() is).
    bool begin();
    bool commit();

    /// The stored value of whatever type, or nullopt if the key is absent or its row is unreadable.
    std::optional<SaveValue> get(std::string_view key);
    /// Typed reads: nullopt when absent, and also when the key holds another type (logged once per key).
    std::optional<bool> getBool(std::string_view key);
    std::optional<std::int32_t> getInt(std::string_view key);
    std::optional<std::vector<std::int32_t>> getIntList(std::string_view key);
    std::optional<std::vector<bool>> getBoolList(std::string_view key);

    /// Whether the key exists, whatever its type.
    bool has(std::string_view key);
    /// Removes the key if present. Returns false only if the removal could not be committed.
    bool remove(std::string_view key);
    /// Every row, sorted by key (byte order).
    std::vector<SaveEntry> entries();

    /// Whether the open file could only be opened for reading (nothing written is kept).
    bool readOnly() const { return readOnly_; }
    /// Whether writes are held in memory that the file does not have yet (the last commit failed).
    bool hasUncommitted() const { return !pending_.empty() && groupDepth_ == 0; }

    /// Whether save.db exists in the folder.
    bool fileExists() const;
    /// Closes the database and removes save.db with its -wal, -shm and -journal files. The next write
    /// creates a new file. Returns false if a file could not be removed (logged).
    bool deleteFile();

    /// The process-wide store the game uses. Opened lazily at defaultFolder() unless setDefaultFolder
    /// was called first; lives until the process exits.
    static SaveStore& current();
    /// Moves the process-wide store to `folder` (the app's --save-dir). Closes the previous file.
    static void setDefaultFolder(const std::filesystem::path& folder, bool createFolder = true);
    /// $XDG_DATA_HOME/stackmine, else $HOME/.local/share/stackmine, else ./stackmine-save.
    static std::filesystem::path defaultFolder();

private:
    enum class Outcome { Ok, Failed, Unreadable };

    bool ensureOpen(bool create);
    bool fileReplaced() const;
    Outcome openDatabase();
    Outcome openDatabaseAs(bool readOnly, const std::string& whyReadOnly);
    Outcome prepareStatements();
    void closeDatabase();
    Outcome classify(int rc, std::string_view what);
    void moveAside(std::string_view reason);

    // Runs `op` on an open database; if the file turns out unreadable midway, moves it aside and runs
    // `op` once more on a fresh file. `create` says whether a missing file may be created for it.
    template <typename R, typename Op>
    R run(bool create, R fallback, Op op);

    std::optional<SaveValue> decodeRow(sqlite3_stmt* stmt, int typeColumn, std::string_view key, bool logBad);
    template <typename T>
    std::optional<T> getTyped(std::string_view key, SaveType wanted);
    // Commits every held write in one transaction; on failure they stay held.
    bool commitPending();
    int writeRow(std::string_view key, const std::optional<SaveValue>& value);
    bool becameWritable() const;
    // One warning per run of failures: what failed, its cause (the database's error unless given) and what it means.
    void reportFailure(std::string_view what, std::string_view cause = {});
    // Tells the platform the folder changed (save_sync.h), once a write stands: not inside a group of writes.
    void changed();
    void logOncePerKey(std::string_view key, std::string_view line);

    std::filesystem::path folder_;
    bool hasFolder_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* exists_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
    // Why the file was found unreadable, for the one log line that reports moving it aside.
    std::string unreadableReason_;
    // Set when an unreadable file could not be moved aside: we then leave it alone until open() again.
    bool blocked_ = false;
    // Keys already reported for holding another type than asked, so a per-frame read logs once.
    std::set<std::string, std::less<>> mismatchLogged_;
    // The open file's identity, to notice it being deleted or replaced by another process.
    std::uint64_t fileDevice_ = 0;
    std::uint64_t fileInode_ = 0;
    bool readOnly_ = false;
    // Set after a failed write is logged, cleared by the next success: a broken disk logs once, not per frame.
    bool failureLogged_ = false;
    // Open begin() calls.
    int groupDepth_ = 0;
    // Writes the file does not have yet, by key; nullopt marks a removal. Emptied by the commit that carries them.
    std::map<std::string, std::optional<SaveValue>, std::less<>> pending_;
};

}  // namespace engine
