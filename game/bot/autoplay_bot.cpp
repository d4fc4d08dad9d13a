/*
 * Runs the bot's frame: readInput observes the scene, tells a new level from a running one, and
 * passes the same view to the watcher, the chooser and the walker. What they share travels in a
 * BotContext, and the view is kept as previous_ so that the next frame can be compared with it. A
 * run ended by the bot, on the level count or on a stall, goes through finish; the destructor
 * covers the other endings, and the run report is attempted once at most.
 */
#include "game/bot/autoplay_bot.h"

#include <algorithm>
#include <cstdio>

#include "engine/object/world.h"
#include "engine/ui/input.h"
#include "game/bot/goals/goal_list.h"
#include "game/bot/run_report.h"

namespace game {

namespace {

constexpr float kCell = 0.5f;        // path grid cell, world units
constexpr float kClearance = 0.55f;  // miner radius (0.4) and a margin

}  // namespace

AutoplayBot::AutoplayBot(engine::World& world, Settings settings, std::ostream& out)
    : world_(world),
      input_(world.service<engine::Input>()),
      settings_(settings),
      report_(world, out),
      walker_(input_, kCell, kClearance),
      chooser_(autoplayGoals()) {
    // The numbers are read when the summary is asked for, not here, where the tally is still
    // empty.
    report_.setSummary([this] {
        return tally_.summary(world_.clock().time() - report_.startTime(),
                              static_cast<long long>(world_.clock().frameCount()));
    });
    report_.tell("playing" + (settings_.levels > 0 ? " until " + std::to_string(settings_.levels) + " level change(s)"
                                                   : std::string()));
}

// The run ended some other way (--frames, the window closed, an interrupt): the summary and the report still come.
AutoplayBot::~AutoplayBot() {
    // Comes before close because a failed write still tells a line through report_.
    writeReport();
    report_.close();
}

bool AutoplayBot::writeReport() {
    // True also means nothing was left to do. The flag is set before the attempt, so a failed
    // write is not tried again from the destructor.
    if (settings_.reportFile.empty() || reportWritten_) return true;
    reportWritten_ = true;
    // A copy, so that the unfinished level can be added to the report without ending it in the
    // tally.
    std::vector<LevelRecord> levels = tally_.levels;
    if (seenLevel_) levels.push_back(tally_.levelSoFar(report_.elapsed()));
    std::string error;
    if (writeRunReport(settings_.reportFile, levels, tally_.moneyCurve, report_.elapsed(), error)) return true;
    report_.tell("cannot write the report: " + error);
    return false;
}

BotContext AutoplayBot::context(const SceneView& view) {
    return BotContext{view, previous_, report_.now(), walker_, report_, input_, tally_, facts_, chooser_.engagement()};
}

void AutoplayBot::readInput() {
    if (report_.finished()) return;
    // The clock goes in first: now, elapsed and idle are read from report_ further down.
    report_.setTime(world_.clock().time());
    SceneView view = observeScene(world_);
    if (!view.hasPlayer) {
        // Between scenes (the first scene only starts the game): nothing to steer. A scene that never brings a
        // player is no progress either.
        walker_.stand();
        checkStall(view.scene);
        return;
    }
    // A level listed twice in a row (or the only level, wrapping) opens the same scene again, with a new miner.
    if (view.scene != scene_ || view.player != previous_.player) {
        newLevel(view);
        // The first level does not count as a change. With levels = 2 the run ends on the first
        // frame of the third level, before the miner is steered there.
        if (settings_.levels > 0 && tally_.levelsChanged >= settings_.levels) {
            finish(0);
            return;
        }
    } else {
        BotContext c = context(view);
        watch_.notice(c);
        watch_.noticePetSales(c);
    }
    BotContext c = context(view);
    LevelRecord& level = tally_.level;
    level.frames += 1;
    // The limit is per frame: at 60 frames a second, anything slower than 0.6 units a second
    // counts as idle.
    if (glm::length(flat(view.playerPosition) - flat(previous_.playerPosition)) < 0.01f) level.idleFrames += 1;
    level.longestNothingGained = std::max(level.longestNothingGained, report_.idle());
    chooser_.watch(c);
    walker_.look(c.now, view.playerPosition, previous_.playerPosition);
    // Without a ground to measure, the map is a square of 60 by 60 units around the miner.
    const engine::Vec2 lo = view.hasGround ? view.groundMin : flat(view.playerPosition) - 30.f;
    const engine::Vec2 hi = view.hasGround ? view.groundMax : flat(view.playerPosition) + 30.f;
    walker_.map(lo, hi, view.obstacles);
    // Goals steer through the walker, so it must have this frame's position and obstacles before
    // one is chosen.
    chooser_.decide(c);
    // The view is moved away here, which is why the stall check takes the name from scene_.
    previous_ = std::move(view);
    checkStall(scene_);
}

void AutoplayBot::newLevel(const SceneView& view) {
    if (seenLevel_) {
        // The old level is closed while scene_, previous_ and the chooser still hold its state;
        // the lines below overwrite them.
        BotContext c = context(view);
        watch_.endLevel(c);
        tally_.levelsChanged += 1;
        report_.say("level changed: " + view.scene);
    }
    seenLevel_ = true;
    scene_ = view.scene;
    previous_ = view;
    BotContext c = context(view);
    // The same position twice: the jump from the old level's last position must not look like a
    // step.
    walker_.look(c.now, view.playerPosition, view.playerPosition);
    walker_.reset();
    chooser_.newLevel(c);
    // This context was built before the chooser started over, so its engagement is set by hand for
    // the watcher.
    c.engagement = Engagement::Idle;
    facts_.lastThrowOrBreak = c.now;
    report_.progress();
    watch_.newLevel(c);
}

void AutoplayBot::checkStall(const std::string& scene) {
    // Idle time exactly at the limit still passes; only more than stallSeconds ends the run.
    if (report_.idle() <= settings_.stallSeconds) return;
    char why[200];
    std::snprintf(why, sizeof why, "stuck: no progress for %.0f s of game time in %s (%s)", settings_.stallSeconds,
                  scene.c_str(), chooser_.doing().c_str());
    finish(kStuckExitCode, why);
}

void AutoplayBot::finish(int exitCode, const std::string& why) {
    input_.clearAxes();
    // A report that cannot be written turns exit code 0 into 1, while a stuck run keeps its 3.
    if (!writeReport() && exitCode == 0) exitCode = 1;
    report_.finish(exitCode, why);
}

}  // namespace game
