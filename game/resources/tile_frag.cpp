#include "game/resources/tile_frag.h"

#include <glm/geometric.hpp>

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "game/guidance/tutorial.h"
#include "game/resources/rock_bag.h"
#include "game/resources/tile_frag_movement.h"

void TileFrag::describe(engine::ComponentType<TileFrag>& type) {
    STACKMINE_FIELD(type, _myRepresentationInBag);
    STACKMINE_FIELD(type, _price);
    STACKMINE_FIELD(type, render);
    type.validate([](const TileFrag& f, engine::ValidationContext& v) {
        if (!f._myRepresentationInBag) v.error("_myRepresentationInBag", "needs the bag's template of the fragment");
        if (!f.render) v.error("render", "needs the fragment's renderer (its material goes to the bag's copy)");
    });
}

TileFragMovement* TileFrag::movement() const { return _tfMovement.get(); }

// Fetched at creation rather than before the first frame: the pool hops a fragment the moment it hands it out.
void TileFrag::onCreate() {
    _tfMovement = gameObject().getComponent<TileFragMovement>();
    _collider = gameObject().getComponent<engine::Collider>();
}

void TileFrag::onStart() {
    _rb = nullptr;
    if (_collider) _collider->setEnabled(true);
}

void TileFrag::ResetBag() {
    engine::log::info("reset");
    _rb = nullptr;
    if (_collider) _collider->setEnabled(true);
}

void TileFrag::onTriggerEnter(engine::Collider& other) {
    auto* bag = other.gameObject().getComponent<RockBag>();
    if (!bag) return;
    _rb = bag;
    if (bag->OpenSpacesInBag <= 0) {
        _rb = nullptr;
        return;
    }
    if (_tfMovement) _tfMovement->_playerPosition = &bag->transform();
    Tutorial::AnnounceTutorialStep(2);
}

void TileFrag::onTriggerExit(engine::Collider& other) {
    // The flight goes on: the fragment keeps following, and entering again claims the bag again.
    if (other.gameObject().getComponent<RockBag>()) ResetBag();
}

void TileFrag::onUpdate() {
    RockBag* bag = _rb.get();
    if (!bag) return;
    if (glm::distance(transform().position(), bag->transform().position()) >= kArrivalDistance) return;
    if (bag->OpenSpacesInBag <= 0) {
        DropBack();
        return;
    }
    engine::Material* material = render ? render->material() : nullptr;
    bag->AddTile(_myRepresentationInBag, _price, material);
    ResetBag();
    if (_killAction) {
        _killAction(*this);
    } else {
        world().destroy(gameObject());  // not from a pool: nobody to hand it back to
    }
}

void TileFrag::DropBack() {
    ResetBag();
    if (!_tfMovement) return;
    _tfMovement->_playerPosition = nullptr;
    engine::Vec3 p = transform().position();
    world().tweens().killAll(transform());
    world().tweens().jumpTo(transform(), {p.x, _tfMovement->_altura, p.z}, 0.4f, 1, 0.3f);
}
