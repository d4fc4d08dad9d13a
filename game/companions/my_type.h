// MyType: the kind of an animal. The order is also the order of the safari's flags and panel entries, so a kind's
// value indexes them.
#pragma once

#include <cstdint>

#include "engine/data/field_types.h"

namespace game {

enum class MyType : std::int32_t { Bear = 0, Skunk = 1, Mole = 2, Marten = 3, Cardinal = 4, Deer = 5, Lemur = 6, Toucan = 7 };

/// How many kinds there are (values 0 .. kMyTypeCount - 1).
inline constexpr int kMyTypeCount = 8;

/// Its value names in scene data.
void describe(engine::EnumType<MyType>& type);
/// The kind's name ("Bear"), or "?" for a value outside the eight.
const char* MyTypeName(MyType type);

}  // namespace game
