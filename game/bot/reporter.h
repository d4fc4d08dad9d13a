// Reporter: what a bot prints and how its run ends, shared by the autoplay bot and the prototype bot. Lines go out
// stamped with the game time since the run began; the last progress is remembered so a run that stops moving on
// can be told; the run ends once, with the reason, the bot's summary lines and the exit code.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

class Reporter {
public:
    /// Lines go to `out`, which must outlive the reporter; the run's time counts from now.
    Reporter(engine::World& world, std::ostream& out);

    /// The summary printed when the run ends, however it ends.
    void setSummary(std::function<std::vector<std::string>()> summary) { summary_ = std::move(summary); }

    /// Game time now; called at the start of each frame.
    void setTime(double now) { now_ = now; }
    double now() const { return now_; }
    /// Game time when the run began.
    double startTime() const { return startTime_; }
    /// Seconds of game time since the run began.
    double elapsed() const { return now_ - startTime_; }

    /// "[  12.5s] line"
    void say(const std::string& line);
    /// "autoplay: line"
    void tell(const std::string& line);

    /// Something moved on: the stall clock starts again.
    void progress() { lastProgress_ = now_; }
    /// Seconds of game time since the last progress.
    double idle() const { return now_ - lastProgress_; }

    bool finished() const { return finished_; }
    /// Ends the run: the reason (when given) and the summary, then the app exits with `exitCode`. Once only.
    void finish(int exitCode, const std::string& why = {});
    /// The run ended some other way (--frames, the window closed): the summary still shows, once.
    void close();

private:
    void printSummary();

    engine::World& world_;
    std::ostream& out_;
    std::function<std::vector<std::string>()> summary_;
    double startTime_ = 0.0;
    double now_ = 0.0;
    double lastProgress_ = 0.0;
    bool finished_ = false;
};

}  // namespace game
