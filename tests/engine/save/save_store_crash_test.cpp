// Kills a writer process at random moments and checks that the save file always holds whole values that
// were really written, never a torn one, and never loses a write the writer saw committed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/object/log.h"
#include "engine/save/save_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kListLength = 64;

// Child: continue the counter from the file and write it to every key, reporting each committed round.
[[noreturn]] void writeForever(const fs::path& folder, int reportFd) {
    log::setStderrEnabled(false);
    SaveStore store(folder);
    std::int32_t counter = store.getInt("counter").value_or(0);
    while (true) {
        ++counter;
        bool ok = store.setIntList("ints", std::vector<std::int32_t>(kListLength, counter)) &&
                  store.setBoolList("bools", std::vector<bool>(kListLength, counter % 2 == 0)) &&
                  store.setInt("counter", counter);
        if (!ok) _exit(3);
        // Non-blocking: a full pipe only makes the parent's idea of "committed" older, still a valid bound.
        [[maybe_unused]] auto n = write(reportFd, &counter, sizeof counter);
    }
}

TEST(SaveStoreCrashSafety, KilledWritersNeverLeaveTornOrLostValues) {
    std::string pattern = (fs::path(testing::TempDir()) / "stackmine-crash-XXXXXX").string();
    const fs::path folder = mkdtemp(pattern.data());
    LogCapture log;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 60000);

    std::int32_t previous = 0;
    int roundsWithProgress = 0;
    for (int round = 0; round < 40; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        fcntl(fds[1], F_SETFL, O_NONBLOCK);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeForever(folder, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself (status " << status << ")";

        std::int32_t reported = 0, lastReported = 0;
        while (read(fds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported))
            lastReported = reported;
        close(fds[0]);

        SaveStore store(folder);
        std::int32_t counter = store.getInt("counter").value_or(0);
        EXPECT_GE(counter, lastReported) << "round " << round << ": a committed write was lost";
        EXPECT_GE(counter, previous) << "round " << round << ": the counter went back";
        if (counter > previous) ++roundsWithProgress;
        previous = counter;

        // Keys are written ints, bools, counter: a kill between them leaves the lists at most one ahead.
        auto ints = store.getIntList("ints");
        auto bools = store.getBoolList("bools");
        if (counter > 0) {
            ASSERT_TRUE(ints && bools) << "round " << round;
            ASSERT_EQ(ints->size(), kListLength) << "round " << round;
            ASSERT_EQ(bools->size(), kListLength) << "round " << round;
            std::int32_t listValue = ints->front();
            EXPECT_EQ(*ints, std::vector<std::int32_t>(kListLength, listValue)) << "round " << round << ": torn list";
            EXPECT_TRUE(listValue == counter || listValue == counter + 1) << "round " << round;
            bool even = bools->front();
            EXPECT_EQ(*bools, std::vector<bool>(kListLength, even)) << "round " << round << ": torn list";
            bool bitsOfCounter = even == (counter % 2 == 0);
            bool bitsOfNext = listValue == counter + 1 && even == ((counter + 1) % 2 == 0);
            EXPECT_TRUE(bitsOfCounter || bitsOfNext) << "round " << round;
        }
        // The store keeps working after the crash.
        ASSERT_TRUE(store.setInt("probe", round));
        ASSERT_EQ(store.getInt("probe"), round);
    }
    EXPECT_GT(roundsWithProgress, 10) << "the writer was killed before writing anything too often to prove much";
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace engine
