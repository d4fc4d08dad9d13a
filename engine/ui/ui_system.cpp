#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/object/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/shapes.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

std::uint32_t packColor(Color c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(clamp01(v) * 255.f)); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

bool takesHits(const GameObject& g) {
    for (auto& c : g.components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->raycastTarget) return true;
        if (auto* text = dynamic_cast<const Text*>(c.get()); text && text->raycastTarget) return true;
        if (dynamic_cast<const Button*>(c.get()) || dynamic_cast<const Joystick*>(c.get())) return true;
    }
    return false;
}

// Appends triangles in window pixels, merging with the previous command when it uses the same image.
void appendTriangles(OverlayDrawList& list, const OverlayImage* image, const std::vector<OverlayVertex>& vertices,
                     const std::vector<std::uint32_t>& indices) {
    if (vertices.empty() || indices.empty()) return;
    auto base = static_cast<std::uint32_t>(list.vertices.size());
    list.vertices.insert(list.vertices.end(), vertices.begin(), vertices.end());
    if (list.commands.empty() || list.commands.back().image != image || list.commands.back().clipW > 0) {
        OverlayCommand cmd;
        cmd.image = image;
        cmd.firstIndex = static_cast<std::uint32_t>(list.indices.size());
        list.commands.push_back(cmd);
    }
    for (std::uint32_t i : indices) list.indices.push_back(base + i);
    list.commands.back().indexCount += static_cast<std::uint32_t>(indices.size());
}

float horizontalShare(TextAlign a) {
    switch (a) {
        case TextAlign::TopLeft: case TextAlign::Left: case TextAlign::BottomLeft: return 0.f;
        case TextAlign::Top: case TextAlign::Center: case TextAlign::Bottom: return 0.5f;
        default: return 1.f;
    }
}

float verticalShare(TextAlign a) {
    switch (a) {
        case TextAlign::TopLeft: case TextAlign::Top: case TextAlign::TopRight: return 0.f;
        case TextAlign::Left: case TextAlign::Center: case TextAlign::Right: return 0.5f;
        default: return 1.f;
    }
}

}  // namespace

UiRect CanvasView::toScreen(const UiRect& r) const {
    Vec2 a = toScreen(r.min), b = toScreen(r.max);
    return {glm::min(a, b), glm::max(a, b)};
}

UiSystem::UiSystem(World& world)
    : world_(world), input_(&world.service<Input>()), overlay_(&world.service<Overlay>()) {
    // Both were created before this service, so they outlive it (services die in reverse order).
    input_->setPointerListener(this);
    overlay_->setBuilder([this](OverlayDrawList& list, int w, int h) { build(list, w, h); });
}

UiSystem::~UiSystem() {
    input_->setPointerListener(nullptr);
    overlay_->setBuilder(nullptr);
}

Vec2 UiSystem::screenSize() const {
    return {static_cast<float>(input_->screenWidth()), static_cast<float>(input_->screenHeight())};
}

// --- layout ---

std::optional<CanvasView> UiSystem::viewOf(Canvas& canvas, Vec2 windowSize) {
    CanvasView v;
    v.canvas = &canvas;
    v.rect = canvas.rectFor(windowSize);
    if (canvas.mode == CanvasMode::Screen) {
        v.pixelsPerUnit = canvas.scaleFor(windowSize);
        v.origin = {0.f, windowSize.y};
        return v;
    }
    if (!projector_) return std::nullopt;
    auto p = projector_(canvas.transform().position(), windowSize);
    if (!p || !(p->pixelsPerWorldUnit > 0.f)) return std::nullopt;
    // A billboard: the canvas centre sits on the projected point, sized by the depth there.
    v.pixelsPerUnit = canvas.worldScale * p->pixelsPerWorldUnit;
    Vec2 half = v.rect.size() * 0.5f * v.pixelsPerUnit;
    v.origin = {p->pixel.x - half.x, p->pixel.y + half.y};
    return v;
}

void UiSystem::addCanvas(Canvas& canvas) {
    Ref<Canvas> ref(&canvas);
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    Ref<Canvas> ref(&canvas);
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c == ref; });
}

std::vector<CanvasView> UiSystem::views(Vec2 windowSize) {
    // Sibling indices from the root down: comparing them gives hierarchy order without walking the scene.
    auto path = [&](const Canvas& c) {
        std::vector<std::size_t> p;
        const Transform* t = &c.transform();
        for (; t->parent(); t = t->parent()) {
            const auto& siblings = t->parent()->children();
            p.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
        }
        const auto& roots = world_.roots();
        p.push_back(static_cast<std::size_t>(std::find(roots.begin(), roots.end(), &t->gameObject()) - roots.begin()));
        std::reverse(p.begin(), p.end());
        return p;
    };
    struct Entry {
        CanvasView view;
        std::vector<std::size_t> order;
    };
    std::vector<Entry> entries;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Transform* parent = c->transform().parent();
        if (parent && parent->gameObject().getComponentInParent<Canvas>()) continue;  // drawn with its root
        if (auto v = viewOf(*c, windowSize)) entries.push_back({*v, path(*c)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.view.canvas->sortOrder != b.view.canvas->sortOrder)
            return a.view.canvas->sortOrder < b.view.canvas->sortOrder;
        return a.order < b.order;
    });
    std::vector<CanvasView> out;
    for (Entry& e : entries) out.push_back(e.view);
    return out;
}

void UiSystem::visit(GameObject& object, const CanvasView& view, const UiRect& parentRect,
                     const UiAffine& parentAffine, Color tint, bool isRoot, std::vector<UiNode>& out) {
    UiNode node;
    node.object = &object;
    node.view = view;
    node.local = parentRect;
    node.toCanvas = parentAffine;
    if (!isRoot) {
        if (auto* rt = object.getComponent<RectTransform>()) {
            node.rect = rt;
            node.local = rt->layout(parentRect);
            Vec3 s3 = object.transform().localScale();
            Vec2 s{s3.x, s3.y};
            Vec2 pivot = node.local.min + node.local.size() * rt->pivot;
            node.toCanvas = parentAffine.then(UiAffine{pivot - s * pivot, s});
        }
    }
    if (auto* b = object.getComponent<Button>(); b && b->isActiveAndEnabled()) tint *= b->currentTint();
    node.tint = tint;
    node.screen = view.toScreen(node.toCanvas.apply(node.local));
    out.push_back(node);

    const GameObject* hidden = nullptr;
    if (auto* j = object.getComponent<Joystick>(); j && j->isActiveAndEnabled() && !j->backgroundVisible() &&
                                                   j->background)
        hidden = &j->background->gameObject();
    UiRect rect = node.local;
    UiAffine affine = node.toCanvas;
    for (Transform* child : object.transform().children()) {
        GameObject& g = child->gameObject();
        if (!g.activeSelf() || &g == hidden) continue;
        visit(g, view, rect, affine, tint, false, out);
    }
}

std::vector<UiNode> UiSystem::layout(Vec2 windowSize) {
    std::vector<UiNode> nodes;
    for (const CanvasView& v : views(windowSize))
        visit(v.canvas->gameObject(), v, v.rect, UiAffine{}, Color{1.f}, true, nodes);
    return nodes;
}

std::vector<UiNode> UiSystem::layout() { return layout(screenSize()); }

std::optional<UiRect> UiSystem::screenRect(const GameObject& object) {
    for (const UiNode& n : layout())
        if (n.object == &object) return n.screen;
    return std::nullopt;
}

Vec2 UiSystem::canvasToScreen(Vec2 canvasPoint) {
    for (const CanvasView& v : views(screenSize()))
        if (v.canvas->mode == CanvasMode::Screen) return v.toScreen(canvasPoint);
    return {canvasPoint.x, screenSize().y - canvasPoint.y};
}

Vec2 UiSystem::screenToCanvas(Vec2 screen) {
    for (const CanvasView& v : views(screenSize()))
        if (v.canvas->mode == CanvasMode::Screen) return v.toCanvas(screen);
    return {screen.x, screenSize().y - screen.y};
}

// --- hit-testing ---

const UiNode* UiSystem::hitNode(const std::vector<UiNode>& nodes, Vec2 screen) const {
    const UiNode* top = nullptr;
    for (const UiNode& n : nodes)
        if (n.screen.contains(screen) && takesHits(*n.object)) top = &n;
    return top;
}

GameObject* UiSystem::hitObject(Vec2 screen) {
    auto nodes = layout();
    const UiNode* n = hitNode(nodes, screen);
    return n ? n->object : nullptr;
}

Button* UiSystem::buttonAbove(GameObject* object) const {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        GameObject& g = t->gameObject();
        if (auto* b = g.getComponent<Button>(); b && b->enabled()) return b;
        if (g.getComponent<Joystick>() || g.getComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

Joystick* UiSystem::joystickAbove(GameObject* object) const {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        GameObject& g = t->gameObject();
        if (auto* j = g.getComponent<Joystick>(); j && j->enabled()) return j;
        if (g.getComponent<Button>() || g.getComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

Button* UiSystem::findButtonAt(Vec2 screen) {
    Button* b = buttonAbove(hitObject(screen));
    return b && b->interactable && b->isActiveAndEnabled() ? b : nullptr;
}

std::vector<VisibleButton> UiSystem::visibleButtons() {
    std::vector<VisibleButton> out;
    auto nodes = layout();
    Vec2 size = screenSize();
    for (const UiNode& n : nodes) {
        auto* b = n.object->getComponent<Button>();
        if (!b || !b->interactable || !b->isActiveAndEnabled()) continue;
        Vec2 c = n.screen.center();
        if (c.x < 0.f || c.y < 0.f || c.x > size.x || c.y > size.y) continue;
        const UiNode* top = hitNode(nodes, c);
        if (!top || buttonAbove(top->object) != b) continue;  // covered at its centre
        out.push_back({Ref<Button>(b), n.object->name(), n.screen, c});
    }
    return out;
}

// --- pointer events ---

void UiSystem::pointerDown(int pointer, Vec2 screen) {
    pointerCancel(pointer);  // a second down without an up: forget the first
    auto nodes = layout();
    const UiNode* top = hitNode(nodes, screen);
    if (!top) return;
    if (Joystick* j = joystickAbove(top->object)) {
        for (const UiNode& n : nodes) {
            if (n.object != &j->gameObject()) continue;
            Vec2 local = n.toCanvas.invert(n.view.toCanvas(screen));
            j->pointerPressed(pointer, local, n.local);
            captures_[pointer].joystick = Ref<Joystick>(j);
            break;
        }
        return;
    }
    Button* b = buttonAbove(top->object);
    if (!b || !b->interactable || !b->isActiveAndEnabled()) return;
    b->pressedBy_ = pointer;
    b->pointerOver_ = true;
    captures_[pointer].button = Ref<Button>(b);
}

void UiSystem::pointerMove(int pointer, Vec2 screen) {
    auto it = captures_.find(pointer);
    if (it == captures_.end()) return;
    if (Joystick* j = it->second.joystick.get()) {
        for (const UiNode& n : layout()) {
            if (n.object != &j->gameObject()) continue;
            j->pointerDragged(pointer, n.toCanvas.invert(n.view.toCanvas(screen)));
            break;
        }
    }
    if (Button* b = it->second.button.get(); b && b->pressedBy_ == pointer)
        b->pointerOver_ = findButtonAt(screen) == b;
}

void UiSystem::pointerUp(int pointer, Vec2 screen) {
    auto it = captures_.find(pointer);
    if (it == captures_.end()) return;
    Capture capture = it->second;
    captures_.erase(it);
    if (Joystick* j = capture.joystick.get()) j->pointerReleased(pointer);
    if (Button* b = capture.button.get(); b && b->pressedBy_ == pointer) {
        b->pressedBy_ = -1;
        b->pointerOver_ = false;
        if (findButtonAt(screen) == b) b->click();
    }
}

void UiSystem::pointerCancel(int pointer) {
    auto it = captures_.find(pointer);
    if (it == captures_.end()) return;
    Capture capture = it->second;
    captures_.erase(it);
    if (Joystick* j = capture.joystick.get()) j->pointerReleased(pointer);
    if (Button* b = capture.button.get(); b && b->pressedBy_ == pointer) {
        b->pressedBy_ = -1;
        b->pointerOver_ = false;
    }
}

// --- drawing ---

void UiSystem::build(OverlayDrawList& list, int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return;
    if (windowWidth != input_->screenWidth() || windowHeight != input_->screenHeight())
        input_->setScreenSize(windowWidth, windowHeight);  // hit-testing must see what is drawn
    Vec2 size{static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
    std::vector<OverlayVertex> vertices;
    for (const UiNode& n : layout(size)) {
        for (auto& component : n.object->components()) {
            if (!component->enabled()) continue;
            if (auto* image = dynamic_cast<Image*>(component.get())) {
                Color color = image->color * n.tint;
                if (color.a <= 0.f) continue;
                float pixelRadius = image->cornerRadius * n.view.pixelsPerUnit * std::abs(n.toCanvas.scale.x);
                int segments = std::clamp(static_cast<int>(pixelRadius / 3.f), 2, 24);
                Mesh2D mesh = imageMesh(n.local, image->cornerRadius, segments, image->fillMethod, image->fillAmount,
                                        image->fillReverse);
                std::uint32_t rgba = packColor(color);
                vertices.clear();
                for (Vec2 p : mesh.vertices) {
                    Vec2 s = n.view.toScreen(n.toCanvas.apply(p));
                    vertices.push_back({s.x, s.y, 0.f, 0.f, rgba});
                }
                appendTriangles(list, nullptr, vertices, mesh.indices);
            } else if (auto* text = dynamic_cast<Text*>(component.get())) {
                Color color = text->color * n.tint;
                if (text->text.empty() || color.a <= 0.f) continue;
                Font* font = Font::standard(text->bold);
                float pixelSize = text->fontSize * n.view.pixelsPerUnit * std::abs(n.toCanvas.scale.y);
                if (!font || !(pixelSize >= 1.f) || pixelSize > 2048.f) continue;
                std::u32string chars = decodeUtf8(text->text);
                auto lines = font->layout(chars, pixelSize, text->wrap ? n.screen.width() : 0.f);
                float lineHeight = font->lineHeight(pixelSize);
                float total = lineHeight * static_cast<float>(lines.size());
                float y = n.screen.min.y + (n.screen.height() - total) * verticalShare(text->alignment);
                float hx = horizontalShare(text->alignment);
                const OverlayImage* atlas = &font->atlas(pixelSize);
                std::uint32_t rgba = packColor(color);
                vertices.clear();
                std::vector<std::uint32_t> indices;
                for (const TextLine& line : lines) {
                    float pen = n.screen.min.x + (n.screen.width() - line.width) * hx;
                    float baseline = y + font->ascent(pixelSize);
                    for (std::size_t i = 0; i < line.text.size(); ++i) {
                        GlyphQuad q;
                        char32_t next = i + 1 < line.text.size() ? line.text[i + 1] : 0;
                        if (!font->glyph(line.text[i], next, pixelSize, pen, baseline, q)) continue;
                        auto b = static_cast<std::uint32_t>(vertices.size());
                        vertices.push_back({q.p0.x, q.p0.y, q.uv0.x, q.uv0.y, rgba});
                        vertices.push_back({q.p1.x, q.p0.y, q.uv1.x, q.uv0.y, rgba});
                        vertices.push_back({q.p1.x, q.p1.y, q.uv1.x, q.uv1.y, rgba});
                        vertices.push_back({q.p0.x, q.p1.y, q.uv0.x, q.uv1.y, rgba});
                        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
                    }
                    y += lineHeight;
                }
                appendTriangles(list, atlas, vertices, indices);
            }
        }
    }
}

namespace ui {
Button* findButtonAt(World& world, Vec2 screen) { return world.service<UiSystem>().findButtonAt(screen); }
std::vector<VisibleButton> visibleButtons(World& world) { return world.service<UiSystem>().visibleButtons(); }
}  // namespace ui

}  // namespace engine
