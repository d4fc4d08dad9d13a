#include "engine/app/window_app.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/app/app.h"
#include "engine/app/frame_loop.h"
#include "engine/app/window_sdl.h"
#include "engine/object/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace {

/// Frames a screenshot run renders when --frames is not given (half a second of play).
constexpr int kScreenshotFrames = 30;

bool displayAvailable() {
#if defined(__EMSCRIPTEN__)
    return true;  // the page's canvas
#endif
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

/// The developer tool window runs open (setWindowTool).
engine::WindowToolFactory& windowTool() {
    static engine::WindowToolFactory make;
    return make;
}

/// What the window options asked for.
struct WindowOptions {
    std::string screenshotPath;
    double fastFrames = 0;
    double windowScale = 1;

    engine::WindowSettings settings(const engine::AppOptions& options) const {
        engine::WindowSettings settings;
        settings.screenshotPath = screenshotPath;
        settings.frames = options.frames >= 0 ? options.frames : (screenshotPath.empty() ? 0 : kScreenshotFrames);
        settings.fastFrames = static_cast<int>(fastFrames);
        settings.frameTimes = options.frameTimes;
        settings.bootSeconds = options.bootSeconds;
        // Held below what an int holds; a window that big is refused by the window itself, with its reason.
        const double scale = std::min(windowScale, 64.0);
        settings.width = static_cast<int>(std::lround(settings.width * scale));
        settings.height = static_cast<int>(std::lround(settings.height * scale));
        settings.tool = windowTool();
        return settings;
    }
};

}  // namespace

void engine::setWindowTool(WindowToolFactory make) { windowTool() = std::move(make); }

void engine::installWindowBackEnd() {
    auto chosen = std::make_shared<WindowOptions>();
    engine::AppOption screenshot;
    screenshot.name = "--screenshot";
    screenshot.help = "Render --frames frames (default 30) at 1/60 s each, write the last to FILE (PNG) and quit; "
                      "needs no display (SDL_VIDEODRIVER=offscreen)";
    screenshot.text = &chosen->screenshotPath;
    screenshot.valueName = "FILE";
    screenshot.excludes = "--headless";
    engine::addAppOption(std::move(screenshot));

    engine::AppOption fast;
    fast.name = "--fast";
    fast.help = "In a window: every shown frame runs N fixed 1/60 s frames and draws the last (fast-forward)";
    fast.number = &chosen->fastFrames;
    fast.valueName = "N";
    fast.positive = true;
    engine::addAppOption(std::move(fast));

    engine::AppOption scale;
    scale.name = "--window-scale";
    scale.help = "Open the window N times its usual 540x960 (2: 1080x1920, a phone's full size)";
    scale.number = &chosen->windowScale;
    scale.valueName = "N";
    scale.positive = true;
    engine::addAppOption(std::move(scale));

    engine::registerFrameLoop(engine::FrameLoop{
        "window",
        [chosen](const engine::AppOptions&) { return !chosen->screenshotPath.empty() || displayAvailable(); },
#if defined(__EMSCRIPTEN__)
        nullptr,
        [chosen](engine::World& world, const engine::AppOptions& options, std::function<int(int)> finished) {
            engine::startWindowed(world, chosen->settings(options), [finished](int rc) {
                // The page learns how the run ended (Module.onExit).
                emscripten_force_exit(finished(rc));
            });
        }});
#else
        [chosen](engine::World& world, const engine::AppOptions& options) {
            if (options.frames == 0 && chosen->screenshotPath.empty()) return 0;  // --frames 0: nothing to run
            return engine::runWindowed(world, chosen->settings(options));
        },
        nullptr});
#endif

    engine::onWorldCreated([](engine::World& world, const engine::AppOptions&) {
        // World canvases (labels over objects) are placed, and hit, where the camera shows their objects: in
        // window runs and headless ones alike.
        world.service<engine::UiSystem>().setWorldProjector(
            [&world](engine::Vec3 point, engine::Vec2 window) -> std::optional<engine::ProjectedPoint> {
                auto* renderer = world.findService<engine::Renderer>();
                if (!renderer) return std::nullopt;
                auto seen = renderer->projectToScreen(point, window);
                if (!seen) return std::nullopt;
                return engine::ProjectedPoint{seen->pixel, seen->pixelsPerWorldUnit};
            });
        // The renderer does not know the physics world; the app tells the debug overlay its body count.
        world.service<engine::Renderer>().setDebugStat("bodies", [&world] {
            auto* physics = world.findService<engine::PhysicsWorld>();
            return physics ? std::to_string(physics->bodyCount()) : std::string("none");
        });
    });
}
