/*
 * Chooses the loop that drives the world and supplies the one that needs no window. Back ends add
 * theirs to a shared list, so they must register before selection. An interrupt only sets a flag,
 * which runHeadless polls between frames.
 */
#include "engine/app/frame_loop.h"

#include <csignal>
#include <iostream>
#include <vector>

#include "engine/app/app.h"
#include "engine/object/world.h"
#include "engine/time/frame_times.h"

namespace engine {
namespace {

volatile std::sig_atomic_t interrupted = 0;

std::vector<FrameLoop>& loops() {
    static std::vector<FrameLoop> list;
    return list;
}

const FrameLoop& headlessLoop() {
    static const FrameLoop loop{"headless", [](const AppOptions&) { return true; }, runHeadless, nullptr};
    return loop;
}

}  // namespace

namespace detail {
void setInterrupted(bool on) { interrupted = on ? 1 : 0; }
}  // namespace detail

void registerFrameLoop(FrameLoop loop) { loops().push_back(std::move(loop)); }

const FrameLoop* selectFrameLoop(const AppOptions& options) {
    if (options.headless) return &headlessLoop();
    // Registration order decides between loops that accept the options. The result points into the
    // vector, so a later registration can invalidate it.
    for (const FrameLoop& loop : loops())
        if (loop.accepts && (loop.run || loop.start) && loop.accepts(options)) return &loop;
    return nullptr;
}

int runHeadless(World& world, const AppOptions& options) {
    // A fixed frame time makes a headless run repeat exactly for the same seed.
    constexpr float kFrame = 1.f / 60.f;
    FrameTimes times;
    times.setBoot(options.bootSeconds);
    // A count of 0 steps nothing, a negative one has no limit.
    for (long long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        // Tested before the step, so a frame in progress completes.
        if (world.quitRequested() || appInterrupted()) break;
        const FrameTimes::Start start = FrameTimes::start();
        world.step(kFrame);
        if (options.frameTimes) times.add(start);
    }
    if (options.frameTimes) std::cout << times.report() << "\n";
    return 0;
}

bool appInterrupted() { return interrupted != 0; }

}  // namespace engine
