// The run report behind `stackmine --autoplay --report FILE`: what each level took and gave and the money over the
// run, as JSON a designer can load anywhere. Its fields are described in run_report.md beside this file.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/bot/run_tally.h"

namespace game {

/// Writes the report of `levels` (the one the run ended in last) and the money shown over the run (game seconds,
/// money) after `seconds` of game time to `file`, whole or not at all (an existing file is replaced only by a
/// complete one). False with the reason in `error` when it cannot be written.
bool writeRunReport(const std::string& file, const std::vector<LevelRecord>& levels,
                    const std::vector<std::pair<double, int>>& moneyCurve, double seconds, std::string& error);

}  // namespace game
