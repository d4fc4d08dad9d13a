// What the autoplay bot knows and does about the helper worker: it sees the helper, the price sign over it while
// it is locked and its purchase panel, walks into it and presses the purchase button when the money shown covers
// the price, and counts the tiles the helper breaks.
#pragma once

#include <string>

#include "engine/object/game_object.h"
#include "engine/object/math.h"
#include "engine/object/ref.h"

namespace engine {
class World;
}

namespace bot_names {
inline constexpr const char* kHelperTag = "Helper";             // the helper worker: a root with this tag ...
inline constexpr const char* kHelperPrice = "HelperPrice";      // ... the price sign over it while locked (a Text)
inline constexpr const char* kHelperPanel = "HelperPanel";      // its purchase panel
inline constexpr const char* kHelperButton = "HelperButton";    // the panel's purchase button
}  // namespace bot_names

/// The helper as seen on screen now.
struct HelperSight {
    bool present = false;
    engine::Vec3 position{0.f};
    /// The price sign shows: the helper is locked, for this price (-1 when unreadable).
    bool locked = false;
    int price = -1;
    bool panelShown = false;
    /// The purchase button is on screen and can be pressed.
    bool buttonPressable = false;
    engine::Vec2 buttonCenter{0.f};
};

HelperSight observeHelper(engine::World& world);

/// The bot's side of the helper over a run.
struct HelperPlay {
    HelperSight sight;
    bool buying = false;
    double buyingSince = 0.0;
    double clickedAt = -1.0;
    int moneyBeforeBuy = -1;
    std::string priceShown;
    /// Gave up buying in this level (the panel never offered a pressable button).
    bool gaveUp = false;
    int hires = 0;
    int tilesBroken = 0;
    int levelTiles = 0;
    std::string levelScene;
};
