// Fuzzes the save store's value decoding: raw rows, as a hand-edited or damaged file may hold them, are written
// into save.db with SQLite itself, then read back through the store every way the game and the save tool do.
// Input: rows of [key length][key][type byte][value kind][value length][value bytes].
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/object/log.h"
#include "engine/save/save_store.h"
#include "fuzz/scratch_folder.h"

namespace {

std::filesystem::path folder;

// Reading past the end yields zero bytes and shortened strings, and `at` never passes `size`, so a
// truncated input still decodes into rows.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool done() const { return at >= size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::string bytes(std::size_t n) {
        n = std::min(n, size - std::min(at, size));
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
};

void writeRows(Reader& in) {
    sqlite3* db = nullptr;
    sqlite3_open((folder / "save.db").c_str(), &db);
    // The table is dropped and made again, so rows written for an earlier input cannot show up in
    // this one.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; DROP TABLE IF EXISTS save; "
                 "CREATE TABLE save(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO save(key, type, value) VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    // Sixteen rows at most keep a large input from turning into a slow run; bytes left over are
    // ignored. A key is 0 to 23 bytes long, and a repeated key replaces the earlier row.
    for (int row = 0; row < 16 && !in.done(); ++row) {
        std::string key = in.bytes(in.byte() % 24);
        // Mostly the four real types, sometimes any number.
        std::uint8_t t = in.byte();
        // Bytes below 200 give types 0 to 4. The rest are read as signed and scaled: 255 becomes
        // -1 and so -1000003, which lies far outside that range.
        sqlite3_int64 type = t < 200 ? t % 5 : static_cast<std::int8_t>(t) * 1000003LL;
        std::uint8_t kind = in.byte() % 5;
        std::string value = in.bytes(in.byte());
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, type);
        sqlite3_int64 number = 0;
        // Packs up to the first eight bytes, high byte first: 01 02 gives 258, and an empty value
        // gives 0.
        for (std::size_t i = 0; i < value.size() && i < 8; ++i) number = (number << 8) | static_cast<std::uint8_t>(value[i]);
        switch (kind) {
            case 0: sqlite3_bind_int64(insert, 3, number); break;
            case 1: sqlite3_bind_blob(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
            case 2: sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
            case 3: sqlite3_bind_double(insert, 3, static_cast<double>(number) / 7.0); break;
            default: sqlite3_bind_null(insert, 3); break;
        }
        sqlite3_step(insert);
        // A stepped statement has to be reset before new values can be bound for the next row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::setStderrEnabled(false);
    folder = fuzz::scratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    writeRows(in);
    // The store opens the folder only after writeRows has closed its own connection.
    engine::SaveStore store(folder);
    for (const engine::SaveEntry& entry : store.entries()) {
        store.get(entry.key);
        store.getBool(entry.key);
        store.getInt(entry.key);
        store.getIntList(entry.key);
        store.getBoolList(entry.key);
        store.has(entry.key);
    }
    store.setInt("Money", 1);  // a write after the odd rows
    store.deleteFile();
    return 0;
}
