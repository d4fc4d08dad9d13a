// Frame cost of the largest level (Level2) in steady mining, headless, against a bare Bullet world stepping the same
// bodies in the same run; and the same with ten times the towers (nine more copies of the level's towers beside it).
//
// A frame is World::step(1/60 s) with the autoplay bot steering the miner from tower to factory to tower (bombs
// thrown, tiles breaking and saved, the look-ahead and stack rays, trigger events, every tile's animation); the
// bot's own share (it reads the whole scene every frame) is timed apart and reported as bot_ms; split_* break the rest
// of the frame down (see reportFrameSplit). The bare world holds
// one Bullet object per collider of the scene at that moment (static boxes, trigger volumes, the miner's capsule
// body) and steps at the game's fixed 0.02 s with the frame time accumulated the same way, reading its manifolds as a
// game would read contacts. "x_bare" is the game frame (bot excluded) over the bare step, both measured in this run.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/save/save_store.h"
#include "engine/time/frame_profile.h"
#include "engine/time/random.h"
#include "game/bot/autoplay_bot.h"
#include "bench/support/timed_bot.h"

namespace game {

namespace {

using engine::Vec3;
namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;
constexpr int kWarmUpFrames = 900;   // 15 s: the first bombs are loaded and the miner is at a tower
constexpr int kMeasuredFrames = 3000;  // 50 s of play: several towers, factory trips, tiles breaking
constexpr float kCopySpacing = 34.f;  // x distance between copies of the level's towers

// Renames the ids of a copied object tree and the references into it, so copies can live in one scene.
void renameIds(nlohmann::json& node, const std::string& suffix) {
    if (node.is_object()) {
        for (auto& [key, value] : node.items()) {
            if (key == "id" && value.is_string()) {
                value = value.get<std::string>() + suffix;
            } else if (value.is_string() && value.get<std::string>().starts_with("@")) {
                std::string ref = value.get<std::string>();
                auto slash = ref.find('/');
                value = slash == std::string::npos ? ref + suffix : ref.substr(0, slash) + suffix + ref.substr(slash);
            } else {
                renameIds(value, suffix);
            }
        }
    } else if (node.is_array()) {
        for (auto& item : node) renameIds(item, suffix);
    }
}

// Level2 as it is (copies = 1), or with copies − 1 more sets of its towers in a row to the east on a wider ground.
nlohmann::json levelScene(int copies) {
    std::vector<engine::LoadError> errors;
    auto scene = engine::readJsonFile(engine::contentDir() / "scenes" / "Level2.json", "Level2.json", errors);
    if (!scene) return {};
    for (auto& object : (*scene)["objects"]) {
        if (object.value("name", "") == "Ground" || object.value("name", "") == "Grass") {
            auto& t = object["transform"];
            float width = t["scale"][0].get<float>() + kCopySpacing * static_cast<float>(copies - 1);
            t["position"][0] = t["position"][0].get<float>() + kCopySpacing * static_cast<float>(copies - 1) / 2.f;
            t["scale"][0] = width;
        }
        if (object.value("name", "") != "Towers") continue;
        nlohmann::json original = object["children"];
        for (int c = 1; c < copies; ++c) {
            nlohmann::json copy = original;
            renameIds(copy, "_" + std::to_string(c));
            for (auto& tower : copy) {
                tower["name"] = tower["name"].get<std::string>() + "_" + std::to_string(c);
                tower["transform"]["position"][0] =
                    tower["transform"]["position"][0].get<float>() + kCopySpacing * static_cast<float>(c);
                object["children"].push_back(tower);
            }
        }
    }
    return *scene;
}

struct Level {
    fs::path save;
    std::unique_ptr<engine::World> world;
    TimedBot* bot = nullptr;

    explicit Level(int copies) {
        if (!engine::contentOpened()) engine::openContent(STACKMINE_CONTENT_DIR, "content");
        engine::log::setStderrEnabled(false);  // every broken tile logs a check line
        save = fs::temp_directory_path() / ("stackmine_bench_level_" + std::to_string(getpid()) + "_" +
                                            std::to_string(copies));
        fs::remove_all(save);
        engine::SaveStore::setDefaultFolder(save);
        engine::Random::seed(1);
        world = std::make_unique<engine::World>();
        nlohmann::json scene = levelScene(copies);
        world->setSceneLoader([scene](engine::World& w, const std::string&) { engine::loadSceneJson(w, scene, "Level2"); });
        world->loadSceneNow("Level2");
        bot = &world->installService(std::make_unique<TimedBot>(*world));
        for (int i = 0; i < kWarmUpFrames; ++i) world->step(kFrame);
        bot->seconds = 0.0;
    }
    ~Level() {
        world.reset();
        fs::remove_all(save);
        engine::log::setStderrEnabled(true);
    }
};

// One Bullet object per collider of the world now, as bare as Bullet gets.
struct BareLevel {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    int triggers = 0;

    explicit BareLevel(engine::World& game) {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        for (engine::Collider* c : game.findAll<engine::Collider>()) {
            if (!c->inWorld()) continue;
            const engine::Transform& t = c->transform();
            Vec3 scale = glm::abs(t.lossyScale());
            engine::ShapeDesc s = c->shape();
            btCollisionShape* shape = nullptr;
            switch (s.kind) {
                case engine::ShapeDesc::Box:
                    shape = new btBoxShape(btVector3(s.size.x * scale.x, s.size.y * scale.y, s.size.z * scale.z) * 0.5f);
                    break;
                case engine::ShapeDesc::Sphere:
                    shape = new btSphereShape(s.radius * std::max({scale.x, scale.y, scale.z}));
                    break;
                case engine::ShapeDesc::Capsule:
                    shape = new btCapsuleShape(s.radius * std::max(scale.x, scale.z),
                                               std::max(0.f, s.height * scale.y - 2.f * s.radius * std::max(scale.x, scale.z)));
                    break;
            }
            shapes.emplace_back(shape);
            Vec3 p = t.transformPoint(c->center());
            engine::Quat q = t.rotation();
            btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
            if (engine::Rigidbody* body = c->attachedRigidbody(); body && !body->isKinematic()) {
                btVector3 inertia(0.f, 0.f, 0.f);
                auto rb = std::make_unique<btRigidBody>(body->mass(), nullptr, shape, inertia);  // rotation frozen
                rb->setWorldTransform(pose);
                rb->setActivationState(DISABLE_DEACTIVATION);
                world.addRigidBody(rb.get());
                bodies.push_back(std::move(rb));
                continue;
            }
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(pose);
            if (c->isTrigger()) {
                ++triggers;
                o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
                world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            } else {
                o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            }
            objects.push_back(std::move(o));
        }
    }
    ~BareLevel() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }

    /// One game frame's worth of physics: the fixed steps that fit, then the contacts read.
    long frame() {
        world.stepSimulation(kFrame, 1, 0.02f);
        long touching = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            for (int j = 0; j < manifold->getNumContacts(); ++j)
                if (manifold->getContactPoint(j).getDistance() <= 0.f) {
                    ++touching;
                    break;
                }
        }
        return touching;
    }
};

double bareSecondsPerFrame(engine::World& game) {
    BareLevel bare(game);
    long touching = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i) touching += bare.frame();
    benchmark::DoNotOptimize(touching);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kMeasuredFrames;
}

// Where the frame goes, from further frames with the frame profile on (its clock reads add about a microsecond):
// the game's own logic, Bullet's step, and the engine's share around them (sync, events, the rest of the frame).
void reportFrameSplit(benchmark::State& state, Level& level) {
    using engine::FrameProfile;
    constexpr int kProfiledFrames = 1000;
    double botBefore = level.bot->seconds;
    FrameProfile::setEnabled(true);
    FrameProfile::reset();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kProfiledFrames; ++i) level.world->step(kFrame);
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    FrameProfile::setEnabled(false);
    auto us = [&](double seconds) { return seconds / kProfiledFrames * 1e6; };
    double bot = level.bot->seconds - botBefore;
    double hooks = FrameProfile::seconds(FrameProfile::GameHooks);
    double bullet = FrameProfile::seconds(FrameProfile::BulletStep);
    double sync = FrameProfile::seconds(FrameProfile::PhysicsSync);
    double events = FrameProfile::seconds(FrameProfile::PhysicsEvents);
    double render = FrameProfile::seconds(FrameProfile::Render);
    double services = FrameProfile::seconds(FrameProfile::Services) - bot;
    double rest = total - bot - hooks - bullet - sync - events - render - services;
    state.counters["split_game_us"] = us(hooks);
    state.counters["split_bullet_us"] = us(bullet);
    state.counters["split_sync_us"] = us(sync);
    state.counters["split_events_us"] = us(events);
    state.counters["split_render_us"] = us(render);
    state.counters["split_services_us"] = us(services);
    state.counters["split_rest_us"] = us(rest);
    // The target: what the engine adds around Bullet and the game costs no more than Bullet's step. The render
    // list is drawing's own work, not overhead, and has its own benchmarks.
    state.counters["x_engine_over_bullet"] = (sync + events + services + rest) / bullet;
}

void LevelFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    engine::World& world = *level.world;
    int tilesBefore = level.bot->bot().tilesBroken();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) world.step(kFrame);
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double frames = static_cast<double>(state.iterations());
    double game = (total - level.bot->seconds) / frames;
    double bare = bareSecondsPerFrame(world);
    state.counters["game_ms"] = game * 1e3;
    state.counters["bot_ms"] = level.bot->seconds / frames * 1e3;
    state.counters["bare_ms"] = bare * 1e3;
    state.counters["x_bare"] = game / bare;
    state.counters["objects"] = static_cast<double>(world.objectCount());
    state.counters["tiles_broken"] = static_cast<double>(level.bot->bot().tilesBroken() - tilesBefore);
    reportFrameSplit(state, level);
}

void BareBulletLevel(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    BareLevel bare(*level.world);
    long touching = 0;
    for (auto _ : state) touching += bare.frame();
    state.counters["objects"] = static_cast<double>(bare.world.getNumCollisionObjects());
    state.counters["touching/frame"] = static_cast<double>(touching) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(LevelFrame)->Arg(1)->Arg(10)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBulletLevel)->Arg(1)->Arg(10)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace game
