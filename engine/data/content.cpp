#include "engine/data/content.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/data/project.h"
#include "engine/object/log.h"

#ifndef STACKMINE_CONTENT_DIR
#define STACKMINE_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

struct ContentState {
    std::filesystem::path dir = STACKMINE_CONTENT_DIR;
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

// Finds keys repeated inside one object: the parser keeps the last silently, which hides typos and merge slips.
// Frames are reused (objects have a handful of keys, so a linear scan beats a set) to keep parsing cheap.
class DuplicateKeys {
public:
    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        switch (event) {
            case E::object_start: open(false); break;
            case E::array_start: open(true); break;
            case E::value: element(); break;
            case E::object_end:
            case E::array_end:
                if (depth_ > 0) --depth_;
                break;
            case E::key: key(parsed.get_ref<const std::string&>()); break;
        }
        return true;
    }
    std::vector<std::string> duplicates;  // "path: message"

private:
    struct Frame {
        bool array = false;
        std::size_t next = 0;
        std::vector<std::string> keys;
    };
    void element() {
        if (depth_ > 0 && frames_[depth_ - 1].array) ++frames_[depth_ - 1].next;
    }
    void open(bool array) {
        element();
        if (frames_.size() == depth_) frames_.emplace_back();
        Frame& f = frames_[depth_++];
        f.array = array;
        f.next = 0;
        f.keys.clear();
    }
    void key(const std::string& k) {
        if (depth_ == 0) return;
        Frame& f = frames_[depth_ - 1];
        bool repeated = std::find(f.keys.begin(), f.keys.end(), k) != f.keys.end();
        f.keys.push_back(k);
        if (repeated) duplicates.push_back(path() + ": key \"" + k + "\" appears twice in one object");
    }
    std::string path() const {
        std::string p;
        for (std::size_t i = 0; i < depth_; ++i) {
            const Frame& f = frames_[i];
            p += "/" + (f.array ? std::to_string(f.next - 1) : escapeKey(f.keys.back()));
        }
        return p;
    }
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
};

}  // namespace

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
    DuplicateKeys dup;
    nlohmann::json result;
    try {
        result = nlohmann::json::parse(text, [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
            return dup(depth, event, parsed);
        });
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> from "parse error".
        std::size_t at = what.find("] ");
        errors.push_back(LoadError{display, "", "invalid JSON: " + (at == std::string::npos ? what : what.substr(at + 2))});
        return std::nullopt;
    }
    for (auto& d : dup.duplicates) {
        std::size_t colon = d.find(": ");
        errors.push_back(LoadError{display, d.substr(0, colon), d.substr(colon + 2)});
    }
    return result;
}

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, const std::string& display,
                                           std::vector<LoadError>& errors) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        errors.push_back(LoadError{display, "", std::filesystem::exists(file, ec) ? "not a file" : "no such file"});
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
