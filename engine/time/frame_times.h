// FrameTimes: the wall time of each frame of a run, summed up at its end (median, 99th percentile, worst and how
// many frames took over three times the median), to find the frames that spike. Used by `--frame-times`.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class FrameTimes {
public:
    /// Adds one frame's duration, in seconds.
    void add(double seconds) { frames_.push_back(seconds); }

    struct Summary {
        std::size_t frames = 0;
        double median = 0, p99 = 0, worst = 0;  // seconds
        std::size_t worstFrame = 0;             // index of the worst frame, from 0
        std::size_t overThreeMedians = 0;       // frames over 3 × the median
    };
    Summary summary() const;
    /// One line: "frame times over N frames: median ... ms, ...".
    std::string report() const;

private:
    std::vector<double> frames_;
};

}  // namespace engine
