// The render list built headless: batching into few draw calls, what is drawn and what is not, materials
// changed at run time, sub-mesh materials, scrolling textures, transparency order and blob shadows.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "engine/object/texture_offset.h"
#include "engine/object/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

// Scene for the render list tests: a camera above and behind the origin, aimed at it. A test adds
// objects, has the list built by buildRenderList() or by a world step, and then inspects its
// batches and instances; nothing needs a window.
class RenderListTest : public ::testing::Test {
protected:
    RenderListTest() : renderer(world.service<Renderer>()) {
        GameObject* eye = world.createObject("camera");
        eye->transform().setPosition({0.f, 10.f, -20.f});
        eye->transform().lookAt({0.f, 0.f, 0.f});
        camera = eye->addComponent<Camera>();
    }

    // The fixture owns the material. Holding it through unique_ptr keeps the returned address
    // valid when the vector grows.
    Material* material(Color c) {
        materials.push_back(std::make_unique<Material>());
        materials.back()->setColor(c);
        return materials.back().get();
    }
    // Shadows are off unless asked for, so that tests of the other passes see no shadow batches.
    MeshRenderer* add(MeshKind kind, Vec3 position, std::vector<Material*> mats, bool shadow = false) {
        GameObject* g = world.createObject("thing");
        g->transform().setPosition(position);
        auto* r = g->addComponent<MeshRenderer>();
        r->mesh = kind;
        r->castShadow = shadow;
        for (Material* m : mats) r->materials.push_back(m);
        return r;
    }
    // The pointers lead into the renderer's current list; fetch them again after each build
    // instead of keeping them.
    std::vector<const RenderBatch*> batches(RenderPass pass) const {
        std::vector<const RenderBatch*> out;
        for (const RenderBatch& b : renderer.renderList().batches)
            if (b.pass == pass) out.push_back(&b);
        return out;
    }
    const RenderInstance& instanceOf(const RenderBatch& b, std::uint32_t i = 0) const {
        // A batch is a run of instances starting at firstInstance. at() throws on a bad index, so
        // a wrong range fails the test instead of reading stray memory.
        return renderer.renderList().instances.at(b.firstInstance + i);
    }

    World world;
    Renderer& renderer;
    Camera* camera = nullptr;
    // Declared last and therefore destroyed first, while the renderers in world still refer to
    // these materials. They hold them through Ref, which reads as null once its material is gone.
    std::vector<std::unique_ptr<Material>> materials;
};

// A component that shifts the texture of its object's mesh. The slot picks the sub-mesh whose
// texture moves, 1 being the top of a box; with -1 the shift reaches the sides.
struct Scroller : Component, TextureOffset {
    int slot = 1;
    Vec2 offset{0.f, 0.25f};
    int textureOffsetMaterial() const override { return slot; }
    Vec2 textureOffset() const override { return offset; }
};

}  // namespace

TEST_F(RenderListTest, ThousandsOfTilesCostAFewDrawCalls) {
    Material* colours[] = {material({1, 0, 0, 1}), material({0, 1, 0, 1}), material({0, 0, 1, 1})};
    // Indices with i % 3 == 2 become blue spheres, 666 of them, and the other 1334 become red or
    // green boxes. They form a grid 40 wide and 50 high, from x = -5 to 4.75 and y = 0 to 9.8,
    // small enough to fit in view.
    for (int i = 0; i < 2000; ++i)
        add(i % 3 == 2 ? MeshKind::Sphere : MeshKind::Box, {float(i % 40) * 0.25f - 5.f, float(i / 40) * 0.2f, 0.f},
            {colours[i % 3]}, true);
    world.step(1.f / 60.f);
    const RenderList& list = renderer.renderList();
    EXPECT_EQ(list.culled, 0u);
    // Boxes draw their sides and top as two batches; spheres one; their shadows one.
    EXPECT_EQ(list.meshInstances, 1334u * 2 + 666u);
    // Red and green boxes share their batches, since colour belongs to the instance: one batch for
    // all sides, one for all tops, one for the spheres.
    EXPECT_EQ(batches(RenderPass::Opaque).size(), 3u);
    // There is no light in this scene, so each caster gets a blob, and boxes and spheres share the
    // one blob batch.
    EXPECT_EQ(batches(RenderPass::Shadow).size(), 1u);
    EXPECT_EQ(list.drawCalls(), 4u);
    EXPECT_EQ(renderer.drawCalls(), 4);
    // Each instance keeps its own colour inside the shared batch.
    const RenderBatch& spheres = *batches(RenderPass::Opaque)[2];
    EXPECT_EQ(spheres.mesh, static_cast<std::uint8_t>(MeshKind::Sphere));
    EXPECT_EQ(instanceOf(spheres).color, Color(0, 0, 1, 1));
}

TEST_F(RenderListTest, OnlyEnabledRenderersOnActiveObjectsInViewAreDrawn) {
    Material* m = material({1, 1, 1, 1});
    MeshRenderer* a = add(MeshKind::Box, {0, 0, 0}, {m});
    MeshRenderer* b = add(MeshKind::Box, {2, 0, 0}, {m});
    MeshRenderer* c = add(MeshKind::Box, {-2, 0, 0}, {m});
    add(MeshKind::Box, {0, 0, -40}, {m});  // behind the camera
    // Rebuilds the list on each call, so every check sees the state set just before it.
    auto drawn = [&] {
        renderer.buildRenderList();
        return renderer.renderList().meshInstances / 2;  // a box is two instances
    };
    EXPECT_EQ(drawn(), 3u);
    // The box at z = -40 lies 20 units behind the camera at z = -20. It is counted as culled and
    // left out of the instances.
    EXPECT_EQ(renderer.renderList().culled, 1u);
    a->setEnabled(false);
    b->gameObject().setActive(false);
    EXPECT_EQ(drawn(), 1u);
    world.destroy(c->gameObject());
    EXPECT_EQ(drawn(), 1u) << "destruction waits for the end of the frame";
    // A step of no duration still ends a frame, which is when the pending destruction is carried
    // out.
    world.step(0.f);
    EXPECT_EQ(drawn(), 0u);
    a->setEnabled(true);
    b->gameObject().setActive(true);
    // Both come back, one by way of its component and the other by way of its object; the
    // destroyed one does not.
    EXPECT_EQ(drawn(), 2u);

    // Moving an object moves its instance (the cached matrix follows the transform, also through a parent).
    GameObject* parent = world.createObject("parent");
    a->transform().setParent(&parent->transform());
    // The box was attached while both it and the parent were at the origin, so it has no offset of
    // its own and must end up exactly where the parent goes.
    parent->transform().setPosition({1.f, 2.f, 3.f});
    renderer.buildRenderList();
    bool found = false;
    // Column 3 of a model matrix is its translation, here the world position of the instance.
    for (const RenderInstance& i : renderer.renderList().instances) found = found || Vec3(i.model[3]) == Vec3(1, 2, 3);
    EXPECT_TRUE(found);
}

TEST_F(RenderListTest, WithoutACameraNothingIsDrawn) {
    add(MeshKind::Box, {0, 0, 0}, {material({1, 1, 1, 1})});
    // Disabling the only camera is enough to empty the list; the box itself is untouched, and
    // drawing resumes once the camera is enabled again.
    camera->setEnabled(false);
    renderer.buildRenderList();
    EXPECT_FALSE(renderer.renderList().hasCamera);
    EXPECT_TRUE(renderer.renderList().instances.empty());
    camera->setEnabled(true);
    renderer.buildRenderList();
    EXPECT_TRUE(renderer.renderList().hasCamera);
}

TEST_F(RenderListTest, MaterialsChangedByCodeShowInTheNextFrame) {
    Material* belt = material({0.2f, 0.2f, 0.2f, 1});
    belt->setTextureKind(TextureKind::Stripes);
    MeshRenderer* one = add(MeshKind::Sphere, {0, 0, 0}, {belt});
    MeshRenderer* two = add(MeshKind::Sphere, {1, 0, 0}, {belt});
    // Finds a renderer's instance by its world position, which works because the two spheres stand
    // apart and a sphere is a single instance. The result of -1 matches no expected value, so a
    // missing instance fails the comparison.
    auto uv = [&](MeshRenderer* r) {
        renderer.buildRenderList();
        for (const RenderInstance& i : renderer.renderList().instances)
            if (Vec3(i.model[3]) == r->transform().position()) return i.uvTransform;
        return Vec4(-1.f);
    };
    belt->setTextureTiling({12.f, 6.f});
    belt->setTextureOffset({0.f, 0.5f});
    // Tiling is in x and y, offset in z and w.
    EXPECT_EQ(uv(one), Vec4(12.f, 6.f, 0.f, 0.5f));
    EXPECT_EQ(uv(two), Vec4(12.f, 6.f, 0.f, 0.5f)) << "a shared material changes for everyone";

    // An instance is this renderer's own: changing it leaves the shared one alone, and asking again gives it back.
    Material* own = one->materialInstance();
    EXPECT_NE(own, belt);
    EXPECT_EQ(one->materialInstance(), own);
    own->setTextureTiling({12.f, 9.f});
    // Only the tiling was changed on the instance; the offset of 0.5 was copied from the shared
    // material when the instance was made.
    EXPECT_EQ(uv(one), Vec4(12.f, 9.f, 0.f, 0.5f));
    EXPECT_EQ(uv(two), Vec4(12.f, 6.f, 0.f, 0.5f));
    EXPECT_EQ(own->textureKind(), TextureKind::Stripes);
    // The texture kind travels with each instance as a float. Both spheres are striped, so it does
    // not matter which comes first.
    EXPECT_EQ(renderer.renderList().instances[0].params.x, float(TextureKind::Stripes));

    // A destroyed material draws plain white rather than failing.
    auto temporary = std::make_unique<Material>();
    temporary->setColor({1, 0, 0, 1});
    two->setMaterial(temporary.get());
    // Deletes the material while the renderer still refers to it. The reference reads as null
    // afterwards, and both spheres must still be in the list.
    temporary.reset();
    EXPECT_EQ(two->material(), nullptr);
    renderer.buildRenderList();
    EXPECT_EQ(renderer.renderList().meshInstances, 2u);
}

TEST_F(RenderListTest, BoxSubMeshesTakeTheirMaterialsAndScrollingMovesTheChosenOne) {
    Material* frame = material({0.5f, 0.5f, 0.5f, 1});
    Material* surface = material({0.1f, 0.1f, 0.1f, 1});
    // Materials are matched to sub-meshes by index: the frame goes to the sides (0) and the
    // surface to the top (1).
    MeshRenderer* belt = add(MeshKind::Box, {0, 0, 0}, {frame, surface});
    // Returns copies of the two instances, because the next build replaces the list they come
    // from.
    auto colours = [&] {
        renderer.buildRenderList();
        auto opaque = batches(RenderPass::Opaque);
        EXPECT_EQ(opaque.size(), 2u);
        return std::pair{instanceOf(*opaque[0]), instanceOf(*opaque[1])};  // sides, top
    };
    auto [sides, top] = colours();
    EXPECT_EQ(sides.color, frame->color());
    EXPECT_EQ(top.color, surface->color());

    Scroller* scroll = belt->gameObject().addComponent<Scroller>();
    // The names from the structured binding refer to the pair of copies above, so std::tie can
    // overwrite them with the newly built instances.
    std::tie(sides, top) = colours();
    EXPECT_EQ(Vec2(sides.uvTransform.z, sides.uvTransform.w), Vec2(0.f));
    EXPECT_EQ(Vec2(top.uvTransform.z, top.uvTransform.w), Vec2(0.f, 0.25f)) << "added to the material's offset";
    scroll->slot = -1;
    std::tie(sides, top) = colours();
    EXPECT_EQ(sides.uvTransform.w, 0.25f);
    world.destroy(*scroll);
    // Destroying a component is also deferred to the end of the frame; without this step its
    // offset would still apply.
    world.step(0.f);
    std::tie(sides, top) = colours();
    EXPECT_EQ(top.uvTransform.w, 0.f) << "the offset goes with its component";

    // One material covers every sub-mesh.
    belt->materials = {Ref<Material>(surface)};
    // With a single entry in the list, the top has no material at its own index and takes the
    // first one instead of turning white.
    std::tie(sides, top) = colours();
    EXPECT_EQ(sides.color, surface->color());
    EXPECT_EQ(top.color, surface->color());
}

TEST_F(RenderListTest, TransparentSurfacesComeAfterOpaqueOnesFarthestFirst) {
    // An alpha of 0.4 puts everything using this material into the transparent pass.
    Material* glass = material({0.5f, 0.8f, 1.f, 0.4f});
    Material* rock = material({0.5f, 0.4f, 0.3f, 1.f});
    add(MeshKind::Sphere, {0, 0, -5}, {glass});  // nearer the camera
    add(MeshKind::Sphere, {0, 0, 5}, {glass});
    add(MeshKind::Octahedron, {0, 0, 0}, {glass});
    add(MeshKind::Sphere, {3, 0, 0}, {rock});
    renderer.buildRenderList();
    const auto& all = renderer.renderList().batches;
    // One opaque batch for the rock and three transparent ones. Merging the two glass spheres
    // would save a draw call, but one of them would then blend out of order with the octahedron
    // between them.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].pass, RenderPass::Opaque);
    // Far sphere, octahedron, near sphere: the order breaks the spheres into two batches.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(all[i].pass, RenderPass::Transparent);
    EXPECT_EQ(all[1].mesh, static_cast<std::uint8_t>(MeshKind::Sphere));
    // The camera is at z = -20, so the sphere at z = 5 is the farther one and has to be drawn
    // first.
    EXPECT_FLOAT_EQ(instanceOf(all[1]).model[3].z, 5.f);
    EXPECT_EQ(all[2].mesh, static_cast<std::uint8_t>(MeshKind::Octahedron));
    EXPECT_FLOAT_EQ(instanceOf(all[3]).model[3].z, -5.f);
}

TEST_F(RenderListTest, BlobShadowsLieOnTheGroundUnderObjectsAndFadeWithHeight) {
    Material* m = material({1, 1, 1, 1});
    MeshRenderer* ground = add(MeshKind::Plane, {0, 0, 0}, {m}, true);
    // The ground has its shadow flag set and still must not get a blob: a plane is what shadows
    // fall on.
    ground->transform().setLocalScale({50.f, 1.f, 50.f});
    // With its centre at 0.5 and a height of 1 the box rests on the ground, while the sphere at
    // 4.5 has its lowest point 4 units up. That difference in height is what the fading is
    // measured by.
    MeshRenderer* low = add(MeshKind::Box, {0, 0.5f, 0}, {m}, true);
    low->transform().setLocalScale({2.f, 1.f, 1.f});
    add(MeshKind::Sphere, {4, 4.5f, 0}, {m}, true);
    add(MeshKind::Sphere, {-4, 0.5f, 0}, {m}, false);
    renderer.buildRenderList();
    auto shadow = batches(RenderPass::Shadow);
    ASSERT_EQ(shadow.size(), 1u);
    ASSERT_EQ(shadow[0]->instanceCount, 2u) << "the ground and the one that casts none have no blob";
    const RenderInstance& under = instanceOf(*shadow[0], 0);
    const RenderInstance& high = instanceOf(*shadow[0], 1);
    // The blob is placed just above the ground at y = 0, because two surfaces in the same plane
    // would flicker against each other.
    EXPECT_NEAR(under.model[3].y, 0.02f, 1e-6f);
    EXPECT_FLOAT_EQ(under.model[3].x, 0.f);
    EXPECT_GT(under.model[0].x, 2.f) << "wider than the object along x";
    // The blob lies flat, with its local y axis along world z. Its width is therefore read from
    // column 0 and its depth from column 1: the box is 2 wide and 1 deep.
    EXPECT_GT(under.model[0].x, under.model[1].z) << "and shaped like it";
    EXPECT_FLOAT_EQ(high.model[3].x, 4.f);
    EXPECT_LT(high.color.a, under.color.a) << "higher objects cast fainter blobs";
    EXPECT_GT(high.color.a, 0.f);
}

TEST_F(RenderListTest, ProjectsWorldPointsIntoTheWindow) {
    const Vec2 window(1080.f, 1920.f);
    // The camera is aimed at the origin, so that point lands in the middle of the window: 1080 / 2
    // = 540 and 1920 / 2 = 960.
    auto centre = renderer.projectToScreen({0, 0, 0}, window);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->pixel.x, 540.f, 0.5f);
    EXPECT_NEAR(centre->pixel.y, 960.f, 0.5f);
    // The origin lies on the view axis, where the distance to the camera and the depth along the
    // view are the same: sqrt(10² + 20²), about 22.36.
    EXPECT_NEAR(centre->depth, glm::length(Vec3(0, 10, -20)), 1e-3f);
    auto right = renderer.projectToScreen({1, 0, 0}, window);
    ASSERT_TRUE(right);
    EXPECT_GT(right->pixel.x, centre->pixel.x) << "+x is to the right of a camera looking along +z";
    // A step along x is square to the view direction and leaves the depth unchanged, so one world
    // unit moves the point by exactly the reported scale.
    EXPECT_NEAR(right->pixel.x - centre->pixel.x, centre->pixelsPerWorldUnit, 1.f);
    auto above = renderer.projectToScreen({0, 1, 0}, window);
    EXPECT_LT(above->pixel.y, centre->pixel.y) << "window y runs down";
    // No result is returned for a point behind the camera, so callers have to test it before
    // reading the pixel.
    EXPECT_FALSE(renderer.projectToScreen({0, 10, -30}, window)) << "behind the camera";
}

TEST_F(RenderListTest, WithASunBigCastersGoIntoTheShadowMapAndSmallOnesKeepABlob) {
    Material* m = material({1, 1, 1, 1});
    auto* sun = world.createObject("sun")->addComponent<Light>();
    sun->transform().setRotation(eulerDegrees({55, 25, 0}));
    MeshRenderer* ground = add(MeshKind::Plane, {0, 0, 0}, {m}, true);
    ground->transform().setLocalScale({50.f, 1.f, 50.f});
    MeshRenderer* tower = add(MeshKind::Box, {0, 2, 0}, {m}, true);
    // Four units high around y = 2, so the tower stands on the ground with its foot at the origin,
    // the point tested against the light's view box below.
    tower->transform().setLocalScale({1.f, 4.f, 1.f});
    add(MeshKind::Box, {3, 0.5f, 0}, {m}, false);  // casts nothing
    MeshRenderer* pebble = add(MeshKind::Box, {-3, 0.1f, 0}, {m}, true);
    // Only 0.2 units across, small enough to be given a blob although its shadow flag is set, just
    // as the tower's is.
    pebble->transform().setLocalScale(Vec3(0.2f));
    renderer.buildRenderList();
    const RenderList& list = renderer.renderList();
    ASSERT_TRUE(list.shadowMap);

    // Boxes: sides and top, each an opaque batch whose front is the tower (the one map caster).
    auto casters = batches(RenderPass::ShadowCaster);
    // One for the sides and one for the top of the tower. The ground appears in neither, although
    // its flag is set.
    ASSERT_EQ(casters.size(), 2u);
    for (const RenderBatch* c : casters) {
        EXPECT_EQ(c->instanceCount, 1u);
        EXPECT_EQ(Vec3(instanceOf(*c).model[3]), Vec3(0, 2, 0));
    }
    // The opaque pass is not affected by who casts: tower, plain box and pebble all stay in the
    // same two batches. The plane's batch is skipped.
    for (const RenderBatch* b : batches(RenderPass::Opaque))
        if (b->mesh == static_cast<std::uint8_t>(MeshKind::Box)) {
            EXPECT_EQ(b->instanceCount, 3u);
        }
    auto blobs = batches(RenderPass::Shadow);
    ASSERT_EQ(blobs.size(), 1u);
    EXPECT_EQ(blobs[0]->instanceCount, 1u);
    EXPECT_FLOAT_EQ(instanceOf(*blobs[0]).model[3].x, -3.f) << "the pebble";

    // The tower's foot is inside the light's view box; with the map off every caster gets a blob instead.
    const Vec4 clip = list.lightViewProjection * Vec4(0.f, 0.f, 0.f, 1.f);
    // After the division by w, a point inside the view box lies between -1 and 1 on each axis.
    for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(clip[i] / clip.w), 1.f);
    sun->shadowMap = false;
    renderer.buildRenderList();
    EXPECT_TRUE(batches(RenderPass::ShadowCaster).empty());
    // The tower and the pebble. The ground and the box with its flag off still get none.
    EXPECT_EQ(batches(RenderPass::Shadow)[0]->instanceCount, 2u);
}

TEST(LightExposure, AnUpwardSurfaceInFullLightKeepsItsAuthoredColour) {
    const Vec3 down = glm::normalize(Vec3(0.3f, -0.8f, 0.5f));
    const Color light(1.05f, 1.f, 0.9f, 1.f), ambient(0.5f, 0.5f, 0.56f, 1.f);
    const Color e = exposureFor(down, light, ambient);
    // The light reaching an upward surface is the ambient plus the sunlight times the cosine
    // -down.y, here about 0.808. For red that is 0.5 + 1.05 * 0.808 = 1.348, so the exposure must
    // be about 0.742. Each channel has its own factor, which cancels the tint of the light as well
    // as its strength.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(e[c] * (ambient[c] + light[c] * -down.y), 1.f, 1e-5f);
    // The sum to divide by is zero here, so this case needs an answer of its own: a factor of 1.
    EXPECT_EQ(exposureFor({0, 1, 0}, Color(0.f), Color(0.f)), Color(1.f)) << "no light at all leaves colours alone";
}
