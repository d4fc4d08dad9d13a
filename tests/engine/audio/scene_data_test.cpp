// Audio sources as scene files configure them: a clip named "clip:<name>" is synthesized from its recipe and the
// source's fields take effect; a missing clip or an impossible volume is a load error at its JSON path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/data/scene_file.h"
#include "engine/object/world.h"

using namespace engine;
using nlohmann::json;

TEST(AudioSceneData, ASourceFromTheFilePlaysItsNamedClipOnStartAndLoops) {
    const json file = {{"objects", json::parse(R"([{"name": "Shop", "components": [
        {"type": "AudioSource", "clip": "clip:coin", "volume": 0.5, "loop": true, "playOnStart": true}]}])")}};
    World world;
    loadSceneJson(world, file, "t.json");
    auto* source = world.findFirst<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name(), "coin");
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    world.run(120, 1.f / 60);  // well past the coin sound's length
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioSceneData, AMissingClipOrAnImpossibleVolumeIsALoadErrorAtItsPath) {
    const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
        {R"({"type": "AudioSource", "clip": "clip:nope"})", {"/clip", "cannot load clip:nope"}},
        {R"({"type": "AudioSource", "clip": "material:nope"})", {"/clip", ""}},
        {R"({"type": "AudioSource", "volume": 1.5})", {"/volume", "must be between 0 and 1"}},
    };
    for (const auto& [component, expected] : cases) {
        SCOPED_TRACE(component);
        const json file = {{"objects", json::array({json{{"components", json::array({json::parse(component)})}}})}};
        const std::vector<LoadError> errors = checkSceneJson(file, "t.json");
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].path, std::string("/objects/0/components/0") + expected.first);
        EXPECT_NE(errors[0].message.find(expected.second), std::string::npos) << errors[0].message;
    }
}
