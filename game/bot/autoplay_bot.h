// AutoplayBot: plays the game as a person would, behind `stackmine --autoplay`. Each frame it looks at the scene
// (SceneView: positions, what is shown, the stacks, the HUD) and answers only through the input a player has: the
// joystick's axes and taps on buttons that are on screen. What it does is a set of goals (goals/goal_list.h), of
// which the one that wants it most takes each frame (GoalChooser); they share the walker and the reporter.
//
// It prints one line per thing a player would notice (PlayWatch: bombs loaded, a tile broken, a tower mined, the
// final tower open, the gate shown, the level changed, every change of the money) and a summary at the end. With
// `levels` > 0 it ends the run (exit 0) after that many level changes; when nothing moves on for `stallSeconds` of
// game time it ends it with exit 3.
#pragma once

#include <iosfwd>
#include <string>

#include "engine/object/service.h"
#include "game/bot/goal.h"
#include "game/bot/goal_chooser.h"
#include "game/bot/play_watch.h"
#include "game/bot/reporter.h"
#include "game/bot/run_tally.h"
#include "game/bot/scene_view.h"
#include "game/bot/walker.h"

namespace engine {
class World;
class Input;
}  // namespace engine

namespace game {

class AutoplayBot final : public engine::Service {
public:
    struct Settings {
        /// Level changes after which the run ends with exit 0; <= 0: play on.
        int levels = -1;
        /// Seconds of game time without progress after which the run ends with exit 3.
        double stallSeconds = 120.0;
        /// Where the run report goes when the run ends (run_report.md); empty: none.
        std::string reportFile;
    };
    /// Exit code of a run the bot ended because it could not make progress.
    static constexpr int kStuckExitCode = 3;

    /// Progress lines go to `out` (stdout for the game); the stream must outlive the bot.
    AutoplayBot(engine::World& world, Settings settings, std::ostream& out);
    ~AutoplayBot() override;

    void readInput() override;

    /// What it has counted so far (for the summary, benchmarks and tests).
    const RunTally& tally() const { return tally_; }
    int tilesBroken() const { return tally_.tilesBroken; }

private:
    BotContext context(const SceneView& view);
    /// The first frame of a level (after the last one's end, when there was one).
    void newLevel(const SceneView& view);
    void checkStall(const std::string& scene);
    void finish(int exitCode, const std::string& why = {});
    /// Writes the run report, if one was asked for; false (and a line saying why) when it cannot be written.
    bool writeReport();

    engine::World& world_;
    engine::Input& input_;
    Settings settings_;
    Reporter report_;
    Walker walker_;
    GoalChooser chooser_;
    PlayWatch watch_;
    RunTally tally_;
    BotFacts facts_;

    std::string scene_;
    bool seenLevel_ = false;
    SceneView previous_;
    bool reportWritten_ = false;
};

}  // namespace game
