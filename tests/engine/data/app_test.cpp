// The stackmine command line: --check on the real content and on a broken folder, a short headless run, and bad
// usage. Runs the built program as a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Holds what one run of the program left behind, its exit code and its text, which is all these
// tests judge. stackmine() starts the built binary through the shell, collects the output and
// waits for the end, so each call is a process of its own and state passes between calls only
// through files. Tests that need content or saves create them in fresh temporary folders and hand
// those over with --content and --save-dir. The exit codes they expect are 0 for success, 1 for
// content or surroundings that do not work and 2 for bad usage.
struct AppOutcome {
    int code;
    std::string output;  // stdout and stderr
};

AppOutcome stackmine(const std::string& args, const std::string& prefix = "") {
    // The shell splits the line, so `args` may hold several options, but a path with spaces in it
    // would fall apart. The redirection merges stderr into the pipe, as popen reads stdout only.
    std::string command = prefix + " " + std::string(STACKMINE_BINARY) + " " + args + " 2>&1";
    // -1 is no possible exit code, so a run that could not start fails any comparison with 0, 1 or
    // 2.
    AppOutcome run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    // Called after reading to the end of the output: a program that fills the pipe while nobody
    // reads would block, and pclose would wait for it forever.
    int status = pclose(pipe);
    // An exit status exists only after a normal exit; otherwise the code stays -1.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string fixture(const std::string& name) { return std::string(STACKMINE_FIXTURES) + "/data/" + name; }

// A new folder of its own under the temp folder: tests run in parallel, also several checkouts at once.
std::filesystem::path uniqueTempFolder(const std::string& tag) {
    // mkdtemp replaces the six X in place and creates the folder, so the string must be writable
    // and holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / ("stackmine-" + tag + "-XXXXXX")).string();
    // Records the failure and goes on, because gtest's fatal checks can only be used in functions
    // that return void.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    return pattern;
}

TEST(App, CheckPassesOnTheGamesContent) {
    AppOutcome r = stackmine("--check");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("is fine"), std::string::npos) << r.output;
}

TEST(App, CheckListsEveryErrorOfABrokenFolderWithFileAndPath) {
    std::string dir = fixture("broken");
    AppOutcome r = stackmine("--check --content " + dir);
    EXPECT_EQ(r.code, 1) << r.output;
    // The expected lines contain the folder as it was passed in, so errors must name files by that
    // path and not by a shortened or absolute one.
    for (const std::string& line : {
             dir + "/scenes/Broken.json: /objects/0/layer: unknown layer \"Lava\"",
             dir + "/scenes/Broken.json: /objects/0/components/0/type: unknown component type \"NoSuchComponent\"",
             dir + "/scenes/Broken.json: /objects/1/id: duplicate id \"x\" (first used at /objects/0)",
             dir + "/templates/bad.json: invalid JSON: parse error at line 2",
         })
        EXPECT_NE(r.output.find(line), std::string::npos) << "missing: " << line << "\n" << r.output;
    // The four lines above could be found among others; the total shows that nothing else was
    // reported.
    EXPECT_NE(r.output.find("4 errors"), std::string::npos) << r.output;
}

// A content folder made for one test, removed afterwards.
struct TempContent {
    std::filesystem::path dir;
    explicit TempContent(const std::string& tag) : dir(uniqueTempFolder(tag)) {
        // write() opens a file but creates no folders, so scenes/ has to exist before the first
        // scene is written.
        std::filesystem::create_directories(dir / "scenes");
    }
    // Runs when a failed assertion leaves the test early as well, so the folder does not stay
    // behind.
    ~TempContent() { std::filesystem::remove_all(dir); }
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(dir / relative) << text;
    }
};

TEST(App, CheckRefusesListedScenesTheLoaderWouldRefuse) {
    TempContent content("check-scene-rules");
    // The position in this list becomes the end of the error's path. The last entry is valid and
    // must add nothing to the total of 3.
    content.write("project.json", R"({"scenes": ["Folder", "Device", "../project", "Fine"]})");
    std::filesystem::create_directory(content.dir / "scenes" / "Folder.json");
    // The link's target exists but is a device, so finding something at the path is not enough:
    // the check has to ask for a regular file.
    std::filesystem::create_symlink("/dev/null", content.dir / "scenes" / "Device.json");
    content.write("scenes/Fine.json", R"({"objects": []})");
    AppOutcome r = stackmine("--check --content " + content.dir.string());
    EXPECT_EQ(r.code, 1) << r.output;
    const std::string project = content.dir.string() + "/project.json: /scenes/";
    for (const std::string& line : {
             project + "0: scene file " + content.dir.string() + "/scenes/Folder.json: not a file",
             project + "1: scene file " + content.dir.string() + "/scenes/Device.json: not a file",
             project + "2: bad scene name \"../project\"",
         })
        EXPECT_NE(r.output.find(line), std::string::npos) << "missing: " << line << "\n" << r.output;
    EXPECT_NE(r.output.find("3 errors"), std::string::npos) << r.output;
}

// The first scene loads and asks for a level that cannot be built: the run fails with the loader's message.
TEST(App, ALevelThatFailsToLoadEndsTheRunWithExitCode1NamingTheFile) {
    TempContent content("failed-level");
    content.write("project.json", R"({"scenes": ["Boot", "Level1"], "firstScene": "Boot"})");
    content.write("scenes/Boot.json",
                  R"({"objects": [{"components": [{"type": "LevelSystem", "_levelName": ["Level1"]}]}]})");
    // 1e400 is well-formed JSON but too large for a double, whose limit is about 1.8e308, so
    // parsing fails with a number overflow.
    content.write("scenes/Level1.json", R"({"objects": [{"transform": {"scale": 1e400}}]})");
    // Inside the content folder, so it is removed together with it and the run stays away from the
    // player's own saves.
    std::filesystem::path save = content.dir / "save";
    // Level1 is not loaded at the start but on request from Boot, so each way of running has to
    // notice the failure while it is under way and stop with code 1.
    for (const char* mode : {"--frames 300", "--autoplay"}) {
        SCOPED_TRACE(mode);
        AppOutcome r = stackmine("--headless " + std::string(mode) + " --content " + content.dir.string() +
                              " --save-dir " + save.string());
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_NE(r.output.find("loading scene Level1 failed: " + content.dir.string() +
                                "/scenes/Level1.json: invalid JSON: number overflow"),
                  std::string::npos)
            << r.output;
    }
}

TEST(App, HeadlessRunOfAFixtureSceneEndsCleanly) {
    std::filesystem::path save = uniqueTempFolder("app-test");
    AppOutcome r = stackmine("--headless --frames 30 --content " + fixture("content") + " --scene Plain --save-dir " +
                      save.string());
    EXPECT_EQ(r.code, 0) << r.output;
    // The output includes stderr, so a single warning would fail this too.
    EXPECT_EQ(r.output, "");  // nothing printed per frame
    AppOutcome missing = stackmine("--headless --frames 1 --content " + fixture("content") + " --scene Nowhere");
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.output.find("scenes/Nowhere.json: no such file"), std::string::npos) << missing.output;
    std::filesystem::remove_all(save);
}

TEST(App, SaveSubcommandReachesTheSaveTool) {
    std::filesystem::path save = uniqueTempFolder("app-save-test");
    // The three calls put --save-dir before `save`, right after it and at the very end; all three
    // places must work. The value -5 must also be read as a number and not as an option.
    AppOutcome set = stackmine("--save-dir " + save.string() + " save set Money int -5");
    EXPECT_EQ(set.code, 0) << set.output;
    // A second process, so the value can only come from the save folder.
    AppOutcome dump = stackmine("save --save-dir " + save.string() + " dump");
    EXPECT_EQ(dump.code, 0) << dump.output;
    EXPECT_NE(dump.output.find("Money int -5"), std::string::npos) << dump.output;
    AppOutcome wrongType = stackmine("save set Money bool true --save-dir " + save.string());
    EXPECT_EQ(wrongType.code, 2) << "the game's own keys keep their type";
    EXPECT_NE(wrongType.output.find("Money is saved as int, not bool"), std::string::npos) << wrongType.output;
    std::filesystem::remove_all(save);
}

TEST(App, BadUsageExitsWithTwo) {
    for (const char* args : {"--frames many", "--no-such-option", "--levels 3"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(stackmine(args).code, 2);
    }
    AppOutcome negative = stackmine("--frames -3");
    EXPECT_EQ(negative.code, 2);
    EXPECT_NE(negative.output.find("-3 is not a number of frames (0 or more)"), std::string::npos) << negative.output;
    // The limit keeps the message to about a line or two.
    EXPECT_LT(negative.output.size(), 200u) << "a plain message, no range bound in full:\n" << negative.output;
}

TEST(App, WithoutADisplayAndWithoutHeadlessItSaysHowToPlayInsteadOfRunningUnseen) {
    // env removes the variables for this run only. SDL_VIDEODRIVER goes as well, because a driver
    // named there could let SDL start without a screen and hide the case.
    AppOutcome r = stackmine("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scripts/play"), std::string::npos) << r.output;
}

}  // namespace
