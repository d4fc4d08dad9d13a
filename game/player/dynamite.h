// Dynamite: placed from the bomb bag's button, it gathers every tile that comes into its trigger volume and, after
// TimeToExplode seconds, hits each of them once with a force no ordinary tile survives. The blast (its effect and a
// heavy-click vibration) happens whether or not any tile is in range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/field_types.h"
#include "engine/object/component.h"

namespace game {

class TileStates;

class Dynamite : public engine::Component {
public:
    static void describe(engine::ComponentType<Dynamite>& type);

    /// Force of the blast on every tile in range.
    static constexpr std::int32_t kBlastForce = 1000;

    /// Seconds from creation to the blast.
    float TimeToExplode = 2.f;
    /// Blast effect.
    engine::TemplateRef _explosion;
    /// Tiles that entered the trigger volume, each once, in order of entry.
    std::vector<engine::Ref<TileStates>> _tilesInRange;
    /// Seconds since creation.
    float _timer = 0.f;
    /// False once the blast has happened.
    bool canExplode = true;

    void onTriggerEnter(engine::Collider& other) override;
    void onUpdate() override;

private:
    void Explode();
};

}  // namespace game
