// bombLocal: the two stacks the prototype's character carries, bombs and rocks, each a row of slots one above
// the other. Bombs come from the fabric area and leave with each throw; rocks come from broken tiles and leave,
// the last one first, at the money area.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace game {

class bombLocal : public engine::Component {
public:
    static void describe(engine::ComponentType<bombLocal>& type);

    /// Entry 0: where bombs are stacked; entry 1: where rocks are stacked.
    std::vector<engine::Ref<engine::Transform>> localSpawn;
    /// The carried bomb's look.
    engine::TemplateRef bombPrefab;
    /// Slots in each stack.
    std::int32_t spacebombs = 6;

    // Filled before the first frame: `spacebombs` slots each, empty where nothing is stacked.
    std::vector<engine::Ref<engine::GameObject>> instance;
    std::vector<engine::Ref<engine::GameObject>> instanceTiles;
    std::int32_t countBomb = 0;
    std::int32_t countRock = 0;
    /// Slot of the most recently stacked rock; -1 when none.
    std::int32_t returnvalueIndex = -1;

    /// Stacks one more bomb unless the stack is full.
    void addBomb();
    /// Stacks a copy of `look` for the picked-up `rock` and destroys the rock; a full stack leaves it lying.
    void addTiles(const engine::TemplateRef& look, engine::GameObject& rock);
    /// Takes the last stacked rock off and gives its value; 0 when none is stacked.
    std::int32_t returnValue();
    /// Takes the top bomb off, if any.
    void RomveBomb();

    /// First slot height above the ground and the step between slots, world units.
    static constexpr float kFirstHeight = 1.f;
    static constexpr float kSlotStep = 0.5f;

protected:
    void onStart() override;

private:
    /// Puts a copy of `look` into the first empty slot below `count` (a slot `kSlotStep` above the one before);
    /// false when every such slot is taken.
    bool stack(std::vector<engine::Ref<engine::GameObject>>& slots, std::int32_t count, std::size_t spawn,
               const engine::TemplateRef& look, std::int32_t* slotUsed);
    /// The value of the rock in each slot of instanceTiles (the stacked copy is only its look).
    std::vector<std::int32_t> rockValues_;
};

}  // namespace game
