// A grid of cards: the shown children fill rows in child order, each row centred, so hiding one closes its gap.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/grid_layout.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::test;

TEST(UiGridLayout, ShownChildrenFillCentredRowsInOrderAndAHiddenOneLeavesNoGap) {
    UiFixture f;
    RectTransform* grid = f.rect("Grid", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 500.f});
    auto* layout = grid->gameObject().addComponent<GridLayout>();
    layout->columns = 3;
    layout->cellSize = {200.f, 100.f};
    layout->spacing = {20.f, 10.f};
    layout->firstRow = {0.f, -50.f};
    std::vector<RectTransform*> cards;
    // The cards start at 999, far from any expected place, so a card the layout skips cannot pass
    // by chance.
    for (int i = 0; i < 5; ++i)
        cards.push_back(f.rect("Card", {0.5f, 1.f}, {0.5f, 1.f}, {999.f, 999.f}, {200.f, 100.f}, &grid->gameObject()));

    // Columns are 200 + 20 = 220 apart and rows 100 + 10 = 110, so the second row lies at -50 -
    // 110 = -160. Three cards centre on -220, 0 and 220, two on -110 and 110, and one on 0.
    struct Case {
        std::vector<int> hidden;
        std::vector<std::pair<int, Vec2>> placed;  // card, anchored position
    } cases[] = {
        {{}, {{0, {-220.f, -50.f}}, {1, {0.f, -50.f}}, {2, {220.f, -50.f}}, {3, {-110.f, -160.f}}, {4, {110.f, -160.f}}}},
        {{1}, {{0, {-220.f, -50.f}}, {2, {0.f, -50.f}}, {3, {220.f, -50.f}}, {4, {0.f, -160.f}}}},
        {{0, 1, 2, 3}, {{4, {0.f, -50.f}}}},
    };
    for (const Case& c : cases) {
        // Sets every card both ways, so a card hidden by one case is shown again in the next.
        for (int i = 0; i < 5; ++i)
            cards[static_cast<std::size_t>(i)]->gameObject().setActive(
                std::find(c.hidden.begin(), c.hidden.end(), i) == c.hidden.end());
        // Positions are checked after a frame, which gives the layout its chance to run.
        f.world.step(1.f / 60.f);
        for (auto [card, at] : c.placed) {
            EXPECT_FLOAT_EQ(cards[static_cast<std::size_t>(card)]->anchoredPosition.x, at.x) << card;
            EXPECT_FLOAT_EQ(cards[static_cast<std::size_t>(card)]->anchoredPosition.y, at.y) << card;
        }
    }
}
