// The window back end: an SDL window with a GL ES 3.0 context, and the loop that runs a world in it — real frame
// time (at most 1/3 s), vsync or the game's target frame rate, SDL events handed to the Input service as plain
// events, F1 for the debug overlay, and screenshots. SDL and GL types stay inside window_sdl.cpp and render/.
#pragma once

#include <functional>
#include <string>

#include "engine/app/window_tool.h"

namespace engine {

class World;

struct WindowSettings {
    int width = 540, height = 960;  ///< window size in screen points (portrait); the picture follows resizes
    std::string title = "stackmine";
    /// Stop after this many frames (0: run until the game or the user closes the window).
    int frames = 0;
    /// Non-empty: render `frames` frames (at least 1) at a fixed 1/60 s each, as fast as possible, write the last
    /// one to this PNG file and stop. Works with SDL's offscreen driver (SDL_VIDEODRIVER=offscreen), no display.
    std::string screenshotPath;
    /// Above 0: every shown frame runs this many fixed 1/60 s frames and draws the last, whatever the clock says
    /// (to watch a bot play a level in seconds, also where drawing is slow).
    int fastFrames = 0;
    /// Print the median, 99th percentile and worst frame when the run ends: each frame's own work (events, the
    /// game's frame with its drawing, the swap), not the wait that paces it.
    bool frameTimes = false;
    /// Seconds the boot took before the window opened, printed with the frame times (negative: not known).
    double bootSeconds = -1;
    /// Makes the developer tool drawn over the game (F1), if any.
    WindowToolFactory tool;
};

/// Runs `world` (its scene already loaded) in a window until it asks to quit, the window closes or `frames` ran;
/// then calls World::quit() and closes the window. Returns 0, or 1 when no window / GL ES 3 context could be made
/// or the screenshot could not be written (the reason is logged).
int runWindowed(World& world, const WindowSettings& settings);

#if defined(__EMSCRIPTEN__)
/// The same run in a web page: returns at once, and the browser's animation frames drive it
/// (emscripten_set_main_loop). `finished` gets the exit code after the last frame; `world` must live until then.
void startWindowed(World& world, const WindowSettings& settings, std::function<void(int)> finished);
#endif

}  // namespace engine
