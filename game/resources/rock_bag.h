// RockBag: the fragments the player has collected, stacked on the character until the sale area takes them one
// by one. Shows the bag-full sign while no place is free.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/field_types.h"
#include "engine/object/transform.h"
#include "engine/render/material.h"
#include "game/resources/bag_properties.h"

namespace game {

class RockBag : public BagProperties {
public:
    static void describe(engine::ComponentType<RockBag>& type);

    /// The stacking point for fragments.
    engine::Ref<engine::Transform> BagTransform;
    /// The bag-full sign; may be empty.
    engine::Ref<engine::GameObject> _maxTxt;
    engine::Ref<engine::AudioSource> _audioSourceSFX;
    engine::Ref<engine::AudioClip> _clipCollect;
    /// SpaceInBag − Count: places still free (fragments read it before heading for the bag).
    std::int32_t OpenSpacesInBag = 0;

    /// Capacity from the bag-space upgrade; appends that many empty slots and recomputes OpenSpacesInBag.
    void SetSpaces();
    /// Adds one fragment: a copy of the bag template `_theTile` worth `_priceFrag`, drawn with `_mat`.
    /// Nothing on a full bag.
    void AddTile(const engine::TemplateRef& _theTile, std::int32_t _priceFrag, engine::Ref<engine::Material> _mat);
    /// Sends the most recently added fragment to `PointToGo`; nothing on an empty bag.
    void RemoveTile(engine::Ref<engine::Transform> PointToGo);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void RefreshOpenSpaces() { OpenSpacesInBag = SpaceInBag - Count; }
};

}  // namespace game
