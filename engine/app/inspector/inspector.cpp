/*
 * Shows a debug panel over the running game: frame times, renderer counts, the scene tree and the
 * fields of one selected object. installInspector registers the command line option and hands
 * setWindowTool a factory for the tool. Each draw records a frame time and then, when visible,
 * rebuilds the whole panel from the live world, applying edits at once through setters or field
 * pointers. A click in the tree sets selected_, which the selection section reads later in the
 * same frame.
 */
#include "engine/app/inspector/inspector.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/app.h"
#include "engine/app/inspector/imgui_gl.h"
#include "engine/app/named_object_wait.h"
#include "engine/app/window_tool.h"
#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/log.h"
#include "engine/object/transform.h"
#include "engine/object/world.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

/// Frames the graph shows (four seconds at 60 fps).
constexpr int kGraphFrames = 240;

/// One field's editor; true when it changed the value.
bool editField(const char* label, FieldView& view, const FieldInfo& field) {
    // std::visit picks the overload by the pointer type in the view, and each returns ImGui's
    // changed flag. The vector editors pass &v->x and rely on the components lying next to each
    // other as floats.
    struct Editor {
        const char* label;
        bool operator()(std::monostate) const { return false; }
        bool operator()(bool* v) const { return ImGui::Checkbox(label, v); }
        bool operator()(int* v) const { return ImGui::DragInt(label, v); }
        bool operator()(float* v) const { return ImGui::DragFloat(label, v, 0.05f); }
        bool operator()(double* v) const { return ImGui::DragScalar(label, ImGuiDataType_Double, v, 0.05f); }
        bool operator()(std::string* v) const { return ImGui::InputText(label, v); }
        bool operator()(Vec2* v) const { return ImGui::DragFloat2(label, &v->x, 0.05f); }
        bool operator()(Vec3* v) const { return ImGui::DragFloat3(label, &v->x, 0.05f); }
        bool operator()(Vec4* v) const { return ImGui::ColorEdit4(label, &v->x, ImGuiColorEditFlags_Float); }
        bool operator()(Quat* v) const {
            Vec3 degrees = toEulerDegrees(*v);
            // Written back only on a drag: converting to degrees and back every frame could shift
            // a rotation nobody touched.
            if (!ImGui::DragFloat3(label, &degrees.x, 0.5f)) return false;
            *v = eulerDegrees(degrees);
            return true;
        }
    };
    // Index 0 stands for a view without an editable pointer; enums and read-only text are handled
    // below.
    if (view.value.index() != 0) return std::visit(Editor{label}, view.value);
    if (view.setEnum) {
        const EnumTypeInfo* type = view.enumType;
        if (!type || type->values().empty()) {
            ImGui::LabelText(label, "%s", view.text.c_str());
            return false;
        }
        bool changed = false;
        if (ImGui::BeginCombo(label, view.text.c_str())) {
            for (const EnumTypeInfo::Value& value : type->values()) {
                if (ImGui::Selectable(value.name.c_str(), value.value == view.enumValue)) {
                    view.setEnum(value.value);
                    changed = true;
                }
            }
            ImGui::EndCombo();
        }
        return changed;
    }
    // References, lists and the like are shown, not edited.
    const std::string text = view.text.empty() ? "(" + field.describe() + ")" : view.text;
    ImGui::LabelText(label, "%s", text.c_str());
    return false;
}

// open() sets the world and the ImGui context that event() and draw() use, so it has to succeed
// before either is called.
class Inspector final : public WindowTool {
public:
    explicit Inspector(const std::string& select) : visible_(!select.empty()) {
        if (!select.empty()) select_.emplace("--inspect " + select, select);
    }

    bool open(World& world, void* sdlWindow, void* glContext) override {
        world_ = &world;
        IMGUI_CHECKVERSION();
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no imgui.ini beside the game
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
        ImGui::StyleColorsDark();
        if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(sdlWindow), glContext) || !gl_.open()) {
            log::error("inspector: ImGui does not start in this window; F1 shows the text overlay");
            // Cleared before close(), which would otherwise call runEnded on the wait.
            select_.reset();  // nothing to select in
            close();
            return false;
        }
        platform_ = true;
        return true;
    }

    bool event(const void* sdlEvent) override {
        const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
        // Handled ahead of ImGui so that F1 works while the panel is hidden; ignoring repeats
        // makes a held key toggle once.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
            visible_ = !visible_;
            return true;
        }
        // Passed on even while hidden, so ImGui also sees the release of a key pressed while the
        // panel was open.
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (!visible_) return false;
        const ImGuiIO& io = ImGui::GetIO();
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEWHEEL:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: return io.WantCaptureMouse;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
            default: return false;
        }
    }

    void draw() override {
        // Time from one shown frame to the next (the first one, after loading, is not a frame's cost).
        const std::uint64_t now = SDL_GetPerformanceCounter();
        // last_ is 0 until the first call, which only sets the start. Timing goes on while the
        // panel is hidden, so the graph has history when F1 opens it. For example, 16,700 ticks at
        // 1,000,000 per second store 16.7 ms.
        if (last_ != 0) {
            frameMs_[std::size_t(frame_ % kGraphFrames)] =
                float(double(now - last_) * 1000.0 / double(SDL_GetPerformanceFrequency()));
            ++frame_;
        }
        last_ = now;
        // Polled before the visibility test, so the awaited object is selected even if the panel
        // has been hidden meanwhile.
        if (select_)
            if (GameObject* object = select_->poll(*world_)) selected_ = Ref<GameObject>(object);
        if (!visible_) return;
        // The SDL back end feeds size, time and input to ImGui and so must go before
        // ImGui::NewFrame; Render completes the draw data that gl_ then draws.
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        panel();
        ImGui::Render();
        gl_.draw(*ImGui::GetDrawData());
    }

    void close() override {
        if (select_ && world_) select_->runEnded(*world_);
        // GL objects go first, then the SDL back end, whose shutdown needs the ImGui context, and
        // the context last.
        gl_.close();
        if (platform_) ImGui_ImplSDL2_Shutdown();
        platform_ = false;
        if (context_) ImGui::DestroyContext(context_);
        context_ = nullptr;
    }

private:
    void panel() {
        const ImGuiViewport* view = ImGui::GetMainViewport();
        // FirstUseEver sets the place and size once and leaves the user's later moves alone; with
        // no ini file they start afresh each run.
        ImGui::SetNextWindowPos(ImVec2(view->WorkPos.x + 6, view->WorkPos.y + 6), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(view->WorkSize.x * 0.72f, view->WorkSize.y * 0.62f), ImGuiCond_FirstUseEver);
        if (!ImGui::Begin("Inspector (F1)")) {
            ImGui::End();
            return;
        }
        stats();
        if (ImGui::CollapsingHeader(("Scene " + world_->sceneName()).c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            ImGui::BeginChild("tree", ImVec2(0, ImGui::GetTextLineHeightWithSpacing() * 9), true);
            for (GameObject* root : world_->roots()) tree(*root);
            ImGui::EndChild();
        }
        if (GameObject* object = selected_.get()) selection(*object);
        ImGui::End();
    }

    void stats() {
        float worst = 0.f, sum = 0.f;
        // Only filled slots count: after 100 samples the average is over 100, after 250 over the
        // latest 240.
        const int shown = int(std::min<std::uint64_t>(frame_, kGraphFrames));
        for (int i = 0; i < shown; ++i) {
            worst = std::max(worst, frameMs_[std::size_t(i)]);
            sum += frameMs_[std::size_t(i)];
        }
        char overlay[64];
        std::snprintf(overlay, sizeof overlay, "avg %.1f ms, worst %.1f ms", shown ? sum / float(shown) : 0.f, worst);
        ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0.02f, 0.02f, 0.05f, 1.f));
        ImGui::PushStyleColor(ImGuiCol_PlotLines, ImVec4(0.35f, 0.9f, 0.45f, 1.f));
        // The offset is the slot written next, which holds the oldest sample once the ring is
        // full, so the newest ends at the right: at 250 samples the plot starts at slot 10 and
        // ends at slot 9. The top of the scale is at least 34 ms; a worst of 50 raises it to 55.
        ImGui::PlotLines("##frames", frameMs_.data(), kGraphFrames, int(frame_ % kGraphFrames), overlay, 0.f,
                         std::max(34.f, worst * 1.1f), ImVec2(ImGui::GetContentRegionAvail().x, 48));
        ImGui::PopStyleColor(2);
        // The renderer's counts and the stats others added to it (physics bodies).
        const std::vector<std::string> lines = world_->service<Renderer>().debugLines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i % 2) ImGui::SameLine(ImGui::GetContentRegionAvail().x * 0.5f);
            ImGui::TextUnformatted(lines[i].c_str());
        }
        bool paused = world_->paused();
        if (ImGui::Checkbox("pause the game", &paused)) world_->setPaused(paused);
    }

    void tree(GameObject& object) {
        const auto& children = object.transform().children();
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
        // A leaf pushes nothing on ImGui's tree stack, so it must not reach TreePop; the early
        // return below matches this flag.
        if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
        if (selected_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
        const bool inactive = !object.activeInHierarchy();
        if (inactive) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        // The object's address is the widget id, so objects that share a name keep separate rows
        // and open states.
        const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name().c_str());
        if (inactive) ImGui::PopStyleColor();
        if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = Ref<GameObject>(&object);
        if (!open || children.empty()) return;
        for (Transform* child : children) tree(child->gameObject());
        ImGui::TreePop();
    }

    void selection(GameObject& object) {
        if (!ImGui::CollapsingHeader(("Object " + object.name()).c_str(), ImGuiTreeNodeFlags_DefaultOpen)) return;
        bool active = object.activeSelf();
        if (ImGui::Checkbox("active", &active)) object.setActive(active);
        ImGui::SameLine();
        ImGui::Text("layer %d  tag %s", object.layer(), object.tag().empty() ? "-" : object.tag().c_str());

        Transform& t = object.transform();
        Vec3 position = t.localPosition(), degrees = toEulerDegrees(t.localRotation()), scale = t.localScale();
        if (ImGui::DragFloat3("position", &position.x, 0.05f)) t.setLocalPosition(position);
        if (ImGui::DragFloat3("rotation", &degrees.x, 0.5f)) t.setLocalRotation(eulerDegrees(degrees));
        if (ImGui::DragFloat3("scale", &scale.x, 0.01f)) t.setLocalScale(scale);

        for (const auto& owned : object.components()) {
            Component& component = *owned;
            if (&component == &t) continue;
            // Components can share type and field names, so the address keeps their widget ids
            // apart.
            ImGui::PushID(&component);
            const ComponentTypeInfo* type = registry::typeOf(component);
            const std::string title = registry::unqualified(typeNameOf(component));
            if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                bool enabled = component.enabled();
                if (ImGui::Checkbox("enabled", &enabled)) component.setEnabled(enabled);
                if (type) {
                    for (const FieldInfo* field : type->fields()) {
                        FieldView value = field->view(component);
                        // The result is not needed: the edit has already gone through the view's
                        // pointer or setEnum.
                        editField(field->name.c_str(), value, *field);
                    }
                }
            }
            ImGui::PopID();
        }
    }

    World* world_ = nullptr;
    ImGuiContext* context_ = nullptr;
    bool platform_ = false;
    ImGuiGl gl_;
    std::optional<NamedObjectWait> select_;  // --inspect's object, selected once it is there
    bool visible_;
    Ref<GameObject> selected_;
    // Ring buffer in milliseconds: sample n goes to slot n % kGraphFrames, so sample 240
    // overwrites slot 0.
    std::array<float, kGraphFrames> frameMs_{};
    std::uint64_t frame_ = 0, last_ = 0;
};

}  // namespace

void installInspector() {
    auto select = std::make_shared<std::string>();  // --inspect's value, kept by the tool's factory
    AppOption inspect;
    inspect.name = "--inspect";
    inspect.help = "In a window: show the developer inspector (F1) from the start, with OBJECT selected";
    inspect.text = select.get();
    inspect.valueName = "OBJECT";
    inspect.excludes = "--headless";
    addAppOption(std::move(inspect));
    // Capturing the shared pointer keeps the string that inspect.text points to alive after this
    // function returns. It is read when the factory runs, which must be after the command line is
    // parsed.
    setWindowTool([select] { return std::unique_ptr<WindowTool>(std::make_unique<Inspector>(*select)); });
}

}  // namespace engine
