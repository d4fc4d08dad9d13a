/*
 * Gives the data tests their component types, one asset kind and the switch to a fixture content
 * folder. SetUp registers the types first, then empties the journal and opens the folder, so that
 * its files can be read in terms of those types. Probe and Spawner do their work when the world
 * calls their hooks, and Probe's hooks write to the journal, which tests read to learn what ran
 * and in which order. Registered types, journal and open content folder are shared by the whole
 * process, so TearDown puts the default folder back for the tests that follow.
 */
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
    // -1 stands for an empty reference, which a target whose i is 0 could not be told from
    // otherwise.
    otherIAtCreate = other ? other->i : -1;
    journal().push_back("create " + gameObject().name());
}

void Spawner::onUpdate() {
    if (done) return;
    // Set before the copy is made, so later frames return early and one spawner makes one copy.
    done = true;
    engine::instantiate(spawn, engine::Vec3(0.f), engine::identityQuat());
}

void describe(engine::EnumType<Mood>& type) {
    type.value("Calm", Mood::Calm);
    type.value("Angry", Mood::Angry);
}

void Probe::describe(engine::ComponentType<Probe>& type) {
    STACKMINE_FIELD(type, b);
    STACKMINE_FIELD(type, i);
    STACKMINE_FIELD(type, f);
    STACKMINE_FIELD(type, d);
    STACKMINE_FIELD(type, s);
    STACKMINE_FIELD(type, v2);
    STACKMINE_FIELD(type, v3);
    STACKMINE_FIELD(type, color);
    STACKMINE_FIELD(type, tint);
    STACKMINE_FIELD(type, q);
    STACKMINE_FIELD(type, mood);
    STACKMINE_FIELD(type, moodByNumber);
    STACKMINE_FIELD(type, mask);
    STACKMINE_FIELD(type, maskBits);
    STACKMINE_FIELD(type, obj);
    STACKMINE_FIELD(type, tr);
    STACKMINE_FIELD(type, other);
    STACKMINE_FIELD(type, firstOther);
    STACKMINE_FIELD(type, any);
    STACKMINE_FIELD(type, tmpl);
    STACKMINE_FIELD(type, note);
    STACKMINE_FIELD(type, ints);
    STACKMINE_FIELD(type, objs);
    STACKMINE_FIELD(type, onClick);
    type.method("Press", &Probe::Press);
    type.method("Add", &Probe::Add);
    // The rule names just the field; the loader puts the component's path in front, giving for
    // example /objects/0/components/0/i.
    type.validate([](const Probe& p, engine::ValidationContext& v) {
        if (p.i < 0) v.error("i", "must not be negative");
    });
}

void Marker::describe(engine::ComponentType<Marker>&) {}

void Spawner::describe(engine::ComponentType<Spawner>& type) { STACKMINE_FIELD(type, spawn); }

namespace {

std::unique_ptr<Note> loadNote(const engine::AssetRequest& r) {
    // Without JSON there is nothing to look at, and no error is added here.
    if (!r.json) return nullptr;
    auto text = r.json->find("text");
    // find gives end() for JSON that is not an object too, so a file holding a list gets the same
    // error as one without "text".
    if (text == r.json->end() || !text->is_string()) {
        r.error("/text", "expected a string");
        return nullptr;
    }
    auto note = std::make_unique<Note>();
    note->text = text->get<std::string>();
    return note;
}

void registerTypes() {
    // SetUp runs this for each test, so in one process the same types are registered again and
    // again.
    engine::registerAssetKind<Note>("note", "notes", loadNote);
    engine::registerEnum<Mood>();
    engine::registerComponent<Marker>();
    engine::registerComponent<Probe>();
    engine::registerComponent<Spawner>();
}

}  // namespace

void FixtureContent::SetUp() {
    registerTypes();
    journal().clear();
    // Messages use the second argument in place of the real folder, which lets tests expect
    // "fixture/notes/bad.json" wherever the sources lie.
    auto errors = engine::openContent(fixture("content"), "fixture");
    ASSERT_TRUE(errors.empty()) << errors.front().text();
}

void FixtureContent::TearDown() { engine::openContent(STACKMINE_CONTENT_DIR, "content"); }

std::filesystem::path FixtureContent::fixture(const std::string& name) {
    return std::filesystem::path(STACKMINE_FIXTURES) / "data" / name;
}

}  // namespace datatest
