/*
 * Writes each line to stderr, subject to two flags, and then hands it to the registered sinks in
 * the order they were added. All the free functions work on one shared LogState. LogCapture is a
 * sink tied to a lifetime: its constructor registers a lambda that appends to lines_, and its
 * destructor removes it by id.
 */
#include "engine/object/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool stderrEnabled = true;
    bool verbose = false;
};

LogState& state() {
    // Built on the first call, so static initializers elsewhere can already log.
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "";
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

}  // namespace

namespace log {

void write(LogLevel level, std::string_view line) {
    auto& s = state();
    if (s.stderrEnabled && (level != LogLevel::Debug || s.verbose)) {
        // The explicit length is needed because a string_view need not end in a null byte.
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
    }
    // Copy so a sink may add or remove sinks while we deliver.
    auto sinks = s.sinks;
    for (auto& entry : sinks) entry.sink(level, line);
}

int addSink(Sink sink) {
    auto& s = state();
    // Ids are not reused, so removing a stale one matches nothing.
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void removeSink(int id) {
    auto& sinks = state().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void setStderrEnabled(bool enabled) { state().stderrEnabled = enabled; }
void setVerbose(bool verbose) { state().verbose = verbose; }

}  // namespace log

LogCapture::LogCapture()
    : id_(log::addSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); })) {}

LogCapture::~LogCapture() { log::removeSink(id_); }

int LogCapture::count(std::string_view line) const {
    int n = 0;
    for (auto& l : lines_) n += (l == line);
    return n;
}

int LogCapture::countContaining(std::string_view part) const {
    int n = 0;
    // A line holding the part twice still counts once; an empty part matches every line.
    for (auto& l : lines_) n += (l.find(part) != std::string::npos);
    return n;
}

}  // namespace engine
