// Load errors: what went wrong in a content file, with the file as shown to the user and the JSON path inside it
// ("content/scenes/Level1.json: /objects/3/components/1/_moveSpeed: expected a number, got \"fast\"").
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct LoadError {
    std::string file;     ///< as shown in messages, e.g. "content/scenes/Level1.json"
    std::string path;     ///< JSON pointer inside the file ("" for the file as a whole)
    std::string message;

    /// "file: /path: message" (the path part left out when empty).
    std::string text() const {
        return path.empty() ? file + ": " + message : file + ": " + path + ": " + message;
    }
};

/// Thrown when loading for play meets errors; what() is the first error's text (plus how many more there are).
class LoadFailure : public std::runtime_error {
public:
    explicit LoadFailure(std::vector<LoadError> errors)
        : std::runtime_error(summary(errors)), errors_(std::move(errors)) {}
    const std::vector<LoadError>& errors() const { return errors_; }

private:
    static std::string summary(const std::vector<LoadError>& errors) {
        if (errors.empty()) return "load failed";
        std::string s = errors.front().text();
        if (errors.size() > 1)
            s += " (and " + std::to_string(errors.size() - 1) + " more; stackmine --check lists them)";
        return s;
    }
    std::vector<LoadError> errors_;
};

}  // namespace engine
