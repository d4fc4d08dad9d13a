// What a broken tile drops: the colour of its rock fragment (one pool per colour) and the kind of gem it may
// drop (the same four kinds, names and values as the gems themselves).
#pragma once

#include <cstdint>

#include "engine/data/field_types.h"

namespace game {

enum class MyFragment : std::int32_t {
    DarkBlue = 0,
    DarkPink = 1,
    Green = 2,
    LemonGreen = 3,
    LightBlue = 4,
    LightGray = 5,
    LightPink = 6,
    LightYellow = 7,
    OceanGreen = 8,
    Orange = 9,
    Purple = 10,
    Red = 11,
    Yellow = 12,
};
/// Its value names in scene data.
void describe(engine::EnumType<MyFragment>& type);

enum class GemToDrop : std::int32_t { Topazio = 0, Esmeralda = 1, Rubi = 2, Diamante = 3 };
void describe(engine::EnumType<GemToDrop>& type);

}  // namespace game
