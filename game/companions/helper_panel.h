// The helper worker's purchase panel, a part of the HUD manager: opened when the player walks into the locked
// helper, it shows the price and a purchase button that hires the helper.
#pragma once

#include "engine/data/registry.h"

namespace game {

class UIManager;

/// Registers the panel's fields and button methods on the HUD manager's type.
void DescribeHelperPanel(engine::ComponentType<UIManager>& type);

}  // namespace game
