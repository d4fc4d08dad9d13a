// The animations as scene files configure them: each field lands where it acts (a renamed parameter drives the
// lean, the "arm" moves the arm and not the thrower, a custom curve shapes the pop), and values the animations
// cannot use are load errors at their JSON path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/scroll_texture.h"
#include "engine/data/scene_file.h"
#include "engine/object/world.h"

using namespace engine;
using nlohmann::json;

namespace {

// Wraps the list in the root object the loader reads, so the first object's errors are reported
// under /objects/0.
json scene(json objects) { return json{{"objects", std::move(objects)}}; }

}  // namespace

TEST(AnimationSceneData, FieldsFromTheFileDriveTheAnimationsTheyName) {
    // Each value is chosen so that one reading tells whether the field took effect. The sign's
    // curve is 0.5 at both ends, so its scale should be 0.5 wherever in the pop it is read. The
    // thrower carries the component while its "arm" refers to a sibling, so the two objects can be
    // told apart.
    const json file = scene(json::parse(R"([
      {"id": "hero", "name": "Hero", "components": [{"type": "Animator"}], "children": [
        {"name": "Body", "components": [
          {"type": "WalkBob", "animator": "@hero/Animator", "parameter": "vel", "fullSpeed": 3, "leanAngle": 12,
           "response": 0}]},
        {"id": "arm", "name": "Arm"},
        {"name": "Thrower", "components": [{"type": "ThrowOnTrigger", "arm": "@arm", "trigger": "toss"}]},
        {"name": "Belt", "components": [{"type": "ScrollTexture", "speed": [0.5, 0], "material": 1}]},
        {"name": "Sign", "components": [{"type": "PopOnState", "state": "Show", "duration": 1,
                                         "curve": [[0, 0.5], [1, 0.5]]}]}
      ]}])"));
    World world;
    loadSceneJson(world, file, "t.json");
    world.step(1.f / 60);
    Animator* animator = world.findFirst<Animator>();
    ASSERT_NE(animator, nullptr);
    Transform* body = &world.findObject("Body")->transform();
    Transform& arm = world.findObject("Arm")->transform();
    Transform& thrower = world.findObject("Thrower")->transform();
    Transform& sign = world.findObject("Sign")->transform();

    // Equal to the file's fullSpeed of 3, so the body should reach its whole leanAngle of 12
    // degrees.
    animator->SetFloat("vel", 3.f);
    animator->SetTrigger("toss");
    animator->Play("Show");
    // Ten frames are about 0.17 s, well inside the sign's 1 s pop, so the scale below is read
    // while the curve still applies.
    world.run(10, 1.f / 60);
    EXPECT_NEAR(toEulerDegrees(body->localRotation()).x, 12.f, 1e-3f);
    // Just a lower bound: the arm is caught somewhere in its throw, and its exact angle is not
    // fixed here.
    EXPECT_GT(angleBetween(arm.localRotation(), identityQuat()), 1.f);
    // Compared exactly, because the object that holds the component must not be rotated at all
    // when "arm" names another one.
    EXPECT_EQ(thrower.localRotation(), identityQuat());
    EXPECT_NEAR(sign.localScale().x, 0.5f, 1e-5f);
    // At 0.5 per second, ten frames would otherwise have moved the offset by about 0.083.
    EXPECT_NEAR(world.findObject("Belt")->getComponent<ScrollTexture>()->textureOffset().x, 0.f, 1e-6f)
        << "\"speed\" is not set on the animator";
    EXPECT_EQ(world.findObject("Belt")->getComponent<ScrollTexture>()->textureOffsetMaterial(), 1);
}

TEST(AnimationSceneData, ValuesTheAnimationsCannotUseAreLoadErrorsAtTheirPath) {
    struct Case {
        const char* component;
        const char* path;
        const char* message;
    };
    // The path points at the offending key: 0.5 after 0.8 is blamed on key 2, the one out of
    // order, and a time of 2 on key 1. An empty curve has no key to blame, so the error sits on
    // the curve itself.
    const Case cases[] = {
        {R"({"type": "WalkBob", "fullSpeed": 0})", "/fullSpeed", "must be positive"},
        {R"({"type": "WalkBob", "response": -1})", "/response", "must not be negative"},
        {R"({"type": "SquashOnTrigger", "amount": 1.5})", "/amount", "must be between 0 and 0.9"},
        {R"({"type": "SquashOnTrigger", "duration": 0})", "/duration", "must be positive"},
        {R"({"type": "ThrowOnTrigger", "trigger": ""})", "/trigger", "names no trigger"},
        {R"({"type": "ScrollTexture", "material": -2})", "/material", "must be a material index"},
        {R"({"type": "PopOnState", "curve": [[0, 0], [0.8, 1.2], [0.5, 1]]})", "/curve/2", "keys must be in time order"},
        {R"({"type": "PopOnState", "curve": [[0, 0], [2, 1]]})", "/curve/1", "a key is [fraction"},
        {R"({"type": "PopOnState", "curve": []})", "/curve", "needs at least one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // The Animator comes first and the component under test second, which is why the expected
        // paths start with /objects/0/components/1.
        const json file = scene(json::array({json{{"components", json::array({json{{"type", "Animator"}}, json::parse(c.component)})}}}));
        const std::vector<LoadError> errors = checkSceneJson(file, "t.json");
        // Exactly one error, so a bad value must not set off follow-up errors. The message guards
        // the empty list before it reads errors[0].
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0].text());
        EXPECT_EQ(errors[0].path, std::string("/objects/0/components/1") + c.path);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
}
