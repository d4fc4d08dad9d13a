// BombBag: the bombs a character carries, stacked on its back. Filled by the factory, emptied one bomb per throw;
// also keeps a picked-up dynamite and the button that places it.
#pragma once

#include "engine/data/field_types.h"
#include "engine/object/transform.h"
#include "game/resources/bag_properties.h"

namespace game {

class BombBag : public BagProperties {
public:
    static void describe(engine::ComponentType<BombBag>& type);

    /// The stacking point on the character; factory bombs fly to it.
    engine::Ref<engine::Transform> BagTransform;
    /// The dynamite picked up (a template), empty until then.
    engine::TemplateRef _Dynamite;
    /// The UI button that places the dynamite, shown once one is held; may be empty (the helper has none).
    engine::Ref<engine::GameObject> _dynamiteButton;

    /// Capacity from the bag-space upgrade; appends that many empty slots.
    void SetSpaces();
    /// Stacks `_theTile` (a bomb from the factory) on top, or destroys it when the bag is full.
    void AddTile(engine::Ref<engine::GameObject> _theTile);
    /// Destroys the top bomb; nothing on an empty bag.
    void RemoveBomb();
    /// Keeps the dynamite template and shows the button.
    void AddDynamite(engine::TemplateRef _dynamite);
    /// Places a copy of the held dynamite at the bag's position (nothing while none is held).
    void ShowDynamite();

protected:
    void onStart() override;
};

}  // namespace game
