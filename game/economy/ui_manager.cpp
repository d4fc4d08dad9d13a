/*
 * Drives the HUD and the upgrade panel from the managers' current values. Money text follows the
 * economy's change event, the level bar is recomputed each frame, and the gem rows are redrawn
 * when CheckGems is called. The upgrade buttons share one path: Purchase checks, pays and raises
 * the level, then the handler redraws the panel. A redraw reads the managers again, so it must
 * come after the change it is to show.
 */
#include "game/economy/ui_manager.h"

#include <cstdio>

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "game/companions/helper_panel.h"
#include "game/companions/safari_manager.h"
#include "game/core/data_manager.h"
#include "game/economy/economy_manager.h"
#include "game/economy/price_rule.h"
#include "game/economy/upgrade_manager.h"
#include "game/guidance/tutorial.h"
#include "game/resources/belt.h"
#include "game/resources/bomb_bag.h"
#include "game/resources/rock_bag.h"
#include "game/world/level_manager.h"

namespace game {

using Orvel::Utilities::DataManager;

void UIManager::describe(engine::ComponentType<UIManager>& type) {
    STACKMINE_FIELD(type, _upgradePanel);
    STACKMINE_FIELD(type, _uiSafari);
    STACKMINE_FIELD(type, _bombUpdateValue);
    STACKMINE_FIELD(type, _bagUpdateValue);
    STACKMINE_FIELD(type, _beltUpdateValue);
    STACKMINE_FIELD(type, _bombUpdateLevel);
    STACKMINE_FIELD(type, _bagUpdateLevel);
    STACKMINE_FIELD(type, _beltUpdateLevel);
    STACKMINE_FIELD(type, _moneyText);
    STACKMINE_FIELD(type, _upgradeBomb);
    STACKMINE_FIELD(type, _upgradeBag);
    STACKMINE_FIELD(type, _upgradeBelt);
    STACKMINE_FIELD(type, _upBomb);
    STACKMINE_FIELD(type, _upBag);
    STACKMINE_FIELD(type, _upBelt);
    STACKMINE_FIELD(type, _progressBar);
    STACKMINE_FIELD(type, _listOfGemsHud);
    STACKMINE_FIELD(type, _countTopazio);
    STACKMINE_FIELD(type, _countEmerald);
    STACKMINE_FIELD(type, _countRuby);
    STACKMINE_FIELD(type, _countDiamond);
    STACKMINE_FIELD(type, deltaTime);
    DescribeHelperPanel(type);
    type.method("SetVisibleUpdate", &UIManager::SetVisibleUpdate);
    type.method("SetInvisibleUpdate", &UIManager::SetInvisibleUpdate);
    type.method("UpgradeBombUI", &UIManager::UpgradeBombUI);
    type.method("UpgradeBagUI", &UIManager::UpgradeBagUI);
    type.method("UpgradeBeltUI", &UIManager::UpgradeBeltUI);
    type.method("ActiveUISafari", &UIManager::ActiveUISafari);
    type.method("DesactiveUISafari", &UIManager::DesactiveUISafari);
    // Gem rows are matched to counters by position alone, so the list must hold four set rows in
    // the order topaz, emerald, ruby, diamond.
    type.validate([](const UIManager& m, engine::ValidationContext& v) {
        if (m._listOfGemsHud.size() != 4)
            v.error("_listOfGemsHud", "needs the four gem rows (topaz, emerald, ruby, diamond), has " +
                                          std::to_string(m._listOfGemsHud.size()));
        for (std::size_t i = 0; i < m._listOfGemsHud.size(); ++i)
            if (!m._listOfGemsHud[i]) v.error("_listOfGemsHud/" + std::to_string(i), "needs a gem row");
        CheckPrice(v, "_helperPrice", m._helperPrice);
    });
}

namespace {

// The sign before the zero padding, as the game's number formats show it.
std::string ZeroPadded(std::int64_t value, int width) {
    char digits[32];
    // Negation is done in unsigned arithmetic, since the lowest int64 has no positive counterpart.
    // The width counts digits only: at width 3, 7 gives 007, -5 gives -005 and 1234 stays 1234.
    std::snprintf(digits, sizeof digits, "%0*llu", width,
                  static_cast<unsigned long long>(value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                                            : static_cast<unsigned long long>(value)));
    return (value < 0 ? "-" : "") + std::string(digits);
}

}  // namespace

std::string FormatD3(std::int64_t value) { return ZeroPadded(value, 3); }

std::string FormatD2(std::int64_t value) { return ZeroPadded(value, 2); }

// Levels count from 0 inside and from 1 on screen: 0 shows LEVEL 1. Widening first keeps the
// highest int32 from overflowing on the addition.
std::string LevelLabel(std::int32_t level) { return "LEVEL " + std::to_string(static_cast<std::int64_t>(level) + 1); }

void UIManager::onEnable() {
    // The handler captures this, so onDisable must drop it. It shows the total rather than adding
    // the amount, so a change missed while disabled leaves no lasting error.
    moneyChanged_ = EconomyManager::OnMoneyChanged.subscribe(*this, [this](const MoneyChange& change) {
        ShowMoney(change.total);
    });
}

void UIManager::onDisable() {
    EconomyManager::OnMoneyChanged.unsubscribe(moneyChanged_);
    moneyChanged_ = 0;
}

void UIManager::onStart() {
    // The event reports changes only, so the amount already held is shown here once.
    if (EconomyManager::Instance) ShowMoney(EconomyManager::Instance->_money);
}

void UIManager::ShowMoney(std::int32_t money) {
    if (_moneyText) _moneyText->setText(FormatD3(money));
}

void UIManager::onUpdate() { SetFillAmountInProgressBar(); }

void UIManager::SetFillAmountInProgressBar() {
    LevelManager* level = LevelManager::Instance.get();
    if (!_progressBar || !level) return;
    // The casts below avoid integer division, which would hold the bar at 0 until the last tile:
    // 30 of 120 tiles gives 0.25.
    std::int32_t max = level->GetMaxTiles();
    // A level without tiles has nothing left to mine.
    _progressBar->fillAmount =
        max > 0 ? static_cast<float>(level->CountDestroyedTiles) / static_cast<float>(max) : 1.f;
}

// Closes the gaps left by kinds with no gems: y moves down only after a shown row. With counts 0,
// 2, 0, 1, emerald takes the first slot and diamond the one a step below it.
void UIManager::CheckGems() {
    EconomyManager* economy = EconomyManager::Instance.get();
    if (!economy) return;
    const std::int32_t counts[4] = {economy->topazio, economy->emerald, economy->ruby, economy->diamond};
    float y = kFirstGemRow.y;
    for (std::size_t i = 0; i < 4 && i < _listOfGemsHud.size(); ++i) {
        engine::RectTransform* row = _listOfGemsHud[i].get();
        if (!row) continue;
        if (counts[i] < 1) {
            row->gameObject().setActive(false);
            continue;
        }
        row->gameObject().setActive(true);
        row->anchoredPosition = {kFirstGemRow.x, y};
        y -= kGemRowStep;
    }
    // The labels of hidden rows are written too, so they read 0 rather than an old count.
    engine::Ref<engine::Text> labels[4] = {_countTopazio, _countEmerald, _countRuby, _countDiamond};
    for (std::size_t i = 0; i < 4; ++i)
        if (labels[i]) labels[i]->setText(std::to_string(counts[i]));
}

namespace {

// Pointers to members let one loop serve the three upgrades; the level belongs to UpgradeManager,
// the other four to the UIManager being drawn.
struct UpgradeRow {
    std::int32_t UpgradeManager::* level;
    engine::Ref<engine::Text> UIManager::* price;
    engine::Ref<engine::Text> UIManager::* label;
    engine::Ref<engine::Button> UIManager::* button;
    engine::Ref<engine::Image> UIManager::* mark;
};
constexpr UpgradeRow kRows[] = {
    {&UpgradeManager::_levelBomb, &UIManager::_bombUpdateValue, &UIManager::_bombUpdateLevel, &UIManager::_upgradeBomb,
     &UIManager::_upBomb},
    {&UpgradeManager::_levelBag, &UIManager::_bagUpdateValue, &UIManager::_bagUpdateLevel, &UIManager::_upgradeBag,
     &UIManager::_upBag},
    {&UpgradeManager::_levelBelt, &UIManager::_beltUpdateValue, &UIManager::_beltUpdateLevel, &UIManager::_upgradeBelt,
     &UIManager::_upBelt},
};

// Buys one level: refused without money taken when the price is not covered or the upgrade is at its cap.
// The money and the new level are saved together, so a game killed right after never keeps both or neither.
bool Purchase(std::int32_t UpgradeManager::* level, bool (UpgradeManager::*check)() const,
              void (UpgradeManager::*raise)(), const engine::Ref<engine::Transform>& place) {
    EconomyManager* economy = EconomyManager::Instance.get();
    UpgradeManager* upgrades = UpgradeManager::Instance.get();
    if (!economy || !upgrades) return false;
    // The price is taken from the level before the raise; the panel redraw afterwards asks for the
    // next one.
    std::int32_t price = upgrades->ReturnPrice(upgrades->*level);
    if (!economy->CanAfford(price) || !(upgrades->*check)()) return false;
    // Lives until the return, so it spans both the payment and the raise.
    Orvel::Utilities::SaveTransaction together;
    economy->Spend(price, MoneySource::Upgrade,
                   place ? std::optional<engine::Vec3>(place->position()) : std::nullopt);
    (upgrades->*raise)();
    return true;
}

}  // namespace

// Opens the panel and also serves as its redraw after a purchase, when less money may disable the
// other rows' buttons too. The panel opens and the tutorial step is announced even if a manager is
// absent; only the rows are then left as they were.
void UIManager::SetVisibleUpdate() {
    if (_upgradePanel) _upgradePanel->setActive(true);
    Tutorial::AnnounceTutorialStep(4);
    UpgradeManager* upgrades = UpgradeManager::Instance.get();
    EconomyManager* economy = EconomyManager::Instance.get();
    if (!upgrades || !economy) return;
    for (const UpgradeRow& row : kRows) {
        std::int32_t level = upgrades->*row.level;
        std::int32_t price = upgrades->ReturnPrice(level);
        if (auto& text = this->*row.price) text->setText(FormatD3(price));
        if (auto& text = this->*row.label) text->setText(LevelLabel(level));
        // Only the money decides whether the button works; the level cap is tested in Purchase.
        bool affordable = economy->CanAfford(price);
        if (auto& button = this->*row.button) button->setInteractable(affordable);
        if (auto& mark = this->*row.mark) mark->setEnabled(affordable);
    }
}

// Remembers the area before the panel opens, so that a purchase made there can tell the economy
// where it happened. The place stays set after the panel closes.
void UIManager::SetVisibleUpdateAt(engine::Transform& area) {
    upgradePlace_ = &area;
    SetVisibleUpdate();
}

void UIManager::SetInvisibleUpdate() {
    if (_upgradePanel) _upgradePanel->setActive(false);
}

// A refused purchase leaves the panel as drawn; an accepted one redraws it whole, as the money and
// the level have changed.
void UIManager::UpgradeBombUI() {
    if (Purchase(&UpgradeManager::_levelBomb, &UpgradeManager::CheckBombUpgrade, &UpgradeManager::UpgradeBomb,
                 upgradePlace_))
        SetVisibleUpdate();
}

void UIManager::UpgradeBagUI() {
    // The bags are called only after the level was raised; a refusal returns before reaching them.
    if (!Purchase(&UpgradeManager::_levelBag, &UpgradeManager::CheckBagUpgrade, &UpgradeManager::UpgradeBagSpace,
                  upgradePlace_))
        return;
    // The new capacity acts at once, not only from the next level scene.
    for (BombBag* bag : world().findAll<BombBag>()) bag->SetSpaces();
    for (RockBag* bag : world().findAll<RockBag>()) bag->SetSpaces();
    SetVisibleUpdate();
}

void UIManager::UpgradeBeltUI() {
    if (Purchase(&UpgradeManager::_levelBelt, &UpgradeManager::CheckLengthUpgrade,
                 &UpgradeManager::UpgradeBeltLenght, upgradePlace_)) {
        // The new length acts at once, not only from the next level scene.
        for (Belt* belt : world().findAll<Belt>()) belt->GetTransformScale();
        SetVisibleUpdate();
    }
}

void UIManager::ActiveUISafari() {
    if (_uiSafari) _uiSafari->setActive(true);
    // The panel is already shown at this point, so it opens even when there is no safari manager.
    if (SafariManager::Instance) SafariManager::Instance->GetUIConstrain();
}

void UIManager::DesactiveUISafari() {
    if (_uiSafari) _uiSafari->setActive(false);
}

}  // namespace game
