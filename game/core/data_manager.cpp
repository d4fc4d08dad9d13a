/*
 * Forwards typed saves, loads and deletes to the current engine::SaveStore, fetched anew at each
 * use. The value type picks the store function at compile time. LoadInRange builds on HasData and
 * LoadData<int>, while a SaveTransaction brackets the saves made in its scope with begin and
 * commit.
 */
#include "game/core/data_manager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/object/log.h"
#include "engine/save/save_store.h"

namespace Orvel::Utilities {

static_assert(sizeof(int) == sizeof(std::int32_t), "saved ints are 32-bit");

template <SaveDataType T>
void DataManager::SaveData(std::string_view saveName, const T& saveData) {
    auto& store = engine::SaveStore::current();
    if constexpr (std::is_same_v<T, bool>) {
        store.setBool(saveName, saveData);
    } else if constexpr (std::is_same_v<T, int>) {
        store.setInt(saveName, saveData);
    } else if constexpr (std::is_same_v<T, std::vector<int>>) {
        store.setIntList(saveName, saveData);
    } else {
        // Takes std::vector<bool> by elimination; a type added to SaveDataType needs its own
        // branch or it lands here.
        store.setBoolList(saveName, saveData);
    }
}

template <SaveDataType T>
typename LoadDataResult<T>::type DataManager::LoadData(std::string_view loadName) {
    auto& store = engine::SaveStore::current();
    if constexpr (std::is_same_v<T, bool>) {
        return store.getBool(loadName).value_or(false);
    } else if constexpr (std::is_same_v<T, int>) {
        return store.getInt(loadName).value_or(0);
    } else if constexpr (std::is_same_v<T, std::vector<int>>) {
        return store.getIntList(loadName);
    } else {
        return store.getBoolList(loadName);
    }
}

int DataManager::LoadInRange(std::string_view loadName, int lo, int hi, int absent) {
    // Tested first because LoadData<int> turns a missing key into 0, which would pass for a saved
    // 0. `absent` is returned as given, not clamped.
    if (!HasData(loadName)) return absent;
    int saved = LoadData<int>(loadName);
    // std::clamp is undefined when hi < lo, so the upper bound is raised to lo: with 5..3, a saved
    // 9 gives 5. The store keeps its 9.
    int used = std::clamp(saved, lo, std::max(lo, hi));
    if (used != saved)
        engine::log::warning("saved \"" + std::string(loadName) + "\" " + std::to_string(saved) + " is outside " +
                             std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(used));
    return used;
}

SaveTransaction::SaveTransaction() { engine::SaveStore::current().begin(); }

// Runs on early returns too: GemTrade::Deposit returns while the price is not yet reached, and
// that deposit is still committed.
SaveTransaction::~SaveTransaction() { engine::SaveStore::current().commit(); }

bool DataManager::HasData(std::string_view loadName) { return engine::SaveStore::current().has(loadName); }

void DataManager::ResetAllSaveData() {
    auto& store = engine::SaveStore::current();
    if (store.fileExists()) store.deleteFile();
}

void DataManager::DeleteSave(std::string_view saveToDelete) {
    auto& store = engine::SaveStore::current();
    if (store.has(saveToDelete)) store.remove(saveToDelete);
}

// The template bodies live in this .cpp, so other files link to these instantiations.
template void DataManager::SaveData<bool>(std::string_view, const bool&);
template void DataManager::SaveData<int>(std::string_view, const int&);
template void DataManager::SaveData<std::vector<int>>(std::string_view, const std::vector<int>&);
template void DataManager::SaveData<std::vector<bool>>(std::string_view, const std::vector<bool>&);
template bool DataManager::LoadData<bool>(std::string_view);
template int DataManager::LoadData<int>(std::string_view);
template std::optional<std::vector<int>> DataManager::LoadData<std::vector<int>>(std::string_view);
template std::optional<std::vector<bool>> DataManager::LoadData<std::vector<bool>>(std::string_view);

}  // namespace Orvel::Utilities
