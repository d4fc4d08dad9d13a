// Diagnostic log: one line per message, delivered to every sink in order.
// The default sink writes to stderr; tests add a LogCapture to read what was logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Debug lines are diagnostics (sinks always get them; stderr only when verbose).
enum class LogLevel { Debug, Info, Warning, Error };

namespace log {

using Sink = std::function<void(LogLevel, std::string_view)>;

/// Sends one line to every sink. Main thread only.
void write(LogLevel level, std::string_view line);
inline void debug(std::string_view line) { write(LogLevel::Debug, line); }
inline void info(std::string_view line) { write(LogLevel::Info, line); }
inline void warning(std::string_view line) { write(LogLevel::Warning, line); }
inline void error(std::string_view line) { write(LogLevel::Error, line); }

/// Adds a sink; returns an id for removeSink.
int addSink(Sink sink);
void removeSink(int id);
/// Turns the default stderr sink on or off (tests and tools keep stdout/stderr quiet with it).
void setStderrEnabled(bool enabled);
/// Whether debug lines go to stderr too (--verbose); off by default.
void setVerbose(bool verbose);

}  // namespace log

/// Records every line logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    /// How many lines equal `line` exactly.
    int count(std::string_view line) const;
    /// How many lines contain `part`.
    int countContaining(std::string_view part) const;
    void clear() { lines_.clear(); }

private:
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace engine
