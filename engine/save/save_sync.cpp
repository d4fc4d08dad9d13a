#include "engine/save/save_sync.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

namespace {
// The page may not have the IndexedDB copy (a plain emscripten shell): then the folder stays in memory.
EM_JS(void, pageSaveFolderChanged, (const char* folder), {
    if (Module.saveFolderChanged) Module.saveFolderChanged(UTF8ToString(folder));
});
}  // namespace
#endif

namespace engine {

void saveFolderChanged(const std::filesystem::path& folder) {
#if defined(__EMSCRIPTEN__)
    pageSaveFolderChanged(folder.string().c_str());
#else
    (void)folder;
#endif
}

}  // namespace engine
