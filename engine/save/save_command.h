// The save tool behind `stackmine save ...`: lets a designer or tester look into and edit the save file of
// the process-wide store (set its folder first). Lines go to `out`, problems to `err`.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save/save_store.h"

namespace engine {

/// A key the game always saves with one type.
struct KnownSaveKey {
    std::string_view name;
    SaveType type;
};
/// Makes `save set` refuse another type for these keys (the game would load such a value as absent and then
/// overwrite it). Call once at start-up; the names must outlive the program.
void declareSaveKeys(std::span<const KnownSaveKey> keys);

/// Runs one save subcommand; `args` are the words after `save` (a leading "save" is skipped too):
///   dump                  every key as `KEY TYPE VALUE`, sorted by key
///   set KEY TYPE VALUE    TYPE is bool, int, list<int> or list<bool> (a declared key's own type); VALUE
///                         true/false, 12, [1,2,3] or 1,2,3
///   reset                 deletes the save file
/// Returns the process exit code: 0 done, 1 the store failed, 2 bad usage or a bad value (nothing written).
int runSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace engine
