/*
 * Loads TrueType faces, measures and wraps text, and supplies glyph quads with the atlas image
 * they sample. load parses a face once per path and fills its advance table, which is all that
 * measuring and layout need besides kerning; atlas and glyph go through bucketFor, which
 * rasterises a size on first use. The glyph tables share the slot order of glyphIndex. The caches
 * fill lazily without locks, so concurrent callers must synchronise themselves.
 */
#include "engine/ui/font.h"

#include <array>
#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/object/log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC  // private copy: another module may carry its own
#include <stb_truetype.h>

namespace engine {

namespace {

// Must stay in ascending order: bucketFor takes the first size that is large enough.
constexpr std::array<float, 6> kBuckets = {16.f, 24.f, 32.f, 48.f, 64.f, 96.f};
// Printable ASCII and Latin-1 (accented letters of the game's Portuguese names).
constexpr int kAsciiFirst = 32, kAsciiCount = 95, kLatinFirst = 160, kLatinCount = 96;

// Packs the two ranges into slots 0 to 190: 'A' (65) becomes 33 and U+00E9 (233) becomes 95 + 233
// - 160 = 168. Everything else shares the slot of '?', 31.
int glyphIndex(char32_t c) {
    if (c >= static_cast<char32_t>(kAsciiFirst) && c < static_cast<char32_t>(kAsciiFirst + kAsciiCount))
        return static_cast<int>(c) - kAsciiFirst;
    if (c >= static_cast<char32_t>(kLatinFirst) && c < static_cast<char32_t>(kLatinFirst + kLatinCount))
        return kAsciiCount + static_cast<int>(c) - kLatinFirst;
    return '?' - kAsciiFirst;
}

// Must substitute exactly as glyphIndex does, since the kerning found for this codepoint is cached
// under that slot.
char32_t drawable(char32_t c) { return Font::covered(c) ? c : U'?'; }

// Owns the fonts until the process ends, so the pointers load returns stay valid. A null entry
// records a failed load.
std::map<std::string, std::unique_ptr<Font>>& cache() {
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    return fonts;
}

}  // namespace

struct Font::Bucket {
    float size = 0.f;
    OverlayImage image;
    std::vector<stbtt_packedchar> chars;
};

struct Font::Impl {
    std::string path;
    // stbtt_fontinfo points into these bytes, so they must stay unchanged for as long as info is
    // used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, gap = 0;
    // Adding to a std::map does not move its elements, so image references handed out by atlas
    // survive the creation of further buckets.
    std::map<float, Bucket> buckets;
    // Advances and kerning in font units per covered codepoint (by glyphIndex): the cmap and kern lookups are
    // far slower than the rest of text layout.
    std::vector<int> advances;
    mutable std::vector<std::int16_t> kerning;  // kNoKern until looked up
    static constexpr std::int16_t kNoKern = INT16_MIN;

    float scale(float pixelSize) const { return stbtt_ScaleForPixelHeight(&info, pixelSize); }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Font::~Font() = default;

bool Font::covered(char32_t c) {
    return (c >= static_cast<char32_t>(kAsciiFirst) && c < static_cast<char32_t>(kAsciiFirst + kAsciiCount)) ||
           (c >= static_cast<char32_t>(kLatinFirst) && c < static_cast<char32_t>(kLatinFirst + kLatinCount));
}

Font* Font::load(const std::string& path) {
    auto& fonts = cache();
    if (auto it = fonts.find(path); it != fonts.end()) return it->second.get();
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    std::ifstream in(path, std::ios::binary);
    if (in) impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves data empty and takes the same error path as a malformed
    // one.
    int offset = impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        log::error("font: cannot read '" + path + "'; text will not be drawn");
        fonts[path] = nullptr;  // remembered so the error is logged once
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->gap);
    constexpr int glyphs = kAsciiCount + kLatinCount;
    impl->advances.resize(glyphs);
    for (int i = 0; i < glyphs; ++i) {
        // The inverse of glyphIndex: slot 94 is codepoint 126 and slot 95 is 160.
        int c = i < kAsciiCount ? kAsciiFirst + i : kLatinFirst + (i - kAsciiCount);
        int lsb = 0;
        // Stored in unscaled font units, so one table serves every pixel size.
        stbtt_GetCodepointHMetrics(&impl->info, c, &impl->advances[static_cast<std::size_t>(i)], &lsb);
    }
    impl->kerning.assign(static_cast<std::size_t>(glyphs) * glyphs, Impl::kNoKern);
    auto* font = new Font(std::move(impl));
    fonts[path].reset(font);
    return font;
}

Font* Font::standard(bool bold) {
    // Looked up once: text drawing asks for the face of every label every frame.
    static Font* regular = load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    static Font* boldFace = load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    return bold ? boldFace : regular;
}

float Font::lineHeight(float pixelSize) const {
    // Descent is normally negative, being below the baseline, so subtracting it adds its depth:
    // 1900 - (-500) + 0 gives 2400 units.
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->gap) * impl_->scale(pixelSize);
}

float Font::ascent(float pixelSize) const { return static_cast<float>(impl_->ascent) * impl_->scale(pixelSize); }

float Font::advance(char32_t c, char32_t next, float pixelSize) const {
    int a = glyphIndex(c);
    int units = impl_->advances[static_cast<std::size_t>(a)];
    // A next of 0 marks the end of a line, where there is nothing to kern against.
    if (next) {
        int b = glyphIndex(next);
        // Row is the left glyph, column the right one: 'A' then 'V' is 33 * 191 + 54 = 6357. The
        // sentinel means each pair is normally looked up in the font just once.
        std::int16_t& kern = impl_->kerning[static_cast<std::size_t>(a) * impl_->advances.size() + b];
        if (kern == Impl::kNoKern)
            kern = static_cast<std::int16_t>(stbtt_GetCodepointKernAdvance(
                &impl_->info, static_cast<int>(drawable(c)), static_cast<int>(drawable(next))));
        units += kern;
    }
    return static_cast<float>(units) * impl_->scale(pixelSize);
}

float Font::measure(std::u32string_view line, float pixelSize) const {
    float w = 0.f;
    for (std::size_t i = 0; i < line.size(); ++i) w += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, pixelSize);
    return w;
}

// Rounds up so that glyphs are shrunk rather than enlarged: 20 pixels uses the 24 bucket. Sizes
// above 96 use the 96 bucket and are stretched.
Font::Bucket& Font::bucketFor(float pixelSize) {
    float size = kBuckets.back();
    for (float b : kBuckets)
        if (b >= pixelSize) {
            size = b;
            break;
        }
    auto it = impl_->buckets.find(size);
    if (it != impl_->buckets.end()) return it->second;

    Bucket& bucket = impl_->buckets[size];
    bucket.size = size;
    // Sized before the ranges take pointers into it; a later resize could leave them dangling.
    bucket.chars.resize(kAsciiCount + kLatinCount);
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = size;
    ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
    ranges[0].num_chars = kAsciiCount;
    ranges[0].chardata_for_range = bucket.chars.data();
    ranges[1].font_size = size;
    ranges[1].first_unicode_codepoint_in_range = kLatinFirst;
    ranges[1].num_chars = kLatinCount;
    // The second range starts at slot 95, where glyphIndex places Latin-1.
    ranges[1].chardata_for_range = bucket.chars.data() + kAsciiCount;

    // Grow the atlas until every glyph fits.
    int w = 256, h = 256;
    std::vector<unsigned char> alpha;
    // Doubles one side at a time, 256x256, 512x256, 512x512 and so on, and tries no size beyond
    // 4096x2048.
    for (;;) {
        // Clears whatever a failed attempt drew and matches the buffer to the new size.
        alpha.assign(static_cast<std::size_t>(w) * h, 0);
        stbtt_pack_context pack;
        // Stride 0 means tightly packed rows; the 1 pixel of padding keeps neighbouring glyphs
        // apart when the image is filtered.
        bool ok = stbtt_PackBegin(&pack, alpha.data(), w, h, 0, 1, nullptr) != 0;
        if (ok) {
            stbtt_PackSetOversampling(&pack, 1, 1);
            ok = stbtt_PackFontRanges(&pack, impl_->data.data(), 0, ranges, 2) != 0;
            stbtt_PackEnd(&pack);
        }
        if (ok || w >= 4096) break;
        (w <= h ? w : h) *= 2;
    }
    bucket.image.width = w;
    bucket.image.height = h;
    bucket.image.rgba.resize(alpha.size() * 4);
    // White with the coverage in alpha, so multiplying by a colour tints the text and keeps its
    // soft edges.
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        bucket.image.rgba[i * 4 + 0] = 255;
        bucket.image.rgba[i * 4 + 1] = 255;
        bucket.image.rgba[i * 4 + 2] = 255;
        bucket.image.rgba[i * 4 + 3] = alpha[i];
    }
    bucket.image.version = 1;
    return bucket;
}

// Ask with the same pixelSize as glyph, or at least one in the same bucket, since the texture
// coordinates fit only that image.
const OverlayImage& Font::atlas(float pixelSize) { return bucketFor(pixelSize).image; }

// The quad is taken at the origin in bucket pixels, then scaled around the pen and baseline; 40
// pixels from the 48 bucket gives k of about 0.833. The pen moves by advance rather than by the
// packed data, so drawn text is as wide as measure says. Returns false for a glyph without area,
// such as a space, though the pen has still moved.
bool Font::glyph(char32_t c, char32_t next, float pixelSize, float& penX, float baseline, GlyphQuad& out) {
    Bucket& b = bucketFor(pixelSize);
    float k = pixelSize / b.size;
    float x = 0.f, y = 0.f;
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(b.chars.data(), b.image.width, b.image.height, glyphIndex(c), &x, &y, &q, 0);
    out.p0 = {penX + q.x0 * k, baseline + q.y0 * k};
    out.p1 = {penX + q.x1 * k, baseline + q.y1 * k};
    out.uv0 = {q.s0, q.t0};
    out.uv1 = {q.s1, q.t1};
    penX += advance(c, next, pixelSize);
    return q.x1 > q.x0 && q.y1 > q.y0;
}

std::vector<TextLine> Font::layout(std::u32string_view text, float pixelSize, float maxWidth) const {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    // The <= lets empty text give one empty line, and a trailing newline give a last empty one.
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) end = text.size();
        std::u32string_view para = text.substr(start, end - start);
        // A maxWidth of zero or less turns wrapping off.
        if (maxWidth <= 0.f || measure(para, pixelSize) <= maxWidth) {
            lines.push_back({std::u32string(para), measure(para, pixelSize)});
        } else {
            // Greedy wrap at spaces.
            std::u32string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t space = para.find(U' ', i);
                if (space == std::u32string_view::npos) space = para.size();
                std::u32string word(para.substr(i, space - i));
                std::u32string candidate = line.empty() ? word : line + U' ' + word;
                // The test for an empty line lets a word wider than maxWidth stand alone and stick
                // out, instead of emitting an empty line before it.
                if (!line.empty() && measure(candidate, pixelSize) > maxWidth) {
                    lines.push_back({line, measure(line, pixelSize)});
                    line = word;
                } else {
                    line = std::move(candidate);
                }
                // Steps over the space, so a line broken there neither ends nor starts with it.
                i = space + 1;
            }
            lines.push_back({line, measure(line, pixelSize)});
        }
        start = end + 1;
    }
    return lines;
}

// The lead byte tells how many continuation bytes follow, each adding 6 bits: C3 A9 gives 3, then
// (3 << 6) | 0x29 = 233.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07;
        }
        // Zero extra bytes here means a stray continuation byte or an invalid lead byte.
        bool ok = extra > 0;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            // The text ends in the middle of a character; its lead byte becomes a replacement
            // character.
            if (i + k >= s.size()) {
                ok = false;
                break;
            }
            auto cb = static_cast<unsigned char>(s[i + k]);
            ok = (cb & 0xC0) == 0x80;
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');  // skip one byte and resynchronise
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

}  // namespace engine
