// The developer inspector over a window run (Dear ImGui): F1 shows it. It lists the scene's object tree; the
// selected object's settings, transform and components with their registered fields, simple ones editable live;
// a frame-time graph and the renderer's counts (draw calls, instances, physics bodies). It takes the mouse and
// keys while the pointer is over it or it is typing, so the game does not see them. Built only into window builds
// that have ImGui; headless runs never open it.
#pragma once

namespace engine {

/// Makes window runs open the inspector (hidden until F1) and adds --inspect OBJECT, which shows it from the
/// start with that object selected (to look at one at once, or for a screenshot). Call before runApp.
void installInspector();

}  // namespace engine
