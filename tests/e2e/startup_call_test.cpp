// --call OBJECT/Type/Method presses a button's method once its object is there (after the boot scene loaded the
// level); a call that cannot be made ends the run with exit 1 and says why, instead of a run that looks fine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "game_process.h"

namespace fs = std::filesystem;

TEST(StartupCall, ACallIsMadeOnceItsObjectIsThereAndAWrongOneSaysWhy) {
    const fs::path save = fs::temp_directory_path() / ("stackmine_call_" + std::to_string(getpid()));
    fs::remove_all(save);
    struct Case {
        std::string call;
        int code;
        std::string says;
    };
    const Case cases[] = {
        {"HUD/SettingsPanel/Open", 0, ""},
        {"HUD/SettingsPanel", 1, "give it as OBJECT/Type/Method"},
        {"HUD/NoSuchType/Open", 1, "no component type NoSuchType"},
        {"HUD/SettingsPanel/Explode", 1, "SettingsPanel has no method Explode without an argument"},
        {"Sun/SettingsPanel/Open", 1, "Sun has no SettingsPanel"},
        {"Nobody/SettingsPanel/Open", 1, "no object Nobody in scene Level1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        std::string out;
        EXPECT_EQ(e2e::runGame({"--headless", "--frames", "400", "--save-dir", save.string(), "--call", c.call}, out),
                  c.code)
            << out;
        if (!c.says.empty()) {
            EXPECT_NE(out.find("--call " + c.call + ": " + c.says), std::string::npos) << out;
        }
    }
    // A run that ends before the object came made no call either.
    std::string out;
    EXPECT_EQ(e2e::runGame({"--headless", "--frames", "30", "--save-dir", save.string(), "--call",
                            "Nobody/SettingsPanel/Open"},
                           out),
              1);
    EXPECT_NE(out.find("--call Nobody/SettingsPanel/Open: no object Nobody in scene Level1"), std::string::npos) << out;
    fs::remove_all(save);
}
