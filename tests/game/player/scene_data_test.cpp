// The bomb arc from scene data: a thrower whose fields come from a scene file draws its arc in the first frame,
// and the values with which the arc or the character cannot work are load errors at the field.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/data/scene_file.h"
#include "engine/render/line_renderer.h"
#include "game/player/projectil.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using engine::Vec3;
using json = nlohmann::json;

// Builds the scene both tests share. The thrower is objects[1] and already carries a LineRenderer
// as components[0], so the Projectil appended here becomes components[1]; the error paths below
// depend on that order.
json throwerScene(const json& projectil) {
    json scene = json::parse(R"({"objects": [
      {"id": "tile", "transform": {"position": [4, 0, 0]}},
      {"id": "thrower", "components": [{"type": "LineRenderer"}], "children": [{"id": "fire"}]}
    ]})");
    json component = {{"type", "Projectil"},         {"_initialVelocity", 2.5}, {"_line", "@thrower/LineRenderer"},
                      {"_step", 0.05},               {"_firePoint", "@fire"},   {"_targetPos", "@tile"},
                      {"_heightParabola", 0.5}};
    // Overwrites key by key: an empty object leaves the defaults alone, and a null is stored as
    // the field's value, not dropped, which the _firePoint case needs.
    component.update(projectil);
    scene["objects"][1]["components"].push_back(component);
    return scene;
}

using ProjectilSceneTest = game_test::GameFixture;

TEST_F(ProjectilSceneTest, AThrowerFromSceneDataDrawsItsArcInTheFirstFrame) {
    engine::loadSceneJson(world(), throwerScene(json::object()), "thrower.json");
    auto* thrower = world().findFirst<Projectil>();
    ASSERT_NE(thrower, nullptr);
    EXPECT_FLOAT_EQ(thrower->_initialVelocity, 2.5f);
    EXPECT_FLOAT_EQ(thrower->_step, 0.05f);
    EXPECT_FLOAT_EQ(thrower->_heightParabola, 0.5f);
    world().step(1.f / 60.f);
    const engine::LineRenderer* line = thrower->_line.get();
    ASSERT_NE(line, nullptr);
    // One point for each whole _step from time zero, plus one at the exact end of the flight. A
    // flight of 1.106 s, for instance, holds 22 whole steps and gives 24 points.
    ASSERT_EQ(line->positionCount(), int(std::floor(thrower->time / 0.05f)) + 2);
    const Vec3 end = line->getPosition(line->positionCount() - 1);
    EXPECT_NEAR(glm::distance(end, Vec3(4.f, 0.f, 0.f)), 0.f, 1e-3f);
    // The vertical launch speed that rises 1.5 under gravity 9.81 is sqrt(29.43), about 5.42.
    EXPECT_NEAR(thrower->v0 * std::sin(thrower->angle), std::sqrt(2.f * 9.81f * 1.5f), 1e-3f) << "apex 2 − 0.5";
}

// Each case spoils one value and leaves the rest valid, so exactly one error may come back.
TEST_F(ProjectilSceneTest, ValuesTheArcOrTheCharacterCannotWorkWithAreLoadErrorsAtTheField) {
    struct Case {
        json scene;
        std::string path;  // where the error must be reported
    } cases[] = {
        {throwerScene({{"_initialVelocity", 0}}), "/objects/1/components/1/_initialVelocity"},
        {throwerScene({{"_initialVelocity", -1}}), "/objects/1/components/1/_initialVelocity"},
        {throwerScene({{"_firePoint", nullptr}}), "/objects/1/components/1/_firePoint"},
        {json::parse(R"({"objects": [{"components": [{"type": "Player", "_moveSpeed": 0}]}]})"),
         "/objects/0/components/0/_moveSpeed"},
        {json::parse(R"({"objects": [{"components": [{"type": "Player", "_turnSpeed": -90}]}]})"),
         "/objects/0/components/0/_turnSpeed"},
    };
    for (const Case& c : cases) {
        std::vector<engine::LoadError> errors = engine::checkSceneJson(c.scene, "scene.json");
        // Guards the errors[0] below; a wrong count ends the whole test, so later cases do not
        // run.
        ASSERT_EQ(errors.size(), 1u) << c.path;
        EXPECT_EQ(errors[0].path, c.path) << errors[0].text();
    }
    // The control: without an override the scene loads with no error, so the errors above come
    // from the spoiled values.
    EXPECT_TRUE(engine::checkSceneJson(throwerScene(json::object()), "scene.json").empty());
}

}  // namespace

}  // namespace game
