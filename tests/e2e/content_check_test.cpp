// `stackmine --check` over a content folder: a level scene that lacks a name the autoplay bot finds things by, or
// whose sale point lies outside its money area, is reported at that file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "game_process.h"

namespace {

namespace fs = std::filesystem;

/// A copy of the game's content in a new temp folder (content/ inside it).
fs::path copyOfTheContent() {
    // mkdtemp writes the unique suffix over the six X's in place, so the pattern must be a
    // writable string and not a literal or a temporary.
    std::string pattern = (fs::path(testing::TempDir()) / "stackmine-check-XXXXXX").string();
    const fs::path folder = mkdtemp(pattern.data());
    // The content folder is found from the fixtures path by going up two levels: fixtures at
    // root/tests/fixtures would give root/content.
    fs::copy(fs::path(STACKMINE_FIXTURES).parent_path().parent_path() / "content", folder / "content",
             fs::copy_options::recursive);
    // The caller owns the folder and has to remove it; nothing here deletes it.
    return folder;
}

// The edit is made in a copy of its own, so the real content stays as it is and no other test sees
// the renamed factory.
TEST(ContentCheck, ALevelWithoutANameTheBotNeedsIsReportedAtItsFile) {
    const fs::path folder = copyOfTheContent();
    const fs::path content = folder / "content";
    // Level1 whose bomb factory goes by another name.
    const fs::path level = content / "scenes" / "Level1.json";
    // The input stream is a temporary that closes at the end of this statement, so the same file
    // can be opened for writing further down.
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(level));
    auto& objects = scene["objects"];
    // Only the name changes; the factory's components and place in the scene stay, so the missing
    // name is what the check has to notice.
    for (auto& object : objects)
        if (object.value("name", "") == "BombFactory") object["name"] = "Factory";
    // This stream is a temporary too: it is flushed and closed at the semicolon, before the game
    // starts and reads the file. A named stream could still hold part of the JSON in its buffer
    // then.
    std::ofstream(level) << scene.dump(2);

    std::string out;
    // EXPECT rather than ASSERT, so a failed check still goes on to remove the folder below.
    EXPECT_EQ(e2e::runGame({"--check", "--content", content.string()}, out), 1) << out;
    EXPECT_NE(out.find("scenes/Level1.json: the autoplay bot needs an object named \"BombFactory\""), std::string::npos)
        << out;
    EXPECT_NE(out.find("1 error"), std::string::npos) << out;
    // With an error code, remove_all reports a failed cleanup there instead of throwing, and the
    // leftover folder doesn't fail the test.
    std::error_code ec;
    fs::remove_all(folder, ec);
}

TEST(ContentCheck, ASalePointOutsideItsMoneyAreaIsReportedAtTheScene) {
    const fs::path folder = copyOfTheContent();
    const fs::path content = folder / "content";
    const fs::path level = content / "scenes" / "Level1.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(level));
    // The indexing creates any of the override's keys that are missing. The whole transform is
    // replaced by one that holds only the position [6, 0, 0].
    for (auto& object : scene["objects"])
        if (object.value("template", "") == "template:sale_area")
            object["overrides"]["moneyArea"]["transform"] = {{"position", {6, 0, 0}}};
    std::ofstream(level) << scene.dump(2);

    std::string out;
    EXPECT_EQ(e2e::runGame({"--check", "--content", content.string()}, out), 1) << out;
    EXPECT_NE(out.find("scenes/Level1.json: \"SaleArea\" sends its items to"), std::string::npos) << out;
    EXPECT_NE(out.find("1 error"), std::string::npos) << out;
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// A level's tower key that is another saved value, or another level's tower key: each save would overwrite the
// other value, so the check reports it where the key is set.
TEST(ContentCheck, ATowerSaveKeyThatIsNotTheLevelsOwnIsReported) {
    // The message is the text expected after the JSON path. The second one ends before the other
    // file's name, because that depends on the temp folder and is checked apart.
    struct Case {
        const char* key;
        const char* message;
    } cases[] = {
        {"Money", "\"Money\" is one of the game's own save keys"},
        {"Level1Towers", "\"Level1Towers\" is also the tower save key of "},
    };
    // Each key gets a fresh copy, so the second case doesn't start from a scene that already holds
    // the first case's key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const fs::path folder = copyOfTheContent();
        const fs::path content = folder / "content";
        const fs::path level = content / "scenes" / "Level2.json";
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(level));
        std::string path;
        auto& objects = scene["objects"];
        // Indices instead of range loops, because the path the check must report is built from
        // them.
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Indexing a missing key of a mutable JSON object would add it as null, and the
            // written scene would then differ in more than the save key.
            if (!objects[i].contains("components")) continue;
            auto& components = objects[i]["components"];
            for (std::size_t j = 0; j < components.size(); ++j)
                if (components[j].value("type", "") == "GetTowers") {
                    // With the component at index 2 of object 3, the expected path becomes
                    // /objects/3/components/2/_saveName.
                    components[j]["_saveName"] = c.key;
                    path = "/objects/" + std::to_string(i) + "/components/" + std::to_string(j) + "/_saveName";
                }
        }
        // An empty path means that no key was changed, so there would be no error to look for.
        ASSERT_FALSE(path.empty()) << "Level2 has no GetTowers";
        std::ofstream(level) << scene.dump(2);

        std::string out;
        EXPECT_EQ(e2e::runGame({"--check", "--content", content.string()}, out), 1) << out;
        EXPECT_NE(out.find(content.string() + "/scenes/Level2.json: " + path + ": " + c.message), std::string::npos)
            << out;
        // Only a clash between two levels has a second place to name. The key is a char pointer,
        // so it is made a string to compare the text and not the addresses.
        if (std::string(c.key) == "Level1Towers") {
            EXPECT_NE(out.find("tower save key of " + content.string() + "/scenes/Level1.json: /objects/"),
                      std::string::npos)
                << "names the first level's file: " << out;
        }
        EXPECT_NE(out.find("1 error"), std::string::npos) << out;
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

/// Reads a JSON file of the content, lets `edit` change it and writes it back.
void editJson(const fs::path& file, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json json = nlohmann::json::parse(std::ifstream(file));
    // The edit works on the parsed document through a reference; whatever it leaves there is what
    // gets written back.
    edit(json);
    std::ofstream(file) << json.dump(2);
}

/// An edit that sets `value` at the JSON `pointer` of the content file `file`.
std::function<void(const fs::path&)> setAt(std::string file, std::string pointer, nlohmann::json value) {
    // The outer lambda copies the file, pointer and value, since it runs long after setAt has
    // returned. The inner one may hold references, because editJson calls it before returning.
    return [=](const fs::path& content) {
        editJson(content / file, [&](nlohmann::json& j) { j[nlohmann::json::json_pointer(pointer)] = value; });
    };
}

// Values the game once played with, to a hang, a crash or money from nothing: each is an error at its JSON path.
TEST(ContentCheck, ValuesThatBreakPlayAreReportedAtTheirPath) {
    // The paths fix positions in the content, such as component 2 of Level1's first object, so
    // reordering the content means updating them here. The bag space cases use a different index
    // for each bad value (0, -3 and 2147483647 at 0, 1 and 2), so the reported index is tested as
    // well.
    struct Case {
        const char* what;
        std::function<void(const fs::path& content)> edit;
        std::string reported;  // "file: /json/path: message", the file below the content folder
    } cases[] = {
        {"an empty level",
         [](const fs::path& content) {
             // The scene is valid JSON, and the next two edits list it in the project and among
             // the levels, which leaves its lack of objects as the thing to report.
             std::ofstream(content / "scenes" / "Empty.json") << R"({"objects": []})";
             editJson(content / "project.json", [](nlohmann::json& j) { j["scenes"].push_back("Empty"); });
             editJson(content / "scenes" / "Boot.json",
                      [](nlohmann::json& j) { j["objects"][0]["components"][1]["_levelName"].push_back("Empty"); });
         },
         "scenes/Empty.json: /objects: \"Empty\" holds no LevelManager"},
        {"a level list naming the boot scene",
         [](const fs::path& content) {
             editJson(content / "scenes" / "Boot.json",
                      [](nlohmann::json& j) {
                          // Taken by reference so the insertion reaches the document. "Boot" goes
                          // to the front, which is why the expected path ends in /_levelName/0;
                          // the levels already listed move up by one.
                          auto& levels = j["objects"][0]["components"][1]["_levelName"];
                          levels.insert(levels.begin(), "Boot");
                      });
         },
         "scenes/Boot.json: /objects/0/components/1/_levelName/0: \"Boot\" holds no LevelManager"},
        {"bag space 0", setAt("scenes/Level1.json", "/objects/0/components/2/_bagSpaceLevel/0", 0),
         "scenes/Level1.json: /objects/0/components/2/_bagSpaceLevel/0: a bag space must be 1..100, got 0"},
        {"a negative bag space", setAt("scenes/Level1.json", "/objects/0/components/2/_bagSpaceLevel/1", -3),
         "scenes/Level1.json: /objects/0/components/2/_bagSpaceLevel/1: a bag space must be 1..100, got -3"},
        {"a bag space of INT_MAX", setAt("scenes/Level1.json", "/objects/0/components/2/_bagSpaceLevel/2", 2147483647),
         "scenes/Level1.json: /objects/0/components/2/_bagSpaceLevel/2: a bag space must be 1..100, got 2147483647"},
        {"a negative upgrade price", setAt("scenes/Level1.json", "/objects/0/components/2/_upgradesPrices/1", -25),
         "scenes/Level1.json: /objects/0/components/2/_upgradesPrices/1: a price must not be negative"},
        {"a fragment price of INT_MAX", setAt("templates/fragment_red.json", "/components/1/_price", 2147483647),
         "templates/fragment_red.json: /components/1/_price: a price must be at most 1000000"},
        {"scale 0", setAt("scenes/Level1.json", "/objects/0/transform/scale", 0),
         "scenes/Level1.json: /objects/0/transform/scale: a scale of 0 flattens the object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = copyOfTheContent();
        const fs::path content = folder / "content";
        // The edit gets the content folder and not the temp folder around it, as its file names
        // start from there.
        c.edit(content);
        std::string out;
        EXPECT_EQ(e2e::runGame({"--check", "--content", content.string()}, out), 1) << out;
        // The full path is put in front of the expected text, so the error must name the file in
        // this copy, then the JSON path, then the message.
        EXPECT_NE(out.find(content.string() + "/" + c.reported), std::string::npos) << out;
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

}  // namespace
