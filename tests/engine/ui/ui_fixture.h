// A world with one screen canvas and helpers to hang rectangles, images and buttons under it.
#pragma once

#include <string>

#include "engine/object/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine::test {

struct UiFixture {
    World world;
    GameObject* canvasObject = world.createObject("Canvas");
    Canvas* canvas = canvasObject->addComponent<Canvas>();
    Input& input = world.service<Input>();
    UiSystem& ui = world.service<UiSystem>();

    explicit UiFixture(int width = 1080, int height = 1920) { input.setScreenSize(width, height); }

    /// A fixed-size rectangle anchored at one point of its parent.
    RectTransform* rect(const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size,
                        GameObject* parent = nullptr) {
        GameObject* g = world.createObject(name, &(parent ? parent : canvasObject)->transform());
        auto* rt = g->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }
    /// A button with an image, centred on `center` (canvas units from the bottom-left), `size` wide and high.
    Button* button(const std::string& name, Vec2 center, Vec2 size, GameObject* parent = nullptr) {
        RectTransform* rt = rect(name, Vec2{0.f}, Vec2{0.5f}, center, size, parent);
        rt->gameObject().addComponent<Image>();
        return rt->gameObject().addComponent<Button>();
    }
    /// Window pixel of a canvas point.
    Vec2 px(Vec2 canvasPoint) { return ui.canvasToScreen(canvasPoint); }
    UiRect screenOf(Component* c) { return ui.screenRect(c->gameObject()).value(); }
};

inline UiRect pixels(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

}  // namespace engine::test
