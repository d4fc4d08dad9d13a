// The content check of where things are sold: the shipped levels pass, and a sale point or gem sale point that lies
// outside the volume selling its items is reported at the component that sends them there.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "game/resources/sale_point_check.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using nlohmann::json;

using SalePointCheckTest = game_test::GameFixture;

std::vector<engine::LoadError> checkLevel(const std::string& level, const std::function<void(json&)>& edit = {}) {
    std::vector<engine::LoadError> errors;
    auto scene = engine::readJsonFile(engine::contentDir() / "scenes" / (level + ".json"), level, errors);
    EXPECT_TRUE(scene);
    if (!scene) return errors;
    if (edit) edit(*scene);
    return engine::checkSceneJson(*scene, level + ".json", {checkSalePoints});
}

json& copyOf(json& scene, const char* templ) {
    for (json& object : scene["objects"])
        if (object.value("template", "") == templ) return object;
    ADD_FAILURE() << "no copy of " << templ;
    static json none;
    return none;
}

TEST_F(SalePointCheckTest, TheShippedLevelsSellWhereItemsGlide) {
    for (const char* level : {"Level1", "Level2"}) {
        auto errors = checkLevel(level);
        EXPECT_TRUE(errors.empty()) << level << ": " << errors[0].text();
    }
}

TEST_F(SalePointCheckTest, AVolumeMovedAwayFromItsSalePointIsReportedAtTheSender) {
    struct Case {
        const char* templ;
        const char* volume;  // the id, in the template, of the object with the selling trigger
        const char* sender;  // the object that sends its items there
        const char* says;
    };
    const Case cases[] = {
        {"template:sale_area", "moneyArea", "SaleArea", "outside every money area's trigger volume"},
        {"template:gem_trade", "gemSale", "GemTrade", "outside every SaleGem trigger volume"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        auto errors = checkLevel("Level1", [&](json& scene) {
            copyOf(scene, c.templ)["overrides"][c.volume] = {
                {"components", {{{"type", "BoxCollider"}, {"center", {0, 6, 0}}}}}};
        });
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "Level1.json") << "the scene that placed them apart";
        EXPECT_NE(errors[0].message.find(std::string("\"") + c.sender + "\""), std::string::npos) << errors[0].message;
        EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].message;
    }
}

}  // namespace

}  // namespace game
