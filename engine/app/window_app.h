// The window back end of the application: the --screenshot option, the "window" frame loop (chosen when a display
// is there or a screenshot is asked for; --headless always wins), the renderer's projection for the UI's world
// canvases, and the physics body count on the debug overlay (F1). Headless frames need no back end.
#pragma once

namespace engine {

/// Adds the window back end to the application (engine/app/app.h); call before runApp.
void installWindowBackEnd();

}  // namespace engine
