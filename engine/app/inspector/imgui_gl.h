// Draws Dear ImGui's frames with OpenGL ES 3.0 (also WebGL 2 and phones), the API the game renders with, instead
// of a desktop-GL loader: one shader, the font atlas as a texture, streamed vertex and index buffers.
#pragma once

#include <cstdint>

struct ImDrawData;

namespace engine {

class ImGuiGl {
public:
    ImGuiGl() = default;
    ~ImGuiGl() { close(); }
    ImGuiGl(const ImGuiGl&) = delete;
    ImGuiGl& operator=(const ImGuiGl&) = delete;

    /// Makes the shader, buffers and the font texture of the current ImGui context (its GL context current);
    /// false (logged) when the shader does not build.
    bool open();
    /// Draws `data` over the framebuffer bound now.
    void draw(const ImDrawData& data);
    /// Frees the GL objects (the GL context must still be current).
    void close();

private:
    std::uint32_t program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, font_ = 0;
    int projection_ = -1, texture_ = -1;
};

}  // namespace engine
