// The game's save facade: static calls over the process-wide save store, with the rule that a missing key
// loads as its type's default. Keeps no cache: every call goes to the store, and every save is committed
// before it returns.
#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Orvel::Utilities {

/// The value types that can be saved.
template <typename T>
concept SaveDataType = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, std::vector<int>> ||
                       std::is_same_v<T, std::vector<bool>>;

/// What LoadData<T> gives: bool and int as they are (false / 0 when absent), lists wrapped in
/// std::optional so a caller can tell "no list" (absent) from an empty list.
template <typename T>
struct LoadDataResult {
    using type = T;
};
template <>
struct LoadDataResult<std::vector<int>> {
    using type = std::optional<std::vector<int>>;
};
template <>
struct LoadDataResult<std::vector<bool>> {
    using type = std::optional<std::vector<bool>>;
};

class DataManager {
public:
    DataManager() = delete;

    /// Stores `saveData` under `saveName`, replacing any earlier value. Committed when it returns.
    template <SaveDataType T>
    static void SaveData(std::string_view saveName, const T& saveData);

    /// The stored value, or false / 0 / std::nullopt when the key is absent (or holds another type).
    template <SaveDataType T>
    static typename LoadDataResult<T>::type LoadData(std::string_view loadName);

    /// A saved int that its reader can only use within lo..hi: `absent` when the key is absent, and a value outside
    /// the range clamped into it, with one log line (a hand-edited or foreign save must not break the game).
    static int LoadInRange(std::string_view loadName, int lo, int hi, int absent = 0);

    /// Whether the key exists in the save file, whatever its type.
    static bool HasData(std::string_view loadName);
    /// Deletes the save file if there is one.
    static void ResetAllSaveData();
    /// Removes one key if it exists.
    static void DeleteSave(std::string_view saveToDelete);
};

/// Keeps the saves made during its lifetime together: all of them reach the save file or none does (a game
/// killed in between keeps none). Scopes nest.
class SaveTransaction {
public:
    SaveTransaction();
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;
};

extern template void DataManager::SaveData<bool>(std::string_view, const bool&);
extern template void DataManager::SaveData<int>(std::string_view, const int&);
extern template void DataManager::SaveData<std::vector<int>>(std::string_view, const std::vector<int>&);
extern template void DataManager::SaveData<std::vector<bool>>(std::string_view, const std::vector<bool>&);
extern template bool DataManager::LoadData<bool>(std::string_view);
extern template int DataManager::LoadData<int>(std::string_view);
extern template std::optional<std::vector<int>> DataManager::LoadData<std::vector<int>>(std::string_view);
extern template std::optional<std::vector<bool>> DataManager::LoadData<std::vector<bool>>(std::string_view);

}  // namespace Orvel::Utilities
