#include "game/resources/fragment_sell.h"

#include "engine/data/registry.h"

void FragmentSell::describe(engine::ComponentType<FragmentSell>& type) {
    STACKMINE_FIELD(type, _velocityToGoPoint);
    STACKMINE_FIELD(type, _renderer);
    STACKMINE_FIELD(type, _myPrice);
    STACKMINE_FIELD(type, _pointToGo);
}

void FragmentSell::SetMyMaterial(engine::Ref<engine::Material> _mat) {
    if (_renderer && _mat) _renderer->setMaterial(_mat);
}
