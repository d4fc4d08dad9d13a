// Bodies and colliders built from scene data: their fields reach the simulation, bad values are load errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/scene_file.h"
#include "engine/object/game_object.h"
#include "engine/physics/physics.h"
#include "physics_scene.h"

using namespace engine;

// The values are checked in two ways: read back through the components, and through what they
// cause, such as where the ball rests and where a ray meets the capsule.
TEST(PhysicsSceneData, FieldsFromAFileDriveTheSimulation) {
    World world;
    nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
        {"name": "floor", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "size": [20, 1, 20],
                         "material": {"friction": 0.8, "frictionCombine": "Maximum", "bounciness": 0.1}}]},
        {"name": "ball", "transform": {"position": [0, 3, 0]},
         "components": [{"type": "SphereCollider", "radius": 0.25, "center": [0, 0.25, 0]},
                        {"type": "Rigidbody", "mass": 2, "drag": 0.5, "freezeRotation": true}]},
        {"name": "pill", "layer": "Tile", "transform": {"position": [5, 0, 0]},
         "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 3, "direction": 0, "isTrigger": true},
                        {"type": "Rigidbody", "isKinematic": true, "useGravity": false, "angularDrag": 1}]}
    ]})");
    loadSceneJson(world, scene, "test scene");
    // The run must last until the ball, which starts at y = 3, has come to rest, because its
    // resting height is checked below.
    world.run(100, 0.02f);
    GameObject* ball = world.findObject("ball");
    auto* body = ball->getComponent<Rigidbody>();
    EXPECT_EQ(body->mass(), 2.f);
    EXPECT_EQ(body->drag(), 0.5f);
    EXPECT_TRUE(body->freezeRotation());
    // The floor's top is at -0.5 + 0.5 = 0. The sphere's centre is raised by its own radius, 0.25,
    // so its bottom is at the object's origin, which rests at 0. If "center" were ignored, the
    // object would rest at 0.25.
    EXPECT_NEAR(ball->transform().position().y, 0.f, 0.01f) << "the centred sphere rests its bottom on the floor";

    PhysicsMaterial floor = world.findObject("floor")->getComponent<BoxCollider>()->material();
    EXPECT_EQ(floor.friction, 0.8f);
    EXPECT_EQ(floor.frictionCombine, PhysicsCombine::Maximum);
    EXPECT_EQ(floor.bounciness, 0.1f);
    EXPECT_EQ(floor.bounceCombine, PhysicsCombine::Multiply) << "what is left out keeps the default";

    GameObject* pill = world.findObject("pill");
    auto* capsule = pill->getComponent<CapsuleCollider>();
    EXPECT_TRUE(capsule->isTrigger());
    EXPECT_EQ(pill->transform().position(), Vec3(5.f, 0.f, 0.f)) << "kinematic: stays where code puts it";
    // Lying along x, 3 long: a ray along x meets its cap at 5 - 1.5.
    auto hits = Physics::raycastAll(Vec3(0.f), kRight, 10.f, LayerMask::getMask({"Tile"}));
    // The ray runs at y = 0, level with the floor's top and the ball's bottom, so the mask keeps
    // both out and leaves the pill alone. The pill is a trigger, which queries report by default.
    ASSERT_EQ(hits.size(), 1u);
    // This also proves the direction field: an upright capsule would be met at its side, at 5 -
    // 0.5 = 4.5.
    EXPECT_FLOAT_EQ(hits[0].distance, 3.5f);
}

TEST(PhysicsSceneData, BadValuesAreReportedAtTheirPath) {
    nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
        {"name": "a", "components": [{"type": "Rigidbody", "mass": 0, "drag": -1}]},
        {"name": "b", "components": [{"type": "BoxCollider", "size": [1, -1, 1]},
                                     {"type": "CapsuleCollider", "radius": -1, "direction": 3}]},
        {"name": "c", "components": [{"type": "SphereCollider", "material": {"friction": -1, "bounce": 1}},
                                     {"type": "BoxCollider", "material": {"frictionCombine": "Sum"}},
                                     {"type": "CapsuleCollider", "material": 0.5}]}
    ]})");
    // The check collects every error instead of stopping at the first, so one scene can hold all
    // the bad values, several in the same component.
    std::vector<LoadError> errors = checkSceneJson(scene, "bad scene");
    std::vector<std::string> texts;
    for (const LoadError& e : errors) texts.push_back(e.path + " " + e.message);
    // One error for each of the nine lines below. The exact count catches extra or repeated
    // reports that the substring checks would miss; on failure all the texts are printed.
    EXPECT_EQ(errors.size(), 9u) << testing::PrintToString(texts);
    // Path and message were joined by a space, so one substring can pin the end of the path
    // together with the start of the message.
    auto has = [&](const std::string& part) {
        for (const std::string& t : texts)
            if (t.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("/objects/0/components/0/mass must be positive"));
    EXPECT_TRUE(has("/objects/0/components/0/drag"));
    EXPECT_TRUE(has("/objects/1/components/0/size"));
    EXPECT_TRUE(has("/objects/1/components/1/radius"));
    EXPECT_TRUE(has("/objects/1/components/1/direction"));
    // A value out of range inside a material is reported at the material itself and names the
    // field in the message, while an unknown key or a bad combine name is reported at its own
    // path.
    EXPECT_TRUE(has("/objects/2/components/0/material friction must be 0 or more"));
    EXPECT_TRUE(has("/objects/2/components/0/material/bounce is not part of a physics material"));
    EXPECT_TRUE(has("/objects/2/components/1/material/frictionCombine"));
    EXPECT_TRUE(has("/objects/2/components/2/material expected a physics material"));
}
