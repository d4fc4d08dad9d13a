// FrameTimes: the wall time of each frame of a run, summed up at its end (median, 99th percentile, worst, how many
// frames took over three times the median, and the longest frames by index), to find the frames that spike. Used by
// `--frame-times`. Beside the wall time it keeps the CPU time the frame's thread spent, which tells a frame that
// worked long from one that waited (for a core on a busy machine, for the disk, or in a window for the GPU).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class FrameTimes {
public:
    /// Adds one frame's wall time and the CPU time its thread spent in it (negative: not known), in seconds.
    void add(double seconds, double cpuSeconds = -1.0) {
        frames_.push_back(seconds);
        cpu_.push_back(cpuSeconds);
    }
    /// A frame's start, taken on the thread that runs it; add(start) at its end adds the frame.
    struct Start {
        std::chrono::steady_clock::time_point wall;
        double cpu;  // this thread's CPU time so far, seconds; negative where the platform does not tell
    };
    static Start start();
    void add(const Start& since);
    /// Wall seconds since `since`.
    static double secondsSince(const Start& since);
    /// The time it took to boot (open the first scene, before the first frame), in seconds: reported apart, as it is
    /// no frame.
    void setBoot(double seconds) { boot_ = seconds; }

    /// How many of the longest frames the summary lists.
    static constexpr std::size_t kLongestListed = 5;
    struct Frame {
        std::size_t index = 0;   // from 0
        double seconds = 0;      // wall time
        double cpuSeconds = -1;  // negative: not known
    };

    struct Summary {
        std::size_t frames = 0;
        double median = 0, p99 = 0, worst = 0;  // seconds
        std::size_t worstFrame = 0;             // index of the worst frame, from 0
        std::size_t overThreeMedians = 0;       // frames over 3 × the median
        std::size_t overThreeMediansInCpu = 0;  // of those, the ones whose CPU time alone is over it
        bool cpuKnown = false;                  // every frame has its CPU time
        std::vector<Frame> longest;             // the kLongestListed longest frames, longest first
        double boot = -1;                       // seconds; negative: not told
    };
    Summary summary() const;
    /// "boot ... ms; " when told, the line "frame times over N frames: median ... ms, ...", and a line of the longest
    /// frames: "longest frames: #0 21.300 ms (CPU 20.100 ms), #8490 ...".
    std::string report() const;

private:
    std::vector<double> frames_;
    std::vector<double> cpu_;
    double boot_ = -1;
};

}  // namespace engine
