#include "data_fixture.h"

#include <nlohmann/json.hpp>

#include "engine/data/assets.h"
#include "engine/data/template.h"
#include "engine/object/game_object.h"

namespace datatest {

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

void Probe::onCreate() {
    otherIAtCreate = other ? other->i : -1;
    journal().push_back("create " + gameObject().name());
}

void Spawner::onUpdate() {
    if (done) return;
    done = true;
    engine::instantiate(spawn, engine::Vec3(0.f), engine::identityQuat());
}

void FixtureContent::SetUp() {
    journal().clear();
    auto errors = engine::openContent(fixture("content"), "fixture");
    ASSERT_TRUE(errors.empty()) << errors.front().text();
}

void FixtureContent::TearDown() { engine::openContent(STACKMINE_CONTENT_DIR, "content"); }

std::filesystem::path FixtureContent::fixture(const std::string& name) {
    return std::filesystem::path(STACKMINE_FIXTURES) / "data" / name;
}

}  // namespace datatest

using datatest::Mood;
using datatest::Probe;

STACKMINE_ENUM(datatest::Mood) {
    type.value("Calm", Mood::Calm).value("Angry", Mood::Angry);
}

STACKMINE_COMPONENT(datatest::Probe) {
    type.field("b", &Probe::b)
        .field("i", &Probe::i)
        .field("f", &Probe::f)
        .field("d", &Probe::d)
        .field("s", &Probe::s)
        .field("v2", &Probe::v2)
        .field("v3", &Probe::v3)
        .field("color", &Probe::color)
        .field("tint", &Probe::tint)
        .field("q", &Probe::q)
        .field("mood", &Probe::mood)
        .field("moodByNumber", &Probe::moodByNumber)
        .field("mask", &Probe::mask)
        .field("maskBits", &Probe::maskBits)
        .field("obj", &Probe::obj)
        .field("tr", &Probe::tr)
        .field("other", &Probe::other)
        .field("firstOther", &Probe::firstOther)
        .field("any", &Probe::any)
        .field("tmpl", &Probe::tmpl)
        .field("note", &Probe::note)
        .field("ints", &Probe::ints)
        .field("objs", &Probe::objs)
        .field("onClick", &Probe::onClick);
    type.method("Press", &Probe::Press).method("Add", &Probe::Add);
    type.validate([](const Probe& p, engine::ValidationContext& v) {
        if (p.i < 0) v.error("i", "must not be negative");
    });
}

STACKMINE_COMPONENT(datatest::Marker) {}

STACKMINE_COMPONENT(datatest::Spawner) { type.field("spawn", &datatest::Spawner::spawn); }

[[maybe_unused]] static const bool kNotes = engine::registerAssetKind<datatest::Note>(
    "note", "notes", [](const engine::AssetRequest& r) -> std::unique_ptr<datatest::Note> {
        if (!r.json) return nullptr;
        auto text = r.json->find("text");
        if (text == r.json->end() || !text->is_string()) {
            r.error("/text", "expected a string");
            return nullptr;
        }
        auto note = std::make_unique<datatest::Note>();
        note->text = text->get<std::string>();
        return note;
    });
