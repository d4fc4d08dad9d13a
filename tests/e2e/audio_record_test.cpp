// The game's sound as a player hears it, recorded in game time with --record-audio over the first two levels
// played by the bot: a well-formed WAV of the run's length, never clipped, peaks under -1 dBFS, sound all through
// (music under the mining), and every kind of reward heard over the rest of the mix where its cue says it starts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

#include "game_process.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRate = 44100;

std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint32_t(b[at + std::size_t(i)]) << (8 * i);
    return v;
}

struct Cue {
    std::size_t at, length;
    std::string name;
};

// One run for every test here: the bot plays Level1 and Level2, where it sells its first gems. Half the gem shop's
// price is paid already, so the shop opens in this run whatever the levels leave over.
class AudioRecord : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path dir = fs::temp_directory_path() / ("stackmine_e2e_audio_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path wav = dir / "run.wav", save = dir / "save";
        e2e::runGame({"save", "set", "GemDeposit", "int", "30", "--save-dir", save.string()}, out_);
        code_ = e2e::runGame({"--headless", "--autoplay", "--levels", "2", "--save-dir", save.string(),
                              "--record-audio", wav.string()},
                             out_);
        std::ifstream in(wav, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::ifstream cues(dir / "run.cues.tsv");
        for (std::string line; std::getline(cues, line);) {
            std::istringstream fields(line);
            Cue c;
            std::string kind;
            if (fields >> c.at >> kind >> c.name >> c.length && kind == "clip") cues_.push_back(c);
        }
        fs::remove_all(dir);
    }
    void SetUp() override {
        ASSERT_EQ(code_, 0) << out_;
        ASSERT_GT(bytes_.size(), 44u);
    }
    static std::size_t samples() { return le(bytes_, 40, 4) / 2; }
    static int sample(std::size_t i) { return std::int16_t(le(bytes_, 44 + 2 * i, 2)); }
    /// Loudness of samples [from, to) in dB below full scale.
    static double rmsDb(std::size_t from, std::size_t to) {
        double energy = 0;
        for (std::size_t i = from; i < to; ++i) energy += double(sample(i)) * sample(i);
        return 10.0 * std::log10(energy / double(to - from) / (32768.0 * 32768.0) + 1e-12);
    }

    static inline int code_ = -1;
    static inline std::string out_;
    static inline std::vector<unsigned char> bytes_;
    static inline std::vector<Cue> cues_;
};

TEST_F(AudioRecord, TheRunSoundsAllThroughWithPeaksUnderOneDecibelBelowFullScaleAndNothingClipped) {
    EXPECT_EQ(std::memcmp(bytes_.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(bytes_.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(le(bytes_, 22, 2), 1u) << "mono";
    EXPECT_EQ(le(bytes_, 24, 4), kRate);
    EXPECT_EQ(le(bytes_, 34, 2), 16u);
    ASSERT_EQ(samples() * 2 + 44, bytes_.size()) << "the header's size is the data's";

    // The run's game time, from the bot's last time stamp.
    double seconds = 0;
    static const std::regex stamp(R"(\[\s*([0-9.]+)s\])");
    for (auto it = std::sregex_iterator(out_.begin(), out_.end(), stamp); it != std::sregex_iterator(); ++it)
        seconds = std::max(seconds, std::stod((*it)[1]));
    EXPECT_GT(seconds, 60.0);
    EXPECT_NEAR(double(samples()) / kRate, seconds, 2.0) << "one frame's samples per frame of game time";

    int peak = 0, clipped = 0, silentSeconds = 0;
    for (std::size_t second = 0; second + kRate <= samples(); second += kRate) {
        for (std::size_t i = second; i < second + kRate; ++i) {
            peak = std::max(peak, std::abs(sample(i)));
            clipped += std::abs(sample(i)) >= 32767 ? 1 : 0;
        }
        silentSeconds += rmsDb(second, second + kRate) < -50.0 ? 1 : 0;
    }
    EXPECT_EQ(clipped, 0);
    EXPECT_LT(20.0 * std::log10(peak / 32768.0), -1.0);
    EXPECT_GT(peak, 32768 / 4) << "the explosions are heard";
    EXPECT_LE(silentSeconds, 2) << "music and play fill the run";
}

TEST_F(AudioRecord, EveryKindOfRewardIsHeardOverTheMixWhereItsCueSaysItStarts) {
    // The clip each reward plays, by the content's names.
    const std::map<std::string, std::string> rewards = {
        {"upgrade", "a purchase"},  {"hire", "the helper hired"},     {"deposit", "a gem shop deposit"},
        {"unlock", "the gem shop unlocked"}, {"animal_freed", "an animal freed"},
        {"pet_at_work", "a pet put to work"}, {"gem_sale", "a gem sold"}};
    std::map<std::string, int> heard;
    for (const Cue& c : cues_) {
        if (!rewards.contains(c.name)) continue;
        SCOPED_TRACE(rewards.at(c.name) + " at " + std::to_string(double(c.at) / kRate) + " s");
        // Its first 150 ms against the 150 ms before it: a reward must stand out of whatever sounded already.
        const std::size_t window = std::min<std::size_t>(c.length, kRate * 15 / 100);
        ASSERT_GE(c.at, window);
        ASSERT_LE(c.at + window, samples());
        const double before = rmsDb(c.at - window, c.at), after = rmsDb(c.at, c.at + window);
        // An explosion gone off in the 300 ms before is at its loudest and as loud as any reward: the reward is
        // heard with it then, not over it.
        const bool blast = std::any_of(cues_.begin(), cues_.end(), [&](const Cue& o) {
            return o.name == "explosion" && o.at < c.at && o.at + 2 * window >= c.at;
        });
        if (!blast) {
            EXPECT_GT(after, before + 3.0);
        }
        EXPECT_GT(after, -30.0) << "loud enough to be heard on a phone";
        ++heard[c.name];
    }
    for (const auto& [name, what] : rewards) EXPECT_GT(heard[name], 0) << what << " (" << name << ") never sounded";
}

}  // namespace
