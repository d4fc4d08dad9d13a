// The game's sound as a player hears it, recorded in game time with --record-audio over a whole level played by
// the bot: a well-formed WAV of the level's length, never clipped, peaks under -1 dBFS, and sound all through
// (music under the mining), not silence.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>

#include "game_process.h"

namespace fs = std::filesystem;

namespace {

std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint32_t(b[at + std::size_t(i)]) << (8 * i);
    return v;
}

TEST(AudioRecord, ALevelSoundsAllThroughWithPeaksUnderOneDecibelBelowFullScaleAndNothingClipped) {
    const fs::path dir = fs::temp_directory_path() / ("stackmine_e2e_audio_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path wav = dir / "level.wav";
    std::string out;
    const int code = e2e::runGame({"--headless", "--autoplay", "--levels", "1", "--save-dir", (dir / "save").string(),
                                   "--record-audio", wav.string()},
                                  out);
    std::ifstream in(wav, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(dir);
    ASSERT_EQ(code, 0) << out;
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(le(bytes, 22, 2), 1u) << "mono";
    EXPECT_EQ(le(bytes, 24, 4), 44100u);
    EXPECT_EQ(le(bytes, 34, 2), 16u);
    const std::size_t samples = le(bytes, 40, 4) / 2;
    ASSERT_EQ(samples * 2 + 44, bytes.size()) << "the header's size is the data's";

    // The level's game time, from the bot's last time stamp.
    double seconds = 0;
    static const std::regex stamp(R"(\[\s*([0-9.]+)s\])");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), stamp); it != std::sregex_iterator(); ++it)
        seconds = std::max(seconds, std::stod((*it)[1]));
    EXPECT_GT(seconds, 30.0);
    EXPECT_NEAR(double(samples) / 44100.0, seconds, 2.0) << "one frame's samples per frame of game time";

    int peak = 0, clipped = 0, silentSeconds = 0;
    for (std::size_t second = 0; second + 44100 <= samples; second += 44100) {
        double energy = 0;
        for (std::size_t i = second; i < second + 44100; ++i) {
            const int s = std::int16_t(le(bytes, 44 + 2 * i, 2));
            peak = std::max(peak, std::abs(s));
            clipped += std::abs(s) >= 32767 ? 1 : 0;
            energy += double(s) * s;
        }
        const double rmsDb = 10.0 * std::log10(energy / 44100.0 / (32768.0 * 32768.0) + 1e-12);
        silentSeconds += rmsDb < -50.0 ? 1 : 0;
    }
    EXPECT_EQ(clipped, 0);
    EXPECT_LT(20.0 * std::log10(peak / 32768.0), -1.0);
    EXPECT_GT(peak, 32768 / 4) << "the explosions are heard";
    EXPECT_LE(silentSeconds, 2) << "music and play fill the level";
}

}  // namespace
