// CoinFlights: coin sprites flying over the HUD from where money was earned to the money plate. The sprites come
// from a pool (copies of a template under the HUD's coin layer, hidden while idle), and no more than `maxInAir`
// fly at a time, so a stream of sales costs a bounded amount per frame.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/data/field_types.h"
#include "engine/object/game_object.h"
#include "engine/object/math.h"
#include "engine/object/object_pool.h"
#include "engine/object/ref.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class World;
}

namespace game {

class CoinFlights {
public:
    struct Settings {
        engine::TemplateRef sprite;  ///< a UI object: the coin
        float seconds = 0.55f;       ///< one flight
        float stagger = 0.08f;       ///< between two coins of one gain
        std::size_t maxInAir = 12;
    };

    /// The coins are made under `layer`, a RectTransform stretched over the HUD.
    CoinFlights(engine::World& world, Settings settings, engine::Ref<engine::RectTransform> layer);
    ~CoinFlights();
    CoinFlights(const CoinFlights&) = delete;
    CoinFlights& operator=(const CoinFlights&) = delete;

    /// Sends up to `count` coins from `from` (window pixels), one after another; how many left (0 when the air is
    /// full or there is no coin to show).
    std::size_t launch(engine::Vec2 from, std::size_t count);
    /// Moves every coin toward `to` (window pixels) by `seconds`; `layer` is the coin layer's window rectangle.
    /// Returns how many landed (and went back to the pool) in this step.
    std::size_t advance(float seconds, const engine::UiRect& layer, engine::Vec2 to);

    std::size_t inAir() const { return flights_.size(); }
    const engine::ObjectPool<engine::GameObject>& pool() const { return *pool_; }

private:
    struct Flight {
        engine::Ref<engine::GameObject> coin;
        engine::Vec2 from;
        float age;  // seconds; negative while it waits its turn
    };

    Settings settings_;
    engine::Ref<engine::RectTransform> layer_;
    std::unique_ptr<engine::ObjectPool<engine::GameObject>> pool_;
    std::vector<Flight> flights_;
};

}  // namespace game
