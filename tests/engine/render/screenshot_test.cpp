// A real frame through the window back end and the GL device, with no display (SDL's offscreen driver): a small
// scene of boxes, a capsule, a line and a particle burst with a UI panel on top, written to a PNG and checked
// where each thing should appear.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/app/window_sdl.h"
#include "engine/object/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

// The image as rows of four bytes per pixel, red first, with row 0 at the top of the screen.
// Screen positions from the renderer can therefore index it directly.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    // The byte offset is (y * width + x) * 4, so on a 540-wide picture pixel (1, 1) starts at byte
    // 2164. Alpha is dropped. The caller must keep x and y inside the picture, since nothing is
    // clamped here.
    Rgb at(int x, int y) const {
        const std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    /// Pixels in the rectangle for which `test` holds.
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        // The rectangle excludes x1 and y1 and is clipped to the picture, so a probe near the
        // border counts fewer pixels instead of reading outside the buffer.
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) n += test(at(x, y));
        return n;
    }
};

/// Records where points of the scene land on screen, as the renderer projects them, every frame (into storage
/// of the test: the window loop ends by destroying every object).
struct Probe : Component {
    std::vector<Vec3> points;
    // Must be set before the first frame runs, because onLateUpdate writes through it
    // unconditionally.
    std::vector<std::optional<ScreenProjection>>* seen = nullptr;
    void onLateUpdate() override {
        Renderer& r = world().service<Renderer>();
        // Clearing first leaves only the latest frame's projections, one per point and in the
        // order of `points`. After the run they therefore belong to the last update, close to the
        // frame that was saved.
        seen->clear();
        for (Vec3 p : points)
            seen->push_back(r.projectToScreen(p, Vec2(float(r.viewportWidth()), float(r.viewportHeight()))));
    }
};

/// Shows its objects once `afterFrames` frames have run.
struct ShowLater : Component {
    std::vector<GameObject*> objects;
    int afterFrames = 0;
    void onUpdate() override {
        // Starting at 4 the counter reads 3, 2, 1, 0, so the objects appear on the fourth update.
        // It then goes negative, which makes this happen once; a start of 0 skips straight to -1
        // and shows nothing.
        if (--afterFrames == 0)
            for (GameObject* g : objects) g->setActive(true);
    }
};

// Shared scaffolding: a test builds its scene with the helpers, calls shoot() once, then compares
// the picture with positions a Probe collected during the run.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No display needed, in CI or under xvfb-run alike.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // STACKMINE_SCREENSHOT_DIR keeps the picture for a person to look at.
        if (const char* dir = std::getenv("STACKMINE_SCREENSHOT_DIR")) {
            keep = true;
            // Each test writes this same name, so after a run of several the picture left here
            // comes from the last one.
            file = std::filesystem::path(dir) / "render_demo.png";
        } else {
            // The process id keeps test processes running in parallel from overwriting each
            // other's picture.
            file = std::filesystem::temp_directory_path() / ("stackmine_render_" + std::to_string(getpid()) + ".png");
        }
    }
    void TearDown() override {
        if (!keep) std::filesystem::remove(file);
    }

    // The fixture owns the material and hands out a raw pointer. That pointer stays valid while
    // the vector grows, since only the unique_ptrs move.
    Material* material(Color c, TextureKind kind = TextureKind::None, Color second = Color(0, 0, 0, 1),
                       Vec2 tiling = Vec2(1.f)) {
        materials.push_back(std::make_unique<Material>());
        Material* m = materials.back().get();
        m->setColor(c);
        m->setTextureKind(kind);
        m->setSecondColor(second);
        m->setTextureTiling(tiling);
        return m;
    }
    // Materials are added in the order given. For a box, sub-mesh 0 is the sides and sub-mesh 1
    // the top, so the demo tiles pass their side colour first and the top colour second.
    GameObject* object(const char* name, MeshKind kind, Vec3 position, Vec3 scale, std::vector<Material*> mats) {
        GameObject* g = world.createObject(name);
        g->transform().setPosition(position);
        g->transform().setLocalScale(scale);
        auto* r = g->addComponent<MeshRenderer>();
        r->mesh = kind;
        for (Material* m : mats) r->materials.push_back(m);
        return g;
    }
    RectTransform* rect(const char* name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
        GameObject* g = world.createObject(name, &parent->transform());
        auto* rt = g->addComponent<RectTransform>();
        // Equal anchors pin the rectangle to one point of its parent, so sizeDelta is its full
        // size, and the centred pivot makes `position` the offset of its middle from that point.
        rt->anchorMin = rt->anchorMax = anchor;
        rt->pivot = Vec2(0.5f);
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }
    // Runs the world for the given number of frames and reads back the PNG. The run destroys the
    // scene's objects, so pointers to them must not be used afterwards; anything a test needs
    // later has to be copied out before, or go through Probe.
    Picture shoot(int frames) {
        WindowSettings settings;
        settings.screenshotPath = file.string();
        settings.frames = frames;
        // EXPECT and not ASSERT, because gtest's fatal assertions can only be used in functions
        // returning void.
        EXPECT_EQ(runWindowed(world, settings), 0);
        Picture p;
        int channels = 0;
        // The final 4 forces four channels whatever the PNG holds, which is the stride Picture::at
        // assumes. If loading fails, `pixels` stays empty.
        std::uint8_t* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 4);
        if (data) {
            p.pixels.assign(data, data + std::size_t(p.width) * p.height * 4);
            stbi_image_free(data);
        }
        return p;
    }

    std::filesystem::path file;
    bool keep = false;
    // Declared before `world` so that it is destroyed after it: renderers hold raw pointers to
    // these materials.
    std::vector<std::unique_ptr<Material>> materials;
    World world;
};

}  // namespace

TEST_F(ScreenshotTest, DemoSceneShowsEachThingWhereTheCameraPutsIt) {
    object("ground", MeshKind::Plane, {0, 0, 0}, {30, 1, 30},
           {material({0.55f, 0.75f, 0.45f, 1}, TextureKind::Checker, {0.45f, 0.65f, 0.35f, 1}, {15, 15})});
    Material* red = material({0.9f, 0.15f, 0.1f, 1});
    Material* blue = material({0.15f, 0.3f, 0.95f, 1});
    Material* top = material({0.95f, 0.85f, 0.2f, 1});
    // Three columns 1.02 apart and three rows one unit apart, standing on the ground. The middle
    // row is blue and the others red, so a vertical offset in projection would show up as the
    // wrong colour.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) object("tile", MeshKind::Box, {-2.5f + x * 1.02f, 0.5f + y, 3}, {1, 1, 1}, {y == 1 ? blue : red, top});
    GameObject* player = object("player", MeshKind::Capsule, {1.5f, 1, 0}, {1, 1, 1}, {material({0.95f, 0.8f, 0.1f, 1})});

    auto* line = world.createObject("path")->addComponent<LineRenderer>();
    line->width = 0.12f;
    line->color = {1, 1, 1, 1};
    // An arc from the player to the tiles. At i = 8, t is 0.5 and the point is (-0.25, 3.5, 1.5),
    // the highest of the path, which keeps the probed spot well clear of the ground.
    for (int i = 0; i <= 16; ++i) {
        float t = float(i) / 16.f;
        line->positions.push_back(Vec3(1.5f, 1.5f, 0.f) + Vec3(-3.5f * t, 4.f * t * (1.f - t) * 2.f, 3.f * t));
    }
    GameObject* fx = world.createObject("explosion");
    fx->transform().setPosition({3.5f, 2.5f, 3.f});
    auto* burst = fx->addComponent<ParticleBurst>();
    // The long lifetime keeps particles alive when the picture is taken. Without gravity they stay
    // spread around the probed centre, and equal start and end colours keep them orange at any
    // age.
    burst->lifetime = 10.f;
    burst->speed = 3.f;
    burst->gravity = 0.f;
    burst->startColor = burst->endColor = {1.f, 0.45f, 0.f, 1.f};

    world.createObject("sun")->addComponent<Light>()->transform().setRotation(eulerDegrees({50, 30, 0}));
    world.createObject("camera")->addComponent<Camera>();
    auto* rig = world.createObject("rig")->addComponent<VirtualCamera>();
    rig->follow = &player->transform();
    rig->lookAt = &player->transform();
    rig->offset = {0.f, 7.f, -9.f};

    // A panel with a title and a button at the bottom of a 1080 × 1920 canvas (half size on the 540 × 960 window).
    GameObject* canvas = world.createObject("canvas");
    canvas->addComponent<Canvas>();
    // The panel's middle is 300 above the bottom edge, so it spans 60 to 540 upwards and 40 to
    // 1040 across. Halved and measured from the top, that is rows 690 to 930 and columns 20 to
    // 520, which the dark-pixel count below relies on.
    RectTransform* panel = rect("panel", canvas, {0.5f, 0.f}, {0.f, 300.f}, {1000.f, 480.f});
    panel->gameObject().addComponent<Image>()->color = {0.1f, 0.1f, 0.2f, 0.9f};
    auto* title = rect("title", &panel->gameObject(), {0.5f, 1.f}, {0.f, -90.f}, {900.f, 120.f})->gameObject().addComponent<Text>();
    title->text = "STACKMINE";
    title->fontSize = 90.f;
    RectTransform* buy = rect("buy", &panel->gameObject(), {0.5f, 0.f}, {0.f, 130.f}, {500.f, 160.f});
    buy->gameObject().addComponent<Image>()->color = {0.1f, 0.8f, 0.3f, 1.f};
    buy->gameObject().addComponent<Button>();
    auto* label = rect("label", &buy->gameObject(), {0.5f, 0.5f}, {0.f, 0.f}, {480.f, 140.f})->gameObject().addComponent<Text>();
    label->text = "BUY";
    label->fontSize = 80.f;

    std::vector<std::optional<ScreenProjection>> seen;
    auto* probe = world.createObject("probe")->addComponent<Probe>();
    probe->seen = &seen;
    // The points lie on surfaces facing the camera, which looks towards +z. The tiles' front is at
    // z = 3 - 0.5 = 2.5, x = -1.48 is the middle column, and y = 2.5 and 1.5 are the centres of
    // the top and middle rows. The capsule point is 0.5 in front of its axis, equal to its radius.
    probe->points = {{-1.48f, 2.5f, 2.5f}, {-1.48f, 1.5f, 2.5f}, player->transform().position() - Vec3(0, 0.3f, 0.5f),
                     line->positions[8], fx->transform().position()};
    world.service<Renderer>().setDebugOverlayVisible(true);

    Picture picture = shoot(12);
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    ASSERT_EQ(seen.size(), 5u);
    for (auto& s : seen) ASSERT_TRUE(s);

    // Each object's colour is where the renderer's own projection says it is (so CPU and GPU agree on the camera).
    auto near = [&](int i, auto test, int radius = 3) {
        Vec2 p = seen[i]->pixel;
        return picture.count(int(p.x) - radius, int(p.y) - radius, int(p.x) + radius + 1, int(p.y) + radius + 1, test);
    };
    // These tests compare channels with each other or use wide ranges, because lighting changes
    // the brightness of a material's colour on screen.
    auto reddish = [](Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; };
    auto bluish = [](Rgb c) { return c.b > c.r + 60 && c.b > c.g + 30; };
    auto yellowish = [](Rgb c) { return c.r > 150 && c.g > 120 && c.b < 90; };
    auto white = [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    auto orange = [](Rgb c) { return c.r > 200 && c.g > 70 && c.g < 180 && c.b < 60; };
    EXPECT_GT(near(0, reddish), 20) << "top-row tile";
    EXPECT_GT(near(1, bluish), 20) << "middle-row tile";
    EXPECT_GT(near(2, yellowish), 20) << "capsule";
    EXPECT_GT(near(3, white), 0) << "the line";
    // Particles fly away from the centre, so the search covers 61 × 61 pixels and asks for only a
    // few hits.
    EXPECT_GT(near(4, orange, 30), 10) << "particles";

    // The 3D area is a picture, not a clear colour: many distinct colours.
    std::set<int> colours;
    // Rows 60 to 600 lie below the overlay's text and above the panel, so only the 3D scene
    // contributes.
    for (int y = 60; y < 600; y += 2)
        for (int x = 0; x < 540; x += 2) {
            Rgb c = picture.at(x, y);
            // Keeps the top four bits of each channel, so most tiny shading differences do not
            // count as new colours.
            colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    EXPECT_GT(colours.size(), 30u);

    // The panel: dark, with white title text in its upper part and the green button below.
    auto dark = [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 80; };
    auto green = [](Rgb c) { return c.g > 150 && c.r < 100 && c.b < 120; };
    // The area holds 480 × 240 = 115200 pixels; the threshold leaves room for the title and the
    // button covering part of it.
    EXPECT_GT(picture.count(30, 690, 510, 930, dark), 40000);
    EXPECT_GT(picture.count(70, 700, 470, 760, white), 300) << "title text";
    EXPECT_GT(picture.count(145, 845, 395, 925, green), 10000) << "button";
    EXPECT_GT(picture.count(215, 860, 325, 910, white), 100) << "button label";

    // The debug overlay's text in the top-left corner.
    EXPECT_GT(picture.count(0, 0, 270, 60, white), 200);
}

TEST_F(ScreenshotTest, LitGroundShowsItsAuthoredColourAndTheColumnCastsAShadowOnIt) {
    const Color sand = {0xcd / 255.f, 0xb3 / 255.f, 0x8a / 255.f, 1.f};
    object("ground", MeshKind::Plane, {0, 0, 0}, {40, 1, 40}, {material(sand)});
    object("column", MeshKind::Box, {0, 2, 0}, {1, 4, 1}, {material({0.3f, 0.3f, 0.8f, 1})});
    GameObject* sunObject = world.createObject("sun");
    sunObject->transform().setRotation(eulerDegrees({55, 25, 0}));
    auto* sun = sunObject->addComponent<Light>();
    sun->intensity = 1.05f;
    sun->ambient = {0.5f, 0.5f, 0.56f, 1.f};
    sun->shadowStrength = 0.42f;
    GameObject* eye = world.createObject("camera");
    eye->transform().setPosition({0.f, 12.f, -8.f});
    eye->transform().lookAt({0.f, 0.f, 0.f});
    eye->addComponent<Camera>();

    // Two ground points at the same distance from the column: one down-light of it, one up-light.
    const Vec3 along = glm::normalize(Vec3(sunObject->transform().forward().x, 0.f, sunObject->transform().forward().z));
    std::vector<std::optional<ScreenProjection>> seen;
    auto* probe = world.createObject("probe")->addComponent<Probe>();
    probe->seen = &seen;
    probe->points = {along * 2.f, -along * 2.f};
    Picture picture = shoot(3);
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_TRUE(seen[0] && seen[1]);
    auto pixel = [&](int i) { return picture.at(int(seen[i]->pixel.x), int(seen[i]->pixel.y)); };

    const Rgb lit = pixel(1), shaded = pixel(0);
    EXPECT_NEAR(lit.r, 0xcd, 3);
    EXPECT_NEAR(lit.g, 0xb3, 3);
    EXPECT_NEAR(lit.b, 0x8a, 3);
    // In the shadow the ground loses part of its direct light: darker, the same hue.
    EXPECT_LT(shaded.r, lit.r - 25);
    // With lit red at 205, the shaded value must lie between 68 and 180: clearly darker, yet not
    // black, since ambient light remains.
    EXPECT_GT(shaded.r, lit.r / 3);
    EXPECT_GT(shaded.r, shaded.g);
    EXPECT_GT(shaded.g, shaded.b);
}

TEST_F(ScreenshotTest, ABatchThatMovesInTheInstanceListDrawsItsOwnObjects) {
    // Boxes are batched before spheres: boxes shown mid-run move the sphere batch's first instance, and its
    // instance attributes must follow it (a stale pointer would draw a box's instance as a sphere).
    object("ground", MeshKind::Plane, {0, 0, 0}, {30, 1, 30}, {material({0.5f, 0.5f, 0.5f, 1})});
    Material* red = material({0.9f, 0.15f, 0.1f, 1});
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 4; ++i) boxes.push_back(object("box", MeshKind::Box, {-3.f + 1.5f * float(i), 0.5f, 0}, {1, 1, 1}, {red}));
    GameObject* ball = object("ball", MeshKind::Sphere, {3.f, 0.5f, 0}, {1, 1, 1}, {material({0.1f, 0.8f, 0.2f, 1})});
    auto* show = world.createObject("show")->addComponent<ShowLater>();
    show->objects = {boxes[1], boxes[2], boxes[3]};
    // Ten frames are drawn in all, so the sphere batch is drawn both before and after three more
    // boxes push its first instance along.
    show->afterFrames = 4;
    for (GameObject* g : show->objects) g->setActive(false);
    world.createObject("sun")->addComponent<Light>()->transform().setRotation(eulerDegrees({50, 30, 0}));
    GameObject* eye = world.createObject("camera");
    eye->transform().setPosition({0.f, 9.f, -6.f});
    eye->transform().lookAt({0.f, 0.f, 0.f});
    eye->addComponent<Camera>();
    std::vector<std::optional<ScreenProjection>> seen;
    auto* probe = world.createObject("probe")->addComponent<Probe>();
    probe->seen = &seen;
    // Positions are copied while the objects exist. A box that is still hidden can be probed too,
    // because only its coordinates are projected.
    probe->points = {ball->transform().position(), boxes[0]->transform().position(), boxes[3]->transform().position()};

    Picture picture = shoot(10);
    ASSERT_EQ(seen.size(), 3u);
    for (auto& p : seen) ASSERT_TRUE(p);
    auto around = [&](int i, auto test) {
        Vec2 p = seen[i]->pixel;
        return picture.count(int(p.x) - 3, int(p.y) - 3, int(p.x) + 4, int(p.y) + 4, test);
    };
    auto reddish = [](Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; };
    auto greenish = [](Rgb c) { return c.g > c.r + 60 && c.g > c.b + 60; };
    // More than 40 of 49 pixels means the patch is almost wholly the ball's green, so a sphere
    // drawn at a box's place fails here.
    EXPECT_GT(around(0, greenish), 40) << "the sphere";
    EXPECT_GT(around(1, reddish), 40) << "the box shown from the start";
    EXPECT_GT(around(2, reddish), 40) << "a box shown later";
}

TEST_F(ScreenshotTest, SlantedEdgesAreSmoothedWithoutMultisampling) {
    // Two flat colours meeting on a slanted edge: without anti-aliasing every pixel is one or the other.
    Material* white = material({1, 1, 1, 1});
    // Unlit materials give pure white and black; shading could produce greys that the count below
    // would mistake for smoothing.
    white->setUnlit(true);
    Material* black = material({0, 0, 0, 1});
    black->setUnlit(true);
    object("ground", MeshKind::Plane, {0, 0, 0}, {40, 1, 40}, {white});
    GameObject* slab = object("slab", MeshKind::Box, {0, 0.1f, 0}, {4, 0.2f, 4}, {black});
    // Turned by 17 degrees so that the outline does not run along pixel rows or columns, where
    // even smoothed edges could look hard.
    slab->transform().setRotation(eulerDegrees({0, 17, 0}));
    // A shadow on the ground could add mid-tones of its own.
    slab->getComponent<MeshRenderer>()->castShadow = false;
    GameObject* eye = world.createObject("camera");
    eye->transform().setPosition({0.f, 12.f, 0.f});
    eye->transform().lookAt({0.f, 0.f, 0.f});
    eye->addComponent<Camera>();
    Picture picture = shoot(2);
    const int between = picture.count(0, 0, picture.width, picture.height,
                                      [](Rgb c) { return c.r > 40 && c.r < 215; });
    EXPECT_GT(between, 150) << "the slab's outline should be blended into the ground";
}
