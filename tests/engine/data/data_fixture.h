// Components, an asset kind and a content-folder switch shared by the data tests. The fixture registers them
// (data_fixture.cpp); the fixture content lives in tests/fixtures/data/.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/content.h"
#include "engine/data/registry.h"
#include "engine/object/world.h"

namespace datatest {

enum class Mood { Calm = 0, Angry = 5 };
void describe(engine::EnumType<Mood>& type);

/// Lifecycle lines of every Probe, in the order they ran ("create Alpha", "start Pair"...).
std::vector<std::string>& journal();

class Note : public engine::Object {
public:
    std::string text;
};

class Marker : public engine::Component {
public:
    static void describe(engine::ComponentType<Marker>& type);
};

class Probe : public engine::Component {
public:
    static void describe(engine::ComponentType<Probe>& type);

    bool b = false;
    int i = 0;
    float f = 0.f;
    double d = 0.0;
    std::string s;
    engine::Vec2 v2{0.f};
    engine::Vec3 v3{0.f};
    engine::Color color{0.f};
    engine::Color tint{0.f};
    engine::Quat q = engine::identityQuat();
    Mood mood = Mood::Calm;
    Mood moodByNumber = Mood::Angry;
    engine::LayerMask mask;
    engine::LayerMask maskBits;
    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::Transform> tr;
    engine::Ref<Probe> other;
    engine::Ref<Probe> firstOther;
    engine::Ref<engine::Component> any;
    engine::TemplateRef tmpl;
    engine::Ref<Note> note;
    std::vector<int> ints;
    std::vector<engine::Ref<engine::GameObject>> objs;
    std::vector<engine::MethodBinding> onClick;

    int pressed = 0;
    int otherIAtCreate = -1;  // what `other` held when onCreate ran

    void Press() { ++pressed; }
    void Add(int n) { pressed += n; }

    void onCreate() override;
    void onEnable() override { journal().push_back("enable " + gameObject().name()); }
    void onStart() override { journal().push_back("start " + gameObject().name()); }
    void onUpdate() override { journal().push_back("update " + gameObject().name()); }
};

/// Makes a copy of `spawn` in its first frame (from onUpdate, as game code does).
class Spawner : public engine::Component {
public:
    static void describe(engine::ComponentType<Spawner>& type);

    engine::TemplateRef spawn;
    bool done = false;
    void onUpdate() override;
};

/// Registers the types above, switches to a fixture content folder (tests/fixtures/data/<name>) and back to the default one afterwards.
class FixtureContent : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static std::filesystem::path fixture(const std::string& name);
};

}  // namespace datatest
