// Runs the real `stackmine` binary (STACKMINE_BINARY) as a child process for end-to-end tests: its stdout and
// stderr arrive merged, in the order written, line by line; it can be killed outright; and `save dump` of a
// save folder reads back as a key map. Every wait has a deadline, so a hung game fails a test instead of
// hanging it.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

/// Whether the game under test is a sanitizer build (the asan preset builds it and these tests with the same
/// flags). It runs several times slower there, so a test plays one level where a second level checks nothing
/// the sanitizers would not have seen in the first.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

class GameProcess {
public:
    /// Starts the game with `args`; `env` entries ("NAME=value") are added to the environment, names given as
    /// "-NAME" are removed from it. A `wrapper` command line (a tracer) runs the game as its last arguments.
    explicit GameProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                         const std::vector<std::string>& wrapper = {}) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            for (const std::string& e : env) {
                if (e.starts_with("-"))
                    unsetenv(e.c_str() + 1);
                else
                    putenv(const_cast<char*>(e.c_str()));
            }
            std::vector<char*> argv;
            for (const std::string& w : wrapper) argv.push_back(const_cast<char*>(w.c_str()));
            argv.push_back(const_cast<char*>(STACKMINE_BINARY));
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        fd_ = fds[0];
    }
    ~GameProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0 && fd_ >= 0; }

    /// The next line of output, or nullopt once the output has ended or `timeout` passed without a line.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto nl = pending_.find('\n'); nl != std::string::npos) {
                std::string line = pending_.substr(0, nl);
                pending_.erase(0, nl + 1);
                return line;
            }
            if (eof_ || fd_ < 0) {
                if (pending_.empty()) return std::nullopt;
                std::string line = std::move(pending_);
                pending_.clear();
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) {
                eof_ = true;
                continue;
            }
            pending_.append(buffer, static_cast<std::size_t>(n));
            output_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    /// Reads until the output ends, then waits for the exit: the exit code, or −signal when killed (the game is
    /// killed with SIGKILL if it is still running after `timeout`). The default leaves room for two whole levels
    /// under the sanitizers on a slow machine, and stays below ctest's limit of 600 s per test.
    int finish(std::chrono::seconds timeout = std::chrono::seconds(480)) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (readLine(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())))
            ;
        if (!eof_) ::kill(pid_, SIGKILL);
        return reap();
    }

    /// Kills the game at once (no chance to save on the way out) and reaps it; returns what finish() would.
    int killNow() {
        ::kill(pid_, SIGKILL);
        return reap();
    }

    /// Kills the game at once, then reads to the end what it wrote before it died, so output() ends where the game
    /// stopped; returns what finish() would.
    int killAndReadRest() {
        ::kill(pid_, SIGKILL);
        while (readLine(std::chrono::seconds(10)))
            ;
        return reap();
    }

    /// Everything the game wrote so far.
    const std::string& output() const { return output_; }

private:
    int reap() {
        if (exited_) return status_;
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : (WIFSIGNALED(status) ? -WTERMSIG(status) : -1);
        return status_;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    bool eof_ = false;
    bool exited_ = false;
    int status_ = -1;
    std::string pending_;
    std::string output_;
};

/// Runs the game to its end; returns the exit code and puts the output in `output`.
inline int runGame(const std::vector<std::string>& args, std::string& output,
                   const std::vector<std::string>& env = {}, const std::vector<std::string>& wrapper = {}) {
    GameProcess game(args, env, wrapper);
    if (!game.started()) return -1;
    int code = game.finish();
    output = game.output();
    return code;
}

/// `stackmine save dump` of `saveDir` as KEY -> "TYPE VALUE".
inline std::map<std::string, std::string> saveDump(const std::filesystem::path& saveDir) {
    std::string out;
    runGame({"save", "dump", "--save-dir", saveDir.string()}, out);
    std::map<std::string, std::string> keys;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        auto space = line.find(' ');
        if (space != std::string::npos) keys[line.substr(0, space)] = line.substr(space + 1);
    }
    return keys;
}

/// The numbers of a dumped "list<int> [1,2,3]" value.
inline std::vector<int> intList(const std::string& dumped) {
    std::vector<int> values;
    auto open = dumped.find('[');
    if (open == std::string::npos) return values;
    std::istringstream items(dumped.substr(open + 1));
    for (std::string item; std::getline(items, item, ',');)
        if (item.find_first_of("-0123456789") != std::string::npos) values.push_back(std::stoi(item));
    return values;
}

}  // namespace e2e
