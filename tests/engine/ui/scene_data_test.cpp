// UI from scene data: the registered fields build a canvas, a bound button and a joystick; a click through Input
// runs the bindings in order; broken UI data is a load error naming the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/load_error.h"
#include "engine/data/registry.h"
#include "engine/data/scene_file.h"
#include "ui_fixture.h"

using namespace engine;

namespace {
// Records what the bindings call, in order. Hit always pushes 1 and Add pushes its argument, so
// one vector shows which methods ran, in what sequence and with what value.
struct ClickTarget : Component {
    std::vector<int> calls;
    void Hit() { calls.push_back(1); }
    void Add(int n) { calls.push_back(n); }

    // The names given here are the strings that an onClick entry's "method" field refers to, so
    // renaming one means changing the scene text as well.
    static void describe(ComponentType<ClickTarget>& type) {
        type.method("Hit", &ClickTarget::Hit);
        type.method("Add", &ClickTarget::Add);
    }
};

// The broken-data test addresses fields by position in this tree: /objects/1 is the canvas, its
// children/0 the stick and children/1 the panel. Inserting or reordering an entry shifts those
// pointers.
nlohmann::json uiScene() {
    return nlohmann::json::parse(R"({
      "objects": [
        {"id": "target", "components": [{"type": "UiTestClickTarget"}]},
        {"id": "canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}],
         "children": [
           {"id": "stick", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
              {"type": "Joystick", "deadZone": 0.2, "snapX": true, "background": "@ring/RectTransform",
               "handle": "@knob/RectTransform"}],
            "children": [
              {"id": "ring", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]},
                                           {"type": "Image", "cornerRadius": 150, "color": "#ffffff80"}],
               "children": [{"id": "knob", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
                                                          {"type": "Image", "cornerRadius": 50}]}]}]},
           {"id": "panel", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                           "pivot": [1, 1], "anchoredPosition": [-20, -20], "sizeDelta": [400, 200]},
                                          {"type": "Image", "color": [0.1, 0.1, 0.1, 0.8], "cornerRadius": 24}],
            "children": [
              {"id": "buy", "components": [
                 {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]},
                 {"type": "Image", "fillMethod": "Horizontal", "fillAmount": 0.5},
                 {"type": "Button", "onClick": [
                    {"target": "@target/UiTestClickTarget", "method": "Hit"},
                    {"target": "@target/UiTestClickTarget", "method": "Add", "argument": 7},
                    {"target": "@panel", "method": "SetActive", "argument": false}]}],
               "children": [{"id": "label", "components": [
                 {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "Text", "text": "BUY", "fontSize": 60, "bold": true, "alignment": "Right"}]}]}]}]}
      ]})");
}
}  // namespace

// Goes all the way from JSON text to a click: load, step one frame, click at a canvas point, then
// look at what the bound methods left behind.
TEST(UiSceneData, ButtonBindingsFromTheSceneRunOnAClickThroughInput) {
    registerComponent<ClickTarget>("UiTestClickTarget");
    World world;
    auto roots = loadSceneJson(world, uiScene(), "ui-test");
    ASSERT_EQ(roots.size(), 2u);
    // Roots come back in the order of the scene's "objects", so index 0 is the click target and
    // index 1 the canvas.
    auto* target = roots[0]->getComponent<ClickTarget>();
    GameObject* panel = world.findObject("panel");
    ASSERT_TRUE(target && panel);
    world.step(1.f / 60);

    // The panel spans x 660 to 1060 and y 1700 to 1900, so the point (860, 1800) clicked below is
    // the centre of both panel and button.
    Input& input = world.service<Input>();
    // The panel is 400 x 200 at the top-right, 20 units in; the button fills it less 20 units on each side.
    input.clickCanvas({1080 - 220, 1920 - 120});
    EXPECT_EQ(target->calls, (std::vector<int>{1, 7}));
    EXPECT_FALSE(panel->activeSelf()) << "the last binding hid the panel";

    // The very same point again: the count stays at 2 only because the panel above the button is
    // now inactive.
    input.clickCanvas({1080 - 220, 1920 - 120});
    EXPECT_EQ(target->calls.size(), 2u) << "a hidden button takes no clicks";

    // The label sits under the panel that the click just hid, hence the extra true in this lookup;
    // the stick below is still active and needs none.
    auto* text = world.findObject("label", true)->getComponent<Text>();
    EXPECT_EQ(text->alignment, TextAlign::Right);
    EXPECT_TRUE(text->bold);
    auto* stick = world.findObject("stick")->getComponent<Joystick>();
    // The press lands in the stick's area, the lower half of the canvas. Deflection counts from
    // this point over the ring's radius of 150: 60 / 150 = 0.4 and 40 / 150 = 0.27.
    input.pointerDownCanvas({500, 300});
    input.pointerMoveCanvas({560, 340});  // 0.4 right, 0.27 up: snapped x, y kept
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1.f);
    EXPECT_NEAR(stick->Vertical(), 40.f / 150.f, 1e-4f);
}

TEST(UiSceneData, BrokenUiDataIsALoadErrorAtItsField) {
    // The type has to be registered before any scene naming it is checked, and each test does so
    // itself because it may run alone.
    registerComponent<ClickTarget>("UiTestClickTarget");
    struct Case {
        const char* pointer;  // JSON pointer to change
        nlohmann::json value;
        // Looked for in the first error's path. It need not be the changed field: an anchorMax of
        // 1.5 is reported at anchorMin.
        const char* errorPath;
    } cases[] = {
        {"/objects/1/children/1/children/0/components/1/fillAmount", 1.5, "fillAmount"},
        {"/objects/1/children/1/children/0/components/1/fillMethod", "Diagonal", "fillMethod"},
        {"/objects/1/children/0/components/1/deadZone", 1.0, "deadZone"},
        {"/objects/1/children/0/components/1/handle", "@ring/RectTransform", "handle"},
        {"/objects/1/children/0/components/0/anchorMax", nlohmann::json::array({1, 1.5}), "anchorMin"},
        {"/objects/1/components/0/referenceResolution", nlohmann::json::array({0, 1920}), "referenceResolution"},
        {"/objects/1/children/1/children/0/components/2/onClick/0/method", "Nope", "onClick"},
        {"/objects/1/children/1/children/0/children/0/components/1/fontSize", 0, "fontSize"},
    };
    // The unchanged scene must pass first, or an error below could come from the scene and not
    // from the edit.
    EXPECT_TRUE(checkSceneJson(uiScene(), "ui-test").empty());
    for (const Case& c : cases) {
        // A new copy for each case, so that one broken value never carries over into the next.
        nlohmann::json scene = uiScene();
        // Indexing by pointer creates a missing key instead of failing, so a misspelt last part
        // would add a field and leave the intended one as it was.
        scene[nlohmann::json::json_pointer(c.pointer)] = c.value;
        auto errors = checkSceneJson(scene, "ui-test");
        ASSERT_FALSE(errors.empty()) << c.pointer;
        EXPECT_NE(errors[0].path.find(c.errorPath), std::string::npos) << errors[0].text();
    }

    // An image outside any canvas would never be seen.
    nlohmann::json stray = nlohmann::json::parse(R"({"objects": [{"id": "lost", "components": [
        {"type": "RectTransform"}, {"type": "Image"}]}]})");
    auto errors = checkSceneJson(stray, "ui-test");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("Canvas"), std::string::npos);
}
