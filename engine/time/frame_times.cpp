#include "engine/time/frame_times.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace engine {

FrameTimes::Summary FrameTimes::summary() const {
    Summary s;
    s.frames = frames_.size();
    if (frames_.empty()) return s;
    std::vector<double> sorted = frames_;
    std::sort(sorted.begin(), sorted.end());
    s.median = sorted[sorted.size() / 2];
    s.p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    auto worst = std::max_element(frames_.begin(), frames_.end());
    s.worst = *worst;
    s.worstFrame = static_cast<std::size_t>(worst - frames_.begin());
    s.overThreeMedians = static_cast<std::size_t>(
        std::count_if(frames_.begin(), frames_.end(), [&](double f) { return f > 3.0 * s.median; }));
    s.cpuKnown = std::none_of(cpu_.begin(), cpu_.end(), [](double c) { return c < 0; });
    if (s.cpuKnown)
        s.overThreeMediansInCpu = static_cast<std::size_t>(
            std::count_if(cpu_.begin(), cpu_.end(), [&](double c) { return c > 3.0 * s.median; }));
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

void FrameTimes::add(const Start& since) {
    const double cpuNow = since.cpu < 0 ? -1.0 : threadCpuSeconds();
    add(std::chrono::duration<double>(std::chrono::steady_clock::now() - since.wall).count(),
        cpuNow < 0 ? -1.0 : cpuNow - since.cpu);
}

std::string FrameTimes::report() const {
    Summary s = summary();
    char line[384];
    int n = std::snprintf(line, sizeof line,
                          "frame times over %zu frames: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms (frame "
                          "%zu, %.1f x the median); %zu frames over 3 x the median",
                          s.frames, s.median * 1e3, s.p99 * 1e3, s.worst * 1e3, s.worstFrame,
                          s.median > 0 ? s.worst / s.median : 0.0, s.overThreeMedians);
    if (s.cpuKnown && s.frames > 0 && n > 0 && static_cast<std::size_t>(n) < sizeof line)
        std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n),
                      ", %zu of them in CPU time (the others waited: for a core, the disk or the GPU)", s.overThreeMediansInCpu);
    return line;
}

}  // namespace engine
