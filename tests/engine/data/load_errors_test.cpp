// What a broken scene file reports: every error names the file and the JSON path, all errors of a file are listed,
// and loading it for play throws the first one and builds nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "data_fixture.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/object/world.h"

namespace datatest {
namespace {

using engine::LoadError;

// Feeds small scene JSON texts to the engine's parse, check and load calls and compares the errors
// that come back. Most tests call checkSceneJson, which returns its errors as a list and needs no
// World; the loading tests hand the scene to a World and expect a LoadFailure instead. The cases
// depend on the Probe type and the content folder that FixtureContent sets up before each test.
// This constant is the file label passed along with the JSON, so an error's file field can be
// compared with it exactly.
const std::string kFile = "content/scenes/T.json";

// Used as the failure message of the count checks, one error per line, so a wrong count shows what
// was reported. An empty list gives an empty string.
std::string listErrors(const std::vector<LoadError>& errors) {
    std::string s;
    for (auto& e : errors) s += "\n  " + e.text();
    return s;
}

class LoadErrors : public FixtureContent {};

// Each case holds exactly one mistake, so a single error must come back. A second one would mean
// that one mistake sets off follow-up errors.
TEST_F(LoadErrors, EachMistakeIsReportedAtItsPath) {
    struct Case {
        const char* what;
        const char* objects;  // the scene's "objects" list
        // Compared in full. It is a JSON pointer with indexes from 0, so /objects/1/children/0/id
        // is the id of the first child of the second object.
        const char* path;
        // Searched for inside the message, so a case can hold just the telling part, such as the
        // "did you mean" hint.
        const char* message;
    };
    // For a mistake that involves two places the path names the later one: the duplicate id is
    // reported at the child that repeats it, and the message points back to /objects/0. An error
    // in an override is reported under /overrides and the inner object's id, not inside the
    // template.
    const Case cases[] = {
        {"unknown type", R"([{"components": [{"type": "Nope"}]}])", "/objects/0/components/0/type",
         "unknown component type \"Nope\""},
        {"misspelt type", R"([{"components": [{"type": "Prob"}]}])", "/objects/0/components/0/type",
         "did you mean \"Probe\"?"},
        {"unknown field", R"([{"components": [{"type": "Probe", "_nope": 1}]}])", "/objects/0/components/0/_nope",
         "unknown field \"_nope\" of Probe"},
        {"wrong type", R"([{"components": [{"type": "Probe", "f": "fast"}]}])", "/objects/0/components/0/f",
         "expected a number, got \"fast\""},
        {"int given a fraction", R"([{"components": [{"type": "Probe", "i": 1.5}]}])", "/objects/0/components/0/i",
         "expected an integer, got 1.5"},
        {"wrong list element", R"([{"components": [{"type": "Probe", "ints": [1, "x"]}]}])",
         "/objects/0/components/0/ints/1", "expected an integer"},
        {"short vector", R"([{"components": [{"type": "Probe", "v3": [1, 2]}]}])", "/objects/0/components/0/v3",
         "expected a list of 3 numbers"},
        {"bad enum", R"([{"components": [{"type": "Probe", "mood": "Happy"}]}])", "/objects/0/components/0/mood",
         "unknown Mood value \"Happy\" (one of Calm, Angry)"},
        {"dangling object ref", R"([{"components": [{"type": "Probe", "obj": "@ghost"}]}])",
         "/objects/0/components/0/obj", "dangling reference @ghost"},
        {"ref to a missing component", R"([{"id": "a"}, {"components": [{"type": "Probe", "other": "@a"}]}])",
         "/objects/1/components/0/other", "object \"a\" has no Probe"},
        {"ref to a component of another type",
         R"([{"id": "a", "components": [{"type": "Marker"}]}, {"components": [{"type": "Probe", "other": "@a/Marker"}]}])",
         "/objects/1/components/0/other", "@a/Marker is a Marker, expected a Probe"},
        {"bad layer name", R"([{"layer": "Lava"}])", "/objects/0/layer", "unknown layer \"Lava\""},
        {"bad layer in a mask", R"([{"components": [{"type": "Probe", "mask": ["Ground", "Lava"]}]}])",
         "/objects/0/components/0/mask/1", "unknown layer \"Lava\""},
        {"unknown tag", R"([{"tag": "Enemy"}])", "/objects/0/tag", "unknown tag \"Enemy\""},
        {"duplicate id", R"([{"id": "a"}, {"children": [{"id": "a"}]}])", "/objects/1/children/0/id",
         "duplicate id \"a\" (first used at /objects/0)"},
        {"unknown object key", R"([{"nmae": "x"}])", "/objects/0/nmae", "did you mean \"name\"?"},
        {"missing template", R"([{"components": [{"type": "Probe", "tmpl": "template:nothing"}]}])",
         "/objects/0/components/0/tmpl", "dangling reference template:nothing"},
        {"missing asset", R"([{"components": [{"type": "Probe", "note": "note:missing"}]}])",
         "/objects/0/components/0/note", "cannot load note:missing: fixture/notes/missing.json: no such asset"},
        {"unknown asset kind", R"([{"components": [{"type": "Probe", "note": "blob:x"}]}])",
         "/objects/0/components/0/note", "unknown asset kind \"blob\""},
        {"unknown bound method",
         R"([{"id": "a", "components": [{"type": "Probe", "onClick": [{"target": "@a/Probe", "method": "Jump"}]}]}])",
         "/objects/0/components/0/onClick/0/method", "Probe has no bindable method \"Jump\" (it has: Press, Add)"},
        {"bound method without its argument",
         R"([{"id": "a", "components": [{"type": "Probe", "onClick": [{"target": "@a/Probe", "method": "Add"}]}]}])",
         "/objects/0/components/0/onClick/0", "takes an int argument"},
        {"validator rule", R"([{"components": [{"type": "Probe", "i": -1}]}])", "/objects/0/components/0/i",
         "must not be negative"},
        {"override of an unknown inner object", R"([{"template": "template:tower", "overrides": {"tpo": {}}}])",
         "/objects/0/overrides/tpo", "no object with id \"tpo\" in template:tower (did you mean \"top\"?)"},
        {"override of the copy's root", R"([{"template": "template:probe_pair", "overrides": {"root": {}}}])",
         "/objects/0/overrides/root", "is the copy's root"},
        {"unknown field in an override",
         R"([{"template": "template:tower", "overrides": {"top": {"components": [{"type": "Probe", "_nope": 1}]}}}])",
         "/objects/0/overrides/top/components/0/_nope", "unknown field \"_nope\" of Probe"},
        {"key an override cannot have",
         R"([{"template": "template:tower", "overrides": {"top": {"template": "template:tower"}}}])",
         "/objects/0/overrides/top/template", "unknown key \"template\" of an override"},
        {"overrides without a template", R"([{"overrides": {}}])", "/objects/0/overrides",
         "only a template copy has inner objects"},
        {"error deep in the hierarchy", R"([{"children": [{}, {"components": [{"type": "Probe", "b": 1}]}]}])",
         "/objects/0/children/1/components/0/b", "expected true or false, got 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Turns a case's list into a whole scene: [{"layer": "Lava"}] becomes {"objects":
        // [{"layer": "Lava"}]}. The std::string is needed because two string literals cannot be
        // joined with +.
        auto scene = nlohmann::json::parse(std::string(R"({"objects": )") + c.objects + "}");
        auto errors = engine::checkSceneJson(scene, kFile);
        // An ASSERT because errors[0] is read next and must exist. It ends the whole test, so the
        // cases after a failing one do not run.
        ASSERT_EQ(errors.size(), 1u) << listErrors(errors);
        EXPECT_EQ(errors[0].file, kFile);
        EXPECT_EQ(errors[0].path, c.path);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].text();
    }
}

// The second object holds four mistakes: the layer, the type Nope, the text given for f and the
// reference to @ghost. The first object is sound and carries a Probe, which would write to the
// journal if it were ever enabled or started.
TEST_F(LoadErrors, AllErrorsOfAFileAreListedAndPlayLoadingThrowsTheFirstAndBuildsNothing) {
    auto scene = nlohmann::json::parse(R"({"objects": [
        {"name": "Ok", "components": [{"type": "Probe", "i": 1}]},
        {"layer": "Lava", "components": [{"type": "Nope"}, {"type": "Probe", "f": "x", "other": "@ghost"}]}
    ]})");
    auto errors = engine::checkSceneJson(scene, kFile);
    EXPECT_EQ(errors.size(), 4u) << listErrors(errors);

    engine::World world;
    try {
        engine::loadSceneJson(world, scene, kFile);
        // FAIL returns from the test body, so a load that does not throw ends the test here
        // instead of running on to the checks below.
        FAIL() << "no LoadFailure";
    } catch (const engine::LoadFailure& e) {
        EXPECT_EQ(e.errors().size(), 4u);
        // rfind with position 0 can match only at the start, so this checks that the text begins
        // with the first error, in the form file, path, message.
        EXPECT_EQ(std::string(e.what()).rfind("content/scenes/T.json: /objects/1/layer: unknown layer", 0), 0u)
            << e.what();
    }
    // Runs one frame so that anything the failed load had left waiting would get its turn and show
    // up in the journal or the roots.
    world.step(1.f / 60.f);
    EXPECT_TRUE(journal().empty());  // the sound object of the file was never created either
    EXPECT_TRUE(world.roots().empty());
}

// These cases start from raw text because the faults of the first four are gone or fatal once
// parsed: a parsed JSON object keeps one value per key, so a repeated key can be noticed only
// while reading.
TEST_F(LoadErrors, FileProblemsNameTheFile) {
    struct Case {
        const char* text;
        const char* path;
        const char* message;
    };
    // An empty path stands for the file as a whole, as with a syntax error or a top level that is
    // not an object. 1e400 is beyond the largest double, about 1.8e308, so the parser itself
    // rejects it and no path is given.
    const Case cases[] = {
        {R"({"objects": [)", "", "invalid JSON: parse error at line 1"},
        {R"({"objects": [{"name": "a", "name": "b"}]})", "/objects/0/name", "key \"name\" appears twice"},
        {R"({"objects": [{}, {"children": [{"id": "x"}, {"id": "y", "id": "z"}]}]})", "/objects/1/children/1/id",
         "key \"id\" appears twice"},
        {R"({"objects": [{"components": [{"type": "AudioSource", "volume": 1e400}]}]})", "",
         "invalid JSON: number overflow"},
        {R"([1, 2])", "", "expected a scene object"},
        {R"({"object": []})", "/object", "unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<LoadError> errors;
        auto json = engine::parseJsonText(c.text, kFile, errors);
        // The last two texts are valid JSON, so their errors have to come from the scene check
        // rather than from the parser.
        if (json) {
            auto more = engine::checkSceneJson(*json, kFile);
            // Appended behind the parse errors, so errors[0] below is a parse error whenever there
            // is one.
            errors.insert(errors.end(), more.begin(), more.end());
        }
        // Only the first error is compared; unlike in the mistake table above, more may follow it.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].file, kFile);
        EXPECT_EQ(errors[0].path, c.path);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].text();
    }
}

TEST_F(LoadErrors, MissingSceneFileIsALoadErrorNamingIt) {
    engine::World world;
    // Has to come before the load, as it connects the world's scene names to the files of the open
    // content folder.
    engine::useSceneFiles(world);
    try {
        world.loadSceneNow("Nowhere");
        FAIL() << "no LoadFailure";
    } catch (const engine::LoadFailure& e) {
        // The whole text is compared: the file is named under the content label "fixture", and no
        // JSON path follows because there was no JSON to point into.
        EXPECT_STREQ(e.what(), "fixture/scenes/Nowhere.json: no such file");
    }
}

TEST_F(LoadErrors, BrokenAssetFileIsReportedAtItsOwnPath) {
    auto scene = nlohmann::json::parse(R"({"objects": [{"components": [{"type": "Probe", "note": "note:bad"}]}]})");
    auto errors = engine::checkSceneJson(scene, kFile);
    // One broken asset gives two errors: the first at the reference in the scene, the second
    // inside the asset's own file, where the mistake is.
    ASSERT_EQ(errors.size(), 2u) << listErrors(errors);
    EXPECT_EQ(errors[0].text(), kFile + ": /objects/0/components/0/note: cannot load note:bad (errors in its file)");
    EXPECT_EQ(errors[1].text(), "fixture/notes/bad.json: /text: expected a string");
}

}  // namespace
}  // namespace datatest

namespace datatest {
namespace {

// A tree 10,000 deep once overflowed the stack of the check and of play.
TEST_F(LoadErrors, ObjectsNestedTooDeepAreAnErrorAtTheirPathNotAStackOverflow) {
    // Starts with a single empty object. array() and object() are spelled out because
    // nlohmann::json would otherwise have to guess the kind from the braces.
    nlohmann::json scene = {{"objects", nlohmann::json::array({nlohmann::json::object()})}};
    nlohmann::json* inner = &scene["objects"][0];
    // Each pass gives the innermost object a list with one empty child and moves the pointer to
    // that child, ending with 10,001 levels. Building it in a loop needs no recursion here.
    for (int i = 0; i < 10000; ++i)
        inner = &((*inner)["children"] = nlohmann::json::array({nlohmann::json::object()}))[0];
    // The root is level 1, so a hundred "/children/0" steps lead to level 101, the first one past
    // the limit.
    std::string path = "/objects/0";
    for (int i = 0; i < 100; ++i) path += "/children/0";

    auto errors = engine::checkSceneJson(scene, kFile);
    // One error covers the 9,900 levels below that object as well, so the check must stop there
    // instead of reporting each of them.
    ASSERT_EQ(errors.size(), 1u) << listErrors(errors);
    EXPECT_EQ(errors[0].path, path);
    EXPECT_NE(errors[0].message.find("nested more than 100 deep"), std::string::npos) << errors[0].text();
    engine::World world;
    EXPECT_THROW(engine::loadSceneJson(world, scene, kFile), engine::LoadFailure);
    world.step(1.f / 60.f);
    EXPECT_TRUE(world.roots().empty());
}

// Every value of the fixture scene replaced in turn by values of every other JSON shape: each must come back as
// errors (or be accepted), never as a crash or an escaped exception.
TEST_F(LoadErrors, AnyValueOfAnyShapeIsReportedNeverACrash) {
    std::vector<engine::LoadError> errors;
    auto scene = engine::readJsonFile(fixture("content") / "scenes" / "Fixture.json", kFile, errors);
    ASSERT_TRUE(scene);
    std::set<std::string> places;  // every leaf and every container above one
    // Gives one entry per leaf, keyed by its JSON pointer. It is kept in a variable because
    // items() refers to the object it walks, and a temporary would be gone before the loop ran.
    nlohmann::json flat = scene->flatten();
    // Walks from each leaf up to the top: /objects/0/name adds itself, /objects/0 and /objects.
    // The empty pointer, the whole document, is left out, and the set drops containers met again.
    for (auto& [pointer, value] : flat.items())
        for (nlohmann::json::json_pointer p(pointer); !p.empty(); p = p.parent_pointer()) places.insert(p.to_string());
    // Besides the plain shapes there are edge values: 4294967296 is 2^32 and does not fit 32 bits,
    // 1e40 is a valid double but exceeds the largest float, and "@" and "@a/" are references cut
    // short.
    const nlohmann::json shapes[] = {nullptr, true, -1, 4294967296LL, 1e40, "x", "@", "@a/", nlohmann::json::array(),
                                     nlohmann::json::object(), {1, 2, 3}};
    int reported = 0;
    for (auto& place : places) {
        for (auto& shape : shapes) {
            // A fresh copy each time, so exactly one place differs from the fixture scene.
            nlohmann::json broken = *scene;
            broken[nlohmann::json::json_pointer(place)] = shape;
            SCOPED_TRACE(place + " = " + shape.dump());
            std::vector<engine::LoadError> found;
            // No errors is a valid outcome too, since a shape can suit its place, as "x" does for
            // a name.
            EXPECT_NO_THROW(found = engine::checkSceneJson(broken, kFile));
            reported += !found.empty();
        }
    }
    // Keeps the test from passing when the check accepts everything or the loops had nothing to
    // try.
    EXPECT_GT(reported, 0);
}

}  // namespace
}  // namespace datatest
