// Materials: the file format, its errors (reported with their JSON path, nothing changed), copies, and the
// "material" asset kind the loader uses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/assets.h"
#include "engine/render/material.h"

using namespace engine;
using nlohmann::json;

TEST(MaterialTest, ReadsEverySettingOfAFile) {
    // loadJson returns the list of problems it found; an empty list means the settings were
    // applied.
    Material m;
    auto problems = m.loadJson(json::parse(R"({
        "alpha": 0.5,
        "color": "#ff8000",
        "unlit": true,
        "texture": {"kind": "stripes", "tiling": [12, 3], "offset": [0, 0.25], "color": [0.1, 0.2, 0.3]}
    })"));
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(problems.empty()) << problems.front().path << ": " << problems.front().message;
    EXPECT_FLOAT_EQ(m.color().r, 1.f);
    // The hex digits are read in pairs: ff, 80 and 00 are 255, 128 and 0, each divided by 255.
    EXPECT_NEAR(m.color().g, 128.f / 255.f, 1e-6f);
    EXPECT_FLOAT_EQ(m.color().b, 0.f);
    // nlohmann::json keeps object keys sorted, so a plain walk meets "alpha" before "color". A
    // colour given without alpha must not put it back to 1.
    EXPECT_FLOAT_EQ(m.alpha(), 0.5f) << "alpha overrides the colour's own, whatever the key order";
    EXPECT_TRUE(m.transparent());
    EXPECT_TRUE(m.unlit());
    EXPECT_EQ(m.textureKind(), TextureKind::Stripes);
    EXPECT_EQ(m.textureTiling(), Vec2(12.f, 3.f));
    EXPECT_EQ(m.textureOffset(), Vec2(0.f, 0.25f));
    // Three numbers are enough for a colour; its alpha is then 1.
    EXPECT_EQ(m.secondColor(), Color(0.1f, 0.2f, 0.3f, 1.f));

    // A file describes the whole material: what it leaves out goes back to the defaults.
    ASSERT_TRUE(m.loadJson(json::parse(R"({"color": [0.2, 0.4, 0.6, 1]})")).empty());
    EXPECT_EQ(m.color(), Color(0.2f, 0.4f, 0.6f, 1.f));
    // The alpha of 0.5 from the first load is gone, and with it the transparency.
    EXPECT_FALSE(m.transparent());
    EXPECT_EQ(m.textureKind(), TextureKind::None);
    EXPECT_EQ(m.textureTiling(), Vec2(1.f));
}

TEST(MaterialTest, BadFilesNameTheValueAndChangeNothing) {
    // The path is a JSON pointer to the offending value, and is empty when the root itself is
    // wrong. An array of the wrong length is named as a whole, a bad element by its index: [1, 0]
    // gives /color, but [1, 2, 0] gives /color/1.
    struct Case {
        const char* file;
        const char* path;
    };
    const Case cases[] = {
        {R"([1, 2])", ""},
        {R"({"colour": [1, 0, 0]})", "/colour"},
        {R"({"color": [1, 0]})", "/color"},
        {R"({"color": [1, 2, 0]})", "/color/1"},
        {R"({"color": ["red", 0, 0]})", "/color/0"},
        {R"({"color": "#12345"})", "/color"},
        {R"({"color": "#12345g"})", "/color"},
        {R"({"alpha": 1.5})", "/alpha"},
        {R"({"alpha": "half"})", "/alpha"},
        {R"({"unlit": 1})", "/unlit"},
        {R"({"texture": "stripes"})", "/texture"},
        {R"({"texture": {"kind": "dots"}})", "/texture/kind"},
        {R"({"texture": {"tiling": [1]}})", "/texture/tiling"},
        {R"({"texture": {"offset": [0, "x"]}})", "/texture/offset/1"},
        {R"({"texture": {"scale": [1, 1]}})", "/texture/scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Material m;
        // Values other than the defaults, so that both a partial write and a reset to defaults
        // would show up after the failed load.
        m.setColor({0.3f, 0.3f, 0.3f, 1.f});
        m.setTextureTiling({4.f, 4.f});
        auto problems = m.loadJson(json::parse(c.file));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].path, c.path);
        EXPECT_FALSE(problems[0].message.empty());
        EXPECT_EQ(m.color(), Color(0.3f, 0.3f, 0.3f, 1.f));
        EXPECT_EQ(m.textureTiling(), Vec2(4.f, 4.f));
    }
    // Every problem of a file is reported, not only the first.
    Material m;
    // Three colour components out of range, one wrong type for "unlit" and one for "kind" make
    // five.
    EXPECT_EQ(m.loadJson(json::parse(R"({"color": [2, 2, 2], "unlit": "no", "texture": {"kind": 3}})")).size(), 5u);
}

TEST(MaterialTest, CopiesAreIndependentHandles) {
    Material original;
    original.setName("belt");
    original.setTextureKind(TextureKind::Checker);
    original.setTextureTiling({2.f, 5.f});
    auto copy = original.clone();
    // A clone gets a slot of its own while its name and settings are carried over; the later
    // change of tiling must not reach the original.
    EXPECT_NE(copy->slot(), original.slot());
    EXPECT_EQ(copy->name(), "belt");
    EXPECT_EQ(copy->textureKind(), TextureKind::Checker);
    copy->setTextureTiling({12.f, 6.f});
    EXPECT_EQ(original.textureTiling(), Vec2(2.f, 5.f));
}

TEST(MaterialTest, AssetKindBuildsMaterialsAndReportsBadFiles) {
    const AssetKind* kind = findAssetKind("material");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->folder, "materials");
    // Looking the kind up by its name and by its C++ type must lead to the same registered entry.
    EXPECT_EQ(findAssetKind(typeid(Material)), kind);

    std::vector<LoadError> errors;
    json good = json::parse(R"({"color": "#00ff00"})");
    // The request only points at the JSON and the error list, so both have to outlive the call to
    // load.
    AssetRequest request{"material", "grass", "content/materials/grass.json", "content/materials/grass.json", &good,
                         &errors};
    auto made = kind->load(request);
    // made keeps ownership; grass is a typed view of it and is valid only as long as made is.
    auto* grass = dynamic_cast<Material*>(made.get());
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->name(), "grass");
    EXPECT_EQ(grass->color(), Color(0.f, 1.f, 0.f, 1.f));
    EXPECT_TRUE(errors.empty());

    json bad = json::parse(R"({"texture": {"kind": "dots"}})");
    // The rest of the request is reused, so the error must carry the same file along with the path
    // inside it.
    request.json = &bad;
    EXPECT_EQ(kind->load(request), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "content/materials/grass.json");
    EXPECT_EQ(errors[0].path, "/texture/kind");

    request.json = nullptr;  // no such file
    // Without this the error from the bad file would still be in the list. A missing file gives a
    // null result but reports nothing, so null alone does not mean that an error was recorded.
    errors.clear();
    EXPECT_EQ(kind->load(request), nullptr);
    EXPECT_TRUE(errors.empty());
}
