/*
 * Turns the words of a save command into calls on the process-wide SaveStore and reports the
 * result as text and an exit code. runSaveCommand picks the subcommand and rejects stray words.
 * For `set`, the text is parsed into a typed SaveValue, after the key and type have been compared
 * with the declared keys. All these checks come before the store is touched, so a refused command
 * leaves the file alone. The formatting helpers do the reverse for `dump` and for the line that
 * confirms a `set`.
 */
#include "engine/save/save_command.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <span>

#include "engine/save/save_store.h"

namespace engine {
namespace {

// The list is built on first use, so it exists however early declareSaveKeys is called. While it
// is empty, `set` accepts every key with any of the four types.
std::vector<KnownSaveKey>& knownKeys() {
    static std::vector<KnownSaveKey> keys;
    return keys;
}

constexpr std::string_view kUsage =
    "usage: stackmine save dump\n"
    "       stackmine save set KEY TYPE VALUE   (TYPE: bool, int, list<int>, list<bool>)\n"
    "       stackmine save reset\n";

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Folds ASCII letters only. Taking unsigned char keeps bytes from 0x80 up non-negative, and
    // they compare unchanged.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Only the exact lower-case words count: "True" and "1" are refused. The trim lets list entries
// carry spaces, as in "[true, false]".
std::optional<bool> parseBool(std::string_view s) {
    s = trim(s);
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

std::optional<std::int32_t> parseInt(std::string_view s) {
    s = trim(s);
    // std::from_chars takes a leading minus but no plus, so "+5" needs its sign removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end check refuses trailing text: "12x" parses as 12 but stops at the x. A number beyond
    // 32 bits, such as 2147483648, comes back as an error in ec.
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// "[1,2,3]", "1,2,3", "[]" and "" (empty list); spaces around entries are fine, empty entries are not.
template <typename T, typename Parse>
std::optional<std::vector<T>> parseList(std::string_view s, Parse parseEntry) {
    s = trim(s);
    if (!s.empty() && s.front() == '[') {
        // A lone "[" fails here, since its last character is also "[". The text therefore has at
        // least two characters below, and size() - 2 cannot wrap around.
        if (s.back() != ']') return std::nullopt;
        s = trim(s.substr(1, s.size() - 2));
    } else if (!s.empty() && s.back() == ']') {
        return std::nullopt;
    }
    std::vector<T> list;
    if (s.empty()) return list;
    while (true) {
        std::size_t comma = s.find(',');
        // With no comma left, substr(0, npos) takes the whole rest as the last entry. For "1," the
        // second round sees an empty entry, which the entry parser refuses, so a trailing comma
        // fails the list.
        auto entry = parseEntry(s.substr(0, comma));
        if (!entry) return std::nullopt;
        list.push_back(*entry);
        if (comma == std::string_view::npos) return list;
        s.remove_prefix(comma + 1);
    }
}

std::optional<SaveType> parseType(std::string_view s) {
    // Compares with saveTypeName, so the accepted spellings are exactly those `dump` prints, case
    // included.
    for (SaveType t : {SaveType::Bool, SaveType::Int, SaveType::IntList, SaveType::BoolList})
        if (s == saveTypeName(t)) return t;
    return std::nullopt;
}

std::optional<SaveValue> parseValue(SaveType type, std::string_view text) {
    switch (type) {
        case SaveType::Bool:
            if (auto v = parseBool(text)) return SaveValue{*v};
            break;
        case SaveType::Int:
            if (auto v = parseInt(text)) return SaveValue{*v};
            break;
        case SaveType::IntList:
            if (auto v = parseList<std::int32_t>(text, parseInt)) return SaveValue{std::move(*v)};
            break;
        case SaveType::BoolList:
            if (auto v = parseList<bool>(text, parseBool)) return SaveValue{std::move(*v)};
            break;
    }
    return std::nullopt;
}

std::string_view expectedForm(SaveType type) {
    switch (type) {
        case SaveType::Bool: return "true or false";
        case SaveType::Int: return "a whole number from -2147483648 to 2147483647";
        case SaveType::IntList: return "whole numbers separated by commas, like [1,2,3] or 1,2,3";
        case SaveType::BoolList: return "true/false separated by commas, like [true,false]";
    }
    return "";
}

std::string formatValue(const SaveValue& value) {
    auto boolText = [](bool b) { return b ? "true" : "false"; };
    switch (saveTypeOf(value)) {
        case SaveType::Bool: return boolText(std::get<bool>(value));
        case SaveType::Int: return std::to_string(std::get<std::int32_t>(value));
        case SaveType::IntList: {
            std::string s = "[";
            // A size above 1 means an entry already follows the bracket, so a comma is due: 1 and
            // 2 grow as "[", "[1", "[1,2". An empty list gives "[]", which parseList reads back as
            // empty.
            for (auto v : std::get<std::vector<std::int32_t>>(value)) s += (s.size() > 1 ? "," : "") + std::to_string(v);
            return s + "]";
        }
        case SaveType::BoolList: {
            std::string s = "[";
            for (bool v : std::get<std::vector<bool>>(value)) s += std::string(s.size() > 1 ? "," : "") + boolText(v);
            return s + "]";
        }
    }
    return "?";
}

// Keys are shown as they are unless that would break the one-entry-per-line, space-separated form.
std::string formatKey(std::string_view key) {
    // A key that starts with a quote is quoted too, so a leading quote in the output always marks
    // the escaped form.
    bool plain = !key.empty() && key.front() != '"';
    // Bytes from 0x80 up count as plain, so UTF-8 keys stay legible; spaces, control characters
    // and DEL do not.
    for (unsigned char c : key) plain = plain && c > ' ' && c != 0x7f;
    if (plain) return std::string(key);
    std::string s = "\"";
    for (unsigned char c : key) {
        if (c == '"' || c == '\\') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c < ' ' || c == 0x7f) {
            constexpr char hex[] = "0123456789abcdef";
            s += "\\x";
            // Always two hex digits, high half first: a tab (0x09) becomes \x09.
            s += hex[c >> 4];
            s += hex[c & 0xf];
        } else {
            s += static_cast<char>(c);
        }
    }
    return s + "\"";
}

int dump(std::ostream& out, std::ostream& err) {
    SaveStore& store = SaveStore::current();
    if (!store.fileExists()) {
        // Having no file is not a failure: the note goes to `err`, so `out` stays empty for
        // whoever reads the listing.
        err << "no save file at " << store.filePath().string() << "\n";
        return 0;
    }
    for (const SaveEntry& entry : store.entries()) {
        out << formatKey(entry.key) << ' ';
        // The store returns a row it cannot decode with its key but no value; it is still listed
        // so that the key can be seen.
        if (entry.value)
            out << saveTypeName(saveTypeOf(*entry.value)) << ' ' << formatValue(*entry.value) << '\n';
        else
            out << "? unreadable\n";
    }
    return 0;
}

int set(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.size() < 3) {
        err << "save set: needs KEY TYPE VALUE\n" << kUsage;
        return 2;
    }
    const std::string& key = args[0];
    auto type = parseType(args[1]);
    if (!type) {
        err << "save set: unknown type '" << args[1] << "' (use bool, int, list<int> or list<bool>)\n";
        return 2;
    }
    // A key that matches no declared name, even ignoring case, passes through and is written with
    // the type given.
    for (const KnownSaveKey& known : knownKeys()) {
        // Keys are exact: one that differs from the game's only in case would be written where the game never reads.
        if (known.name != key && sameIgnoringCase(known.name, key)) {
            err << "save set: " << formatKey(key) << " is not a key of the game; did you mean " << known.name
                << "? nothing was written\n";
            return 2;
        }
        if (known.name != key || known.type == *type) continue;
        err << "save set: " << formatKey(key) << " is saved as " << saveTypeName(known.type) << ", not "
            << saveTypeName(*type) << "; nothing was written\n";
        return 2;
    }
    // A list typed with spaces ("[1, 2, 3]") reaches us as several words: read them as one value.
    std::string text = args[2];
    // Only lists survive the joining: "[1," and "2]" become "[1, 2]", while an int given as "1 2"
    // is refused by parseInt.
    for (std::size_t i = 3; i < args.size(); ++i) text += " " + args[i];
    auto value = parseValue(*type, text);
    if (!value) {
        err << "save set: '" << text << "' is not a " << saveTypeName(*type) << " (expected " << expectedForm(*type)
            << "); nothing was written\n";
        return 2;
    }
    SaveStore& store = SaveStore::current();
    // No group is open here, so the store commits at once and false means the value did not reach
    // the file.
    if (!store.set(key, *value)) {
        err << "save set: could not write to " << store.filePath().string() << "\n";
        return 1;
    }
    // Echoes the parsed value, not the typed text: "1, 2" is confirmed as [1,2].
    out << formatKey(key) << ' ' << saveTypeName(*type) << ' ' << formatValue(*value) << '\n';
    return 0;
}

int reset(std::ostream& out, std::ostream& err) {
    SaveStore& store = SaveStore::current();
    if (!store.fileExists()) {
        out << "no save file at " << store.filePath().string() << "\n";
        return 0;
    }
    // deleteFile closes the database first and also removes the files SQLite keeps beside it;
    // failing on one of them makes the command fail.
    if (!store.deleteFile()) {
        err << "save reset: could not delete " << store.filePath().string() << "\n";
        return 1;
    }
    out << "deleted " << store.filePath().string() << "\n";
    return 0;
}

}  // namespace

// Replaces the whole list, so a second call drops the earlier keys. Only the views are copied, not
// the characters of the names.
void declareSaveKeys(std::span<const KnownSaveKey> keys) { knownKeys().assign(keys.begin(), keys.end()); }

int runSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::span<const std::string> words(args);
    if (!words.empty() && words.front() == "save") words = words.subspan(1);
    if (words.empty()) {
        err << kUsage;
        return 2;
    }
    const std::string& command = words.front();
    auto rest = words.subspan(1);
    if (command == "help" || command == "--help" || command == "-h") {
        out << kUsage;
        return 0;
    }
    if (command == "dump" || command == "reset") {
        // Refusing extra words matters most for `reset`: "reset KEY" must not delete the whole
        // file.
        if (!rest.empty()) {
            err << "save " << command << ": takes no arguments\n" << kUsage;
            return 2;
        }
        return command == "dump" ? dump(out, err) : reset(out, err);
    }
    if (command == "set") return set(rest, out, err);
    err << "save: unknown command '" << command << "'\n" << kUsage;
    return 2;
}

}  // namespace engine
