// Spin: turns its object steadily about its local up axis, for things that should catch the eye (a coin waiting
// to be picked up). Put it on a visual child when physics or code moves the object itself.
#pragma once

#include "engine/object/component.h"

namespace engine {

class Spin final : public Component {
public:
    static void describe(ComponentType<Spin>& type);

    float degreesPerSecond = 180.f;

protected:
    void onUpdate() override;
};

}  // namespace engine
