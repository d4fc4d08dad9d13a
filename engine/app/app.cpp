#include "engine/app/app.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <iostream>
#include <limits>
#include <memory>
#include <vector>

#include "engine/app/frame_loop.h"
#include "engine/data/content.h"
#include "engine/data/content_check.h"
#include "engine/data/project.h"
#include "engine/data/scene_file.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/save/save_command.h"
#include "engine/save/save_store.h"
#include "engine/time/frame_times.h"
#include "engine/time/random.h"

namespace engine {

namespace detail {
void setInterrupted(bool on);  // frame_loop.cpp
}

namespace {

struct AppHooks {
    std::vector<AppOption> options;
    std::string version;
    std::vector<std::function<void(World&, const AppOptions&)>> worldCreated;
    std::vector<std::function<void(World&)>> runEnded;
    std::function<void(World&, const AppOptions&)> autoplay;
    int exitCode = 0;
};

// Built on first use, so a registration made during static initialization finds it ready.
AppHooks& hooks() {
    static AppHooks h;
    return h;
}

extern "C" void onSignal(int) { detail::setInterrupted(true); }

// Restores the previous handlers when the run ends (tests call runApp more than once).
class SignalGuard {
public:
    SignalGuard() {
        // Cleared before the handlers go in: an interrupt from an earlier run must not carry over,
        // and a signal that arrives once they are installed must not be wiped.
        detail::setInterrupted(false);
        int_ = std::signal(SIGINT, onSignal);
        term_ = std::signal(SIGTERM, onSignal);
    }
    ~SignalGuard() {
        std::signal(SIGINT, int_);
        std::signal(SIGTERM, term_);
    }

private:
    void (*int_)(int);
    void (*term_)(int);
};

// CLI11's own range checks print their bounds in full (hundreds of digits); this says plainly what is wanted.
CLI::Validator atLeast(int least, std::string wanted) {
    return CLI::Validator(
        [least, wanted](std::string& value) -> std::string {
            // CLI11 takes an empty string as accepted and any other as the error text. stoll reads
            // "12abc" as 12, hence the check that the whole value was used; text without a number,
            // or one too large for long long, throws and ends at the message.
            try {
                std::size_t used = 0;
                long long n = std::stoll(value, &used);
                if (used == value.size() && n >= least && n <= std::numeric_limits<int>::max()) return {};
            } catch (const std::exception&) {
            }
            return value + " is not " + wanted;
        },
        "");
}

int runCheck() {
    ContentReport report = checkContent();
    for (auto& e : report.errors) std::cerr << e.text() << "\n";
    if (!report.errors.empty()) {
        std::cerr << "stackmine --check: " << report.errors.size() << (report.errors.size() == 1 ? " error" : " errors")
                  << " in " << contentDisplayName() << " (" << report.counts() << " checked)\n";
        return 1;
    }
    std::cout << "stackmine --check: " << contentDisplayName() << " is fine (" << report.counts() << ")\n";
    return 0;
}

int runGame(AppOptions& o) {
    // Caught from the first step of booting: a SIGTERM while the save opens ends the run before its first frame,
    // as one during the scene load does, instead of killing the game.
    SignalGuard signals;
    const FrameTimes::Start boot = FrameTimes::start();
    Random::seed(o.seed);
    if (!o.saveDir.empty()) SaveStore::setDefaultFolder(o.saveDir);
    log::setVerbose(o.verbose);
    std::string scene = o.scene.empty() ? project().startScene() : o.scene;
    if (scene.empty()) {
        std::cerr << "stackmine: no scene to open: list scenes in " << contentDisplayPath("project.json")
                  << " or name one with --scene\n";
        return 1;
    }
    if (o.autoplay && !hooks().autoplay) {
        std::cerr << "stackmine: --autoplay: this build has no bot\n";
        return 2;
    }
    const FrameLoop* loop = selectFrameLoop(o);
    if (!loop) {
        std::cerr << "stackmine: there is no display to open a window on (DISPLAY is not set).\n"
                     "  Run it with --headless (add --autoplay to let the bot play), or use scripts/play, which\n"
                     "  plays in a window when there is a display and lets the bot play headless when not.\n";
        return 1;
    }
    hooks().exitCode = 0;
    // The world lives on the heap: a loop driven from outside (a web page) outlasts this call.
    struct Run {
        explicit Run(const AppOptions& o) : options(o) {}
        AppOptions options;
        World world;
    };
    auto run = std::make_shared<Run>(o);
    World& world = run->world;
    useSceneFiles(world);
    for (auto& hook : hooks().worldCreated) hook(world, run->options);
    try {
        world.loadSceneNow(scene);
    } catch (const std::exception& e) {
        std::cerr << "stackmine: cannot open scene " << scene << ": " << e.what() << "\n";
        return 1;
    }
    if (o.autoplay) hooks().autoplay(world, run->options);
    // The level the boot scene opens is built and started before the first frame, as behind a loading screen, so
    // that the first frame is a frame of play.
    world.bootScene();
    run->options.bootSeconds = FrameTimes::secondsSince(boot);
    auto finish = [run](int rc) {
        World& ended = run->world;
        ended.quit();  // a no-op when the loop already quit
        for (auto& hook : hooks().runEnded) hook(ended);
        if (rc == 0 && !ended.sceneLoadFailure().empty()) {
            std::cerr << "stackmine: " << ended.sceneLoadFailure() << "\n";
            return 1;
        }
        return rc != 0 ? rc : hooks().exitCode;
    };
    if (loop->start) {
        loop->start(world, run->options, finish);
        return 0;
    }
    return finish(loop->run(world, run->options));
}

}  // namespace

void setAppVersion(std::string version) { hooks().version = std::move(version); }

int runApp(int argc, char** argv) {
#if defined(SIGXFSZ)
    // Past a file size limit (ulimit -f) a write then fails with EFBIG and is reported like any other failed
    // write, instead of the signal killing the game without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    AppOptions o;
    CLI::App cli{"stackmine: a 3D mining game", "stackmine"};
    if (!hooks().version.empty()) cli.set_version_flag("--version", hooks().version, "Print the version and quit");
    cli.add_flag("--headless", o.headless, "Run without window, GPU or audio at a fixed 1/60 s frame");
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(atLeast(0, "a number of frames (0 or more)"));
    cli.add_option("--scene", o.scene, "Scene to open (default: the project's first scene)");
    cli.add_option("--seed", o.seed, "Seed of the random numbers (default 1)");
    cli.add_option("--save-dir", o.saveDir, "Folder of the save file (default $XDG_DATA_HOME/stackmine)");
    cli.add_flag("--check", o.check, "Validate every scene, template and asset under the content folder");
    std::string content;
    cli.add_option("--content", content, "Content folder (default: the source tree's content/)");
    auto* autoplay = cli.add_flag("--autoplay", o.autoplay, "Let the bot play, through the on-screen controls");
    cli.add_option("--levels", o.levels, "With --autoplay: levels to finish before quitting")
        ->check(atLeast(1, "a number of level changes (1 or more)"))
        ->needs(autoplay);
    cli.add_flag("--frame-times", o.frameTimes,
                 "Print the median, 99th percentile and worst frame time at the end (in a window: each frame's "
                 "work, without the wait that paces it)");
    cli.add_flag("--verbose", o.verbose, "Also print the diagnostic lines (the level checks after every broken tile)");
    for (const AppOption& added : hooks().options) {
        CLI::Option* option = added.text ? cli.add_option(added.name, *added.text, added.help)
                                         : cli.add_option(added.name, *added.number, added.help);
        if (!added.valueName.empty()) option->type_name(added.valueName);
        if (added.positive) option->check(CLI::PositiveNumber);
        if (!added.excludes.empty())
            if (CLI::Option* other = cli.get_option_no_throw(added.excludes)) option->excludes(other);
    }

    // Listed for --help; the words after `save` are split off before parsing and go to the save tool as they are,
    // since CLI11 would read "-5" as an option and "[1,2]" as a list of two.
    cli.add_subcommand("save", "Look into or edit the save file: dump | set KEY TYPE VALUE | reset");
    std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::optional<std::vector<std::string>> saveWords;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != "save") continue;
        if (i > 0 && words[i - 1].starts_with("-") && words[i - 1].find('=') == std::string::npos) {
            const CLI::Option* previous = cli.get_option_no_throw(words[i - 1]);
            if (previous && previous->get_items_expected_min() > 0) continue;  // "save" is that option's value
        }
        saveWords.emplace(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
        words.resize(i);
        break;
    }
    if (saveWords) {
        for (std::size_t i = 0; i < saveWords->size();) {
            std::string& w = (*saveWords)[i];
            if (w == "--save-dir" && i + 1 < saveWords->size()) {
                o.saveDir = (*saveWords)[i + 1];
                saveWords->erase(saveWords->begin() + static_cast<std::ptrdiff_t>(i),
                                 saveWords->begin() + static_cast<std::ptrdiff_t>(i) + 2);
            } else if (w.starts_with("--save-dir=")) {
                o.saveDir = w.substr(std::string("--save-dir=").size());
                saveWords->erase(saveWords->begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }

    try {
        std::reverse(words.begin(), words.end());  // CLI11 takes the arguments last first
        cli.parse(words);
    } catch (const CLI::ParseError& e) {
        int rc = cli.exit(e);
        return rc == 0 ? 0 : 2;
    }

    if (saveWords) {
        // Only `save set` writes: a look (dump) or a reset makes no folder.
        bool writes = !saveWords->empty() && saveWords->front() == "set";
        SaveStore::setDefaultFolder(o.saveDir.empty() ? SaveStore::defaultFolder() : std::filesystem::path(o.saveDir),
                                    writes);
        return runSaveCommand(*saveWords, std::cout, std::cerr);
    }

    std::vector<LoadError> projectErrors =
        content.empty() ? openContent(defaultContentDir(), "content") : openContent(content, content);
    o.contentDir = contentDir();
    if (o.check) return runCheck();
    if (!projectErrors.empty()) {
        for (auto& e : projectErrors) std::cerr << e.text() << "\n";
        std::cerr << "stackmine: fix " << contentDisplayPath("project.json") << " first (stackmine --check)\n";
        return 1;
    }
    return runGame(o);
}

// Registrations last for the whole process: adding the same option again before a second runApp
// would make CLI11 throw on the duplicate name.
void addAppOption(AppOption option) { hooks().options.push_back(std::move(option)); }

void onWorldCreated(std::function<void(World&, const AppOptions&)> hook) {
    hooks().worldCreated.push_back(std::move(hook));
}

void onRunEnded(std::function<void(World&)> hook) { hooks().runEnded.push_back(std::move(hook)); }

// Replaces the previous bot, whereas world hooks add up and run in the order they were registered.
void setAutoplay(std::function<void(World&, const AppOptions&)> startBot) { hooks().autoplay = std::move(startBot); }

// The last code requested before the loop ends counts, and finish reads it then.
void requestExit(World& world, int exitCode) {
    hooks().exitCode = exitCode;
    world.requestQuit();
}

}  // namespace engine
