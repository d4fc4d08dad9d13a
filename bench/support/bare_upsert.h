// A bare SQLite save file for benchmarks: the same table, pragmas and prepared upsert the save store uses, driven
// directly, so the store's writes can be set against the library's own in the same run.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// mkdtemp overwrites the six X's in place with a unique suffix and creates the folder, so the
// pattern must be a writable string. Removing the folder is left to the caller.
inline std::filesystem::path makeTempFolder(const char* tag) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string("stackmine-bench-") + tag + "-XXXXXX")).string();
    return mkdtemp(pattern.data());
}

class BareUpsert {
public:
    explicit BareUpsert(const char* synchronous = "NORMAL") : folder_(makeTempFolder("bare")) {
        sqlite3_open((folder_ / "save.db").c_str(), &db_);
        const std::string pragmas = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") + synchronous;
        sqlite3_exec(db_, pragmas.c_str(), nullptr, nullptr, nullptr);
        // The value column has no declared type, so integers and blobs are both stored as they are
        // bound. The table must exist before the upsert that names it is prepared.
        sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS save(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                     "WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(db_,
                           "INSERT INTO save(key, type, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    }
    ~BareUpsert() {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one. The folder is removed once the database file is closed.
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
        std::filesystem::remove_all(folder_);
    }
    // A copy would finalize the same statement and close the same connection twice.
    BareUpsert(const BareUpsert&) = delete;
    BareUpsert& operator=(const BareUpsert&) = delete;

    void saveInt(const std::string& key, int value) {
        // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds because the key
        // outlives the step made within this call.
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, 1);
        sqlite3_bind_int(upsert_, 3, value);
        step();
    }
    void saveIntList(const std::string& key, const std::vector<int>& list) {
        bytes_.clear();
        for (int v : list) {
            // Each int becomes four bytes, lowest first: 258 gives 2, 1, 0, 0. Going through
            // unsigned makes -1 four bytes of 255.
            auto u = static_cast<std::uint32_t>(v);
            for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<unsigned char>(u >> (8 * i)));
        }
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, 2);
        sqlite3_bind_blob(upsert_, 3, bytes_.data(), static_cast<int>(bytes_.size()), SQLITE_STATIC);
        step();
    }

private:
    void step() {
        // An upsert returns no rows, so anything but SQLITE_DONE is a failure and ends the run. No
        // transaction is opened, so each step commits by itself.
        if (sqlite3_step(upsert_) != SQLITE_DONE) std::abort();
        // Values can't be bound again until the statement is reset.
        sqlite3_reset(upsert_);
    }
    std::filesystem::path folder_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::vector<unsigned char> bytes_;
};

}  // namespace bench
