// HelperPriceTag: the sign over a locked helper worker that tells the player it can be hired and for how much.
// It shows while the helper is locked, with the price of the purchase panel, and goes once the helper is hired.
#pragma once

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/ui/text.h"

namespace game {

class HelperFunction;

class HelperPriceTag : public engine::Component {
public:
    static void describe(engine::ComponentType<HelperPriceTag>& type);

    engine::Ref<HelperFunction> _helper;
    /// The sign; shown only while the helper is locked.
    engine::Ref<engine::GameObject> _sign;
    /// Gets the price, as the panel shows it.
    engine::Ref<engine::Text> _price;

protected:
    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
