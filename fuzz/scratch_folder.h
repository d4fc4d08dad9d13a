// The harnesses' own folder for the files a run writes (save.db): never the user's save. It lives in /dev/shm
// where there is one, since the save harness is bound by the disk elsewhere (about 20 times slower in /tmp), and
// is removed when the process exits.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

inline std::filesystem::path makeScratchFolder() {
    std::error_code ignored;
    std::filesystem::path base = "/dev/shm";
    if (access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path(ignored);
    std::string pattern = (base / "stackmine-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();  // nowhere of its own to write: no run rather than the user's save
    return pattern;
}

inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = makeScratchFolder();
    // Registered once the path stands, so it runs before the path is destroyed.
    static const bool removedAtExit = (std::atexit([] {
                                           std::error_code ignored;
                                           std::filesystem::remove_all(scratchFolder(), ignored);
                                       }),
                                       true);
    (void)removedAtExit;
    return folder;
}

}  // namespace fuzz
