// Where the save folder is not the disk itself, the platform copies it to lasting storage after every write the
// store makes: in a web page the folder lives in memory and goes to IndexedDB (web/pre.js). Elsewhere this is a
// no-op, since a committed write is already on disk.
#pragma once

#include <filesystem>

namespace engine {

/// The store changed files in `folder` (a write, a group of writes, a removal, a file moved aside or deleted).
void saveFolderChanged(const std::filesystem::path& folder);

}  // namespace engine
