// Render components as scene files configure them, and the load errors of bad values at their JSON paths.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/scene_file.h"
#include "engine/object/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/virtual_camera.h"

using namespace engine;
using nlohmann::json;

// Checks scene loading from both sides, with JSON built in memory. The first test loads a scene
// holding one component of each render type into a World with loadSceneJson, then finds each
// component by type and compares its fields with the JSON. The second puts one bad component at a
// time into a minimal scene and hands it to checkSceneJson, which takes no World and returns a
// list of errors. There the path and the message text of the first error are compared.
TEST(RenderSceneData, FieldsOfEveryRenderComponentComeFromTheFile) {
    const json file = json::parse(R"({"objects": [
        {"id": "hero", "name": "Hero", "components": [
            {"type": "MeshRenderer", "mesh": "Capsule", "materials": ["material:demo_player", "material:demo_belt"],
             "castShadow": false}]},
        {"name": "Eye", "components": [
            {"type": "Camera", "fieldOfView": 50, "nearClip": 0.5, "farClip": 80, "clearColor": "#102030",
             "blendTime": 0.4}]},
        {"name": "Rig", "components": [
            {"type": "VirtualCamera", "follow": "@hero", "lookAt": "@hero", "offset": [1, 2, 3], "damping": 0.1,
             "priority": 7}]},
        {"name": "Sun", "components": [
            {"type": "Light", "color": [1, 0.9, 0.8, 1], "intensity": 1.2, "ambient": "#404040",
             "shadowStrength": 0.6, "shadowGround": 0.5}]},
        {"name": "Aim", "components": [
            {"type": "LineRenderer", "width": 0.3, "color": [1, 0, 0, 0.5], "useWorldSpace": false,
             "positions": [[0, 0, 0], [1, 2, 3]]}]},
        {"name": "Sparks", "components": [
            {"type": "ParticleBurst", "count": 5, "lifetime": 2, "speed": 1, "spread": 45, "gravity": 0,
             "startSize": 0.5, "endSize": 0.25, "startColor": [1, 1, 1, 1], "endColor": [0, 0, 0, 0],
             "playOnStart": false, "destroyWhenDone": false}]}
    ]})");
    World world;
    loadSceneJson(world, file, "render.json");

    // Finding by type is enough because each component type occurs once in the scene. The pointer
    // is used again below, where the rig's targets are compared with this object's transform.
    auto* mesh = world.findFirst<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mesh, MeshKind::Capsule);
    // The size is asserted first because materials[1] would be out of range on a shorter list.
    ASSERT_EQ(mesh->materials.size(), 2u);
    ASSERT_TRUE(mesh->materials[1]);
    EXPECT_EQ(mesh->materials[1]->name(), "demo_belt");
    // The scene gives only the reference "material:demo_belt", so Stripes has to come from the
    // material it resolved to.
    EXPECT_EQ(mesh->materials[1]->textureKind(), TextureKind::Stripes);
    EXPECT_FALSE(mesh->castShadow);

    auto* camera = world.findFirst<Camera>();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.f);
    EXPECT_FLOAT_EQ(camera->farClip, 80.f);
    // Blue is the last byte of "#102030": 0x30 is 48, and 48 / 255 is about 0.188.
    EXPECT_NEAR(camera->clearColor.b, 0x30 / 255.f, 1e-6f);
    EXPECT_FLOAT_EQ(camera->blendTime, 0.4f);

    auto* rig = world.findFirst<VirtualCamera>();
    // "@hero" matches the object's id, not its name "Hero", and the field ends up pointing at that
    // object's own transform, hence the comparison by address.
    EXPECT_EQ(rig->follow.get(), &mesh->transform());
    EXPECT_EQ(rig->lookAt.get(), &mesh->transform());
    EXPECT_EQ(rig->offset, Vec3(1, 2, 3));
    EXPECT_EQ(rig->priority, 7);

    auto* sun = world.findFirst<Light>();
    EXPECT_FLOAT_EQ(sun->intensity, 1.2f);
    EXPECT_FLOAT_EQ(sun->shadowGround, 0.5f);

    auto* aim = world.findFirst<LineRenderer>();
    EXPECT_EQ(aim->positionCount(), 2);
    EXPECT_EQ(aim->getPosition(1), Vec3(1, 2, 3));
    EXPECT_FALSE(aim->useWorldSpace);

    auto* sparks = world.findFirst<ParticleBurst>();
    EXPECT_EQ(sparks->count, 5);
    EXPECT_FLOAT_EQ(sparks->spread, 45.f);
    // A step of zero time gives a burst that plays by itself the chance to start before the check.
    world.step(0.f);
    EXPECT_FALSE(sparks->isPlaying()) << "playOnStart false";
}

TEST(RenderSceneData, BadValuesAreLoadErrorsAtTheirPath) {
    // Each row holds the component, the path of the error inside that component, and a text its
    // message must contain.
    const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
        {R"({"type": "MeshRenderer", "mesh": "Teapot"})", {"/mesh", "Teapot"}},
        {R"({"type": "MeshRenderer", "materials": ["material:no_such_material"]})", {"/materials/0", "no_such_material"}},
        {R"({"type": "MeshRenderer", "materials": ["clip:coin"]})", {"/materials/0", ""}},
        {R"({"type": "Camera", "fieldOfView": 0})", {"/fieldOfView", "between 0 and 180"}},
        {R"({"type": "Camera", "nearClip": 5, "farClip": 1})", {"/farClip", "beyond nearClip"}},
        {R"({"type": "VirtualCamera", "damping": -1})", {"/damping", "negative"}},
        {R"({"type": "VirtualCamera", "follow": "@nobody"})", {"/follow", "nobody"}},
        {R"({"type": "Light", "shadowStrength": 2})", {"/shadowStrength", "0 to 1"}},
        {R"({"type": "LineRenderer", "positions": [[0, 0]]})", {"/positions/0", ""}},
        {R"({"type": "ParticleBurst", "count": 1000000})", {"/count", "between 0 and 10000"}},
        {R"({"type": "ParticleBurst", "lifetime": 0})", {"/lifetime", "above 0"}},
    };
    for (const auto& [component, expected] : cases) {
        SCOPED_TRACE(component);
        // The explicit json::array calls keep the one-element lists arrays, so the component sits
        // at /objects/0/components/0, the prefix expected below.
        const json file = {{"objects", json::array({json{{"components", json::array({json::parse(component)})}}})}};
        const std::vector<LoadError> errors = checkSceneJson(file, "t.json");
        ASSERT_FALSE(errors.empty());
        // Only the first error counts, and further ones are allowed. The Camera row with nearClip
        // 5 and farClip 1 must give /objects/0/components/0/farClip.
        EXPECT_EQ(errors[0].path, std::string("/objects/0/components/0") + expected.first);
        EXPECT_NE(errors[0].message.find(expected.second), std::string::npos) << errors[0].message;
    }
}
