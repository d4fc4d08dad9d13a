// What the program says about itself: --version, and the developer inspector (F1) drawn over a window run when
// the build has it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <stb_image.h>

#include "game_process.h"

namespace fs = std::filesystem;

TEST(AppInfo, VersionPrintsTheProgramAndItsVersionAndSucceeds) {
    std::string out;
    EXPECT_EQ(e2e::runGame({"--version"}, out), 0) << out;
    EXPECT_EQ(out, "stackmine " STACKMINE_VERSION "\n");
}

#if defined(STACKMINE_INSPECTOR)
namespace {

/// Share of the pixels in the rectangle that are near black (the inspector's panel is nearly opaque black; the
/// level under it is bright floor and grass).
double darkShare(const fs::path& png, int x0, int y0, int x1, int y1) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
    if (!pixels) return -1.0;
    int dark = 0, all = 0;
    for (int y = y0; y < y1 && y < h; ++y)
        for (int x = x0; x < x1 && x < w; ++x, ++all) {
            const unsigned char* p = pixels + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3;
            dark += p[0] < 48 && p[1] < 48 && p[2] < 48;
        }
    stbi_image_free(pixels);
    return all ? double(dark) / all : -1.0;
}

}  // namespace

TEST(AppInfo, TheInspectorIsDrawnOverTheGameOnlyWhenShown) {
    const fs::path dir = fs::temp_directory_path() / ("stackmine_inspector_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::vector<std::string> env = {"-DISPLAY", "-WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen",
                                          "SDL_AUDIODRIVER=dummy"};
    auto shot = [&](const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--scene", "Level1", "--frames", "60", "--save-dir", (dir / "save").string(),
                                         "--screenshot", (dir / name).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string out;
        EXPECT_EQ(e2e::runGame(args, out, env), 0) << out;
        return dir / name;
    };
    // After the level's fade-in; the panel's body (the object's fields below the scene tree) over the floor.
    const double shown = darkShare(shot("shown.png", {"--inspect", "Player"}), 20, 380, 260, 580);
    const double hidden = darkShare(shot("hidden.png", {}), 20, 380, 260, 580);
    fs::remove_all(dir);
    EXPECT_GT(shown, 0.5) << "the inspector covers that part of the window";
    EXPECT_LT(hidden, 0.1) << "without F1 or --inspect nothing covers the game";
}

// A misspelt name once gave a run that looked fine, exit 0, with nothing selected.
TEST(AppInfo, InspectingAnObjectThatIsNotThereEndsTheRunWithTheReason) {
    const fs::path dir = fs::temp_directory_path() / ("stackmine_inspect_nobody_" + std::to_string(getpid()));
    std::string out;
    // On two cores this early exit meets LeakSanitizer's tracer crashing on the dynamic TLS the software GL driver
    // leaves behind ("Tracer caught signal 11" at a DTLS range); a fault of the tool, so this run checks no leaks.
    EXPECT_EQ(e2e::runGame({"--frames", "20", "--save-dir", (dir / "save").string(), "--screenshot",
                            (dir / "x.png").string(), "--inspect", "Nobody"},
                           out,
                           {"-DISPLAY", "-WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                            "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"}),
              1)
        << out;
    EXPECT_NE(out.find("--inspect Nobody: no object Nobody in scene Level1"), std::string::npos) << out;
    fs::remove_all(dir);
}
#endif
