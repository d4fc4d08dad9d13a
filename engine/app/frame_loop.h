// Frame loops: how the app drives the world once the first scene is open. The headless loop (fixed 1/60 s frames,
// as fast as possible, nothing printed per frame) is built in; window back ends register theirs, and
// selectFrameLoop picks one for the options.
#pragma once

#include <functional>
#include <string>

namespace engine {

class World;
struct AppOptions;

struct FrameLoop {
    std::string name;
    /// Whether this loop wants to run with these options (e.g. a display is available, or --screenshot was given).
    std::function<bool(const AppOptions&)> accepts;
    /// Runs frames until done; returns the exit code. The app calls World::quit() afterwards if the loop did not.
    std::function<int(World&, const AppOptions&)> run;
    /// Set instead of `run` by a loop that something outside drives (a web page's animation frames): it returns at
    /// once, and after the last frame calls `finished` with its result, which gives back the run's exit code. The
    /// world and options it was given live until then.
    std::function<void(World&, const AppOptions&, std::function<int(int)> finished)> start;
};

/// Registers a loop; loops registered earlier are asked first. --headless always picks the headless loop.
void registerFrameLoop(FrameLoop loop);
/// The loop for these options: the headless one with --headless, else the first registered loop that accepts
/// them (a window needs a display), else none: the game never runs unseen unless asked to.
const FrameLoop* selectFrameLoop(const AppOptions& options);
/// The built-in loop: fixed 1/60 s frames for options.frames frames (or until the world asks to quit, or the
/// process is interrupted).
int runHeadless(World& world, const AppOptions& options);

/// Set by SIGINT / SIGTERM while the app runs; loops stop at the next frame so the game still saves on quit.
bool appInterrupted();

}  // namespace engine
