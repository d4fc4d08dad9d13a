// TextureOffset: the one contract between the animations (anim/) and the renderer (render/) for moving
// textures. A component implementing it on a renderer's object shifts that renderer's texture coordinates;
// the renderer finds it with getComponent<TextureOffset>() and adds the offset after the material's tiling.
#pragma once

#include "engine/object/math.h"

namespace engine {

class TextureOffset {
public:
    virtual ~TextureOffset() = default;
    /// Index of the renderer's material whose texture moves; -1: every material.
    virtual int textureOffsetMaterial() const = 0;
    /// Offset added to the tiled texture coordinates, in texture repeats (kept within 0..1).
    virtual Vec2 textureOffset() const = 0;
};

}  // namespace engine
