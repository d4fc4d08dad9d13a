#include "engine/app/window_sdl.h"

#include <SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/frame_loop.h"
#include "engine/object/game_object.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/render/auto_render_scale.h"
#include "engine/render/gl_device.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/time/frame_times.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"

#if defined(__SANITIZE_ADDRESS__)
// The GL drivers (Mesa) keep allocations until they are unloaded, which happens before the leak check runs, so it
// could not even name them. Sanitizer builds keep every loaded library loaded and leave the memory the drivers and
// SDL's D-Bus link (X11) keep for the process out of the report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgallium\nleak:_dri.so\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libglapi\n"
           "leak:libdbus-1\n";
}
#endif

namespace engine {

namespace {

void keepDriversLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

Key mapKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        default: return Key::Unknown;
    }
}

/// The SDL window, its GL context and the render device; closes them in the right order.
class SdlWindow {
public:
    ~SdlWindow() { close(); }

    bool open(const WindowSettings& settings) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log::error(std::string("window: SDL video does not start: ") + SDL_GetError());
            return false;
        }
        videoStarted_ = true;
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        // Ask for an alpha channel (it merges overlapping blob shadows); do without if the display cannot have
        // one. No multisampling: the renderer smooths edges itself (FXAA).
        for (int alpha : {8, 0}) {
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alpha);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(settings.width, 1), std::max(settings.height, 1), flags);
            if (window_) context_ = SDL_GL_CreateContext(window_);
            if (context_) break;
            if (window_) SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (!context_) {
            log::error(std::string("window: no OpenGL ES 3.0 context: ") + SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        keepDriversLoaded();
        return true;
    }

    void drawableSize(int& w, int& h) const {
        SDL_GL_GetDrawableSize(window_, &w, &h);
        if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    }
    /// Drawable pixels per window point (mouse coordinates come in points).
    void pixelScale(float& sx, float& sy) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        drawableSize(dw, dh);
        sx = ww > 0 ? float(dw) / float(ww) : 1.f;
        sy = wh > 0 ? float(dh) / float(wh) : 1.f;
    }
    void swap() { SDL_GL_SwapWindow(window_); }
    SDL_Window* sdl() const { return window_; }
    SDL_GLContext context() const { return context_; }
    /// 1: wait for the display; 0: do not.
    void setSwapInterval(int interval) {
        if (interval == swapInterval_) return;
        swapInterval_ = interval;
        vsync_ = SDL_GL_SetSwapInterval(interval) == 0 && interval == 1;
    }
    bool vsync() const { return vsync_; }

    void close() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        // Only the subsystems started here: audio may still be running.
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted_ = false;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
    int swapInterval_ = -1;
    bool vsync_ = false;
};

/// Turns SDL events into the Input service's plain events.
class EventPump {
public:
    /// `hidden` is set while the window is hidden or minimised. `pauses`: focus and background changes pause the
    /// game (not in a screenshot run, whose frames are fixed).
    EventPump(World& world, Renderer& renderer, SdlWindow& window, bool& hidden, bool pauses, WindowTool* tool)
        : world_(world), renderer_(renderer), window_(window), hidden_(hidden), pauses_(pauses), tool_(tool) {}

    void poll() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
    }

private:
    void send(const InputEvent& event) { world_.service<Input>().handle(event); }

    void focusLost() {
        InputEvent ev;
        ev.type = InputEventType::FocusLost;
        send(ev);
        fingers_.clear();
    }

    void pointer(InputEventType type, int id, float x, float y) {
        InputEvent ev;
        ev.type = type;
        ev.pointer = id;
        ev.x = x;
        ev.y = y;
        send(ev);
    }

    int fingerSlot(SDL_FingerID finger, bool allocate) {
        auto it = fingers_.find(finger);
        if (it != fingers_.end()) return it->second;
        if (!allocate) return -1;
        int slot = 0;
        for (bool taken = true; taken; ++slot) {
            taken = false;
            for (auto& [id, s] : fingers_) taken = taken || s == slot;
            if (!taken) break;
        }
        fingers_[finger] = slot;
        return slot;
    }

    void handle(const SDL_Event& e) {
        if (tool_ && tool_->event(&e)) return;
        float sx = 1.f, sy = 1.f;
        switch (e.type) {
            case SDL_QUIT: world_.requestQuit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w = 0, h = 0;
                    window_.drawableSize(w, h);
                    InputEvent ev;
                    ev.type = InputEventType::WindowSize;
                    ev.width = w;
                    ev.height = h;
                    send(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    if (pauses_) focusLost();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    if (pauses_) lifecycle(InputEventType::FocusGained);
                } else if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    hidden_ = true;
                    if (pauses_) {
                        lifecycle(InputEventType::Background);
                        fingers_.clear();
                    }
                } else if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    hidden_ = false;
                    if (pauses_) lifecycle(InputEventType::Foreground);
                }
                break;
            // Phones: the app leaves the screen (a call, the home button) and comes back.
            case SDL_APP_WILLENTERBACKGROUND:
                if (pauses_) lifecycle(InputEventType::Background);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (pauses_) lifecycle(InputEventType::Foreground);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                Key key = mapKey(e.key.keysym.sym);
                if (key == Key::Unknown) break;
                if (key == Key::F1 && e.type == SDL_KEYDOWN)
                    renderer_.setDebugOverlayVisible(!renderer_.debugOverlayVisible());
                InputEvent ev;
                ev.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
                ev.key = key;
                send(ev);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events; SDL's mouse copies of them would count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                window_.pixelScale(sx, sy);
                pointer(e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp,
                        kMousePointer, float(e.button.x) * sx, float(e.button.y) * sy);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                window_.pixelScale(sx, sy);
                pointer(InputEventType::PointerMove, kMousePointer, float(e.motion.x) * sx, float(e.motion.y) * sy);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (slot < 0) break;
                int w = 0, h = 0;
                window_.drawableSize(w, h);
                InputEventType type = e.type == SDL_FINGERDOWN   ? InputEventType::PointerDown
                                      : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                               : InputEventType::PointerMove;
                pointer(type, kFirstTouchPointer + slot, e.tfinger.x * float(w), e.tfinger.y * float(h));
                if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
                break;
            }
            default: break;
        }
    }

    World& world_;
    Renderer& renderer_;
    SdlWindow& window_;
    bool& hidden_;
    bool pauses_;
    WindowTool* tool_;
    std::map<SDL_FingerID, int> fingers_;

    void lifecycle(InputEventType type) {
        InputEvent ev;
        ev.type = type;
        send(ev);
    }
};

#if defined(__EMSCRIPTEN__)
/// What the page tells the game (web/index.html, through the stackmine_* calls below); the run applies it at
/// its next frame.
struct PageSettings {
    ScreenInsets insetsCss;  ///< the safe area's insets over the canvas, CSS pixels
    float renderScale = 0.f;  ///< the 3D pass's share of the canvas resolution; 0: automatic
    bool contextLost = false;  ///< the browser took the GL context away (a phone sending the page to the background)
    bool contextRestored = false;  ///< ... and gave it back: the GL objects are to be made anew
};
PageSettings pageSettings;
#endif

/// One windowed run, a frame at a time: the desktop calls frame() in a loop, a web page from its animation frames.
class WindowRun {
public:
    WindowRun(World& world, const WindowSettings& settings)
        : world_(world),
          settings_(settings),
          screenshot_(!settings.screenshotPath.empty()),
          frameLimit_(screenshot_ ? std::max(settings.frames, 1) : std::max(settings.frames, 0)) {
        times_.setBoot(settings.bootSeconds);
    }

    /// Opens the window and attaches the renderer; false (logged) if there is no window or GL ES 3 context.
    bool open() {
        if (!window_.open(settings_)) return false;
        renderer_ = &world_.service<Renderer>();
        auto device = createGlDevice();
        if (!device) return false;
        renderer_->attachDevice(std::move(device));
        if (settings_.tool) tool_ = settings_.tool();
        if (tool_ && !tool_->open(world_, window_.sdl(), window_.context())) tool_.reset();
        events_.emplace(world_, *renderer_, window_, hidden_, !screenshot_, tool_.get());
        int w = 0, h = 0;
        window_.drawableSize(w, h);
        renderer_->setViewportSize(w, h);
        InputEvent size;
        size.type = InputEventType::WindowSize;
        size.width = w;
        size.height = h;
        world_.service<Input>().handle(size);
        // A closing web page (or a phone app being killed) gets no more frames: the game's quit hooks, which save,
        // run right inside the event.
        SDL_AddEventWatch(onTerminating, this);
        watching_ = true;
        frequency_ = double(SDL_GetPerformanceFrequency());
        last_ = SDL_GetPerformanceCounter();
        deadline_ = double(last_) / frequency_;
        return true;
    }

    /// Runs one frame; false when the run is over (quit asked, window closed, frame limit, screenshot written).
    bool frame() {
        if (terminating_) return false;
        const FrameTimes::Start workStart = FrameTimes::start();
        events_->poll();
        // Ctrl-C or a kill ends the run like closing the window, so the game still saves on quit.
        if (world_.quitRequested() || appInterrupted()) return false;
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const double elapsed = double(now - last_) / frequency_;
        last_ = now;
        // A hidden window (a minimised one, a background tab) stands still; it goes on as if no time had passed.
        if (hidden_) return true;
        // Screenshots use a fixed frame so the same scene gives the same picture.
        const float dt = screenshot_ ? 1.f / 60.f : float(std::min(elapsed, 1.0 / 3.0));

        int w = 0, h = 0;
        window_.drawableSize(w, h);
        renderer_->setViewportSize(w, h);
        bool canDraw = true;
#if defined(__EMSCRIPTEN__)
        canDraw = applyPageSettings(float(elapsed));
#endif
        if (settings_.fastFrames > 0) {
            // Fast-forward: fixed frames as headless runs have them, only the last one drawn.
            for (int i = 1; i <= settings_.fastFrames && !world_.quitRequested(); ++i) {
                renderer_->setDrawing(canDraw && i == settings_.fastFrames);
                world_.step(1.f / 60.f);
            }
            renderer_->setDrawing(canDraw);
        } else {
            renderer_->setDrawing(canDraw);
            world_.step(dt);
        }
        if (tool_) tool_->draw();
        ++frames_;

        if (screenshot_ && frames_ >= frameLimit_) {
            std::vector<std::uint8_t> pixels;
            if (!renderer_->readPixels(pixels) ||
                !writePng(settings_.screenshotPath, renderer_->viewportWidth(), renderer_->viewportHeight(), pixels)) {
                log::error("window: the screenshot " + settings_.screenshotPath + " was not written");
                result_ = 1;
            }
            return false;
        }
#if !defined(__EMSCRIPTEN__)
        const int target = world_.clock().targetFrameRate();
        window_.setSwapInterval(screenshot_ || target > 0 ? 0 : 1);
        window_.swap();
#endif
        if (settings_.frameTimes) times_.add(workStart);
        if (frameLimit_ > 0 && frames_ >= frameLimit_) return false;
#if !defined(__EMSCRIPTEN__)
        pace(target);
#endif
        return true;
    }

    /// Ends the run (the game's quit hooks run while the window is still open); returns the exit code.
    int finish() {
        if (watching_) SDL_DelEventWatch(onTerminating, this);
        watching_ = false;
        if (settings_.frameTimes) std::printf("%s\n", times_.report().c_str());
        world_.quit();
        events_.reset();
        if (tool_) tool_->close();  // the tool's GL resources too
        tool_.reset();
        if (renderer_) renderer_->detachDevice();  // GL resources go while their context is still current
        window_.close();
        return result_;
    }

private:
#if defined(__EMSCRIPTEN__)
    /// Applies what the page said since the last frame; false while there is no GL context to draw with.
    bool applyPageSettings(float elapsed) {
        if (pageSettings.contextLost) return false;
        if (pageSettings.contextRestored) {
            pageSettings.contextRestored = false;
            // The restored context has none of the old GL objects: the device is made anew, as at the start.
            renderer_->detachDevice();
            auto device = createGlDevice();
            if (!device) {
                log::error("window: the graphics could not be set up again after the browser restored them");
                return false;
            }
            renderer_->attachDevice(std::move(device));
            log::info("window: the graphics context was restored and the picture rebuilt");
        }
        float sx = 1.f, sy = 1.f;
        window_.pixelScale(sx, sy);
        const ScreenInsets& css = pageSettings.insetsCss;
        if (auto* ui = world_.findService<UiSystem>())
            ui->setSafeArea({css.top * sy, css.right * sx, css.bottom * sy, css.left * sx});
        const float automatic = autoScale_.frame(elapsed);
        renderer_->setSceneScale(pageSettings.renderScale > 0.f ? pageSettings.renderScale : automatic);
        return true;
    }
    AutoRenderScale autoScale_;
#endif

    static int onTerminating(void* self, SDL_Event* e) {
        auto* run = static_cast<WindowRun*>(self);
        if (e->type == SDL_APP_TERMINATING && !run->terminating_) {
            run->terminating_ = true;
            run->world_.quit();
        }
        return 1;
    }

    // Paces to the game's target frame rate, or to 60 when the display cannot wait for vsync. (A web page is paced
    // by the browser's animation frames.)
    void pace(int target) {
        int rate = target > 0 ? target : (window_.vsync() || screenshot_ ? 0 : 60);
        if (rate <= 0) {
            deadline_ = double(SDL_GetPerformanceCounter()) / frequency_;
            return;
        }
        deadline_ += 1.0 / rate;
        double t = double(SDL_GetPerformanceCounter()) / frequency_;
        if (deadline_ < t - 0.1) deadline_ = t;  // far behind: do not rush to catch up
        while (t < deadline_) {
            double wait = deadline_ - t;
            if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000.0));
            t = double(SDL_GetPerformanceCounter()) / frequency_;
        }
    }

    World& world_;
    WindowSettings settings_;
    const bool screenshot_;
    const int frameLimit_;
    SdlWindow window_;
    Renderer* renderer_ = nullptr;
    bool hidden_ = false;
    bool terminating_ = false;
    bool watching_ = false;
    std::unique_ptr<WindowTool> tool_;
    std::optional<EventPump> events_;
    double frequency_ = 1.0;
    std::uint64_t last_ = 0;
    double deadline_ = 0.0;
    int frames_ = 0;
    int result_ = 0;
    FrameTimes times_;
};

}  // namespace

int runWindowed(World& world, const WindowSettings& settings) {
    WindowRun run(world, settings);
    if (!run.open()) {
        run.finish();
        return 1;
    }
    while (run.frame()) {
    }
    return run.finish();
}

#if defined(__EMSCRIPTEN__)
namespace {
World* pageWorld = nullptr;  // the world a page is running, for the probes below
}  // namespace

// Probes the page's console (and the browser test) can call, as a developer would look into a running game:
// Module.ccall('stackmine_scene', 'string') and Module.ccall('stackmine_position', 'string', ['string'], [name]).
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* stackmine_scene() {
    static std::string name;
    name = pageWorld ? pageWorld->sceneName() : "";
    return name.c_str();
}

/// "x y z" world position of the first active object of that name, or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* stackmine_position(const char* objectName) {
    static std::string text;
    text.clear();
    GameObject* object = pageWorld && objectName ? pageWorld->findObject(objectName) : nullptr;
    if (object) {
        Vec3 p = object->transform().position();
        text = std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
    }
    return text.c_str();
}

/// The safe area's insets over the canvas in CSS pixels (from the page's env(safe-area-inset-*)).
EMSCRIPTEN_KEEPALIVE void stackmine_set_safe_area(float top, float right, float bottom, float left) {
    pageSettings.insetsCss = {top, right, bottom, left};
}

/// The 3D pass's share of the canvas resolution (0.25..1), or 0 to let long frames lower it.
EMSCRIPTEN_KEEPALIVE void stackmine_set_render_scale(float scale) {
    pageSettings.renderScale = std::isfinite(scale) && scale > 0.f ? scale : 0.f;
}

EMSCRIPTEN_KEEPALIVE float stackmine_render_scale() { return pageWorld ? pageWorld->service<Renderer>().sceneScale() : 0.f; }

/// One line per element placed on a screen canvas: "name shown left top width height", CSS pixels.
EMSCRIPTEN_KEEPALIVE const char* stackmine_placed_rects() {
    static std::string text;
    text.clear();
    auto* ui = pageWorld ? pageWorld->findService<UiSystem>() : nullptr;
    if (!ui) return text.c_str();
    const float ratio = float(emscripten_get_device_pixel_ratio());
    const Renderer& renderer = pageWorld->service<Renderer>();
    for (const PlacedRect& r : ui->placedRects({float(renderer.viewportWidth()), float(renderer.viewportHeight())})) {
        char line[256];
        std::snprintf(line, sizeof line, "%s %d %.1f %.1f %.1f %.1f\n", r.name.c_str(), r.shown ? 1 : 0,
                      r.screen.min.x / ratio, r.screen.min.y / ratio, r.screen.size().x / ratio,
                      r.screen.size().y / ratio);
        text += line;
    }
    return text.c_str();
}
}

void startWindowed(World& world, const WindowSettings& settings, std::function<void(int)> finished) {
    struct PageRun {
        WindowRun run;
        std::function<void(int)> finished;
    };
    auto* page = new PageRun{WindowRun(world, settings), std::move(finished)};
    if (!page->run.open()) {
        page->run.finish();
        auto done = std::move(page->finished);
        delete page;
        done(1);
        return;
    }
    pageWorld = &world;
    // A phone takes the GL context from a page in the background; while it is gone nothing is drawn, and once the
    // browser gives it back the next frame builds the GL objects anew. (Handled: the browser then restores it.)
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_TRUE, [](int, const void*, void*) -> EM_BOOL {
        pageSettings.contextLost = true;
        log::warning("window: the browser took the graphics context away; drawing stops until it is back");
        return EM_TRUE;
    });
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_TRUE, [](int, const void*, void*) -> EM_BOOL {
        pageSettings.contextLost = false;
        pageSettings.contextRestored = true;
        return EM_TRUE;
    });
    // The browser calls us once per animation frame; this returns at once (no simulated endless loop), so the
    // caller's world must outlive the run, until `finished`.
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* page = static_cast<PageRun*>(arg);
            if (page->run.frame()) return;
            emscripten_cancel_main_loop();
            int rc = page->run.finish();
            pageWorld = nullptr;
            auto done = std::move(page->finished);
            delete page;
            done(rc);
        },
        page, 0, 0);
}
#endif

}  // namespace engine
