// A new player's first minutes, through the real binary: from a fresh save the bot follows the tutorial through
// Level1 (the hint, each place the camera flies to, the guiding arrow) and the save keeps how far it came; and
// the two moments a new player sees first, as pictures: the hint at the start and the camera at the factory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <stb_image.h>

#include "game_process.h"

namespace fs = std::filesystem;

namespace {

class TutorialRun : public ::testing::Test {
protected:
    void SetUp() override {
        save = fs::temp_directory_path() / ("stackmine_e2e_tutorial_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(save);
        fs::create_directories(save);
    }
    void TearDown() override { fs::remove_all(save); }

    /// A frame of a fresh game (played by the bot or by nobody), as a PNG in the test's working folder; the number of its pixels
    /// of the hint's thumb colour in the lower half of the screen.
    int shoot(const std::string& name, int frames, bool autoplay) {
        const fs::path png = fs::absolute(name);
        fs::remove(png);
        fs::remove_all(save);
        fs::create_directories(save);
        std::string out;
        std::vector<std::string> args{"--screenshot", png.string(), "--frames", std::to_string(frames), "--save-dir",
                                      save.string()};
        if (autoplay) args.push_back("--autoplay");
        EXPECT_EQ(e2e::runGame(args, out, {"-DISPLAY", "-WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}),
                  0)
            << out;
        int w = 0, h = 0, channels = 0;
        unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
        EXPECT_NE(pixels, nullptr) << png;
        if (!pixels) return -1;
        int thumb = 0;
        for (int i = w * h / 2; i < w * h; ++i) {
            const unsigned char* p = pixels + i * 3;
            if (std::abs(p[0] - 0xf2) < 6 && std::abs(p[1] - 0xc7) < 6 && std::abs(p[2] - 0xa0) < 6) ++thumb;
        }
        stbi_image_free(pixels);
        std::cout << "tutorial screenshot: " << png.string() << "\n";
        return thumb;
    }

    fs::path save;
};

TEST_F(TutorialRun, FromAFreshSaveTheBotFollowsEveryStepOfLevel1AndTheSaveKeepsTheProgress) {
    std::string out;
    ASSERT_EQ(e2e::runGame({"--headless", "--autoplay", "--levels", "1", "--save-dir", save.string()}, out), 0) << out;
    // In this order, all before the level is finished.
    std::size_t at = 0;
    for (const char* line : {"tutorial: the hint says move to start", "tutorial: walked, hint gone",
                             "tutorial: the camera flies off, the miner is held", "tutorial step 1: the bomb factory",
                             "tutorial: the guiding arrow points at the FactoryMarker", "camera back on the miner",
                             "tutorial step 2: the tile zone", "tutorial step 3: the rock store",
                             "tutorial: the guiding arrow points at the RockStoreMarker",
                             "tutorial step 4: the upgrade area", "tutorial: guiding arrow hidden",
                             "level changed: Level2"}) {
        std::size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" after the earlier steps:\n" << out;
        at = found;
    }
    EXPECT_NE(out.find("tutorial side part: the gem store"), std::string::npos) << "shown at the first gem:\n" << out;
    EXPECT_NE(out.find("tutorial side part: the safari"), std::string::npos) << "shown at the first animal:\n" << out;
    auto keys = e2e::saveDump(save);
    EXPECT_EQ(keys["TutorialStep"], "int 4") << "the last main step begun";
    EXPECT_EQ(keys["TutorialGem"], "bool true") << "the bot touched a gem";
    EXPECT_EQ(keys["TutorialSafari"], "bool true") << "the bot freed an animal";
    EXPECT_EQ(keys["Tutorial"], "bool true") << "complete: the main line and both side parts";
}

TEST_F(TutorialRun, AFreshStartShowsTheHintAndTheFirstWalkTakesTheCameraToTheFactory) {
    EXPECT_GT(shoot("tutorial_start.png", 90, false), 500) << "the hand of the hint is on screen";
    // The bot walks in its first frames; a little under two seconds later the camera is at the revealed factory.
    EXPECT_EQ(shoot("tutorial_factory.png", 110, true), 0) << "the hint is gone once the miner walked";
}

}  // namespace
