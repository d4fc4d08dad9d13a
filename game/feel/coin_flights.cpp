#include "game/feel/coin_flights.h"

#include <algorithm>
#include <cmath>

#include "engine/object/transform.h"
#include "engine/object/world.h"
#include "game/core/spawn_template.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265f;

// Puts the coin's centre on a window point, as a share of the layer (anchors), so no canvas units are needed.
void placeAt(engine::GameObject& coin, const engine::UiRect& layer, engine::Vec2 pixel) {
    auto* rect = coin.getComponent<engine::RectTransform>();
    if (!rect || layer.width() <= 0.f || layer.height() <= 0.f) return;
    const engine::Vec2 share{(pixel.x - layer.min.x) / layer.width(), (layer.max.y - pixel.y) / layer.height()};
    rect->anchorMin = rect->anchorMax = share;
    rect->anchoredPosition = engine::Vec2{0.f};
}

}  // namespace

CoinFlights::CoinFlights(engine::World& world, Settings settings, engine::Ref<engine::RectTransform> layer)
    : settings_(std::move(settings)), layer_(layer) {
    engine::ObjectPool<engine::GameObject>::Actions actions;
    actions.create = [this]() -> engine::GameObject* {
        engine::RectTransform* parent = layer_.get();
        if (!parent) return nullptr;
        return SpawnTemplate(settings_.sprite, engine::Vec3(0.f), engine::identityQuat(), &parent->transform());
    };
    actions.onTake = [](engine::GameObject& coin) { coin.setActive(true); };
    actions.onReturn = [](engine::GameObject& coin) { coin.setActive(false); };
    actions.onDiscard = [&world](engine::GameObject& coin) { world.destroy(coin); };
    pool_ = std::make_unique<engine::ObjectPool<engine::GameObject>>(std::move(actions), true, settings_.maxInAir,
                                                                    settings_.maxInAir);
}

CoinFlights::~CoinFlights() = default;

std::size_t CoinFlights::launch(engine::Vec2 from, std::size_t count) {
    std::size_t sent = 0;
    // The first coin leaves after the ones still waiting, so a quick run of gains reads as a stream.
    float wait = 0.f;
    for (const Flight& f : flights_) wait = std::max(wait, -f.age + settings_.stagger);
    while (sent < count && flights_.size() < settings_.maxInAir) {
        engine::GameObject* coin = pool_->Take();
        if (!coin) break;
        coin->setActive(false);  // shown once its turn comes, at its start
        flights_.push_back({coin, from, -(wait + settings_.stagger * static_cast<float>(sent))});
        ++sent;
    }
    return sent;
}

std::size_t CoinFlights::advance(float seconds, const engine::UiRect& layer, engine::Vec2 to) {
    std::size_t landed = 0;
    for (std::size_t i = 0; i < flights_.size();) {
        Flight& f = flights_[i];
        engine::GameObject* coin = f.coin.get();
        f.age += seconds;
        if (coin && f.age < settings_.seconds) {
            if (f.age >= 0.f) {
                coin->setActive(true);
                const float u = f.age / settings_.seconds;
                // Slow off the mark, fast into the plate, bowed to one side so the coins do not read as a line.
                const float e = u * u * (3.f - 2.f * u);
                const engine::Vec2 path = to - f.from;
                const engine::Vec2 side{-path.y, path.x};
                placeAt(*coin, layer, f.from + path * e + side * (0.18f * std::sin(u * kPi)));
                const float s = 1.f + 0.35f * std::sin(u * kPi);
                coin->transform().setLocalScale(engine::Vec3(s, s, 1.f));
            }
            ++i;
            continue;
        }
        if (coin) {
            ++landed;
            pool_->Return(*coin);
        }
        flights_.erase(flights_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return landed;
}

}  // namespace game
