// The save tool behind `stackmine save ...`: lets a designer or tester look into and edit the save file of
// the process-wide store (set its folder first). Lines go to `out`, problems to `err`.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

/// Runs one save subcommand; `args` are the words after `save` (a leading "save" is skipped too):
///   dump                  every key as `KEY TYPE VALUE`, sorted by key
///   set KEY TYPE VALUE    TYPE is bool, int, list<int> or list<bool>; VALUE true/false, 12, [1,2,3] or 1,2,3
///   reset                 deletes the save file
/// Returns the process exit code: 0 done, 1 the store failed, 2 bad usage or a bad value (nothing written).
int runSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace engine
