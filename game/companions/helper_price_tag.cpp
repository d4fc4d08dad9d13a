/*
 * Polls the helper's lock flag every frame, so a purchase or a level change reaches the sign
 * without either having to notify it.
 */
#include "game/companions/helper_price_tag.h"

#include "engine/data/registry.h"
#include "game/companions/helper_function.h"
#include "game/economy/ui_manager.h"

namespace game {

void HelperPriceTag::describe(engine::ComponentType<HelperPriceTag>& type) {
    STACKMINE_FIELD(type, _helper);
    STACKMINE_FIELD(type, _sign);
    STACKMINE_FIELD(type, _price);
    type.validate([](const HelperPriceTag& t, engine::ValidationContext& v) {
        if (!t._helper) v.error("_helper", "needs the helper worker it prices");
    });
}

// Right from the first frame: a hired helper never shows its price.
void HelperPriceTag::onStart() { onUpdate(); }

void HelperPriceTag::onUpdate() {
    bool locked = _helper && _helper->_isBlock;
    // Comparing with activeSelf limits setActive to real changes; without a helper, locked is
    // false and the sign is hidden.
    if (_sign && _sign->activeSelf() != locked) _sign->setActive(locked);
    if (locked && _price && UIManager::Instance) _price->setText(FormatD3(UIManager::Instance->_helperPrice));
}

}  // namespace game
