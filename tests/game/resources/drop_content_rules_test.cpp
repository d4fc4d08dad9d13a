// Scene data the drops and the HUD cannot work with is a load error at its JSON path (what --check reports).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/project.h"
#include "engine/data/scene_file.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using nlohmann::json;

// Returns the message of the first error whose path ends in pathEnd, or an empty string, in which
// a search for the expected text yields npos. The length test comes first because the subtraction
// is unsigned and would wrap for a shorter path.
std::string errorAt(const std::vector<engine::LoadError>& errors, const std::string& pathEnd) {
    for (const auto& e : errors)
        if (e.path.size() >= pathEnd.size() && e.path.compare(e.path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
            return e.message;
    return {};
}

/// A scene with the four gem pools (templates by kind, in GemManager order) and a HUD of `rows` gem rows.
json scene(const std::vector<std::string>& gemTemplates, int rows, json fragmentPool) {
    // The order of the objects is part of the tests, which name them by index: 0 to 3 are the gem
    // pools, 4 is the fragment pool, then come the HUD and the managers.
    json objects = json::array();
    const char* fields[] = {"Topazio", "Emerald", "Ruby", "Diamond"};
    json manager = {{"type", "GemManager"}};
    for (int i = 0; i < 4; ++i) {
        std::string id = std::string("pool") + fields[i];
        objects.push_back({{"id", id},
                           {"components", {{{"type", "GemManagerBase"}, {"_tileFragPrefab", gemTemplates[i]}}}}});
        manager[fields[i]] = "@" + id + "/GemManagerBase";
    }
    objects.push_back({{"id", "frag"}, {"components", {fragmentPool}}});
    json ui = {{"type", "UIManager"}, {"_listOfGemsHud", json::array()}};
    json hud = {{"components", {{{"type", "Canvas"}}}}, {"children", json::array()}};
    for (int i = 0; i < rows; ++i) {
        std::string id = "row" + std::to_string(i);
        hud["children"].push_back({{"id", id}, {"components", {{{"type", "RectTransform"}}}}});
        ui["_listOfGemsHud"].push_back("@" + id + "/RectTransform");
    }
    objects.push_back(hud);
    objects.push_back({{"id", "managers"}, {"components", {manager, ui}}});
    return {{"objects", objects}};
}

class DropContentRulesTest : public game_test::GameFixture {};

TEST_F(DropContentRulesTest, PoolsWithoutTemplatesGemKindsInTheWrongPoolAndMissingGemRowsAreReported) {
    engine::project();
    const std::vector<std::string> right = {"template:gem_topazio", "template:gem_esmeralda", "template:gem_rubi",
                                            "template:gem_diamante"};
    json fragmentPool = {{"type", "SpawnManagerBase"}, {"_tileFragPrefab", "template:fragment_red"}};
    auto fine = engine::checkSceneJson(scene(right, 4, fragmentPool), "rules.json");
    // An all-correct scene goes first, so that the errors below can be put down to the changes
    // made. fine[0] is read only when the expectation fails, as gtest skips the message otherwise.
    EXPECT_TRUE(fine.empty()) << fine[0].text();

    std::vector<std::string> swapped = right;
    std::swap(swapped[1], swapped[3]);  // the emerald pool holds diamonds
    json noTemplate = {{"type", "SpawnManagerBase"}};
    json notAFragment = {{"type", "SpawnManagerBase"}, {"_tileFragPrefab", "template:gem_rubi"}};
    // Three mistakes go into one scene and each must be reported, so the check may not stop at the
    // first.
    auto errors = engine::checkSceneJson(scene(swapped, 3, noTemplate), "rules.json");
    // This ending fits every pool's path, so errorAt returns the first pool error in the list; the
    // fragment pool's must come before those of the swapped gem pools.
    EXPECT_NE(errorAt(errors, "/components/0/_tileFragPrefab").find("needs its template"), std::string::npos);
    EXPECT_NE(errorAt(errors, "/_listOfGemsHud").find("has 3"), std::string::npos);
    std::string kind = errorAt(errors, "/objects/1/components/0/_tileFragPrefab");
    EXPECT_NE(kind.find("holds Diamante gems but is the Emerald pool"), std::string::npos) << kind;
    // A template is given this time, but it is a gem without the TileFrag that a fragment pool
    // needs.
    auto wrongType = engine::checkSceneJson(scene(right, 4, notAFragment), "rules.json");
    EXPECT_NE(errorAt(wrongType, "/objects/4/components/0/_tileFragPrefab").find("has no TileFrag"), std::string::npos);
}

TEST_F(DropContentRulesTest, ATokenKindIsNamedLikeAGemKind) {
    auto token = [](const char* kind) {
        json scene = {{"objects", {{{"components", {{{"type", "TypeGem"}, {"SelectmyGemType", kind}}}}}}}};
        return engine::checkSceneJson(scene, "rules.json");
    };
    // The token takes the kind's own spelling, Rubi; Ruby is the name of the manager's pool field.
    EXPECT_TRUE(token("Rubi").empty());
    EXPECT_FALSE(errorAt(token("Ruby"), "/SelectmyGemType").empty());
}

}  // namespace

}  // namespace game
