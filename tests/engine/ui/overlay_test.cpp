// The overlay builder, run headless: images and text become triangles in window pixels in hierarchy order,
// with colours tinted by buttons; hidden and switched-off parts draw nothing.
#include <gtest/gtest.h>

#include "engine/object/draw_list.h"
#include "engine/ui/font.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {
// Packs red into the lowest byte and alpha into the highest, the layout the vertex colours are
// compared in: rgba(0, 0, 255, 255) is 0xFFFF0000.
std::uint32_t rgba(int r, int g, int b, int a) {
    return static_cast<std::uint32_t>(r | (g << 8) | (b << 16) | (a << 24));
}
}  // namespace

TEST(UiOverlay, ImagesDrawInHierarchyOrderInWindowPixels) {
    UiFixture f(540, 960);
    RectTransform* back = f.rect("back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    back->gameObject().addComponent<Image>()->color = {1, 0, 0, 1};
    RectTransform* front = f.rect("front", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, &back->gameObject());
    front->gameObject().addComponent<Image>()->color = {0, 0, 1, 1};
    RectTransform* off = f.rect("off", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // Sits at the centre like the other two, so if it were drawn it would add six indices to the
    // count below.
    off->gameObject().addComponent<Image>()->setEnabled(false);

    const OverlayDrawList& list = f.world.service<Overlay>().build(540, 960);
    ASSERT_EQ(list.commands.size(), 1u) << "untextured shapes share one command";
    EXPECT_EQ(list.commands[0].image, nullptr);
    ASSERT_EQ(list.indices.size(), 12u) << "two quads; the switched-off image draws nothing";
    // A quad takes six indices, so index 0 belongs to the first shape drawn and index 11 to the
    // last. Later triangles cover earlier ones, which puts the child on top of its parent.
    EXPECT_EQ(list.vertices[list.indices[0]].rgba, rgba(255, 0, 0, 255)) << "parent first";
    EXPECT_EQ(list.vertices[list.indices[11]].rgba, rgba(0, 0, 255, 255));
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // The first six indices are the back quad. Going through the indices rather than the vertex
    // array keeps the front quad out of the bounds.
    for (int i = 0; i < 6; ++i) {
        const OverlayVertex& v = list.vertices[list.indices[i]];
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    EXPECT_FLOAT_EQ(minX, 170.f);  // 400 x 200 units at half scale, centred in 540 x 960
    EXPECT_FLOAT_EQ(maxX, 370.f);
    EXPECT_FLOAT_EQ(minY, 430.f);
    EXPECT_FLOAT_EQ(maxY, 530.f);
}

TEST(UiOverlay, ButtonsTintTheirSubtreeAndHiddenCanvasesDrawNothing) {
    UiFixture f;
    Button* b = f.button("b", {540, 960}, {200, 100});
    // On white the tint comes through unchanged, so the vertex colour must equal disabledTint
    // itself.
    b->gameObject().getComponent<Image>()->color = {1, 1, 1, 1};
    b->interactable = false;
    const OverlayDrawList& dimmed = f.world.service<Overlay>().build(1080, 1920);
    ASSERT_FALSE(dimmed.vertices.empty());
    Color d = b->disabledTint;
    EXPECT_EQ(dimmed.vertices[0].rgba, rgba(std::lround(d.r * 255), std::lround(d.g * 255), std::lround(d.b * 255),
                                            std::lround(d.a * 255)));
    f.canvas->setEnabled(false);
    EXPECT_TRUE(f.world.service<Overlay>().build(1080, 1920).vertices.empty());
}

TEST(UiOverlay, TextUsesTheFontAtlasAndFollowsItsAlignment) {
    if (!Font::standard(false)) GTEST_SKIP() << "DejaVu Sans is not installed";
    UiFixture f;
    RectTransform* rt = f.rect("label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 100});
    Text* text = rt->gameObject().addComponent<Text>();
    text->text = "LEVEL 1";
    text->fontSize = 48;
    text->color = {0, 1, 0, 1};

    // Rebuilds the overlay for one alignment and returns the leftmost and rightmost x of the glyph
    // quads in window pixels.
    auto glyphSpan = [&](TextAlign align) {
        text->alignment = align;
        const OverlayDrawList& list = f.world.service<Overlay>().build(1080, 1920);
        EXPECT_EQ(list.commands.size(), 1u);
        EXPECT_NE(list.commands[0].image, nullptr);
        EXPECT_EQ(list.indices.size(), 6u * 6u) << "six glyphs; the space has none";
        float minX = 1e9f, maxX = -1e9f;
        for (const OverlayVertex& v : list.vertices) minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        EXPECT_EQ(list.vertices[0].rgba, rgba(0, 255, 0, 255));
        return std::pair{minX, maxX};
    };
    auto [leftMin, leftMax] = glyphSpan(TextAlign::Left);
    auto [rightMin, rightMax] = glyphSpan(TextAlign::Right);
    auto [midMin, midMax] = glyphSpan(TextAlign::Center);
    // The 800-unit rectangle is centred on x = 540 at scale 1, so it runs from 140 to 940.
    EXPECT_NEAR(leftMin, 140.f, 8.f) << "starts at the rectangle's left edge";
    EXPECT_NEAR(rightMax, 940.f, 8.f) << "ends at its right edge";
    EXPECT_NEAR((midMin + midMax) / 2, 540.f, 6.f);
    // Alignment may only shift the line; its width has to stay the same.
    EXPECT_NEAR(leftMax - leftMin, rightMax - rightMin, 0.01f);

    const OverlayImage& atlas = Font::standard(false)->atlas(48);
    EXPECT_GT(atlas.width, 0);
    // Four entries per pixel, one for each colour channel.
    EXPECT_EQ(atlas.rgba.size(), static_cast<std::size_t>(atlas.width * atlas.height * 4));
}

TEST(UiOverlay, TextWrapsAtSpacesAndDecodesUtf8) {
    if (!Font::standard(false)) GTEST_SKIP() << "DejaVu Sans is not installed";
    Font& font = *Font::standard(false);
    float wordWidth = font.measure(U"Esmeralda", 32);
    // One and a half word widths hold one word but not two, so the space breaks the first line and
    // the newline makes the third.
    auto lines = font.layout(decodeUtf8("Esmeralda Esmeralda\nDiamante"), 32, wordWidth * 1.5f);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, U"Esmeralda");
    EXPECT_EQ(lines[2].text, U"Diamante");
    // The width is that of the word alone: the space at the break is not counted.
    EXPECT_NEAR(lines[0].width, wordWidth, 1e-3f);

    EXPECT_EQ(decodeUtf8("Topázio"), U"Top\u00E1zio");
    // 0xC3 opens a two-byte sequence, but the string ends there.
    EXPECT_EQ(decodeUtf8("a\xC3"), U"a\uFFFD") << "a cut sequence is replaced, not read past the end";
    // 0xFF can never occur in UTF-8, and the byte after it must survive. The literal is split
    // because the hex escape would otherwise take in the b as another digit.
    EXPECT_EQ(decodeUtf8("\xFF" "b"), U"\uFFFDb");
    EXPECT_FALSE(Font::covered(U'\u4E00'));
}
