// FactoryGauge: the sign over the bomb factory's pad. A ring fills with the share of the bag's space taken and the
// count in it says how many bombs the bag holds ("4/10"); it lights up while the bag's carrier stands on the pad.
#pragma once

#include <cstdint>

#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/object/ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class BombBag;

class FactoryGauge : public engine::Component {
public:
    static void describe(engine::ComponentType<FactoryGauge>& type);

    /// The bag filled here (the player's), the ring (a radially filled image) and the count label.
    engine::Ref<BombBag> _bag;
    engine::Ref<engine::Image> _ring;
    engine::Ref<engine::Text> _count;
    /// The pad: the carrier counts as on it within `padRadius` world units of it (horizontally).
    engine::Ref<engine::Transform> _pad;
    float padRadius = 1.6f;
    engine::Color idleColor{1.f, 1.f, 1.f, 0.45f};
    engine::Color fillingColor{1.f, 0.78f, 0.15f, 1.f};


protected:
    void onLateUpdate() override;

private:
    std::int32_t shownCount_ = -1, shownSpace_ = -1;
};

}  // namespace game
