// The OpenGL ES 3.0 render device: shaders, primitive mesh buffers, instanced draws of the render list, blob
// shadows, lines and the textured overlay. Needs a current GL ES 3 context (made by the window back end).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/render_device.h"

namespace engine {

/// Creates the GL resources in the current context; nullptr (with a logged reason) if shaders fail to build.
/// Destroy the device while the same context is current.
std::unique_ptr<RenderDevice> createGlDevice();

/// Builds a GL ES 3 program from GLSL ES 3.00 vertex and fragment sources in the current context; 0 (the reason
/// logged, naming it `name`) when it does not compile or link.
std::uint32_t linkGlProgram(const char* vertex, const char* fragment, const char* name);

}  // namespace engine
