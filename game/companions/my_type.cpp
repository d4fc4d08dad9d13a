/*
 * Serves both scene data and MyTypeName from one name table indexed by the enum's value, so its
 * order must match the enum's.
 */
#include "game/companions/my_type.h"

#include <array>

#include "engine/data/registry.h"

namespace game {

namespace {
// A list shorter than kMyTypeCount would still compile and leave null names at the end.
constexpr std::array<const char*, kMyTypeCount> kNames = {"Bear",     "Skunk", "Mole",  "Marten",
                                                          "Cardinal", "Deer",  "Lemur", "Toucan"};
}

void describe(engine::EnumType<MyType>& type) {
    for (int i = 0; i < kMyTypeCount; ++i) type.value(kNames[i], static_cast<MyType>(i));
}

const char* MyTypeName(MyType type) {
    int i = static_cast<int>(type);
    return i >= 0 && i < kMyTypeCount ? kNames[i] : "?";
}

}  // namespace game
