// project.json: layer names, the collision matrix in both notations, tags and the scene list, and its errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/layer_mask.h"
#include "engine/data/project.h"
#include "engine/object/log.h"

namespace {

using engine::LoadError;
using engine::ProjectSettings;

// Runs small JSON texts through engine::parseProject, always under the name content/project.json,
// and checks either the settings returned or the errors collected in the caller's vector. The
// first test also installs its settings as the global project, because LayerMask's name lookups
// take no settings argument, and puts default settings back at the end. The second test walks a
// table of texts with one mistake each and expects one error per text.
ProjectSettings parse(const char* text, std::vector<LoadError>& errors) {
    return engine::parseProject(nlohmann::json::parse(text), "content/project.json", errors);
}

TEST(ProjectSettings, LayersCollisionTagsAndScenesAreRead) {
    std::vector<LoadError> errors;
    ProjectSettings p = parse(R"({
        "layers": ["Default", "Ground", "Player", "", "Bomb", "Pickup"],
        "collision": {"ignore": [["Player", "Bomb"], ["Bomb", "Bomb"]],
                      "masks": {"Pickup": ["Player", "Ground"]}},
        "tags": ["Player"],
        "scenes": ["Boot", "Level1"],
        "firstScene": "Boot"})",
                              errors);
    ASSERT_TRUE(errors.empty()) << errors[0].text();
    EXPECT_EQ(p.layerIndex("Bomb"), 4);
    // Slot 3 holds an empty string, so that layer has an index but can't be looked up by its name.
    EXPECT_EQ(p.layerIndex(""), -1);
    EXPECT_EQ(p.layerName(3), "");
    EXPECT_FALSE(p.layersCollide(2, 4));
    EXPECT_FALSE(p.layersCollide(4, 2));  // kept symmetric
    EXPECT_FALSE(p.layersCollide(4, 4));
    EXPECT_TRUE(p.layersCollide(2, 2));
    EXPECT_TRUE(p.layersCollide(5, 2));
    EXPECT_FALSE(p.layersCollide(5, 0));  // a mask lists everything its layer collides with
    EXPECT_FALSE(p.layersCollide(0, 5));
    EXPECT_FALSE(p.layersCollide(5, 32));
    // Pickup lists Player (2) and Ground (1), so the mask is 2 | 4 = 6. Default (0) is not listed,
    // which is why 5 against 0 is false above.
    EXPECT_EQ(p.collisionMask(5), (1u << 1) | (1u << 2));
    EXPECT_TRUE(p.hasTag("Untagged"));
    EXPECT_TRUE(p.hasTag("Player"));
    EXPECT_EQ(p.startScene(), "Boot");

    engine::setProject(p);
    engine::LogCapture log;
    // The unknown name adds no bit, so Ground and Bomb alone give 2 | 16 = 18.
    EXPECT_EQ(engine::LayerMask::getMask({"Ground", "Bomb", "Nope"}).value, (1u << 1) | (1u << 4));
    EXPECT_EQ(log.countContaining("unknown layer \"Nope\""), 1);
    EXPECT_EQ(engine::LayerMask::nameToLayer("Pickup"), 5);
    // The checks since setProject are non-fatal, so this line runs even when one fails and later
    // tests don't see these layers.
    engine::setProject(ProjectSettings());
}

TEST(ProjectSettings, MistakesAreReportedAtTheirPathAndKeepDefaults) {
    struct Case {
        const char* text;
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {R"({"layers": ["Default", "Default"]})", "/layers/1", "used twice"},
        {R"({"layers": ["Default"], "collision": {"ignore": [["Default", "Lava"]]}})", "/collision/ignore/0/1",
         "unknown layer \"Lava\""},
        {R"({"layers": ["Default", "A", "B"], "collision": {"masks": {"A": ["A"], "B": ["A", "B"]}}})",
         "/collision/masks/A", "A and B disagree"},
        {R"({"scenes": ["One"], "firstScene": "Two"})", "/firstScene", "not in the scene list"},
        {R"({"tags": ["A", 3]})", "/tags/1", "expected a name"},
        {R"({"layer": []})", "/layer", "unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<LoadError> errors;
        parse(c.text, errors);
        // Fatal because errors[0] is read next; a failure here also ends the loop, so later cases
        // don't run.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].path, c.path);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].text();
    }
}

}  // namespace
