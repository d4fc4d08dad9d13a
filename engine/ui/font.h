// Font: a TrueType face (stb_truetype) baked into glyph atlases, one per size bucket, the first time a size is
// drawn; larger sizes are scaled from the next bigger bucket. Fonts are loaded once per process and live until it
// ends, so atlases (OverlayImage) keep their address for the renderer. Sizes are in window pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/draw_list.h"
#include "engine/object/math.h"

namespace engine {

/// One glyph's quad: window pixels (y down) and atlas texture coordinates.
struct GlyphQuad {
    Vec2 p0, p1;
    Vec2 uv0, uv1;
};

/// A line of laid-out text: its codepoints and width in pixels.
struct TextLine {
    std::u32string text;
    float width = 0.f;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The game's face (DejaVu Sans, regular or bold); nullptr when the font file is missing (logged once).
    static Font* standard(bool bold);
    /// Loads a TrueType file; nullptr with a logged error when it cannot be read or parsed. Cached by path.
    static Font* load(const std::string& path);

    /// Line spacing (ascent − descent + gap) and ascent at `pixelSize`.
    float lineHeight(float pixelSize) const;
    float ascent(float pixelSize) const;
    /// Horizontal advance of `c` when followed by `next` (0: none), kerning included.
    float advance(char32_t c, char32_t next, float pixelSize) const;
    /// Width of one line of text.
    float measure(std::u32string_view line, float pixelSize) const;
    /// The quad of `c` with its pen at (penX, baseline); advances penX. Returns false for blank glyphs.
    bool glyph(char32_t c, char32_t next, float pixelSize, float& penX, float baseline, GlyphQuad& out);
    /// The atlas that glyph() quads of this size refer to (baked on first use).
    const OverlayImage& atlas(float pixelSize);

    /// Splits text into lines at '\n' and, when maxWidth > 0, at spaces so that lines fit (a word longer than
    /// the width stays whole on its own line).
    std::vector<TextLine> layout(std::u32string_view text, float pixelSize, float maxWidth) const;

    /// Codepoints this font can draw; others are shown as '?'.
    static bool covered(char32_t c);

private:
    struct Impl;
    struct Bucket;
    explicit Font(std::unique_ptr<Impl> impl);
    Bucket& bucketFor(float pixelSize);
    std::unique_ptr<Impl> impl_;
};

/// UTF-8 to codepoints; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace engine
