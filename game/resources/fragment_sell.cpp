#include "game/resources/fragment_sell.h"

#include "engine/data/registry.h"

STACKMINE_COMPONENT(FragmentSell) { FragmentSell::registerFields(type); }

void FragmentSell::registerFields(engine::ComponentType<FragmentSell>& type) {
    type.field("_velocityToGoPoint", &FragmentSell::_velocityToGoPoint);
    type.field("_renderer", &FragmentSell::_renderer);
    type.field("_myPrice", &FragmentSell::_myPrice);
    type.field("_pointToGo", &FragmentSell::_pointToGo);
}

void FragmentSell::SetMyMaterial(engine::Ref<engine::Material> _mat) {
    if (_renderer && _mat) _renderer->setMaterial(_mat);
}
