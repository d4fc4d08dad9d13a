/*
 * Saves, loads and deletes values by key in a throwaway folder and checks what each step leaves in
 * the store and on disk. Every test gets its own folder, made the store's default before the first
 * call, and the store is closed before that folder is removed. The static DataManager calls all
 * work on that one store, so nothing carries over between tests. The save file appears with the
 * first write: loads, deletes of absent keys and a reset of nothing leave the folder empty.
 */
#include "game/core/data_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/object/log.h"
#include "engine/save/save_store.h"
#include "game/core/save_keys.h"

namespace game {

namespace {

namespace fs = std::filesystem;
using Orvel::Utilities::DataManager;

class DataManagerTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "stackmine-data-XXXXXX").string();
        // mkdtemp replaces the six X's in place with a unique ending and creates the folder, so it
        // needs the string's writable buffer.
        folder_ = mkdtemp(pattern.data());
        engine::SaveStore::setDefaultFolder(folder_);
    }
    void TearDown() override {
        // The store is closed first, so that it no longer holds the save file when the folder
        // goes. With an error code, a failed removal does not throw.
        engine::SaveStore::current().close();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    bool saveFileExists() const { return fs::exists(folder_ / "save.db"); }

    fs::path folder_;
    engine::LogCapture log_;
};

TEST_F(DataManagerTest, AnEmptyStoreLoadsDefaultsAndHasNothing) {
    EXPECT_EQ(DataManager::LoadData<bool>("k"), false);
    EXPECT_EQ(DataManager::LoadData<int>("k"), 0);
    // Lists load as an optional, so an absent list differs from a saved empty one. A bool or an
    // int gives no such hint, and a reader who must tell an absent key from a saved false or 0 has
    // to ask HasData.
    EXPECT_EQ(DataManager::LoadData<std::vector<int>>("k"), std::nullopt);
    EXPECT_EQ(DataManager::LoadData<std::vector<bool>>("k"), std::nullopt);
    EXPECT_FALSE(DataManager::HasData("k"));
    // A fresh install: the helper and the animal count as locked only because their readers see no key.
    for (auto [key, type] : SaveKeys::All) EXPECT_FALSE(DataManager::HasData(key)) << key;
    EXPECT_FALSE(saveFileExists()) << "loading must not create the save file";
}

// Each type: the saved value loads back, and a second save replaces the first.
template <typename T>
struct Values;
template <>
struct Values<bool> {
    static bool first() { return true; }
    static bool second() { return false; }
};
template <>
struct Values<int> {
    static int first() { return 120; }
    static int second() { return -7; }
};
template <>
struct Values<std::vector<int>> {
    static std::vector<int> first() { return {2, 3, 0}; }
    // The empty list is a value like any other: saved last, it must load back as an empty list and
    // not as the nullopt of an absent key.
    static std::vector<int> second() { return {}; }
};
template <>
struct Values<std::vector<bool>> {
    static std::vector<bool> first() { return {true, false, true}; }
    static std::vector<bool> second() { return {false}; }
};

template <typename T>
class DataManagerTypedTest : public DataManagerTest {};
using SavedTypes = testing::Types<bool, int, std::vector<int>, std::vector<bool>>;
TYPED_TEST_SUITE(DataManagerTypedTest, SavedTypes);

TYPED_TEST(DataManagerTypedTest, SaveThenLoadGivesTheValueAndASecondSaveReplacesIt) {
    DataManager::SaveData("key", Values<TypeParam>::first());
    EXPECT_TRUE(DataManager::HasData("key"));
    EXPECT_EQ(DataManager::LoadData<TypeParam>("key"), Values<TypeParam>::first());
    DataManager::SaveData("key", Values<TypeParam>::second());
    EXPECT_EQ(DataManager::LoadData<TypeParam>("key"), Values<TypeParam>::second());
    // `this->` is needed because the typed fixture is a template, and names from such a base are
    // not looked up without it.
    EXPECT_TRUE(this->log_.lines().empty());
}

TEST_F(DataManagerTest, EverySavedKeyIsItsOwnEntry) {
    int n = 0;
    // All keys are written, each with its own number, before any is read. If two of them shared an
    // entry, the later number would have replaced the earlier one and the second loop would find
    // it.
    for (auto [key, type] : SaveKeys::All) DataManager::SaveData(key, n++);
    n = 0;
    for (auto [key, type] : SaveKeys::All) EXPECT_EQ(DataManager::LoadData<int>(key), n++) << key;
}

TEST_F(DataManagerTest, ResetAllSaveDataWithoutAFileDoesNothing) {
    DataManager::ResetAllSaveData();
    EXPECT_FALSE(saveFileExists());
    EXPECT_TRUE(fs::is_empty(folder_));
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(DataManagerTest, ResetAllSaveDataForgetsEveryKey) {
    DataManager::SaveData(SaveKeys::Money, 50);
    DataManager::SaveData(SaveKeys::Tutorial, true);
    DataManager::SaveData(std::string_view("Level1Towers"), std::vector<int>{1, 2});
    DataManager::ResetAllSaveData();
    // The reset removes the file itself and not just its entries. The next save then has to create
    // it afresh, which the last lines check.
    EXPECT_FALSE(saveFileExists());
    for (auto key : {SaveKeys::Money, SaveKeys::Tutorial, std::string_view("Level1Towers")})
        EXPECT_FALSE(DataManager::HasData(key)) << key;
    DataManager::SaveData(SaveKeys::Money, 1);
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Money), 1) << "saving works again after a reset";
}

TEST_F(DataManagerTest, DeleteSaveRemovesOnlyThatKey) {
    // Deleting an absent key is tried twice, here with no save file and below with one that holds
    // other keys, because the two situations can fail in different ways.
    DataManager::DeleteSave("absent");
    EXPECT_FALSE(saveFileExists()) << "deleting an absent key creates nothing";

    DataManager::SaveData(SaveKeys::Money, 9);
    DataManager::SaveData(SaveKeys::Rubi, 4);
    DataManager::DeleteSave("absent");
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Money), 9);
    DataManager::DeleteSave(SaveKeys::Money);
    EXPECT_FALSE(DataManager::HasData(SaveKeys::Money));
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Rubi), 4);
}

TEST_F(DataManagerTest, LoadsSeeWritesMadeElsewhereBecauseNothingIsCached) {
    DataManager::SaveData(SaveKeys::Money, 1);
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Money), 1);
    // A second store on the same folder writes behind the first one's back. DataManager has to
    // read the 300 from the file, where a remembered value would still be 1.
    engine::SaveStore tool(folder_);  // e.g. the save command run while the game is open
    tool.setInt(SaveKeys::Money, 300);
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Money), 300);
}

TEST_F(DataManagerTest, AKeyOfAnotherTypeLoadsAsTheDefault) {
    DataManager::SaveData(SaveKeys::Tutorial, true);
    // Six loads ask for the wrong type, two in each of three rounds, yet the log gets a single
    // line. A reader that runs every frame therefore does not flood it. The stored bool survives,
    // and HasData looks at the key without regard to its type.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Tutorial), 0);
        EXPECT_EQ(DataManager::LoadData<std::vector<bool>>(SaveKeys::Tutorial), std::nullopt);
    }
    EXPECT_TRUE(DataManager::HasData(SaveKeys::Tutorial));
    EXPECT_EQ(log_.countContaining("\"Tutorial\" holds a bool"), 1);
}

}  // namespace

}  // namespace game
