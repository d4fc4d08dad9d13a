/*
 * Polls the bag late in each frame: the ring's colour follows the distance between bag and pad,
 * its fill follows the count, and the label is rewritten only when count or space changed.
 */
#include "game/feel/factory_gauge.h"

#include <algorithm>
#include <string>

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/resources/bomb_bag.h"

namespace game {

void FactoryGauge::describe(engine::ComponentType<FactoryGauge>& type) {
    STACKMINE_FIELD(type, _bag);
    STACKMINE_FIELD(type, _ring);
    STACKMINE_FIELD(type, _count);
    STACKMINE_FIELD(type, _pad);
    STACKMINE_FIELD(type, padRadius);
    STACKMINE_FIELD(type, idleColor);
    STACKMINE_FIELD(type, fillingColor);
}

void FactoryGauge::onLateUpdate() {
    BombBag* bag = _bag.get();
    engine::Image* ring = _ring.get();
    if (!bag || !ring) return;
    const engine::Vec3 at = _pad ? _pad->position() : transform().position();
    const engine::Vec3 d = bag->transform().position() - at;
    // Squared lengths save the root: with radius 1.6, an offset of 1 in x and 1 in z gives 2 <=
    // 2.56, on the pad.
    const bool onPad = d.x * d.x + d.z * d.z <= padRadius * padRadius;
    // A full bag shows the idle colour even on the pad.
    ring->color = onPad && bag->Count < bag->SpaceInBag ? fillingColor : idleColor;
    ring->fillAmount = bag->SpaceInBag > 0 ? std::clamp(float(bag->Count) / float(bag->SpaceInBag), 0.f, 1.f) : 0.f;
    // Must stay below the ring's lines, since the carrier can step on or off without the count
    // changing.
    if (bag->Count == shownCount_ && bag->SpaceInBag == shownSpace_) return;
    shownCount_ = bag->Count;
    shownSpace_ = bag->SpaceInBag;
    if (engine::Text* count = _count.get())
        count->setText(std::to_string(bag->Count) + "/" + std::to_string(bag->SpaceInBag));
}

}  // namespace game
