// Assets: loaded once per process, made in code, and reported with their own file when broken.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "engine/data/assets.h"

namespace datatest {
namespace {

class Assets : public FixtureContent {};

TEST_F(Assets, AnAssetIsLoadedOnceAndFoundByKindAndName) {
    Note* first = engine::asset<Note>("note", "hello");
    EXPECT_EQ(first->text, "hi there");
    // The same address, not just an equal text: the second call must return the cached object.
    EXPECT_EQ(engine::asset<Note>("note", "hello"), first);
    EXPECT_EQ(engine::findAssetKind(typeid(Note))->name, "note");
    // "bad" is listed although it cannot be loaded, so listing names does not depend on the files
    // being valid.
    EXPECT_EQ(engine::assetFileNames("note"), (std::vector<std::string>{"bad", "hello"}));
}

TEST_F(Assets, AssetsMadeInCodeReplaceCachedOnes) {
    engine::Ref<Note> old(engine::asset<Note>("note", "hello"));
    auto made = std::make_unique<Note>();
    made->text = "from code";
    engine::addAsset("note", "hello", std::move(made));
    // Replacing the asset ends the life of the cached one. The Ref notices and reads as empty,
    // whereas a plain pointer kept from the earlier call would dangle.
    EXPECT_FALSE(old);
    EXPECT_EQ(engine::asset<Note>("note", "hello")->text, "from code");
}

TEST_F(Assets, FailuresNameTheFileAndStayTheSame) {
    // The first two cases fail at their file, the last two because of the name or the kind, so
    // their expected texts hold no file.
    struct Case {
        const char* kind;
        const char* name;
        const char* text;
    };
    for (const Case& c : {Case{"note", "bad", "fixture/notes/bad.json: /text: expected a string"},
                          Case{"note", "gone", "fixture/notes/gone.json: no such asset (note:gone)"},
                          Case{"note", "../project", "an asset name is a file name"},
                          Case{"blob", "x", "unknown asset kind \"blob\""}}) {
        // A failed lookup must not leave anything behind that makes the second one succeed, stay
        // silent or report twice.
        for (int twice = 0; twice < 2; ++twice) {
            std::vector<engine::LoadError> errors;
            EXPECT_EQ(engine::findAsset(c.kind, c.name, &errors), nullptr);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].text().find(c.text), std::string::npos) << errors[0].text();
        }
    }
    // findAsset returns null and collects the errors; asset throws them instead.
    EXPECT_THROW(engine::asset<Note>("note", "gone"), engine::LoadFailure);
}

}  // namespace
}  // namespace datatest
