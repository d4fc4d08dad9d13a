// Labels over Level1's places and people, under the level's own camera at a phone's two sizes: what purchases
// gave rises clear of the place's own label and of each other, the helper's price stands over its head wherever
// the helper is on screen, and the count over the miner's bombs never runs into the factory's gauge as it fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/scene_file.h"
#include "engine/object/transform.h"
#include "engine/object/world.h"
#include "engine/render/renderer.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "game/core/data_manager.h"
#include "game/economy/economy_manager.h"
#include "game/economy/ui_manager.h"
#include "game/economy/upgrade_area.h"
#include "game/feel/rising_text.h"
#include "game/resources/bomb_bag.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using engine::UiRect;

constexpr struct {
    int width, height;
} kSizes[] = {{540, 960}, {1080, 1920}};

bool overlap(const UiRect& a, const UiRect& b) {
    return std::min(a.max.x, b.max.x) > std::max(a.min.x, b.min.x) &&
           std::min(a.max.y, b.max.y) > std::max(a.min.y, b.min.y);
}

class LabelLayoutTest : public game_test::GameFixture {
protected:
    // Level1 with the tutorial done (every place and its label shown) and the miner, its camera target and the
    // camera already at (x, z), as if it had walked there.
    void open(float x, float z) {
        Orvel::Utilities::DataManager::SaveData<bool>("Tutorial", true);
        engine::loadSceneByName(world(), "Level1");
        world().findObject("Player")->transform().setPosition({x, 0.f, z});
        world().findObject("CameraTarget")->transform().setPosition({x, 0.f, z + 2.5f});
        world().findObject("FollowCamera")->transform().setPosition({x, 12.5f, z - 8.5f});
        world().service<engine::UiSystem>().setWorldProjector(
            [this](engine::Vec3 p, engine::Vec2 window) -> std::optional<engine::ProjectedPoint> {
                auto seen = world().service<engine::Renderer>().projectToScreen(p, window);
                if (!seen) return std::nullopt;
                return engine::ProjectedPoint{seen->pixel, seen->pixelsPerWorldUnit};
            });
        world().run(30);
    }
    engine::UiSystem& ui() { return world().service<engine::UiSystem>(); }
    void screen(int width, int height) { world().service<engine::Input>().setScreenSize(width, height); }
    // The plate of a label (a child of its canvas) as drawn now; nullopt while it is off screen.
    std::optional<UiRect> plate(const std::string& canvas, const char* child = "Plate") {
        engine::GameObject* label = world().findObject(canvas);
        engine::Transform* p = label ? label->transform().find(child) : nullptr;
        return p ? ui().screenRect(p->gameObject()) : std::nullopt;
    }
};

TEST_F(LabelLayoutTest, WhatPurchasesGaveRisesClearOfTheUpgradeAreasLabelAndOfEachOther) {
    open(3.f, -7.5f);  // on the upgrade area
    EconomyManager::Instance->Earn(500, MoneySource::FragmentSale);
    UIManager::Instance->SetVisibleUpdateAt(world().findFirst<UpgradeArea>()->transform());
    UIManager::Instance->UpgradeBombUI();
    std::size_t most = 0;
    for (int frame = 0; frame < 12 || !world().findAll<RisingText>().empty(); ++frame) {
        if (frame == 12) UIManager::Instance->UpgradeBagUI();  // bought while the first label still rises
        world().run(1);
        const auto gains = world().findAll<RisingText>();
        most = std::max(most, gains.size());
        for (auto [w, h] : kSizes) {
            screen(w, h);
            std::vector<UiRect> shown{plate("UpgradeLabel").value()};
            for (RisingText* gain : gains)
                shown.push_back(ui().screenRect(gain->transform().find("Sign")->find("Plate")->gameObject()).value());
            for (std::size_t i = 0; i < shown.size(); ++i)
                for (std::size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(overlap(shown[i], shown[j]))
                        << "at " << w << "x" << h << ", frame " << frame << ": " << i << " covers " << j;
        }
    }
    EXPECT_EQ(most, 2u) << "both labels were up at once";
}

TEST_F(LabelLayoutTest, TheHelpersPriceStandsOverItsHatLowMiddleAndHighOnTheScreen) {
    const struct {
        float z;
        const char* where;
    } spots[] = {{0.5f, "the miner north of it: the helper low on screen, the camera looking down steeply"},
                 {-5.f, "beside it"},
                 {-9.5f, "the miner south of it: the helper high on screen"}};
    for (const auto& s : spots) {
        SCOPED_TRACE(s.where);
        world_.reset();
        world_.emplace();
        open(-9.f, s.z);
        const engine::Vec3 hat = world().findObject("Helper")->transform().position() + engine::Vec3(0.f, 1.9f, 0.f);
        for (auto [w, h] : kSizes) {
            screen(w, h);
            const auto top = ui().projectToScreen(hat);
            const auto sign = plate("HelperPrice");
            ASSERT_TRUE(top && sign);
            EXPECT_LE(sign->max.y, top->y) << "at " << w << "x" << h << ": the plate's bottom is over the hat";
        }
    }
}

TEST_F(LabelLayoutTest, TheCountOverTheBombsNeverRunsIntoTheFactorysGaugeWhileTheBagFills) {
    Orvel::Utilities::DataManager::SaveData<std::int32_t>("UpgradeBag", 9);  // the biggest bag: 15 bombs
    open(-7.f, -8.4f);                                                      // in the middle of the factory's pad
    auto* bag = world().findObject("Player")->getComponent<BombBag>();
    ASSERT_EQ(bag->SpaceInBag, 15);
    int counted = 0;
    for (int frame = 0; frame < 300 && bag->Count < bag->SpaceInBag; ++frame) {
        world().run(1);
        if (bag->Count == 0) continue;
        ++counted;
        for (auto [w, h] : kSizes) {
            screen(w, h);
            const auto sign = plate("BagCount"), gauge = plate("Gauge", "Back");
            ASSERT_TRUE(sign && gauge);
            EXPECT_FALSE(overlap(*sign, *gauge)) << "at " << w << "x" << h << " with " << bag->Count << " bombs";
        }
    }
    EXPECT_EQ(bag->Count, 15) << "the factory filled the bag";
    EXPECT_GT(counted, 0);
}

}  // namespace

}  // namespace game
