// MyGemType: the kind of a dropped gem. Same names and values as a tile's GemToDrop and a token's
// TypeGem::MyGemType.
#pragma once

#include <cstdint>

#include "engine/data/field_types.h"

namespace game {

enum class MyGemType : std::int32_t { Topazio = 0, Esmeralda = 1, Rubi = 2, Diamante = 3 };
/// Its value names in scene data.
void describe(engine::EnumType<MyGemType>& type);

}  // namespace game
