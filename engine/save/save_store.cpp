#include "engine/save/save_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>

#include "engine/object/log.h"
#include "engine/save/save_sync.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS save(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO save(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSelect = "SELECT type, value FROM save WHERE key = ?1";
constexpr const char* kExists = "SELECT 1 FROM save WHERE key = ?1";
constexpr const char* kRemove = "DELETE FROM save WHERE key = ?1";
constexpr const char* kList = "SELECT key, type, value FROM save ORDER BY key";

#if defined(__EMSCRIPTEN__)
// In a web page the folder is in memory and reaches IndexedDB whole after each write (save_sync.h), which is what
// keeps a write atomic there; a WAL would only make every copy bigger.
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
constexpr const char* kJournalName = "delete";
// Only this page's store ever opens its in-memory file, so it may keep the lock: no search for a hot journal and
// no journal made and deleted at every write, which cost a frame's budget in the page's JavaScript file system.
constexpr const char* kLockingMode = "PRAGMA locking_mode=EXCLUSIVE";
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
constexpr const char* kJournalName = "wal";
#endif

// The files SQLite keeps beside the database; they belong to it and move or go with it.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

bool isUnreadableCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// Resets a statement and drops its bindings when the operation using it ends, even on an early return.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* stmt_;
};

int bindKey(sqlite3_stmt* stmt, std::string_view key) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // A null pointer would bind SQL NULL; an empty key is still a key.
    const char* data = key.data() != nullptr ? key.data() : "";
    return sqlite3_bind_text(stmt, 1, data, static_cast<int>(key.size()), SQLITE_STATIC);
}

// Lists are stored as blobs: 4 little-endian bytes per int, one 0/1 byte per bool. The blob's length is
// kept by SQLite inside the same atomic transaction as the type, so a half-written list cannot exist.
std::vector<unsigned char> encodeList(const std::vector<std::int32_t>& list) {
    std::vector<unsigned char> bytes;
    bytes.reserve(list.size() * 4);
    for (std::int32_t v : list) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>((u >> (8 * i)) & 0xffu));
    }
    return bytes;
}

std::vector<unsigned char> encodeList(const std::vector<bool>& list) {
    std::vector<unsigned char> bytes;
    bytes.reserve(list.size());
    for (bool v : list) bytes.push_back(v ? 1 : 0);
    return bytes;
}

std::optional<std::vector<std::int32_t>> decodeIntList(const unsigned char* data, int size) {
    if (size % 4 != 0) return std::nullopt;
    std::vector<std::int32_t> list(static_cast<std::size_t>(size / 4));
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::uint32_t u = 0;
        for (int b = 0; b < 4; ++b) u |= static_cast<std::uint32_t>(data[i * 4 + b]) << (8 * b);
        list[i] = static_cast<std::int32_t>(u);
    }
    return list;
}

std::optional<std::vector<bool>> decodeBoolList(const unsigned char* data, int size) {
    std::vector<bool> list(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
        if (data[i] > 1) return std::nullopt;
        list[static_cast<std::size_t>(i)] = data[i] == 1;
    }
    return list;
}

}  // namespace

SaveType saveTypeOf(const SaveValue& value) { return static_cast<SaveType>(value.index()); }

std::string_view saveTypeName(SaveType type) {
    switch (type) {
        case SaveType::Bool: return "bool";
        case SaveType::Int: return "int";
        case SaveType::IntList: return "list<int>";
        case SaveType::BoolList: return "list<bool>";
    }
    return "?";
}

SaveStore::SaveStore(std::filesystem::path folder) { open(folder); }

SaveStore::~SaveStore() { closeDatabase(); }

bool SaveStore::open(const std::filesystem::path& folder, bool createFolder) {
    close();
    folder_ = folder;
    hasFolder_ = true;
    blocked_ = false;
    failureLogged_ = false;
    mismatchLogged_.clear();
    std::error_code ec;
    if (!createFolder && !fs::exists(folder_, ec)) return true;  // the first write makes it
    fs::create_directories(folder_, ec);
    if (ec || !fs::is_directory(folder_, ec)) {
        reportFailure("create the save folder", ec ? ec.message() : "a file of that name is in the way");
        return false;
    }
    // Check an existing file now, so a bad save is reported when the game starts rather than at some save.
    ensureOpen(false);
    return true;
}

void SaveStore::close() {
    closeDatabase();
    pending_.clear();
    groupDepth_ = 0;
}

void SaveStore::closeDatabase() {
    for (sqlite3_stmt** stmt : {&upsert_, &select_, &exists_, &remove_, &list_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    readOnly_ = false;
}

bool SaveStore::fileExists() const {
    if (!hasFolder_) return false;
    std::error_code ec;
    return fs::exists(filePath(), ec);
}

void SaveStore::reportFailure(std::string_view what, std::string_view cause) {
    if (failureLogged_) return;
    failureLogged_ = true;
    std::string line = "save: could not " + std::string(what) + " (" + filePath().string() + ")";
    if (!cause.empty()) {
        line += ": " + std::string(cause);
    } else if (db_ != nullptr) {
        line += ": " + std::string(sqlite3_errmsg(db_));
        // SQLite keeps the system's error only for some failures; for the other disk errors it is still in errno.
        int err = sqlite3_system_errno(db_);
        int primary = sqlite3_extended_errcode(db_) & 0xff;
        if (err == 0 && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN)) err = errno;
        if (err != 0) line += " (" + std::system_category().message(err) + ")";
    }
    if (hasFolder_) line += "; progress is not being kept: the game plays on from memory and tries again at each save";
    log::warning(line);
}

void SaveStore::logOncePerKey(std::string_view key, std::string_view line) {
    if (mismatchLogged_.contains(key)) return;
    mismatchLogged_.emplace(key);
    log::warning(line);
}

SaveStore::Outcome SaveStore::classify(int rc, std::string_view what) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return Outcome::Ok;
    if (isUnreadableCode(rc)) {
        unreadableReason_ = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return Outcome::Unreadable;
    }
    reportFailure(what);
    return Outcome::Failed;
}

SaveStore::Outcome SaveStore::openDatabase() {
    // A save we may not read (another user's, mode 000) is no evidence of damage: leave it where it is, and write
    // nothing this run, since writing into it unread would mix this run's fresh start with the old progress.
    if (fileExists() && access(filePath().c_str(), R_OK) != 0) {
        blocked_ = true;
        failureLogged_ = true;
        log::error("save: " + filePath().string() + " cannot be read (" + std::system_category().message(errno) +
                   "); it is left as it is, and progress is not being kept until the game restarts with a save it "
                   "may read");
        return Outcome::Failed;
    }
    // Judge the header ourselves first: SQLite would otherwise open, and on close drop, a stray -wal
    // beside a file that is not a database at all, and that file is evidence we keep.
    {
        std::error_code ec;
        auto size = fs::file_size(filePath(), ec);
        if (!ec && size > 0) {
            static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
            char header[sizeof kMagic] = {};
            std::ifstream in(filePath(), std::ios::binary);
            in.read(header, sizeof header);
            if (in.gcount() != static_cast<std::streamsize>(sizeof header) ||
                !std::equal(header, header + sizeof header, kMagic)) {
                unreadableReason_ = "not a SQLite database";
                return Outcome::Unreadable;
            }
        }
    }

    // A folder or file we may not write (a save copied from another user, read-only media): load what is there.
    bool readOnly = access(folder_.c_str(), W_OK) != 0 || (fileExists() && access(filePath().c_str(), W_OK) != 0);
    std::string whyReadOnly = readOnly ? std::system_category().message(errno) : std::string();
    Outcome outcome = openDatabaseAs(readOnly, whyReadOnly);
    if (outcome == Outcome::Failed && !readOnly && fileExists()) {
        // A save that cannot be opened for writing (a full disk has no room for its journal) still loads; the
        // failure was reported with its cause.
        closeDatabase();
        outcome = openDatabaseAs(true, "");
    }
    return outcome;
}

SaveStore::Outcome SaveStore::openDatabaseAs(bool readOnly, const std::string& whyReadOnly) {
    int rc = SQLITE_OK;
    if (readOnly && !fileExists()) {
        reportFailure("create the save file", "the folder cannot be written (" + whyReadOnly + ")");
        return Outcome::Failed;
    }
    if (readOnly) {
        // A WAL file needs its -shm beside it, which a read-only folder cannot hold; after a clean exit there is no
        // -wal (or an empty one), and the file alone is the whole save, so it is read as unchangeable.
        std::error_code ec;
        auto walSize = fs::file_size(withSuffix(filePath(), "-wal"), ec);
        bool wal = !ec && walSize > 0;
        std::string uri = "file:" + filePath().string() + (wal ? "?mode=ro" : "?immutable=1");
        rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        rc = sqlite3_open_v2(filePath().string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    if (rc != SQLITE_OK) {
        Outcome outcome = classify(rc, "open the save file");
        closeDatabase();
        return outcome;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another process (the save tool) may hold the file for a moment.
    sqlite3_busy_timeout(db_, 2000);
    // Until the file has passed the checks below, closing must not checkpoint into it or delete its WAL:
    // a file we move aside stays as we found it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    auto query = [this](const char* sql, std::vector<std::string>* rows) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW && rows != nullptr) {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                rows->emplace_back(text != nullptr ? text : "");
            }
        }
        sqlite3_finalize(stmt);
        return rc;
    };

    std::vector<std::string> check;
    if (Outcome o = classify(query("PRAGMA quick_check", &check), "check the save file"); o != Outcome::Ok) return o;
    if (check != std::vector<std::string>{"ok"}) {
        unreadableReason_ = "integrity check failed: " + (check.empty() ? std::string("no answer") : check.front());
        return Outcome::Unreadable;
    }

    // A database made by something else with a table of our name is not ours to write into.
    std::vector<std::string> columns;
    if (Outcome o = classify(query("SELECT name FROM pragma_table_info('save') ORDER BY cid", &columns),
                             "read the save file's layout");
        o != Outcome::Ok)
        return o;
    if (!columns.empty() && columns != std::vector<std::string>{"key", "type", "value"}) {
        unreadableReason_ = "its table 'save' has another layout";
        return Outcome::Unreadable;
    }
    if (columns.empty()) {
        std::vector<std::string> tables;
        if (Outcome o = classify(query("SELECT name FROM sqlite_master LIMIT 1", &tables), "read the save file's layout");
            o != Outcome::Ok)
            return o;
        if (!tables.empty()) {
            unreadableReason_ = "another program's database: it has no table 'save'";
            return Outcome::Unreadable;
        }
    }

    if (readOnly) {
        readOnly_ = true;
        if (!failureLogged_) {
            failureLogged_ = true;  // the one warning until writes work again
            log::warning("save: " + filePath().string() + " cannot be written (" + whyReadOnly +
                         "); the saved progress is loaded, but progress is not being kept: the game plays on from "
                         "memory and tries again at each save");
        }
        return columns.empty() ? Outcome::Failed : prepareStatements();
    }
    struct stat info {};
    if (stat(filePath().c_str(), &info) == 0) {
        fileDevice_ = static_cast<std::uint64_t>(info.st_dev);
        fileInode_ = static_cast<std::uint64_t>(info.st_ino);
    }

    // The file is ours: from here on it is written, and closing checkpoints as usual.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    std::vector<std::string> mode;
#if defined(__EMSCRIPTEN__)
    if (Outcome o = classify(query(kLockingMode, nullptr), "set up the save file"); o != Outcome::Ok) return o;
#endif
    if (Outcome o = classify(query(kJournalMode, &mode), "set up the save file"); o != Outcome::Ok) return o;
    if (Outcome o = classify(query("PRAGMA synchronous=NORMAL", nullptr), "set up the save file"); o != Outcome::Ok)
        return o;
    if (Outcome o = classify(query(kCreateTable, nullptr), "set up the save file"); o != Outcome::Ok) return o;
    if (mode != std::vector<std::string>{kJournalName}) {
        // Still atomic with another journal, only slower.
        log::warning("save: the save file could not use the " + std::string(kJournalName) + " journal (" +
                     filePath().string() + ")");
    }
    return prepareStatements();
}

SaveStore::Outcome SaveStore::prepareStatements() {
    for (auto [stmt, sql] : {std::pair{&upsert_, kUpsert}, std::pair{&select_, kSelect}, std::pair{&exists_, kExists},
                             std::pair{&remove_, kRemove}, std::pair{&list_, kList}}) {
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            // Our own SQL on a checked table: a failure here is not the file's fault, so never move it aside.
            if (isUnreadableCode(rc)) return classify(rc, "prepare the save file");
            reportFailure("prepare the save file");
            return Outcome::Failed;
        }
    }
    return Outcome::Ok;
}

void SaveStore::moveAside(std::string_view reason) {
    // Leave the bad file and its WAL as found: no checkpoint into it on the way out.
    if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    closeDatabase();
    mismatchLogged_.clear();
    const fs::path original = filePath();
    std::error_code ec;

    // Pick a name no earlier move used (two bad files in the same second get a counter).
    std::string base = original.filename().string() + ".corrupt-" + std::to_string(std::time(nullptr));
    fs::path target = folder_ / base;
    auto taken = [&](const fs::path& p) {
        if (fs::exists(p, ec)) return true;
        for (auto suffix : kCompanions)
            if (fs::exists(withSuffix(p, suffix), ec)) return true;
        return false;
    };
    for (int n = 2; taken(target); ++n) target = folder_ / (base + "." + std::to_string(n));

    fs::rename(original, target, ec);
    if (ec) {
        blocked_ = true;
        failureLogged_ = true;  // this line says it all until the game restarts
        log::error("save: " + original.string() + " is unreadable (" + std::string(reason) +
                   ") and could not be moved aside (" + ec.message() + "); saving is off until the game restarts");
        return;
    }
    for (auto suffix : kCompanions) {
        fs::path companion = withSuffix(original, suffix);
        std::error_code companionEc;
        if (fs::exists(companion, companionEc)) fs::rename(companion, withSuffix(target, suffix), companionEc);
    }
    log::warning("save: " + original.string() + " is unreadable (" + std::string(reason) + "); moved it aside to " +
                 target.filename().string() + " and starting with an empty save");
    changed();
}

void SaveStore::changed() {
    if (groupDepth_ == 0) saveFolderChanged(folder_);
}

bool SaveStore::fileReplaced() const {
    struct stat info {};
    if (stat(filePath().c_str(), &info) != 0) return true;
    return static_cast<std::uint64_t>(info.st_dev) != fileDevice_ || static_cast<std::uint64_t>(info.st_ino) != fileInode_;
}

bool SaveStore::ensureOpen(bool create) {
    if (db_ != nullptr) {
        if (readOnly_ || !fileReplaced()) return true;
        log::warning("save: " + filePath().string() +
                     " was removed or replaced while the game ran; saving into the file now there");
        // Empty our -wal (into the old file, through the open handle) before letting go: SQLite leaves the -wal of
        // a renamed-over file in place, and the new file would replay our old pages from it.
        sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        closeDatabase();
        mismatchLogged_.clear();
    }
    if (!hasFolder_ || blocked_) {
        if (create) reportFailure(hasFolder_ ? "write: the save file is unreadable" : "write: no save folder set");
        return false;
    }
    if (!fileExists()) {
        if (!create) return false;
        std::error_code ec;
        fs::create_directories(folder_, ec);
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        Outcome outcome = openDatabase();
        if (outcome == Outcome::Ok) return true;
        if (outcome == Outcome::Failed) {
            closeDatabase();
            return false;
        }
        moveAside(unreadableReason_);
        if (blocked_ || !create) return false;
    }
    return false;
}

template <typename R, typename Op>
R SaveStore::run(bool create, R fallback, Op op) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureOpen(create)) return fallback;
        Outcome outcome = Outcome::Ok;
        R result = op(outcome);
        if (outcome != Outcome::Unreadable) return result;
        moveAside(unreadableReason_);
    }
    return fallback;
}

bool SaveStore::begin() {
    ++groupDepth_;
    return hasFolder_;
}

bool SaveStore::commit() {
    if (groupDepth_ == 0) return false;
    if (--groupDepth_ > 0) return hasFolder_;
    return commitPending();
}

bool SaveStore::setIntList(std::string_view key, std::span<const std::int32_t> value) {
    return set(key, SaveValue{std::vector<std::int32_t>(value.begin(), value.end())});
}

bool SaveStore::set(std::string_view key, const SaveValue& value) {
    if (!hasFolder_) {
        reportFailure("write", "no save folder set");
        return false;
    }
    pending_.insert_or_assign(std::string(key), value);
    return groupDepth_ > 0 ? hasFolder_ : commitPending();
}

bool SaveStore::becameWritable() const {
    return access(folder_.c_str(), W_OK) == 0 && access(filePath().c_str(), W_OK) == 0;
}

int SaveStore::writeRow(std::string_view key, const std::optional<SaveValue>& value) {
    if (!value) {
        StatementUse use(remove_);
        int rc = bindKey(remove_, key);
        return rc == SQLITE_OK ? sqlite3_step(remove_) : rc;
    }
    StatementUse use(upsert_);
    int rc = bindKey(upsert_, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, static_cast<int>(saveTypeOf(*value)));
    std::vector<unsigned char> bytes;
    if (rc == SQLITE_OK) {
        switch (saveTypeOf(*value)) {
            case SaveType::Bool: rc = sqlite3_bind_int(upsert_, 3, std::get<bool>(*value) ? 1 : 0); break;
            case SaveType::Int: rc = sqlite3_bind_int(upsert_, 3, std::get<std::int32_t>(*value)); break;
            case SaveType::IntList: bytes = encodeList(std::get<std::vector<std::int32_t>>(*value)); break;
            case SaveType::BoolList: bytes = encodeList(std::get<std::vector<bool>>(*value)); break;
        }
    }
    if (rc == SQLITE_OK && value->index() >= 2) {
        if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
            rc = SQLITE_TOOBIG;
        } else if (bytes.empty()) {
            // A null pointer would bind SQL NULL; an empty list must stay an (empty) list.
            rc = sqlite3_bind_zeroblob(upsert_, 3, 0);
        } else {
            rc = sqlite3_bind_blob(upsert_, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        }
    }
    return rc == SQLITE_OK ? sqlite3_step(upsert_) : rc;
}

bool SaveStore::commitPending() {
    if (pending_.empty()) return true;
    // A folder that was read-only may have been made writable since: keep trying, so the progress held is kept.
    if (db_ != nullptr && readOnly_ && becameWritable()) closeDatabase();
    bool committed = run(true, false, [&](Outcome& outcome) {
        if (readOnly_) return false;  // warned when the file was opened
        errno = 0;  // so that a disk error's cause can be told (reportFailure)
        // One row commits on its own, as fast as a bare write; several need a transaction around them.
        bool single = pending_.size() == 1;
        int rc = single ? SQLITE_OK : sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (auto it = pending_.begin(); it != pending_.end() && rc == SQLITE_OK; ++it) {
            rc = writeRow(it->first, it->second);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc == SQLITE_OK && !single) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        // Reported before the rollback, whose own message would hide the cause.
        outcome = classify(rc, pending_.size() == 1 ? "write \"" + pending_.begin()->first + "\""
                                                    : "write " + std::to_string(pending_.size()) + " values");
        // SQLite ends the transaction itself after some errors (an I/O error in the commit, a full disk).
        if (db_ != nullptr && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return outcome == Outcome::Ok;
    });
    if (!committed) return false;
    pending_.clear();
    if (failureLogged_) log::info("save: " + filePath().string() + " takes writes again; the progress held in memory is kept");
    failureLogged_ = false;
    changed();
    return true;
}

std::optional<SaveValue> SaveStore::decodeRow(sqlite3_stmt* stmt, int typeColumn, std::string_view key, bool logBad) {
    auto bad = [&](std::string_view why) -> std::optional<SaveValue> {
        if (logBad) logOncePerKey(key, "save: the value of \"" + std::string(key) + "\" is unreadable (" +
                                           std::string(why) + "); loading it as absent");
        return std::nullopt;
    };
    if (sqlite3_column_type(stmt, typeColumn) != SQLITE_INTEGER) return bad("no type");
    sqlite3_int64 type = sqlite3_column_int64(stmt, typeColumn);
    int valueColumn = typeColumn + 1;
    int valueType = sqlite3_column_type(stmt, valueColumn);
    switch (type) {
        case static_cast<int>(SaveType::Bool): {
            if (valueType != SQLITE_INTEGER) return bad("bool is not a number");
            sqlite3_int64 v = sqlite3_column_int64(stmt, valueColumn);
            if (v != 0 && v != 1) return bad("bool is not 0 or 1");
            return SaveValue{v == 1};
        }
        case static_cast<int>(SaveType::Int): {
            if (valueType != SQLITE_INTEGER) return bad("int is not a number");
            sqlite3_int64 v = sqlite3_column_int64(stmt, valueColumn);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                return bad("int out of 32-bit range");
            return SaveValue{static_cast<std::int32_t>(v)};
        }
        case static_cast<int>(SaveType::IntList):
        case static_cast<int>(SaveType::BoolList): {
            if (valueType != SQLITE_BLOB) return bad("list is not a blob");
            auto data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, valueColumn));
            int size = sqlite3_column_bytes(stmt, valueColumn);
            if (size > 0 && data == nullptr) return bad("list could not be read");
            if (type == static_cast<int>(SaveType::IntList)) {
                auto list = decodeIntList(data, size);
                if (!list) return bad("list<int> length is not a multiple of 4 bytes");
                return SaveValue{std::move(*list)};
            }
            auto list = decodeBoolList(data, size);
            if (!list) return bad("list<bool> entry is not 0 or 1");
            return SaveValue{std::move(*list)};
        }
        default: return bad("unknown type " + std::to_string(type));
    }
}

std::optional<SaveValue> SaveStore::get(std::string_view key) {
    if (auto held = pending_.find(key); held != pending_.end()) return held->second;
    return run(false, std::optional<SaveValue>{}, [&](Outcome& outcome) -> std::optional<SaveValue> {
        StatementUse use(select_);
        int rc = bindKey(select_, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(select_);
        outcome = classify(rc, "read \"" + std::string(key) + "\"");
        if (rc != SQLITE_ROW) return std::nullopt;
        return decodeRow(select_, 0, key, true);
    });
}

template <typename T>
std::optional<T> SaveStore::getTyped(std::string_view key, SaveType wanted) {
    std::optional<SaveValue> value = get(key);
    if (!value) return std::nullopt;
    if (saveTypeOf(*value) != wanted) {
        logOncePerKey(key, "save: \"" + std::string(key) + "\" holds a " + std::string(saveTypeName(saveTypeOf(*value))) +
                               ", not a " + std::string(saveTypeName(wanted)) + "; loading it as absent");
        return std::nullopt;
    }
    return std::get<T>(std::move(*value));
}

std::optional<bool> SaveStore::getBool(std::string_view key) { return getTyped<bool>(key, SaveType::Bool); }

std::optional<std::int32_t> SaveStore::getInt(std::string_view key) {
    return getTyped<std::int32_t>(key, SaveType::Int);
}

std::optional<std::vector<std::int32_t>> SaveStore::getIntList(std::string_view key) {
    return getTyped<std::vector<std::int32_t>>(key, SaveType::IntList);
}

std::optional<std::vector<bool>> SaveStore::getBoolList(std::string_view key) {
    return getTyped<std::vector<bool>>(key, SaveType::BoolList);
}

bool SaveStore::has(std::string_view key) {
    if (auto held = pending_.find(key); held != pending_.end()) return held->second.has_value();
    return run(false, false, [&](Outcome& outcome) {
        StatementUse use(exists_);
        int rc = bindKey(exists_, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(exists_);
        outcome = classify(rc, "read \"" + std::string(key) + "\"");
        return rc == SQLITE_ROW;
    });
}

bool SaveStore::remove(std::string_view key) {
    // No file means no key: nothing to remove, and no reason to create the file.
    if (db_ == nullptr && !fileExists()) {
        pending_.erase(std::string(key));
        return true;
    }
    pending_.insert_or_assign(std::string(key), std::nullopt);
    return groupDepth_ > 0 ? hasFolder_ : commitPending();
}

std::vector<SaveEntry> SaveStore::entries() {
    std::vector<SaveEntry> rows = run(false, std::vector<SaveEntry>{}, [&](Outcome& outcome) {
        std::vector<SaveEntry> result;
        StatementUse use(list_);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(list_)) == SQLITE_ROW) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(list_, 0));
            std::string key(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(list_, 0)));
            std::optional<SaveValue> value = decodeRow(list_, 1, key, false);
            result.push_back({std::move(key), std::move(value)});
        }
        outcome = classify(rc, "list the saved keys");
        return result;
    });
    if (pending_.empty()) return rows;
    std::erase_if(rows, [&](const SaveEntry& row) { return pending_.contains(row.key); });
    for (const auto& [key, value] : pending_)
        if (value) rows.push_back({key, value});
    // std::string orders by unsigned bytes, as the file's ORDER BY does.
    std::sort(rows.begin(), rows.end(), [](const SaveEntry& a, const SaveEntry& b) { return a.key < b.key; });
    return rows;
}

bool SaveStore::deleteFile() {
    close();
    mismatchLogged_.clear();
    blocked_ = false;
    if (!hasFolder_) return true;
    bool ok = true;
    const fs::path original = filePath();
    for (std::string_view suffix : {std::string_view{}, kCompanions[0], kCompanions[1], kCompanions[2]}) {
        std::error_code ec;
        fs::remove(withSuffix(original, suffix), ec);
        if (ec) {
            log::warning("save: could not delete " + withSuffix(original, suffix).string() + ": " + ec.message());
            ok = false;
        }
    }
    changed();
    return ok;
}

namespace {

SaveStore& processStore() {
    static SaveStore store;
    return store;
}

bool processStoreConfigured = false;

}  // namespace

SaveStore& SaveStore::current() {
    SaveStore& store = processStore();
    if (!processStoreConfigured) {
        processStoreConfigured = true;
        store.open(defaultFolder());
    }
    return store;
}

void SaveStore::setDefaultFolder(const std::filesystem::path& folder, bool createFolder) {
    processStoreConfigured = true;
    processStore().open(folder, createFolder);
}

std::filesystem::path SaveStore::defaultFolder() {
    // XDG base directories: only an absolute XDG_DATA_HOME counts.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return fs::path(xdg) / "stackmine";
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        return fs::path(home) / ".local" / "share" / "stackmine";
    return fs::path("stackmine-save");
}

}  // namespace engine
