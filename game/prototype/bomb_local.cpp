/*
 * Keeps two slot arrays, one for bombs and one for rocks, each filled from the lowest free slot
 * and emptied from the top. Both add methods raise their count first and then let stack() search
 * the slots below it, so onStart must have sized the arrays before anything is added. A rock's
 * value is stored beside its displayed copy, because the picked-up object is destroyed on stacking
 * and returnValue() has only the copy left to work with.
 */
#include "game/prototype/bomb_local.h"

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "game/core/spawn_template.h"
#include "game/prototype/little_tile.h"

namespace game {

void bombLocal::describe(engine::ComponentType<bombLocal>& type) {
    STACKMINE_FIELD(type, localSpawn);
    STACKMINE_FIELD(type, bombPrefab);
    STACKMINE_FIELD(type, spacebombs);
    type.validate([](const bombLocal& b, engine::ValidationContext& v) {
        if (b.localSpawn.size() < 2) v.error("localSpawn", "needs two points: the bomb stack and the rock stack");
        if (!b.bombPrefab) v.error("bombPrefab", "needs the carried bomb's template");
        if (b.spacebombs < 1) v.error("spacebombs", "must be at least 1");
    });
}

void bombLocal::onStart() {
    returnvalueIndex = -1;
    instance.resize(instance.size() + static_cast<std::size_t>(spacebombs));
    instanceTiles.resize(instanceTiles.size() + static_cast<std::size_t>(spacebombs));
    // Sized to match instanceTiles, because one slot index addresses both arrays.
    rockValues_.assign(instanceTiles.size(), 0);
}

bool bombLocal::stack(std::vector<engine::Ref<engine::GameObject>>& slots, std::int32_t count, std::size_t spawn,
                      const engine::TemplateRef& look, std::int32_t* slotUsed) {
    engine::Transform* point = spawn < localSpawn.size() ? localSpawn[spawn].get() : nullptr;
    // A missing or empty spawn entry falls back to the carrier's own transform.
    if (!point) point = &transform();
    float height = kFirstHeight;
    // Height advances over occupied slots too, so it depends only on the index: with slots 0 and 1
    // taken and a count of 3, the copy goes into slot 2 at 1 + 2 * 0.5 = 2. This is a world
    // height; only x and z come from the spawn point.
    for (std::size_t i = 0; i < slots.size() && static_cast<std::int32_t>(i) < count; ++i, height += kSlotStep) {
        if (slots[i]) continue;
        const engine::Vec3 at(point->position().x, height, point->position().z);
        slots[i] = SpawnTemplate(look, at, transform().rotation(), point);
        if (slotUsed) *slotUsed = static_cast<std::int32_t>(i);
        return true;
    }
    return false;
}

void bombLocal::addBomb() {
    if (countBomb != 0 && countBomb >= spacebombs) return;
    ++countBomb;
    stack(instance, countBomb, 0, bombPrefab, nullptr);
}

void bombLocal::addTiles(const engine::TemplateRef& look, engine::GameObject& rock) {
    // A full stack takes nothing: the rock stays where it lies instead of vanishing unpaid.
    if (countRock != 0 && countRock >= spacebombs) return;
    ++countRock;
    std::int32_t slot = -1;
    stack(instanceTiles, countRock, 1, look, &slot);
    if (slot >= 0) {
        // The value has to be read before the rock is destroyed below.
        const littleTile* picked = rock.getComponent<littleTile>();
        rockValues_[static_cast<std::size_t>(slot)] = picked ? picked->value : 0;
    }
    world().destroy(rock);
    ++returnvalueIndex;
}

std::int32_t bombLocal::returnValue() {
    // Stays one below countRock while rocks come and go: three stacked rocks give index 2, and
    // selling one leaves index 1 and count 2.
    if (returnvalueIndex < 0 || returnvalueIndex >= static_cast<std::int32_t>(instanceTiles.size())) return 0;
    const auto slot = static_cast<std::size_t>(returnvalueIndex);
    engine::GameObject* top = instanceTiles[slot].get();
    if (!top) return 0;
    const std::int32_t value = rockValues_[slot];
    instanceTiles[slot] = nullptr;
    rockValues_[slot] = 0;
    world().destroy(*top);
    --returnvalueIndex;
    --countRock;
    return value;
}

void bombLocal::RomveBomb() {
    if (countBomb == 0) return;
    // The test compares before decrementing, so the unsigned index runs from size - 1 down to 0
    // without wrapping.
    for (std::size_t i = instance.size(); i-- > 0;) {
        engine::GameObject* bomb = instance[i].get();
        if (!bomb) continue;
        instance[i] = nullptr;
        world().destroy(*bomb);
        --countBomb;
        return;
    }
}

}  // namespace game
