// What the fragment and gem pools share: the pool's four actions over copies of a template (a new copy with no
// parent; switched on when taken; switched off, and its hop stopped, when returned; destroyed when there is no
// room), and the template check both pools' scene data needs.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/data/field_types.h"
#include "engine/object/object_pool.h"
#include "engine/object/world.h"
#include "game/core/spawn_template.h"
#include "game/resources/tile_frag_movement.h"

namespace game {

template <class T>
typename engine::ObjectPool<T>::Actions PooledDropActions(engine::World& world, engine::TemplateRef prefab) {
    return {
        [&world, prefab]() -> T* {
            engine::GameObject* copy = SpawnTemplate(prefab, {}, engine::Quat{1.f, 0.f, 0.f, 0.f});
            if (!copy) return nullptr;
            if (T* drop = copy->getComponent<T>()) return drop;
            world.destroy(*copy);
            return nullptr;
        },
        [](T& drop) { drop.gameObject().setActive(true); },
        [&world](T& drop) {
            world.tweens().killAll(drop.transform());
            drop.gameObject().setActive(false);
        },
        [&world](T& drop) { world.destroy(drop.gameObject()); },
    };
}

/// Takes a drop from `pool`, places it at `position`, gives it `owner`'s KillTile as its way back and hops it out.
/// A drop that outlives its pool (a level change) has nobody to go back to and is destroyed instead.
template <class T, class Owner>
T* HandOutDrop(engine::ObjectPool<T>* pool, Owner& owner, engine::Vec3 position) {
    T* drop = pool ? pool->Take() : nullptr;
    if (!drop) return nullptr;
    drop->transform().setPosition(position);
    engine::Ref<Owner> self(&owner);
    drop->Init([self](T& d) {
        if (self) {
            self->KillTile(d);
        } else {
            d.world().destroy(d.gameObject());
        }
    });
    if (TileFragMovement* movement = drop->movement()) movement->Jumping();
    return drop;
}

/// Hands a drop back: it stops following any bag, then goes to the pool.
template <class T>
void ReturnDrop(engine::ObjectPool<T>* pool, T& drop) {
    if (TileFragMovement* movement = drop.movement()) movement->_playerPosition = nullptr;
    if (pool) pool->Return(drop);
}

/// The JSON of the first `component` on the template's root object (following the templates it copies), or
/// nullptr.
const nlohmann::json* TemplateComponentJson(const engine::TemplateRef& prefab, std::string_view component);
/// Reports at `field` a pool template that is missing or whose copies would lack `component`.
void CheckPoolTemplate(const engine::TemplateRef& prefab, std::string_view component, std::string_view field,
                       engine::ValidationContext& v);

}  // namespace game
