/*
 * Registers the text component with the engine's type registry: the names of its alignments, its
 * fields, the SetText method and a validation rule.
 */
#include "engine/ui/text.h"

#include "engine/data/registry.h"

void engine::describe(EnumType<TextAlign>& type) {
    type.value("TopLeft", TextAlign::TopLeft);
    type.value("Top", TextAlign::Top);
    type.value("TopRight", TextAlign::TopRight);
    type.value("Left", TextAlign::Left);
    type.value("Center", TextAlign::Center);
    type.value("Right", TextAlign::Right);
    type.value("BottomLeft", TextAlign::BottomLeft);
    type.value("Bottom", TextAlign::Bottom);
    type.value("BottomRight", TextAlign::BottomRight);
}

void engine::Text::describe(ComponentType<Text>& type) {
    STACKMINE_FIELD(type, text);
    STACKMINE_FIELD(type, fontSize);
    STACKMINE_FIELD(type, color);
    STACKMINE_FIELD(type, alignment);
    STACKMINE_FIELD(type, bold);
    STACKMINE_FIELD(type, wrap);
    STACKMINE_FIELD(type, raycastTarget);
    type.method("SetText", &Text::setText);
    type.validate([](const Text& t, engine::ValidationContext& v) {
        // The comparison is negated so that a NaN size is reported too, along with zero and
        // negative ones.
        if (!(t.fontSize > 0.f)) v.error("fontSize", "must be positive");
    });
}
