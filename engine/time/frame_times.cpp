/*
 * Collects wall and CPU seconds per frame and turns them into statistics and a printable report. A
 * caller takes start() before a frame and passes it to add() afterwards, which puts one value in
 * each of two parallel vectors, so an index means the same frame in both. summary() works from
 * copies and index lists and leaves the recorded order intact, and report() only formats what
 * summary() returns. A negative CPU value means "not known" throughout.
 */
#include "engine/time/frame_times.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace engine {

FrameTimes::Summary FrameTimes::summary() const {
    Summary s;
    s.frames = frames_.size();
    // Leaves before any indexing: the median and the worst frame need at least one entry.
    if (frames_.empty()) return s;
    std::vector<double> sorted = frames_;
    std::sort(sorted.begin(), sorted.end());
    // With an even count this is the upper of the two middle values: four frames give index 2.
    s.median = sorted[sorted.size() / 2];
    // For 200 frames this is index 198, the second longest; for 50 it is 49, the longest itself.
    s.p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    auto worst = std::max_element(frames_.begin(), frames_.end());
    s.worst = *worst;
    s.worstFrame = static_cast<std::size_t>(worst - frames_.begin());
    s.overThreeMedians = static_cast<std::size_t>(
        std::count_if(frames_.begin(), frames_.end(), [&](double f) { return f > 3.0 * s.median; }));
    // A single frame without CPU time turns the CPU count off for the whole run, since a partial
    // count would mislead.
    s.cpuKnown = std::none_of(cpu_.begin(), cpu_.end(), [](double c) { return c < 0; });
    if (s.cpuKnown)
        s.overThreeMediansInCpu = static_cast<std::size_t>(
            std::count_if(cpu_.begin(), cpu_.end(), [&](double c) { return c > 3.0 * s.median; }));
    // Sorts indices instead of times, so each listed frame keeps its number and finds its CPU
    // time.
    std::vector<std::size_t> order(frames_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto listed = static_cast<std::ptrdiff_t>(std::min(kLongestListed, order.size()));
    // Equal frames in their order of play, so the same times give the same report.
    std::partial_sort(order.begin(), order.begin() + listed, order.end(), [&](std::size_t a, std::size_t b) {
        return frames_[a] != frames_[b] ? frames_[a] > frames_[b] : a < b;
    });
    for (auto i = order.begin(); i != order.begin() + listed; ++i)
        s.longest.push_back(Frame{*i, frames_[*i], cpu_[*i]});
    s.boot = boot_;
    return s;
}

namespace {
double threadCpuSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0) return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
#endif
    return -1.0;
}
}  // namespace

FrameTimes::Start FrameTimes::start() { return Start{std::chrono::steady_clock::now(), threadCpuSeconds()}; }

double FrameTimes::secondsSince(const Start& since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since.wall).count();
}

void FrameTimes::add(const Start& since) {
    // CPU time is read before the wall clock here and after it in start(), so the CPU span lies
    // inside the wall span.
    const double cpuNow = since.cpu < 0 ? -1.0 : threadCpuSeconds();
    add(secondsSince(since), cpuNow < 0 ? -1.0 : cpuNow - since.cpu);
}

std::string FrameTimes::report() const {
    Summary s = summary();
    std::string out;
    char line[384];
    if (s.boot >= 0) {
        std::snprintf(line, sizeof line, "boot %.1f ms; ", s.boot * 1e3);
        out = line;
    }
    int n = std::snprintf(line, sizeof line,
                          "frame times over %zu frames: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms (frame "
                          "%zu, %.1f x the median); %zu frames over 3 x the median",
                          s.frames, s.median * 1e3, s.p99 * 1e3, s.worst * 1e3, s.worstFrame,
                          s.median > 0 ? s.worst / s.median : 0.0, s.overThreeMedians);
    // snprintf returns the length it wanted, which can exceed the buffer, so the CPU part is
    // appended only when the first part fitted whole.
    if (s.cpuKnown && s.frames > 0 && n > 0 && static_cast<std::size_t>(n) < sizeof line)
        std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n),
                      ", %zu of them in CPU time (the others waited: for a core, the disk or the GPU)", s.overThreeMediansInCpu);
    out += line;
    if (s.longest.empty()) return out;
    out += "\nlongest frames:";
    for (const Frame& f : s.longest) {
        // Recognises the first entry by its address, which works because f is a reference into the
        // vector.
        const char* comma = &f == &s.longest.front() ? "" : ",";
        if (f.cpuSeconds < 0)
            std::snprintf(line, sizeof line, "%s #%zu %.3f ms", comma, f.index, f.seconds * 1e3);
        else
            std::snprintf(line, sizeof line, "%s #%zu %.3f ms (CPU %.3f ms)", comma, f.index, f.seconds * 1e3,
                          f.cpuSeconds * 1e3);
        out += line;
    }
    return out;
}

}  // namespace engine
