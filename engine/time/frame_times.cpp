#include "engine/time/frame_times.h"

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
    return s;
}

std::string FrameTimes::report() const {
    Summary s = summary();
    char line[256];
    std::snprintf(line, sizeof line,
                  "frame times over %zu frames: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms (frame %zu, "
                  "%.1f x the median); %zu frames over 3 x the median",
                  s.frames, s.median * 1e3, s.p99 * 1e3, s.worst * 1e3, s.worstFrame,
                  s.median > 0 ? s.worst / s.median : 0.0, s.overThreeMedians);
    return line;
}

}  // namespace engine
