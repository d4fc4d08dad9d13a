#include "game/companions/helper_panel.h"

#include "game/companions/helper_function.h"
#include "game/core/data_manager.h"
#include "game/economy/economy_manager.h"
#include "game/economy/ui_manager.h"

namespace game {

using Orvel::Utilities::DataManager;

void DescribeHelperPanel(engine::ComponentType<UIManager>& type) {
    STACKMINE_FIELD(type, _uiActiveHelper);
    STACKMINE_FIELD(type, _helperButton);
    STACKMINE_FIELD(type, _priceText);
    STACKMINE_FIELD(type, _helperPrice);
    STACKMINE_FIELD(type, _theHelper);
    type.method("ActiveUIHelper", &UIManager::ActiveUIHelper);
    type.method("DesactiveUIHelper", &UIManager::DesactiveUIHelper);
    type.method("BuyHelper", &UIManager::BuyHelper);
}

void UIManager::ActiveUIHelper() {
    if (_uiActiveHelper) _uiActiveHelper->setActive(true);
    if (_priceText) _priceText->setText(FormatD3(_helperPrice));
    // Set only as the panel opens: money earned while it stays open does not change it.
    EconomyManager* economy = EconomyManager::Instance.get();
    if (_helperButton) _helperButton->setInteractable(economy && economy->CanAfford(_helperPrice));
}

void UIManager::DesactiveUIHelper() {
    if (_uiActiveHelper) _uiActiveHelper->setActive(false);
}

void UIManager::BuyHelper() {
    EconomyManager* economy = EconomyManager::Instance.get();
    // Without a helper to hire nothing is taken.
    if (!economy || !_theHelper || !economy->CanAfford(_helperPrice)) return;
    {
        // The money and the hire reach the save file together, so a game killed in between keeps both or neither.
        Orvel::Utilities::SaveTransaction together;
        economy->Spend(_helperPrice, MoneySource::Helper, _theHelper->transform().position());
        _theHelper->ActiveHelper();
    }
    // Once hired, leaving the helper no longer closes the panel: the purchase does.
    DesactiveUIHelper();
}

}  // namespace game
