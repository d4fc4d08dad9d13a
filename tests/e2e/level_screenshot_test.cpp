// What a player sees in the middle of mining Level1: the game binary renders a bot-played run with no display and
// writes the frame as a PNG that is a real picture. The picture is kept in the test's working folder
// (level1_mining.png) to be looked at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <map>

#include <stb_image.h>

#include "game_process.h"

namespace fs = std::filesystem;

namespace {

// From a fresh save with the default seed, this frame has the miner at a tower with bombs stacked on its back,
// the arc drawn, a power-up bomb coming down on the tower and the previous hit's burst still in the air.
constexpr int kMidMiningFrame = 487;

TEST(LevelScreenshot, Level1MidMiningIsAPictureOfTheGame) {
    const fs::path save = fs::temp_directory_path() / ("stackmine_shot_level_" + std::to_string(getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    const fs::path png = fs::absolute("level1_mining.png");
    fs::remove(png);

    std::string out;
    int code = e2e::runGame({"--autoplay", "--screenshot", png.string(), "--frames", std::to_string(kMidMiningFrame),
                             "--save-dir", save.string()},
                            out, {"-DISPLAY", "-WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    fs::remove_all(save);
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("tile broken"), std::string::npos) << "the picture is taken while mining:\n" << out;

    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << png;
    EXPECT_GT(w, 0);
    EXPECT_GT(h, w) << "the game is played in portrait";
    // A level has many colours (ground, towers, miner, sky of grass, HUD) and no colour covers most of it: a blank
    // or clear-only frame fails both.
    std::map<int, int> colours;
    int samples = 0;
    for (int i = 0; i < w * h; i += 5, ++samples)
        colours[pixels[i * 3] >> 4 << 8 | pixels[i * 3 + 1] >> 4 << 4 | pixels[i * 3 + 2] >> 4] += 1;
    stbi_image_free(pixels);
    int largest = 0;
    for (auto& [colour, count] : colours) largest = std::max(largest, count);
    EXPECT_GT(colours.size(), 40u);
    EXPECT_LT(largest, samples / 2) << "one colour covers half the picture";
    std::cout << "level screenshot: " << png.string() << "\n";
}

}  // namespace
