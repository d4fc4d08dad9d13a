// `stackmine --screenshot`: the game binary renders the demo scene with no display and writes a PNG that is a
// real picture; the option's misuse is refused with a clear message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <stb_image.h>

namespace fs = std::filesystem;

namespace {

class ScreenshotRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("stackmine_shot_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Runs the game with `args` and no display (after the shell commands `before`); returns its exit code,
    /// stderr in `errors`.
    int run(const std::string& args, const std::string& before = "") {
        const fs::path err = dir / "stderr.txt";
        std::string command = before + "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                              std::string(STACKMINE_BINARY) + "' --save-dir '" + dir.string() + "' " + args + " 2>'" +
                              err.string() + "' >/dev/null";
        int status = std::system(command.c_str());
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        errors = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
    std::string errors;
};

}  // namespace

TEST_F(ScreenshotRun, DemoSceneIsWrittenAsAPictureWithoutADisplay) {
    const fs::path png = dir / "demo.png";
    ASSERT_EQ(run("--scene Demo --screenshot '" + png.string() + "' --frames 20"), 0) << errors;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // Sky, checkered floor, tiles, the player, the belt: far more than a clear colour.
    std::set<int> colours;
    for (int i = 0; i < w * h; i += 7) colours.insert(pixels[i * 3] >> 4 << 8 | pixels[i * 3 + 1] >> 4 << 4 | pixels[i * 3 + 2] >> 4);
    EXPECT_GT(colours.size(), 25u);
    stbi_image_free(pixels);
}

TEST_F(ScreenshotRun, MisuseIsRefusedWithAReason) {
    EXPECT_EQ(run("--headless --screenshot '" + (dir / "x.png").string() + "'"), 2);
    EXPECT_NE(errors.find("--screenshot"), std::string::npos) << errors;

    EXPECT_EQ(run("--screenshot '" + (dir / "no" / "such" / "folder" / "x.png").string() + "' --frames 1"), 1);
    EXPECT_NE(errors.find("x.png"), std::string::npos) << errors;
}

// stb's writer ignored failed writes: a full disk gave a cut-off PNG and exit 0, and a file size limit killed the
// game by SIGXFSZ without a word.
TEST_F(ScreenshotRun, AFailedWriteEndsTheRunWithTheReasonAndLeavesNoCutOffPicture) {
    const fs::path png = dir / "shot.png";
    struct Case {
        const char* what;
        std::string target;
        std::string before;
        const char* reason;
    } cases[] = {
        {"a full disk", "/dev/full", "", "No space left on device"},
        {"a file size limit", png.string(), "ulimit -f 16; ", "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run("--scene Demo --screenshot '" + c.target + "' --frames 2", c.before), 1) << errors;
        EXPECT_NE(errors.find("cannot write " + c.target + ": " + c.reason), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(png));
    }
}
