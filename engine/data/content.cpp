#include "engine/data/content.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_set>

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

ContentState& state() {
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

// Builds the document through nlohmann's own DOM builder and finds keys repeated inside one object on the way:
// the parser keeps the last silently, which hides typos and merge slips. A SAX pass, not a parser callback: the
// callback parser rescans the parent container at every object's end, which is quadratic in a long list.
class DuplicateKeyParser {
public:
    using Json = nlohmann::json;
    explicit DuplicateKeyParser(Json& root) : dom_(root) {}

    bool null() { return value(dom_.null()); }
    bool boolean(bool v) { return value(dom_.boolean(v)); }
    bool number_integer(Json::number_integer_t v) { return value(dom_.number_integer(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return value(dom_.number_unsigned(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return value(dom_.number_float(v, s)); }
    bool string(Json::string_t& v) { return value(dom_.string(v)); }
    bool binary(Json::binary_t& v) { return value(dom_.binary(v)); }
    bool start_object(std::size_t n) {
        open(false);
        return dom_.start_object(n);
    }
    bool start_array(std::size_t n) {
        open(true);
        return dom_.start_array(n);
    }
    bool end_object() {
        close();
        return dom_.end_object();
    }
    bool end_array() {
        close();
        return dom_.end_array();
    }
    bool key(Json::string_t& k) {
        if (depth_ > 0) {
            Frame& f = frames_[depth_ - 1];
            f.last = k;
            if (!f.keys.insert(k).second) duplicates.push_back({path(), "key \"" + k + "\" appears twice in one object"});
        }
        return dom_.key(k);
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        return dom_.parse_error(position, token, e);  // throws
    }

    struct Duplicate {
        std::string path;
        std::string message;
    };
    std::vector<Duplicate> duplicates;

private:
    struct Frame {
        bool array = false;
        std::size_t next = 0;
        std::string last;
        std::unordered_set<std::string> keys;
    };
    bool value(bool ok) {
        element();
        return ok;
    }
    void element() {
        if (depth_ > 0 && frames_[depth_ - 1].array) ++frames_[depth_ - 1].next;
    }
    // Frames are reused, so a list of many small objects does not allocate a set per object.
    void open(bool array) {
        element();
        if (frames_.size() == depth_) frames_.emplace_back();
        Frame& f = frames_[depth_++];
        f.array = array;
        f.next = 0;
        f.keys.clear();
    }
    void close() {
        if (depth_ > 0) --depth_;
    }
    std::string path() const {
        std::string p;
        for (std::size_t i = 0; i < depth_; ++i) {
            const Frame& f = frames_[i];
            p += "/" + (f.array ? std::to_string(f.next - 1) : escapeKey(f.last));
        }
        return p;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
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

const std::filesystem::path& contentDir() { return state().dir; }

bool contentOpened() { return state().opened; }

namespace {
std::vector<LoadError> open(std::filesystem::path folder, std::string display, bool notify);
}  // namespace

std::vector<LoadError> openContent(std::filesystem::path folder, std::string display) {
    return open(std::move(folder), std::move(display), true);
}

std::vector<LoadError> openDefaultContentOnFirstUse() { return open(contentDir(), "content", false); }

namespace {
std::vector<LoadError> open(std::filesystem::path folder, std::string display, bool notify) {
    auto& s = state();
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

const std::string& contentDisplayName() { return state().display; }

std::string contentDisplayPath(const std::filesystem::path& relative) {
    return (std::filesystem::path(state().display) / relative).generic_string();
}

void onContentOpened(std::function<void()> listener) { state().listeners.push_back(std::move(listener)); }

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
