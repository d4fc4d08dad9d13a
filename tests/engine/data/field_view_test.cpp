// What the developer inspector sees of a loaded component: each registered field's value as loaded, simple values
// and enums edited in place on the live component, and every other type as readable text.
#include <gtest/gtest.h>

#include <map>

#include "data_fixture.h"
#include "engine/data/scene_file.h"

namespace datatest {
namespace {

class FieldViews : public FixtureContent {
protected:
    void SetUp() override {
        // Must come first: it registers Probe and opens the fixture folder, and the scene loaded
        // below needs both.
        FixtureContent::SetUp();
        engine::useSceneFiles(world);
        world.loadSceneNow("Fixture");
        probe = world.findObject("Alpha", true)->getComponent<Probe>();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests may
        // use probe without checking it.
        ASSERT_NE(probe, nullptr);
        // The views are taken once, right after loading. Those of simple fields hold pointers into
        // the live component, so they must not be used after it is destroyed.
        for (const engine::FieldInfo* field : engine::registry::typeOf(*probe)->fields())
            views[field->name] = field->view(*probe);
    }
    engine::World world;
    Probe* probe = nullptr;
    std::map<std::string, engine::FieldView> views;
};

TEST_F(FieldViews, SimpleFieldsAndEnumsAreEditedOnTheLiveComponent) {
    *std::get<bool*>(views.at("b").value) = false;
    *std::get<int*>(views.at("i").value) = 42;
    *std::get<float*>(views.at("f").value) = 9.f;
    *std::get<std::string*>(views.at("s").value) = "edited";
    std::get<engine::Vec3*>(views.at("v3").value)->y = -1.f;
    std::get<engine::Color*>(views.at("tint").value)->a = 1.f;
    EXPECT_FALSE(probe->b);
    EXPECT_EQ(probe->i, 42);
    EXPECT_EQ(probe->f, 9.f);
    EXPECT_EQ(probe->s, "edited");
    // Writing y through the view left the loaded x and z as they were.
    EXPECT_EQ(probe->v3, engine::Vec3(1, -1, 3));
    EXPECT_EQ(probe->tint.a, 1.f);

    // An enum has no typed pointer to write through; its view carries the number, the name and a
    // setter instead. The number is the enumerator's own value, 5 for Angry, and not its position
    // 1 in the list of names.
    const engine::FieldView& mood = views.at("mood");
    ASSERT_NE(mood.enumType, nullptr);
    EXPECT_EQ(mood.enumValue, 5);
    EXPECT_EQ(mood.text, "Angry");
    mood.setEnum(0);
    EXPECT_EQ(probe->mood, Mood::Calm);
}

TEST_F(FieldViews, OtherTypesReadAsTextAndAreNotEditable) {
    // Being made of simple values does not make a field editable: ints is a list of plain integers
    // and still reads as text. The empty third entry of objs shows as none instead of being left
    // out, so positions in the text match the list.
    const std::map<std::string, std::string> expected = {
        {"obj", "Gamma"},
        {"tr", "Transform on Beta"},
        {"other", "Probe on Beta"},
        {"any", "Marker on Gamma"},
        {"note", "asset"},
        {"tmpl", "template:probe_pair"},
        {"mask", "Ground, Tile"},
        {"maskBits", "Default, Player"},
        {"ints", "[1, 2, 3]"},
        {"objs", "[Beta, Gamma, none]"},
        {"onClick", "[Press on Probe on Beta, Add on Probe on Beta, SetActive on Panel]"},
    };
    for (const auto& [name, text] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(views.at(name).text, text);
        EXPECT_FALSE(views.at(name).editable());
    }
    // Destroyed targets read as none, as the game's own checks see them.
    world.destroy(*world.findObject("Beta", true));
    world.step(1.f / 60.f);
    // Takes a new view, since the ones in the map were made while Beta still existed.
    EXPECT_EQ(engine::registry::typeOf(*probe)->findField("other")->view(*probe).text, "none");
}

}  // namespace
}  // namespace datatest
