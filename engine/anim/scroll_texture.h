// ScrollTexture: a moving surface (a conveyor belt): the texture of one material of the renderer on this object
// slides at a speed an animator parameter scales (1 forwards, -1 backwards, 0 stopped).
// The renderer reads the offset through TextureOffset (engine/object/texture_offset.h).
#pragma once

#include "engine/anim/procedural_animation.h"
#include "engine/object/texture_offset.h"

namespace engine {

class ScrollTexture final : public ProceduralAnimation, public TextureOffset {
public:
    static void describe(ComponentType<ScrollTexture>& type);

    // --- scene data ---
    std::string parameter = "speed";  ///< float parameter multiplying `speed`
    Vec2 speed{0.f, 1.f};             ///< texture repeats per second at parameter 1
    int material = 0;                 ///< index of the material that moves; -1: all

    int textureOffsetMaterial() const override { return material; }
    Vec2 textureOffset() const override { return offset_; }

protected:
    bool animate(const Animator& a, float dt) override;

private:
    Vec2 offset_{0.f};
};

}  // namespace engine
