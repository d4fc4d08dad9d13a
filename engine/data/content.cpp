#include "engine/data/content.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <SDL.h>

#include "engine/data/project.h"
#include "engine/object/log.h"

namespace engine {
namespace {

struct ContentState {
    std::filesystem::path dir = defaultContentDir();
    std::string display = "content";
    bool opened = false;
    std::vector<std::function<void()>> listeners;
};

ContentState& contentState() {
    static ContentState s;
    return s;
}

std::string escapeKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// Builds the document and finds keys repeated inside one object on the way: nlohmann keeps the last silently,
// which hides typos and merge slips. The check is the object insertion the build does anyway (a key that is
// already there is a repeat), so it costs no second look at the keys. A SAX builder, not a parser callback: the
// callback parser rescans the parent container at every object's end, which is quadratic in a long list.
class DuplicateKeyParser {
public:
    using Json = nlohmann::json;
    explicit DuplicateKeyParser(Json& root) : root_(root) {}

    bool null() { return value(nullptr); }
    bool boolean(bool v) { return value(v); }
    bool number_integer(Json::number_integer_t v) { return value(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return value(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return value(v); }
    bool string(Json::string_t& v) { return value(std::move(v)); }
    bool binary(Json::binary_t& v) { return value(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Json::object(), false); }
    bool start_array(std::size_t) { return open(Json::array(), true); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(Json::string_t& k) {
        Frame& f = frames_.back();
        auto [it, added] = f.container->get_ref<Json::object_t&>().try_emplace(std::move(k));
        f.key = &it->first;
        pending_ = &it->second;
        if (!added) {
            *pending_ = nullptr;  // the later value wins, as in nlohmann's own parse
            duplicates.push_back({path(), "key \"" + it->first + "\" appears twice in one object"});
        }
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

    struct Duplicate {
        std::string path;
        std::string message;
    };
    std::vector<Duplicate> duplicates;

private:
    struct Frame {
        Json* container = nullptr;
        bool array = false;
        const std::string* key = nullptr;  // the object's current key, for error paths
    };

    // Where the next value goes: the root, the end of the open array, or the slot of the open object's key.
    Json* place(Json&& v) {
        if (frames_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Frame& f = frames_.back();
        if (f.array) {
            auto& list = f.container->get_ref<Json::array_t&>();
            list.push_back(std::move(v));
            return &list.back();
        }
        *pending_ = std::move(v);
        return pending_;
    }
    bool value(Json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(Json&& empty, bool array) {
        Json* container = place(std::move(empty));
        frames_.push_back(Frame{container, array, nullptr});
        return true;
    }
    bool close() {
        frames_.pop_back();
        return true;
    }
    std::string path() const {
        std::string p;
        for (const Frame& f : frames_) {
            p += "/";
            p += f.array ? std::to_string(f.container->size() - 1) : escapeKey(*f.key);
        }
        return p;
    }

    Json& root_;
    std::vector<Frame> frames_;
    Json* pending_ = nullptr;
};

}  // namespace

std::filesystem::path defaultContentDir() {
    // The build links the source tree's content/ beside each program; an installed game ships it there too.
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path beside = std::filesystem::path(base) / "content";
        SDL_free(base);
        std::error_code ec;
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    return "content";
}

const std::filesystem::path& contentDir() { return contentState().dir; }

bool contentOpened() { return contentState().opened; }

namespace {
std::vector<LoadError> open(std::filesystem::path folder, std::string display, bool notify);
}  // namespace

std::vector<LoadError> openContent(std::filesystem::path folder, std::string display) {
    return open(std::move(folder), std::move(display), true);
}

std::vector<LoadError> openDefaultContentOnFirstUse() { return open(contentDir(), "content", false); }

namespace {
std::vector<LoadError> open(std::filesystem::path folder, std::string display, bool notify) {
    auto& s = contentState();
    s.display = display.empty() ? folder.string() : std::move(display);
    while (s.display.size() > 1 && s.display.back() == '/') s.display.pop_back();
    s.dir = std::move(folder);
    s.opened = true;
    std::vector<LoadError> errors;
    std::string file = contentDisplayPath("project.json");
    if (!std::filesystem::exists(s.dir / "project.json")) {
        errors.push_back(LoadError{file, "", "no project.json in the content folder"});
        setProject(ProjectSettings());
    } else if (auto json = readJsonFile(s.dir / "project.json", file, errors)) {
        setProject(parseProject(*json, file, errors));
    } else {
        setProject(ProjectSettings());
    }
    if (notify)
        for (auto& listener : s.listeners) listener();
    return errors;
}
}  // namespace

const std::string& contentDisplayName() { return contentState().display; }

std::string contentDisplayPath(const std::filesystem::path& relative) {
    return (std::filesystem::path(contentState().display) / relative).generic_string();
}

void onContentOpened(std::function<void()> listener) { contentState().listeners.push_back(std::move(listener)); }

std::optional<nlohmann::json> parseJsonText(std::string_view text, const std::string& display,
                                            std::vector<LoadError>& errors) {
    nlohmann::json result;
    DuplicateKeyParser parser(result);
    try {
        nlohmann::json::sax_parse(text, &parser);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors and numbers beyond double range ("1e400") alike:
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> from "parse error".
        std::string what = e.what();
        std::size_t at = what.find("] ");
        errors.push_back(LoadError{display, "", "invalid JSON: " + (at == std::string::npos ? what : what.substr(at + 2))});
        return std::nullopt;
    }
    for (auto& d : parser.duplicates) errors.push_back(LoadError{display, d.path, d.message});
    return result;
}

bool isContentFileName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name != "." && name != "..";
}

std::string notAReadableFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return "";
    return std::filesystem::exists(file, ec) ? "not a file" : "no such file";
}

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, const std::string& display,
                                           std::vector<LoadError>& errors) {
    if (std::string why = notAReadableFile(file); !why.empty()) {
        errors.push_back(LoadError{display, "", why});
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) {
        // An empty file also lands here (nothing to copy); the parser then says what is wrong.
        if (!in) {
            errors.push_back(LoadError{display, "", "cannot be read"});
            return std::nullopt;
        }
    }
    return parseJsonText(text.str(), display, errors);
}

}  // namespace engine
