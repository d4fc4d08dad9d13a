// The application: the command line (CLI11), opening the content folder, the save subcommand, --check, and running
// the first scene in the frame loop chosen for the options (engine/app/frame_loop.h). main (apps/stackmine.cpp)
// installs the back ends through the hooks below, then calls runApp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class World;

/// What the command line asked for.
struct AppOptions {
    bool headless = false;
    /// Frames to run; -1: until the game asks to quit (or the window closes).
    int frames = -1;
    /// Scene to open; "" for the project's first scene.
    std::string scene;
    std::uint64_t seed = 1;
    /// Save folder; "" for the store's default ($XDG_DATA_HOME/stackmine).
    std::filesystem::path saveDir;
    bool check = false;
    /// The content folder; empty before runApp fills in the default (engine/data/content.h) or --content.
    std::filesystem::path contentDir;
    /// Let the game's bot play through the same input a person uses (needs a bot hook, see setAutoplay).
    bool autoplay = false;
    /// With --autoplay: levels to finish before quitting; -1 for no limit.
    int levels = -1;
    /// Print diagnostic (debug) log lines on stderr too.
    bool verbose = false;
    /// Headless: time every frame and print the median, 99th percentile and worst at the end.
    bool frameTimes = false;
    /// Not an option: the seconds the boot took (the save and the first scene opened, the level it opens built and
    /// started), set before the frame loop runs, which --frame-times reports apart from the frames.
    double bootSeconds = -1;
};

/// Parses the command line and runs: `save ...`, `--check`, or the game. Returns the process exit code
/// (0 fine, 1 a failure such as content errors, 2 bad usage).
int runApp(int argc, char** argv);
/// What --version prints (the program's name and version); without it there is no --version option.
void setAppVersion(std::string version);

// --- extension points (called by the back ends' install functions, before runApp) ---

/// An option a back end adds to the command line (the window back end's --screenshot FILE, the bot's --stall).
/// When given, its value is written to `*text` or `*number`, which must outlive runApp.
struct AppOption {
    std::string name;  ///< "--screenshot"
    std::string help;
    std::string* text = nullptr;
    double* number = nullptr;
    std::string valueName;  ///< shown in --help instead of the value's type ("FILE"); "" for the type
    bool positive = false;  ///< a number must be above 0
    std::string excludes;   ///< an option that cannot be given with this one ("--headless")
};
void addAppOption(AppOption option);
/// Runs once the world exists, before the first scene loads (install services, read own options).
void onWorldCreated(std::function<void(World&, const AppOptions&)> hook);
/// The bot behind --autoplay (game::installAutoplayBot sets it); called after the first scene is loaded.
void setAutoplay(std::function<void(World&, const AppOptions&)> startBot);
/// Runs when a game run ends, before its exit code is settled (a hook may still call requestExit).
void onRunEnded(std::function<void(World&)> hook);
/// Ends the run after the current frame with this exit code (a bot that saw a failure, a finished demo).
void requestExit(World& world, int exitCode);

}  // namespace engine
