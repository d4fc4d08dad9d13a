// Render device: the back end that turns a render list and the overlay draw lists into pixels. The GL ES one is
// made by createGlDevice (gl_device.h) once a window has a GL context; headless worlds run without any.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct RenderList;
struct OverlayDrawList;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    /// Draws one frame into the current framebuffer of `width` × `height` pixels: the 3D pass, then each
    /// non-null overlay in order. Returns the number of draw calls issued.
    virtual int draw(const RenderList& list, const OverlayDrawList* overlay, const OverlayDrawList* debug, int width,
                     int height) = 0;
    /// Reads back what was drawn last, `width` × `height` RGBA bytes, top row first. False on failure.
    virtual bool readPixels(int width, int height, std::vector<std::uint8_t>& rgba) = 0;
};

}  // namespace engine
