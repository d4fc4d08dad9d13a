#include "engine/app/window_app.h"

#include <cstdlib>
#include <memory>
#include <string>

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
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

void engine::installWindowBackEnd() {
    auto screenshotPath = std::make_shared<std::string>();
    engine::AppOption screenshot;
    screenshot.name = "--screenshot";
    screenshot.help = "Render --frames frames (default 30) at 1/60 s each, write the last to FILE (PNG) and quit; "
                      "needs no display (SDL_VIDEODRIVER=offscreen)";
    screenshot.text = screenshotPath.get();
    screenshot.valueName = "FILE";
    screenshot.excludes = "--headless";
    engine::addAppOption(std::move(screenshot));

    engine::registerFrameLoop(engine::FrameLoop{
        "window",
        [screenshotPath](const engine::AppOptions&) { return !screenshotPath->empty() || displayAvailable(); },
        [screenshotPath](engine::World& world, const engine::AppOptions& options) {
            engine::WindowSettings settings;
            settings.screenshotPath = *screenshotPath;
            settings.frames = options.frames >= 0 ? options.frames : (settings.screenshotPath.empty() ? 0 : kScreenshotFrames);
            if (options.frames == 0 && settings.screenshotPath.empty()) return 0;  // --frames 0: nothing to run
            return engine::runWindowed(world, settings);
        }});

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
