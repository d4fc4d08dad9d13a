// Camera: the eye the 3D pass is drawn from — its object's position and rotation (looking along forward, +z),
// a vertical field of view and clip distances. The first enabled camera draws; when virtual cameras exist, the
// live one moves it each frame, blending over blendTime when the live one changes.
#pragma once

#include "engine/object/component.h"
#include "engine/object/math.h"

namespace engine {

class Camera final : public Component {
public:
    static void describe(ComponentType<Camera>& type);

    // --- scene data ---
    float fieldOfView = 60.f;  ///< vertical, degrees
    float nearClip = 0.1f;     ///< world units
    float farClip = 500.f;     ///< world units
    Color clearColor{0.53f, 0.74f, 0.90f, 1.f};
    /// Seconds a switch from one live virtual camera to another takes (0: cut).
    float blendTime = 1.f;
    /// Width / height the framing is made for (0: none). A screen narrower than this keeps this picture's width
    /// and its lower half and shows more at the top, so a tall phone sees further ahead, not more floor behind
    /// nor less of the sides.
    float referenceAspect = 0.f;

    /// Tangents of the view's edges for a picture of `aspect`: left and bottom negative, right and top positive.
    struct Slopes {
        float left, right, bottom, top;
    };
    Slopes slopes(float aspect) const;

    /// World to view (left-handed: +x right, +y up, +z into the screen).
    Mat4 viewMatrix() const;
    /// View to clip space for a picture `aspect` = width / height.
    Mat4 projectionMatrix(float aspect) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
