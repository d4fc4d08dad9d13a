#include "engine/ui/text.h"

#include "engine/data/registry.h"

STACKMINE_ENUM(engine::TextAlign) {
    using engine::TextAlign;
    type.value("TopLeft", TextAlign::TopLeft)
        .value("Top", TextAlign::Top)
        .value("TopRight", TextAlign::TopRight)
        .value("Left", TextAlign::Left)
        .value("Center", TextAlign::Center)
        .value("Right", TextAlign::Right)
        .value("BottomLeft", TextAlign::BottomLeft)
        .value("Bottom", TextAlign::Bottom)
        .value("BottomRight", TextAlign::BottomRight);
}

STACKMINE_COMPONENT(engine::Text) {
    using engine::Text;
    type.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold)
        .field("wrap", &Text::wrap)
        .field("raycastTarget", &Text::raycastTarget);
    type.method("SetText", &Text::setText);
    type.validate([](const Text& t, engine::ValidationContext& v) {
        if (!(t.fontSize > 0.f)) v.error("fontSize", "must be positive");
    });
}
