/*
 * Feeds one-component scenes to the scene checker and expects an error at the field that makes the
 * mining loop unworkable. Each case passes through check, which wraps the fields in a minimal
 * scene, and reports, which looks for the field among the error paths. A valid component at the
 * end shows that the checker does not simply reject everything.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/scene_file.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

/// The errors of a one-object scene holding one component of `type` with `fields`.
std::vector<engine::LoadError> check(const std::string& type, nlohmann::json fields) {
    // The fields were taken by value, so adding the type leaves the case's own data unchanged for
    // the trace and later use.
    fields["type"] = type;
    nlohmann::json scene = {{"objects", {{{"id", "thing"}, {"name", "Thing"}, {"components", {fields}}}}}};
    return engine::checkSceneJson(scene, "rules.json");
}

// Matches the end of a path, so cases need not spell out where the component sits in the scene.
// The length test comes first because the unsigned subtraction would otherwise wrap around and
// compare would throw.
bool reports(const std::vector<engine::LoadError>& errors, const std::string& pathEnd) {
    for (const auto& e : errors)
        if (e.path.size() >= pathEnd.size() && e.path.compare(e.path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
            return true;
    return false;
}

class MiningContentRulesTest : public game_test::GameFixture {};

TEST_F(MiningContentRulesTest, SceneDataTheMiningLoopCannotRunWithIsALoadError) {
    // The named path only has to be among the errors, so a row may break other rules as well. An
    // index in the path points at one list entry: /KitBomb/1 is the null after a valid template.
    struct Case {
        const char* type;
        nlohmann::json fields;
        const char* field;
    } cases[] = {
        {"FabricBomb", {{"KitBomb", nlohmann::json::array()}}, "/KitBomb"},
        {"FabricBomb", {{"KitBomb", {"template:factory_bomb", nullptr}}}, "/KitBomb/1"},
        {"BombFromFabric", {{"_velocity", 0}}, "/_velocity"},
        {"BombBag", nlohmann::json::object(), "/BagTransform"},
        {"RockBag", nlohmann::json::object(), "/BagTransform"},
        {"AutomaticAtack", {{"rateAutomaticAtack", 0.2}, {"BombTemp", "template:bomb"}}, "/rateAutomaticAtack"},
        {"AutomaticAtack", {{"rateAutomaticAtack", 0.5}}, "/BombTemp"},
        {"CheckTile", {{"distanceToAtack", 0}, {"layerOfTile", 8}}, "/distanceToAtack"},
        {"CheckTile", {{"distanceToAtack", 2}}, "/layerOfTile"},
        {"PowerUpProp", {{"_haveTime", true}, {"_myTime", 5}}, "/_myPowerUp"},
        {"PowerUpProp", {{"_myPowerUp", nullptr}}, "/_myPowerUp"},
        {"GetTowers", {{"_saveName", "Money"}}, "/_saveName"},
        {"GetTowers", {{"_saveName", "LevelIndex"}}, "/_saveName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.fields.dump());
        auto errors = check(c.type, c.fields);
        // A failure here can mean that there are no errors at all, so the message checks for that
        // before reading the first one.
        EXPECT_TRUE(reports(errors, c.field)) << (errors.empty() ? std::string("no error") : errors[0].text());
    }
    auto fine = check("FabricBomb", {{"KitBomb", {"template:factory_bomb"}}, {"TimeRate", 0.5}});
    // The message is built only when the expectation fails, and then fine has a first entry to
    // read.
    EXPECT_TRUE(fine.empty()) << fine[0].text();
}

}  // namespace

}  // namespace game
