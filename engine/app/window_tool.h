// A developer tool drawn over the game in a window run (the ImGui inspector): it sees the window's events before
// the game and draws over each frame's picture. The window hands it SDL's window, GL context and events as opaque
// pointers, so SDL types stay out of headers; a tool casts them back in its own .cpp.
#pragma once

#include <functional>
#include <memory>

namespace engine {

class World;

class WindowTool {
public:
    virtual ~WindowTool() = default;
    /// Once the window and its GL context (current) exist; false (logged): the run goes on without the tool.
    virtual bool open(World& world, void* sdlWindow, void* glContext) = 0;
    /// Each SDL event (an SDL_Event*) before the game sees it; true: the tool took it, the game does not see it.
    virtual bool event(const void* sdlEvent) = 0;
    /// After the frame's picture is drawn, before it is shown or read for a screenshot.
    virtual void draw() = 0;
    /// Before the GL context goes.
    virtual void close() = 0;
};

using WindowToolFactory = std::function<std::unique_ptr<WindowTool>()>;

/// The tool later window runs open (the composition root sets it; an empty factory: none).
void setWindowTool(WindowToolFactory make);

}  // namespace engine
