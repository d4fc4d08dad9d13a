// Reading a scene ahead: a load uses what was read ahead only for that very file, once, and reports a broken file
// as a load without reading ahead would. What was read is built between frames (staged) and switched on by its load.
#include "engine/data/scene_prefetch.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "data_fixture.h"
#include "engine/data/scene_file.h"
#include "engine/data/scene_staging.h"
#include "engine/object/world.h"

namespace datatest {
namespace {

namespace fs = std::filesystem;

// A copy of the fixture content in a scratch folder, whose scene files the test writes.
class ScenePrefetch : public FixtureContent {
protected:
    void SetUp() override {
        FixtureContent::SetUp();
        folder = fs::temp_directory_path() / ("stackmine-prefetch-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::copy(fixture("content"), folder, fs::copy_options::recursive);
        auto errors = engine::openContent(folder, "scratch");
        ASSERT_TRUE(errors.empty()) << errors.front().text();
        engine::useSceneFiles(world);
    }
    void TearDown() override {
        engine::takePrefetchedScene({});  // nothing read ahead outlives the test
        FixtureContent::TearDown();
        fs::remove_all(folder);
    }
    void writeScene(const std::string& name, const std::string& objectName) {
        std::ofstream(folder / "scenes" / (name + ".json")) << R"({"objects": [{"name": ")" << objectName << R"("}]})";
    }
    void load(const std::string& name) {
        world.loadScene(name);
        world.step(1.f / 60.f);
    }

    fs::path folder;
    engine::World world;
};

TEST_F(ScenePrefetch, AReadAheadIsUsedOnlyByItsOwnSceneAndOnlyOnce) {
    writeScene("Ahead", "AsReadAhead");
    writeScene("Other", "InOther");
    engine::prefetchScene("Ahead");
    load("Other");
    EXPECT_NE(world.findObject("InOther"), nullptr) << "another scene's load builds its own file";

    // The read ahead was dropped by that load: a later load of its scene reads the file as it is then.
    writeScene("Ahead", "AsItIsNow");
    load("Ahead");
    EXPECT_NE(world.findObject("AsItIsNow"), nullptr);
    EXPECT_EQ(world.findObject("AsReadAhead"), nullptr);

    // Read ahead and loaded: the same objects as the file holds.
    engine::prefetchScene("Other");
    load("Other");
    EXPECT_NE(world.findObject("InOther"), nullptr);
    EXPECT_EQ(world.findObject("AsItIsNow"), nullptr);
}

TEST_F(ScenePrefetch, ASceneReadAheadIsBuiltBetweenFramesAndItsOwnLoadSwitchesItOn) {
    auto& staging = world.service<engine::SceneStaging>();
    auto readAhead = [&](const std::string& name) {
        engine::prefetchScene(name);
        // Frames run while the worker reads; the frame after it is done takes the file.
        for (int i = 0; i < 5000 && !staging.staging(); ++i) {
            world.step(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(staging.staging());
        world.step(1.f / 60.f);
    };
    writeScene("Ahead", "AsReadAhead");
    writeScene("Other", "InOther");
    ASSERT_NO_FATAL_FAILURE(readAhead("Ahead"));
    EXPECT_EQ(world.findObject("AsReadAhead", true), nullptr) << "staged, not open";
    // Read again while staged (the gate entered after it opened): what is built of it is kept.
    writeScene("Ahead", "AsItIsNow");
    engine::prefetchScene("Ahead");
    for (int i = 0; i < 200; ++i) {
        world.step(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    load("Ahead");
    EXPECT_NE(world.findObject("AsReadAhead"), nullptr) << "the load switched on what was staged";
    EXPECT_FALSE(staging.staging());

    // Another scene loads instead: it builds its own file, and the staged one goes without a trace.
    ASSERT_NO_FATAL_FAILURE(readAhead("Ahead"));
    load("Other");
    world.step(1.f / 60.f);
    EXPECT_NE(world.findObject("InOther"), nullptr);
    EXPECT_EQ(world.objectCount(), 1u);
    EXPECT_FALSE(staging.staging());
}

TEST_F(ScenePrefetch, ABrokenFileReadAheadFailsItsLoadNamingTheFile) {
    std::ofstream(folder / "scenes" / "Broken.json") << R"({"objects": [)";
    for (const char* name : {"Broken", "Missing"}) {
        SCOPED_TRACE(name);
        engine::prefetchScene(name);
        load(name);
        EXPECT_NE(world.sceneLoadFailure().find(std::string("scratch/scenes/") + name + ".json"), std::string::npos)
            << world.sceneLoadFailure();
    }
    engine::prefetchScene("../outside");  // no scene file: ignored, the load says why
    load("../outside");
    EXPECT_NE(world.sceneLoadFailure().find("bad scene name"), std::string::npos) << world.sceneLoadFailure();
}

}  // namespace
}  // namespace datatest
