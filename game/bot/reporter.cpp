/*
 * Prints a bot's lines, keeps its run clock and ends the run once: finish() and close() share the
 * finished_ flag, so whichever comes first prints the summary.
 */
#include "game/bot/reporter.h"

#include <cstdio>
#include <ostream>

#include "engine/app/app.h"
#include "engine/object/world.h"

namespace game {

Reporter::Reporter(engine::World& world, std::ostream& out) : world_(world), out_(out) {
    startTime_ = now_ = lastProgress_ = world_.clock().time();
}

void Reporter::say(const std::string& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%7.1fs] ", elapsed());
    out_ << stamp << line << std::endl;
}

void Reporter::tell(const std::string& line) { out_ << "autoplay: " << line << std::endl; }

void Reporter::finish(int exitCode, const std::string& why) {
    // After close() has run, this returns without asking for an exit. Otherwise the reason goes
    // out ahead of the summary.
    if (finished_) return;
    if (!why.empty()) tell(why);
    close();
    engine::requestExit(world_, exitCode);
}

void Reporter::close() {
    if (finished_) return;
    finished_ = true;
    if (summary_)
        for (const std::string& line : summary_()) tell(line);
}

}  // namespace game
