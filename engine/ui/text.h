// Text: a label drawn inside its RectTransform in DejaVu Sans (regular or bold), with a size in canvas units,
// a colour and one of nine alignments. Lines break at '\n' and, when wrapping, at spaces to fit the width;
// text that does not fit overflows the rectangle rather than being cut.
#pragma once

#include <string>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/math.h"

namespace engine {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
/// Its value names in scene data.
void describe(EnumType<TextAlign>& type);

class Text final : public Component {
public:
    static void describe(ComponentType<Text>& type);

    /// UTF-8; characters outside Latin-1 are shown as '?'.
    std::string text;
    /// Line height in canvas units.
    float fontSize = 40.f;
    Color color{1.f};
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    bool wrap = true;
    /// Labels let pointer hits through unless this is set.
    bool raycastTarget = false;

    void setText(std::string value) { text = std::move(value); }
};

}  // namespace engine
