/*
 * Compares the bag's count and space with the pair last shown, late in each frame, and touches
 * sound, sign and label only when one of them differs.
 */
#include "game/feel/bag_count.h"

#include <string>

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/ui/text.h"
#include "game/resources/bag_properties.h"

namespace game {

void BagCount::describe(engine::ComponentType<BagCount>& type) {
    STACKMINE_FIELD(type, _bag);
    STACKMINE_FIELD(type, _label);
    STACKMINE_FIELD(type, _sign);
    STACKMINE_FIELD(type, baseHeight);
    STACKMINE_FIELD(type, _audioSource);
    STACKMINE_FIELD(type, _addClip);
}

void BagCount::onLateUpdate() {
    BagProperties* bag = _bag.get();
    engine::Transform* sign = _sign.get();
    if (!bag || !sign) return;
    if (bag->Count == shownCount_ && bag->SpaceInBag == shownSpace_) return;
    // shownCount_ starts at -1, so the first pass draws a bag that already holds items without a
    // sound. Several items landing within one frame sound once.
    if (shownCount_ >= 0 && bag->Count > shownCount_ && _audioSource && _addClip) _audioSource->PlayOneShot(_addClip);
    shownCount_ = bag->Count;
    shownSpace_ = bag->SpaceInBag;
    sign->gameObject().setActive(bag->Count > 0);
    engine::Vec3 p = sign->localPosition();
    // Set from baseHeight rather than added to the current height, so repeated changes cannot
    // drift.
    p.y = baseHeight + float(bag->Count) * BagProperties::kItemHeight;
    sign->setLocalPosition(p);
    if (engine::Text* label = _label.get())
        label->setText(bag->Count >= bag->SpaceInBag ? std::string("FULL")
                                                     : std::to_string(bag->Count) + "/" + std::to_string(bag->SpaceInBag));
}

}  // namespace game
