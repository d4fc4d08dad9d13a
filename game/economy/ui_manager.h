// UIManager: the economy's layer of the HUD. It shows the money as the economy announces it and, every frame, the
// level's progress; on gem events it redraws the column of gem rows (only the kinds held, stacked without gaps);
// and it fills and drives the upgrade panel the upgrade area opens: prices, level labels, which buttons can be
// pressed, the purchase; and it opens and closes the safari panel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/event.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/singleton.h"
#include "game/economy/money_change.h"

namespace game {

class HelperFunction;

class UIManager : public Singleton<UIManager> {
public:
    static void describe(engine::ComponentType<UIManager>& type);

    /// Where the first shown gem row sits (anchored position) and how far each next one is below it.
    static constexpr engine::Vec2 kFirstGemRow{-110.f, -330.f};
    static constexpr float kGemRowStep = 70.f;

    engine::Ref<engine::GameObject> _upgradePanel;
    /// The safari panel: an entry per kind of animal, shown for the kinds freed in this scene.
    engine::Ref<engine::GameObject> _uiSafari;
    engine::Ref<engine::Text> _bombUpdateValue;
    engine::Ref<engine::Text> _bagUpdateValue;
    engine::Ref<engine::Text> _beltUpdateValue;
    engine::Ref<engine::Text> _bombUpdateLevel;
    engine::Ref<engine::Text> _bagUpdateLevel;
    engine::Ref<engine::Text> _beltUpdateLevel;
    engine::Ref<engine::Text> _moneyText;
    engine::Ref<engine::Button> _upgradeBomb;
    engine::Ref<engine::Button> _upgradeBag;
    engine::Ref<engine::Button> _upgradeBelt;
    /// Marks beside the buttons, shown while that upgrade is affordable.
    engine::Ref<engine::Image> _upBomb;
    engine::Ref<engine::Image> _upBag;
    engine::Ref<engine::Image> _upBelt;
    engine::Ref<engine::Image> _progressBar;
    /// The gem rows: topaz, emerald, ruby, diamond.
    std::vector<engine::Ref<engine::RectTransform>> _listOfGemsHud;
    engine::Ref<engine::Text> _countTopazio;
    engine::Ref<engine::Text> _countEmerald;
    engine::Ref<engine::Text> _countRuby;
    engine::Ref<engine::Text> _countDiamond;
    float deltaTime = 0.f;  // kept for scene data; nothing reads it

    // The helper worker's purchase panel (game/companions/helper_panel.cpp).
    engine::Ref<engine::GameObject> _uiActiveHelper;
    engine::Ref<engine::Button> _helperButton;
    engine::Ref<engine::Text> _priceText;
    std::int32_t _helperPrice = 0;
    engine::Ref<HelperFunction> _theHelper;

    /// Redraws the gem rows from the four counters.
    void CheckGems();
    /// Shows the upgrade panel and fills it (announces the tutorial's upgrade step when it waits for it).
    void SetVisibleUpdate();
    /// The same, opened by the upgrade area `area`: its purchases are seen there.
    void SetVisibleUpdateAt(engine::Transform& area);
    void SetInvisibleUpdate();
    /// Buy one level of an upgrade when the money covers its price and it is below its cap.
    void UpgradeBombUI();
    void UpgradeBagUI();
    void UpgradeBeltUI();
    /// Opens the helper's purchase panel: its price, and a button that can be pressed when the money covers it.
    void ActiveUIHelper();
    void DesactiveUIHelper();
    /// Hires the helper when the money covers its price, saving the money and the hire together, and closes
    /// the panel; otherwise takes nothing.
    void BuyHelper();
    /// Shows the safari panel with the entries of the kinds freed in this scene.
    void ActiveUISafari();
    void DesactiveUISafari();


protected:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;

private:
    void ShowMoney(std::int32_t money);
    void SetFillAmountInProgressBar();

    engine::Event<const MoneyChange&>::Token moneyChanged_ = 0;
    engine::Ref<engine::Transform> upgradePlace_;  // the area that opened the upgrade panel
};

/// "D3": decimal zero-padded to at least three digits, the minus sign before the digits (−5 shows "-005").
std::string FormatD3(std::int64_t value);
/// "D2": the same with at least two digits (the gem trade's missing amount, −5 shows "-05").
std::string FormatD2(std::int64_t value);
/// "LEVEL " and the level plus 1 (level 0 shows "LEVEL 1").
std::string LevelLabel(std::int32_t level);

}  // namespace game
