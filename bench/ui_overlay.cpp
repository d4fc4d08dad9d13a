// Cost of one UI frame on a HUD of N buttons (rounded image + label each) over a scene of 2000 plain objects:
// building the overlay draw list (layout, shapes, glyph quads) and hit-testing one tap, against the same quads
// written straight from stb_truetype's packed glyphs and a bare scan over the same rectangles.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "engine/object/draw_list.h"
#include "engine/object/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

constexpr int kWidth = 540, kHeight = 960;

// Eleven characters for any index below 900, so each button costs the same number of glyphs. They
// are all printable ASCII, which the glyph lookup in RawStbQuads relies on.
std::string label(int i) { return "UPGRADE " + std::to_string(100 + i); }

// The world both UI benchmarks run on: one canvas whose buttons each carry a stretched text child,
// beside 2000 objects that are given no components and sit outside the canvas.
struct Hud {
    World world;
    Hud(int buttons) {
        for (int i = 0; i < 2000; ++i) world.createObject("tile");
        GameObject* canvas = world.createObject("Canvas");
        canvas->addComponent<Canvas>();
        for (int i = 0; i < buttons; ++i) {
            GameObject* b = world.createObject("button", &canvas->transform());
            auto* rt = b->addComponent<RectTransform>();
            // Buttons are 36 high and 40 apart, which leaves a gap of 4, so neighbours don't
            // overlap. The raw benchmarks use these numbers halved: 350 wide, 18 high, 20 apart.
            rt->setFixed({0.5f, 1.f}, {700, 36}, {0, -30.f - 40.f * i});
            b->addComponent<Image>()->cornerRadius = 12;
            b->addComponent<Button>();
            GameObject* l = world.createObject("label", &b->transform());
            l->addComponent<RectTransform>()->setStretch();
            Text* t = l->addComponent<Text>();
            t->text = label(i);
            t->fontSize = 30;
        }
        world.service<Input>().setScreenSize(kWidth, kHeight);
    }
};

void UiOverlayBuild(benchmark::State& state) {
    Hud hud(int(state.range(0)));
    Overlay& overlay = hud.world.service<Overlay>();
    // The service is looked up once outside the loop, so only the build is timed.
    for (auto _ : state) benchmark::DoNotOptimize(overlay.build(kWidth, kHeight).vertices.data());
}

// The same output without the UI layer: glyph quads from a packed stb_truetype atlas and one quad per button.
void RawStbQuads(benchmark::State& state) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> pixels(256 * 256);
    stbtt_packedchar chars[95];
    stbtt_pack_context pack{};
    stbtt_PackBegin(&pack, pixels.data(), 256, 256, 0, 1, nullptr);
    // Packs the 95 characters from code 32 (space) to 126 at 16 pixels high. Reading the font and
    // packing it happen before the loop, so only writing quads is timed.
    stbtt_PackFontRange(&pack, ttf.data(), 0, 16.f, 32, 95, chars);
    stbtt_PackEnd(&pack);
    int buttons = int(state.range(0));
    std::vector<std::string> labels;
    for (int i = 0; i < buttons; ++i) labels.push_back(label(i));
    OverlayDrawList list;
    for (auto _ : state) {
        list.clear();
        for (int i = 0; i < buttons; ++i) {
            float y = 15.f + 20.f * float(i);
            // Indices count from the start of the whole list, so the base is taken before the
            // corners are added. Button 0 writes 12 quads (its own and 11 glyphs), 48 vertices, so
            // button 1 starts at 48.
            auto base = std::uint32_t(list.vertices.size());
            list.vertices.push_back({95, y, 0, 0, 0xffffffff});
            list.vertices.push_back({445, y, 0, 0, 0xffffffff});
            list.vertices.push_back({445, y + 18, 0, 0, 0xffffffff});
            list.vertices.push_back({95, y + 18, 0, 0, 0xffffffff});
            // Two triangles sharing the diagonal from the first corner to the third.
            list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            float x = 200.f, baseline = y + 14.f;
            for (char c : labels[std::size_t(i)]) {
                stbtt_aligned_quad q;
                // The table starts at code 32, so 'U' (85) is entry 53. The call moves x on by the
                // glyph's advance, which places the next letter. A space gets a quad too.
                stbtt_GetPackedQuad(chars, 256, 256, c - 32, &x, &baseline, &q, 0);
                auto b = std::uint32_t(list.vertices.size());
                list.vertices.push_back({q.x0, q.y0, q.s0, q.t0, 0xffffffff});
                list.vertices.push_back({q.x1, q.y0, q.s1, q.t0, 0xffffffff});
                list.vertices.push_back({q.x1, q.y1, q.s1, q.t1, 0xffffffff});
                list.vertices.push_back({q.x0, q.y1, q.s0, q.t1, 0xffffffff});
                list.indices.insert(list.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            }
        }
        benchmark::DoNotOptimize(list.vertices.data());
    }
}

void UiHitTest(benchmark::State& state) {
    Hud hud(int(state.range(0)));
    UiSystem& ui = hud.world.service<UiSystem>();
    // The same point as in RawRectScan, so the two figures can be set side by side.
    for (auto _ : state) benchmark::DoNotOptimize(ui.findButtonAt({270, 40}));
}

void RawRectScan(benchmark::State& state) {
    std::vector<UiRect> rects;
    // Rectangle i covers y from 15 + 20i to 33 + 20i, so the tap at y = 40 falls only in rectangle
    // 1 (35 to 53).
    for (int i = 0; i < state.range(0); ++i) rects.push_back({{95, 15.f + 20.f * i}, {445, 33.f + 20.f * i}});
    for (auto _ : state) {
        const UiRect* top = nullptr;
        // There is no early exit: the last rectangle containing the point wins, as the one drawn
        // on top would, and the cost grows with the count. With no hit the result stays null.
        for (const UiRect& r : rects)
            if (r.contains({270, 40})) top = &r;
        benchmark::DoNotOptimize(top);
    }
}

}  // namespace

// Each UI benchmark and its raw counterpart run with the same button counts, so rows with equal
// arguments can be compared.
BENCHMARK(UiOverlayBuild)->Arg(10)->Arg(40);
BENCHMARK(RawStbQuads)->Arg(10)->Arg(40);
BENCHMARK(UiHitTest)->Arg(10)->Arg(40);
BENCHMARK(RawRectScan)->Arg(10)->Arg(40);
