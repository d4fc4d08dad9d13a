/*
 * Turns ImGui's draw data into GL calls. open builds the shader, the vertex layout and the font
 * texture once; draw then uploads each command list into the same two buffers and issues one
 * scissored draw per visible command. Texture names travel through ImGui as texture IDs, set for
 * the font in open and read back per command in draw. The GL objects belong to this class, and a
 * zero program marks it as not open.
 */
#include "engine/app/inspector/imgui_gl.h"

#include <GLES3/gl3.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>

#include "engine/render/gl_device.h"

namespace engine {

namespace {

// Locations 0 to 2 must match the attribute pointers set in open.
constexpr const char* kVertexShader = R"(#version 300 es
uniform mat4 uProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace

bool ImGuiGl::open() {
    program_ = linkGlProgram(kVertexShader, kFragmentShader, "inspector");
    if (!program_) return false;
    projection_ = glGetUniformLocation(program_, "uProjection");
    texture_ = glGetUniformLocation(program_, "uTexture");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the attribute layout and the index buffer binding, so draw gets
    // both back by binding it.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), (void*)offsetof(ImDrawVert, pos));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), (void*)offsetof(ImDrawVert, uv));
    // Normalised: the colour bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), (void*)offsetof(ImDrawVert, col));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // Unbound only after the index buffer was attached, and before later code could change its
    // bindings.
    glBindVertexArray(0);

    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "stackmine_gles3";
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &font_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_);
    // The default minifying filter needs mipmaps; with just level 0 uploaded the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(font_)));
    return true;
}

void ImGuiGl::draw(const ImDrawData& data) {
    const int fbWidth = int(data.DisplaySize.x * data.FramebufferScale.x);
    const int fbHeight = int(data.DisplaySize.y * data.FramebufferScale.y);
    // A minimised window can have a zero size; leaving here also keeps the projection below from
    // dividing by zero.
    if (!program_ || fbWidth <= 0 || fbHeight <= 0 || data.CmdListsCount == 0) return;

    glViewport(0, 0, fbWidth, fbHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so an opaque target stays opaque: 0.5 drawn over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);

    // ImGui's coordinates (points, from DisplayPos) to clip space, y down.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, as GL reads it. For an 800 by 600 display at the origin, x 0 and 800
    // become -1 and 1, while y 0 becomes 1 and y 600 becomes -1.
    const float projection[16] = {2.f / (r - l), 0.f, 0.f, 0.f, 0.f, 2.f / (t - b), 0.f, 0.f, 0.f, 0.f, -1.f, 0.f,
                                  (r + l) / (l - r), (t + b) / (b - t), 0.f, 1.f};
    glUseProgram(program_);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    glUniform1i(texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);

    const ImVec2 origin = data.DisplayPos, scale = data.FramebufferScale;
    // ImGui can be built with 16 or 32 bit indices; the draw call must name the same width.
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Replaces the previous list's contents; indices count from the start of their own list's
        // vertices.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.VtxBuffer.Size) * GLsizeiptr(sizeof(ImDrawVert)),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.IdxBuffer.Size) * GLsizeiptr(sizeof(ImDrawIdx)),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // The reset marker is a special value, not a function, and must not be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
                continue;
            }
            // Clip rectangles come in ImGui's points; scissoring needs framebuffer pixels, so the
            // origin is removed and the scale applied.
            const float x0 = (cmd.ClipRect.x - origin.x) * scale.x, y0 = (cmd.ClipRect.y - origin.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - origin.x) * scale.x, y1 = (cmd.ClipRect.w - origin.y) * scale.y;
            // A negative width or height would be a GL error in glScissor.
            if (x1 <= x0 || y1 <= y0) continue;
            // With a height of 600, a clip from y 100 to 150 becomes a box at y 450, 50 high.
            glScissor(int(x0), int(float(fbHeight) - y1), int(x1 - x0), int(y1 - y0));  // GL's y goes up
            glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<std::intptr_t>(cmd.GetTexID())));
            // The offset is in bytes: index 6 with 16 bit indices starts at byte 12.
            glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), indexType,
                           reinterpret_cast<const void*>(std::uintptr_t(cmd.IdxOffset) * sizeof(ImDrawIdx)));
        }
    }
    // Leave the state the game's renderer does not set itself as it was.
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

void ImGuiGl::close() {
    if (font_) glDeleteTextures(1, &font_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    // Zeroed names make a second close harmless, as when the destructor follows an explicit call,
    // and make draw return early.
    font_ = vbo_ = ibo_ = vao_ = program_ = 0;
}

}  // namespace engine
