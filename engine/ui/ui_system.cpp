/*
 * Turns the enabled canvases into a flat list of laid-out nodes, parents before children, and uses
 * that list both to draw and to find what a pointer touches. views() chooses, places and orders
 * the root canvases; visit() then walks each one, handing rectangle, scale and tint down the tree.
 * Drawing appends the nodes front to back of the list, so hit-testing takes the last match as the
 * topmost. Nodes are not cached: a query lays out again, so it sees the scene as it is now.
 * Between pointer events the state is kept in captures_ and in the pressed button, from a down
 * until its up or cancel.
 */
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

// Red goes in the lowest byte and alpha in the highest; clamping keeps a channel from spilling
// into its neighbour. {1, 0.5, 0, 1} gives bytes 255, 128, 0, 255, which is 0xFF0080FF.
std::uint32_t packColor(Color c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(clamp01(v) * 255.f)); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

// Images, raycast texts, buttons and joystick zones take pointer hits (when switched on).
bool takesHits(const UiNode& n) {
    // A button counts by being enabled, not by being interactable, so a greyed one still takes the
    // hit and shields what lies beneath it.
    return (n.image && n.image->enabled() && n.image->raycastTarget) ||
           (n.text && n.text->enabled() && n.text->raycastTarget) || (n.button && n.button->enabled()) ||
           (n.joystick && n.joystick->enabled());
}

// Makes the last command draw with `image` (merging with the previous one when it already does).
void useImage(OverlayDrawList& list, const OverlayImage* image) {
    // Only the last command may be extended, since joining an earlier one would change what is
    // painted over what. A command with a clip width is never extended either.
    if (!list.commands.empty() && list.commands.back().image == image && list.commands.back().clipW <= 0) return;
    OverlayCommand cmd;
    cmd.image = image;
    // The command covers the indices from here on, and its count grows in addIndex(), so indices
    // must be appended in one run per command.
    cmd.firstIndex = static_cast<std::uint32_t>(list.indices.size());
    list.commands.push_back(cmd);
}

// Needs an earlier useImage() call: with no command in the list, back() would be undefined.
void addIndex(OverlayDrawList& list, std::uint32_t index) {
    list.indices.push_back(index);
    ++list.commands.back().indexCount;
}

float horizontalShare(TextAlign a) {
    switch (a) {
        case TextAlign::TopLeft: case TextAlign::Left: case TextAlign::BottomLeft: return 0.f;
        case TextAlign::Top: case TextAlign::Center: case TextAlign::Bottom: return 0.5f;
        default: return 1.f;
    }
}

// The share of the spare height that goes above the block of lines; 0 is the top because window y
// grows downwards.
float verticalShare(TextAlign a) {
    switch (a) {
        case TextAlign::TopLeft: case TextAlign::Top: case TextAlign::TopRight: return 0.f;
        case TextAlign::Left: case TextAlign::Center: case TextAlign::Right: return 0.5f;
        default: return 1.f;
    }
}

void drawImage(OverlayDrawList& list, const UiNode& n, const Image& image) {
    Color color = image.color * n.tint;
    // The tint carries the fade of the whole canvas as well as button tints, so a fully faded
    // element is dropped here too.
    if (color.a <= 0.f) return;
    float pixelRadius = image.cornerRadius * n.view.pixelsPerUnit * std::abs(n.toCanvas.scale.x);
    // One corner segment per three pixels of radius as seen on screen: 30 pixels give 10, small
    // corners keep 2, and 72 pixels or more stop at 24.
    int segments = std::clamp(static_cast<int>(pixelRadius / 3.f), 2, 24);
    Mesh2D mesh =
        imageMesh(n.local, image.cornerRadius, segments, image.fillMethod, image.fillAmount, image.fillReverse);
    // Leaving before useImage() keeps a command without indices out of the list.
    if (mesh.indices.empty()) return;
    std::uint32_t rgba = packColor(color);
    useImage(list, nullptr);
    // Mesh indices count from 0, so they are shifted past the vertices already in the list: with 8
    // there, index 2 becomes 10.
    auto base = static_cast<std::uint32_t>(list.vertices.size());
    for (Vec2 p : mesh.vertices) {
        Vec2 s = n.view.toScreen(n.toCanvas.apply(p));
        list.vertices.push_back({s.x, s.y, 0.f, 0.f, rgba});
    }
    for (std::uint32_t i : mesh.indices) addIndex(list, base + i);
}

void drawText(OverlayDrawList& list, const UiNode& n, const Text& text) {
    Color color = text.color * n.tint;
    if (text.text.empty() || color.a <= 0.f) return;
    Font* font = Font::standard(text.bold);
    float pixelSize = text.fontSize * n.view.pixelsPerUnit * std::abs(n.toCanvas.scale.y);
    // Written as a negated comparison so that a NaN size is refused along with those under one
    // pixel.
    if (!font || !(pixelSize >= 1.f) || pixelSize > 2048.f) return;
    // Glyphs are laid out directly in window pixels, so the wrap width is the node's screen width,
    // not its width in canvas units.
    auto lines = font->layout(decodeUtf8(text.text), pixelSize, text.wrap ? n.screen.width() : 0.f);
    float lineHeight = font->lineHeight(pixelSize);
    float ascent = font->ascent(pixelSize);
    // The spare height may be negative, and the text then overflows by the same share. Three lines
    // of 40 in a box of 100 leave -20, so centred text starts 10 pixels above the box.
    float y = n.screen.min.y + (n.screen.height() - lineHeight * static_cast<float>(lines.size())) *
                                   verticalShare(text.alignment);
    float hx = horizontalShare(text.alignment);
    std::uint32_t rgba = packColor(color);
    // Commands are matched by the atlas address, so neighbouring labels drawn from the same atlas
    // share one command.
    useImage(list, &font->atlas(pixelSize));
    for (const TextLine& line : lines) {
        // Each line starts from its own width, so lines of different length are aligned
        // separately.
        float pen = n.screen.min.x + (n.screen.width() - line.width) * hx;
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            GlyphQuad q;
            char32_t next = i + 1 < line.text.size() ? line.text[i + 1] : 0;
            if (!font->glyph(line.text[i], next, pixelSize, pen, y + ascent, q)) continue;
            auto b = static_cast<std::uint32_t>(list.vertices.size());
            list.vertices.push_back({q.p0.x, q.p0.y, q.uv0.x, q.uv0.y, rgba});
            list.vertices.push_back({q.p1.x, q.p0.y, q.uv1.x, q.uv0.y, rgba});
            list.vertices.push_back({q.p1.x, q.p1.y, q.uv1.x, q.uv1.y, rgba});
            list.vertices.push_back({q.p0.x, q.p1.y, q.uv0.x, q.uv1.y, rgba});
            // Two triangles sharing the diagonal from corner 0 to corner 2, with the corners
            // pushed in order around the quad.
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) addIndex(list, b + k);
        }
        y += lineHeight;
    }
    // A label of blanks only leaves an empty command behind; drop it.
    if (list.commands.back().indexCount == 0) list.commands.pop_back();
}

}  // namespace

UiRect CanvasView::toScreen(const UiRect& r) const {
    // The y flip swaps top and bottom, so the corners are sorted again. With origin y 600 and 2
    // pixels per unit, canvas y 10 to 50 maps to 580 and 500, giving min 500 and max 580.
    Vec2 a = toScreen(r.min), b = toScreen(r.max);
    return {glm::min(a, b), glm::max(a, b)};
}

UiSystem::UiSystem(World& world)
    : world_(world), input_(&world.service<Input>()), overlay_(&world.service<Overlay>()) {
    // Both were created before this service, so they outlive it (services die in reverse order).
    input_->setPointerListener(this);
    // The callback holds a bare `this`, which is why the destructor has to take it out again.
    overlay_->setBuilder([this](OverlayDrawList& list, int w, int h) { build(list, w, h); });
}

UiSystem::~UiSystem() {
    // Input and Overlay live longer than this object, so neither may keep a pointer to it.
    input_->setPointerListener(nullptr);
    overlay_->setBuilder(nullptr);
}

Vec2 UiSystem::screenSize() const {
    return {static_cast<float>(input_->screenWidth()), static_cast<float>(input_->screenHeight())};
}

std::optional<Vec2> UiSystem::projectToScreen(Vec3 worldPoint) const {
    if (!projector_) return std::nullopt;
    const Vec2 window = screenSize();
    auto p = projector_(worldPoint, window);
    // Points exactly on the window's edge still count as on screen.
    if (!p || p->pixel.x < 0.f || p->pixel.y < 0.f || p->pixel.x > window.x || p->pixel.y > window.y)
        return std::nullopt;
    return p->pixel;
}

// --- layout ---

void UiSystem::setSafeArea(const ScreenInsets& insets) {
    auto clean = [](float v) { return std::isfinite(v) && v > 0.f ? v : 0.f; };
    insets_ = {clean(insets.top), clean(insets.right), clean(insets.bottom), clean(insets.left)};
}

// An empty result means the canvas is left out for this layout, so it is neither drawn nor hit.
// That happens only to world canvases.
std::optional<CanvasView> UiSystem::viewOf(Canvas& canvas, Vec2 windowSize) {
    CanvasView v;
    v.canvas = &canvas;
    if (canvas.mode == CanvasMode::Screen) {
        // The area the canvas covers: the window, or the part of it clear of the insets (at least a pixel).
        Vec2 min{0.f}, max = windowSize;
        if (canvas.safeArea) {
            // Oversized insets are held back so that an area remains: a left inset of 2000 in a
            // window 1000 wide gives min 999, and max is then kept at 1000.
            min = glm::min(Vec2{insets_.left, insets_.top}, windowSize - 1.f);
            max = glm::max(windowSize - Vec2{insets_.right, insets_.bottom}, min + 1.f);
        }
        v.rect = canvas.rectFor(max - min);
        v.pixelsPerUnit = canvas.scaleFor(max - min);
        // Canvas y grows upwards, so canvas point (0, 0) sits at the area's bottom-left, hence
        // max.y.
        v.origin = {min.x, max.y};
        return v;
    }
    v.rect = canvas.rectFor(windowSize);
    if (!projector_) return std::nullopt;
    auto p = projector_(canvas.transform().position(), windowSize);
    // The negated test also refuses NaN. A scale of zero must not get through, because toCanvas()
    // divides by it.
    if (!p || !(p->pixelsPerWorldUnit > 0.f)) return std::nullopt;
    // A label whose place is off screen would point at nothing.
    if (p->pixel.x < 0.f || p->pixel.y < 0.f || p->pixel.x > windowSize.x || p->pixel.y > windowSize.y)
        return std::nullopt;
    // A billboard: the canvas centre sits on the projected point, sized by the depth there up to its cap.
    v.pixelsPerUnit = canvas.worldScale * p->pixelsPerWorldUnit;
    // The cap is a share of the window's width: 0.5 of 1000 pixels for a canvas 400 units wide
    // allows at most 1.25 pixels per unit. Zero or less means no cap.
    if (canvas.maxScreenWidth > 0.f && v.rect.size().x > 0.f)
        v.pixelsPerUnit = std::min(v.pixelsPerUnit, canvas.maxScreenWidth * windowSize.x / v.rect.size().x);
    const Vec2 size = v.rect.size() * v.pixelsPerUnit;
    // Its pivot on the projected point (the pivot counts y up, the window y down), then moved inside the
    // window's edges; one too big stays in the top-left corner.
    const Vec2 pivotFromTop{canvas.pivot.x, 1.f - canvas.pivot.y};
    // For example, a label 200 wide centred on x 950 in a window of 1000 would start at 850 and is
    // moved to 800. The inner max keeps the upper bound from falling below 0.
    const Vec2 topLeft = glm::clamp(p->pixel - size * pivotFromTop, Vec2(0.f), glm::max(windowSize - size, Vec2(0.f)));
    // The origin is the bottom-left corner, so the height is added to the top edge.
    v.origin = {topLeft.x, topLeft.y + size.y};
    if (const Transform* focus = focus_.get()) {
        auto f = projector_(focus->position() + Vec3(0.f, focusHeight_, 0.f), windowSize);
        if (f && UiRect{topLeft, topLeft + size}.contains(f->pixel)) v.alpha = kFocusAlpha;
    }
    return v;
}

std::vector<PlacedRect> UiSystem::placedRects(Vec2 windowSize) {
    std::vector<PlacedRect> out;
    for (const CanvasView& view : views(windowSize)) {
        if (view.canvas->mode != CanvasMode::Screen) continue;
        // Walks the children itself because visit() skips inactive objects, and those are wanted
        // here with `shown` false.
        for (Transform* child : view.canvas->transform().children()) {
            GameObject& object = child->gameObject();
            auto* rt = object.getComponent<RectTransform>();
            if (!rt || (rt->anchorMin == Vec2{0.f} && rt->anchorMax == Vec2{1.f})) continue;
            out.push_back({object.name(), object.activeSelf(), view.toScreen(rt->layout(view.rect))});
        }
    }
    return out;
}

void UiSystem::addCanvas(Canvas& canvas) {
    Ref<Canvas> ref(&canvas);
    // A canvas registered twice would be laid out and drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    Ref<Canvas> ref(&canvas);
    // Also sweeps out references whose canvas no longer exists.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c == ref; });
}

namespace {

// The HUD's plates on a screen canvas: its shown elements that take no touch (the money, the title, the counters,
// a sign). Buttons and panels take touches; what lies under a panel is hidden by it anyway.
void addPlates(const CanvasView& view, std::vector<UiRect>& plates) {
    // Direct children only. Elements stretched over the whole canvas are passed over, since a
    // plate that size would leave labels no room below it.
    for (Transform* child : view.canvas->transform().children()) {
        GameObject& object = child->gameObject();
        auto* rt = object.getComponent<RectTransform>();
        auto* image = object.getComponent<Image>();
        if (!object.activeSelf() || !rt || !image || !image->enabled() || image->raycastTarget ||
            object.getComponent<Button>() || (rt->anchorMin == Vec2{0.f} && rt->anchorMax == Vec2{1.f}))
            continue;
        plates.push_back(view.toScreen(rt->layout(view.rect)));
    }
}

// A label over an object that would lie under a plate is moved down, just clear of it: the HUD is drawn over the
// scene, so a label under it could not be read.
void keepClearOf(const std::vector<UiRect>& plates, Vec2 windowSize, CanvasView& view) {
    UiRect r = view.toScreen(view.rect);
    // After a move the label's top equals that plate's bottom, so the strict comparisons no longer
    // see it or any plate ending higher. Each move thus retires at least one plate, and the count
    // bounds the loop.
    for (std::size_t moves = 0; moves <= plates.size(); ++moves) {
        const UiRect* under = nullptr;
        // Picks the overlapped plate that reaches lowest. A label at y 10 to 50 over plates at 0
        // to 30 and 25 to 60 goes straight down by 50, to 60 to 100.
        for (const UiRect& p : plates)
            if (std::min(r.max.x, p.max.x) > std::max(r.min.x, p.min.x) &&
                std::min(r.max.y, p.max.y) > std::max(r.min.y, p.min.y) && (!under || p.max.y > under->max.y))
                under = &p;
        if (!under || under->max.y + r.height() > windowSize.y) return;  // none, or no room below it
        const float down = under->max.y - r.min.y;
        // The view's origin is what drawing and hit-testing use later; `r` follows it for the next
        // round's test.
        view.origin.y += down;
        r.min.y += down;
        r.max.y += down;
    }
}

}  // namespace

std::vector<CanvasView> UiSystem::views(Vec2 windowSize) {
    // Sibling indices from the root down: comparing them gives hierarchy order without walking the scene.
    auto path = [&](const Canvas& c) {
        // The third child of the first root gets {0, 2}. Vectors compare element by element, so
        // {0} comes before {0, 2}, and both before {1}.
        std::vector<std::size_t> p;
        const Transform* t = &c.transform();
        for (; t->parent(); t = t->parent()) {
            const auto& siblings = t->parent()->children();
            p.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
        }
        const auto& roots = world_.roots();
        p.push_back(static_cast<std::size_t>(std::find(roots.begin(), roots.end(), &t->gameObject()) - roots.begin()));
        // Collected from the canvas upwards, but the root's index has to be compared first.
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
    // The plates of all screen canvases must be known before any label is moved, as the order in
    // `canvases_` says nothing.
    std::vector<UiRect> plates;
    for (const Entry& e : entries)
        if (e.view.canvas->mode == CanvasMode::Screen) addPlates(e.view, plates);
    for (Entry& e : entries)
        if (e.view.canvas->mode == CanvasMode::World) keepClearOf(plates, windowSize, e.view);
    // Ascending, since later canvases are painted over earlier ones and win the hit.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.view.canvas->sortOrder != b.view.canvas->sortOrder)
            return a.view.canvas->sortOrder < b.view.canvas->sortOrder;
        // Labels over objects belong to the scene: the screen's HUD and its panels cover them, and take the hit.
        const bool aWorld = a.view.canvas->mode == CanvasMode::World, bWorld = b.view.canvas->mode == CanvasMode::World;
        // Applies only at equal sort order: a world canvas with a higher one still lies on top.
        if (aWorld != bWorld) return aWorld;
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
    // One pass with exact type checks (the UI types are final): this runs for every UI object every frame.
    for (auto& c : object.components()) {
        Component& component = *c;
        const std::type_info& type = typeid(component);
        // With several components of one type, the first is kept.
        if (type == typeid(RectTransform)) node.rect = node.rect ? node.rect : static_cast<RectTransform*>(c.get());
        else if (type == typeid(Image)) node.image = node.image ? node.image : static_cast<Image*>(c.get());
        else if (type == typeid(Text)) node.text = node.text ? node.text : static_cast<Text*>(c.get());
        else if (type == typeid(Button)) node.button = node.button ? node.button : static_cast<Button*>(c.get());
        else if (type == typeid(Joystick))
            node.joystick = node.joystick ? node.joystick : static_cast<Joystick*>(c.get());
    }
    if (isRoot) {
        node.rect = nullptr;  // the canvas fills its view whatever its own rectangle says
    } else {
        if (RectTransform* rt = node.rect) {
            node.local = rt->layout(parentRect);
            Vec3 s3 = object.transform().localScale();
            Vec2 s{s3.x, s3.y};
            // The pivot as a point in the parent's units, about which the object is scaled.
            Vec2 pivot = node.local.min + node.local.size() * rt->pivot;
            // The offset keeps the pivot in place: with pivot x 100 and scale 2 it is -100, so 100
            // stays 100 and 120 becomes 140. The parent's transform is applied after this one.
            node.toCanvas = parentAffine.then(UiAffine{pivot - s * pivot, s});
        }
    }
    // `tint` is a copy for this branch, so a button colours itself and its descendants but not its
    // siblings.
    if (node.button && node.button->isActiveAndEnabled()) tint *= node.button->currentTint();
    node.tint = tint;
    node.screen = view.toScreen(node.toCanvas.apply(node.local));
    // Added before the children, which puts them above their parent both in drawing and in hits.
    out.push_back(node);

    // Only the background's subtree is left out; the joystick's own node stays in the list, so its
    // zone can still be pressed.
    const GameObject* hidden = nullptr;
    if (Joystick* j = node.joystick; j && j->isActiveAndEnabled() && !j->backgroundVisible() && j->background)
        hidden = &j->background->gameObject();
    UiRect rect = node.local;
    UiAffine affine = node.toCanvas;
    for (Transform* child : object.transform().children()) {
        GameObject& g = child->gameObject();
        // activeSelf() is enough, because inactive ancestors have already ended the walk higher
        // up.
        if (!g.activeSelf() || &g == hidden) continue;
        visit(g, view, rect, affine, tint, false, out);
    }
}

// Nodes hold plain pointers to objects and components, so use the list before anything in the
// scene is destroyed.
std::vector<UiNode> UiSystem::layout(Vec2 windowSize) {
    std::vector<UiNode> nodes;
    // The view's alpha enters as the starting tint and so multiplies the colour of everything on
    // the canvas.
    for (const CanvasView& v : views(windowSize))
        visit(v.canvas->gameObject(), v, v.rect, UiAffine{}, Color{1.f, 1.f, 1.f, v.alpha}, true, nodes);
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
    // Without a screen canvas one unit counts as one pixel, and only the y axis is flipped.
    return {canvasPoint.x, screenSize().y - canvasPoint.y};
}

Vec2 UiSystem::screenToCanvas(Vec2 screen) {
    for (const CanvasView& v : views(screenSize()))
        if (v.canvas->mode == CanvasMode::Screen) return v.toCanvas(screen);
    return {screen.x, screenSize().y - screen.y};
}

// --- hit-testing ---

const UiNode* UiSystem::hitNode(const std::vector<UiNode>& nodes, Vec2 screen) const {
    // The result points into `nodes`, so that list must outlive it. The test uses the full
    // rectangle, so the cut-away part of a rounded corner still counts.
    const UiNode* top = nullptr;
    for (const UiNode& n : nodes)
        if (n.screen.contains(screen) && takesHits(n)) top = &n;
    return top;
}

GameObject* UiSystem::hitObject(Vec2 screen) {
    auto nodes = layout();
    const UiNode* n = hitNode(nodes, screen);
    return n ? n->object : nullptr;
}

// Climbs from, say, an icon to the button holding it. A disabled button is passed over, while a
// joystick or canvas ends the search. Interactability is left to the callers.
Button* UiSystem::buttonAbove(GameObject* object) const {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        GameObject& g = t->gameObject();
        if (auto* b = g.getComponent<Button>(); b && b->enabled()) return b;
        if (g.getComponent<Joystick>() || g.getComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

// The mirror of buttonAbove(): here a Button, even a disabled one, ends the search unless the same
// object has an enabled joystick.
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
    // Does not look further down when the button refuses presses, so a tap never falls through to
    // what is behind.
    return b && b->interactable && b->isActiveAndEnabled() ? b : nullptr;
}

std::vector<VisibleButton> UiSystem::visibleButtons() {
    std::vector<VisibleButton> out;
    auto nodes = layout();
    Vec2 size = screenSize();
    for (const UiNode& n : nodes) {
        Button* b = n.button;
        if (!b || !b->interactable || !b->isActiveAndEnabled()) continue;
        Vec2 c = n.screen.center();
        if (c.x < 0.f || c.y < 0.f || c.x > size.x || c.y > size.y) continue;
        // Reuses the same node list for each button. A raycast label on the button itself leads
        // back to it through buttonAbove(), so it does not count as cover.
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
    // Asked before buttons, so an object with both enabled acts as a joystick.
    if (Joystick* j = joystickAbove(top->object)) {
        // The hit may have been on a child of the joystick, so its own node is looked up for the
        // rectangle and the scale.
        for (const UiNode& n : nodes) {
            if (n.object != &j->gameObject()) continue;
            // Undoes the drawing path in reverse: window pixels to canvas units, then to the
            // joystick's local units.
            Vec2 local = n.toCanvas.invert(n.view.toCanvas(screen));
            j->pointerPressed(pointer, local, n.local);
            captures_[pointer].joystick = Ref<Joystick>(j);
            break;
        }
        return;
    }
    Button* b = buttonAbove(top->object);
    if (!b || !b->interactable || !b->isActiveAndEnabled()) return;
    // A second finger on the same button takes it over. The first finger's release then finds
    // another pointer's number here and clicks nothing.
    b->pressedBy_ = pointer;
    b->pointerOver_ = true;
    captures_[pointer].button = Ref<Button>(b);
}

void UiSystem::pointerMove(int pointer, Vec2 screen) {
    auto it = captures_.find(pointer);
    // Moves of a pointer that captured nothing are ignored, so there is no hover.
    if (it == captures_.end()) return;
    if (Joystick* j = it->second.joystick.get()) {
        for (const UiNode& n : layout()) {
            if (n.object != &j->gameObject()) continue;
            const Vec2 local = n.toCanvas.invert(n.view.toCanvas(screen));
            // A stick reset (hidden for a camera move, or its player locked) while this finger held it.
            if (!j->held()) j->pointerPressed(pointer, local, n.local);
            j->pointerDragged(pointer, local);
            break;
        }
    }
    // Sliding off the button clears the flag and sliding back sets it again; the press itself
    // stays with this pointer.
    if (Button* b = it->second.button.get(); b && b->pressedBy_ == pointer)
        b->pointerOver_ = findButtonAt(screen) == b;
}

Button* UiSystem::release(int pointer) {
    auto it = captures_.find(pointer);
    if (it == captures_.end()) return nullptr;
    // Copied because erasing the entry destroys the original.
    Capture capture = it->second;
    captures_.erase(it);
    if (Joystick* j = capture.joystick.get()) j->pointerReleased(pointer);
    Button* b = capture.button.get();
    // The button may be gone by now, or held by another pointer, whose press must be left alone.
    if (!b || b->pressedBy_ != pointer) return nullptr;
    b->pressedBy_ = -1;
    b->pointerOver_ = false;
    return b;
}

void UiSystem::pointerUp(int pointer, Vec2 screen) {
    // A click needs the press and the lift on the same button. It comes last, when the capture and
    // pressed state are already cleared, so whatever the click sets off meets no half-ended press.
    if (Button* b = release(pointer); b && findButtonAt(screen) == b) b->click();
}

// Ends the press without a click; for a pointer with no capture it does nothing.
void UiSystem::pointerCancel(int pointer) { release(pointer); }

// --- drawing ---

void UiSystem::build(OverlayDrawList& list, int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return;
    if (windowWidth != input_->screenWidth() || windowHeight != input_->screenHeight())
        input_->setScreenSize(windowWidth, windowHeight);  // hit-testing must see what is drawn
    Vec2 size{static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
    for (const UiNode& n : layout(size)) {
        // The image goes first, so a text on the same object is drawn over it.
        if (n.image && n.image->enabled()) drawImage(list, n, *n.image);
        if (n.text && n.text->enabled()) drawText(list, n, *n.text);
    }
}

namespace ui {
Button* findButtonAt(World& world, Vec2 screen) { return world.service<UiSystem>().findButtonAt(screen); }
std::vector<VisibleButton> visibleButtons(World& world) { return world.service<UiSystem>().visibleButtons(); }
}  // namespace ui

}  // namespace engine
