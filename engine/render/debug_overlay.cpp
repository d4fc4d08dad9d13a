/*
 * Turns text lines into coloured rectangles for the overlay: a dark panel first, then a white
 * rectangle for each quad of the font's glyphs on top, all drawn by a single command.
 */
#include "engine/render/debug_overlay.h"

#include <algorithm>
#include <cstdint>

#include <stb_easy_font.h>

namespace engine {

namespace {

void rect(OverlayDrawList& out, float x0, float y0, float x1, float y1, std::uint32_t rgba) {
    // Taken before the pushes, so the indices point at this rectangle's own four corners.
    auto base = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.push_back({x0, y0, 0.f, 0.f, rgba});
    out.vertices.push_back({x1, y0, 0.f, 0.f, rgba});
    out.vertices.push_back({x1, y1, 0.f, 0.f, rgba});
    out.vertices.push_back({x0, y1, 0.f, 0.f, rgba});
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

void buildDebugOverlay(OverlayDrawList& out, const std::vector<std::string>& lines, int width, int height) {
    out.clear();
    if (lines.empty()) return;
    // The font is 7 px high; make it readable on a phone-sized window.
    const float scale = std::max(1.f, float(std::min(width, height)) / 270.f);
    // On a 540 × 960 window the scale is 540 / 270 = 2, so a line takes 20 px and the margin 8 px.
    const float lineHeight = 10.f * scale, margin = 4.f * scale;
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, stb_easy_font_width(const_cast<char*>(line.c_str())));
    rect(out, 0.f, 0.f, margin * 2 + float(widest) * scale, margin * 2 + lineHeight * float(lines.size()), 0xB0000000u);

    static char buffer[64 * 1024];  // stb_easy_font writes 4 vertices of 16 bytes per quad
    float y = margin;
    for (const std::string& line : lines) {
        unsigned char white[4] = {255, 255, 255, 255};
        int quads = stb_easy_font_print(0.f, 0.f, const_cast<char*>(line.c_str()), white, buffer, sizeof buffer);
        // A quad is 4 vertices of 4 floats, hence the step of 16; v[0], v[1] and v[8], v[9] are
        // opposite corners.
        const float* v = reinterpret_cast<const float*>(buffer);
        for (int q = 0; q < quads; ++q, v += 16) {
            // Each vertex: x, y, z, then 4 colour bytes.
            rect(out, margin + v[0] * scale, y + v[1] * scale, margin + v[8] * scale, y + v[9] * scale, 0xFFFFFFFFu);
        }
        y += lineHeight;
    }
    // The GL device draws a null image with its white pixel, and a zero clip size leaves the
    // command unclipped.
    out.commands.push_back({nullptr, 0, static_cast<std::uint32_t>(out.indices.size()), 0, 0, 0, 0});
}

}  // namespace engine
