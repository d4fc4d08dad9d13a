/*
 * Plays a sound on the press event of the PressPop on the same object. The subscription is made
 * once at start, while the AudioSource is looked up afresh on each press.
 */
#include "game/feel/press_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/ui/press_pop.h"

namespace game {

void PressSound::describe(engine::ComponentType<PressSound>& type) {
    STACKMINE_FIELD(type, clip);
    type.validate([](const PressSound& s, engine::ValidationContext& v) {
        if (!s.clip) v.error("clip", "needs the clip to play");
        if (!s.gameObject().getComponent<engine::PressPop>()) v.error("", "needs a PressPop on its object");
        if (!s.gameObject().getComponent<engine::AudioSource>()) v.error("", "needs an AudioSource on its object");
    });
}

void PressSound::onStart() {
    auto* pop = gameObject().getComponent<engine::PressPop>();
    if (!pop) return;
    // Owned by this component: it ends when this is destroyed, whichever of the two goes first.
    pop->pressed().subscribe(*this, [this] {
        // The subscription outlives a disable, so this check is what keeps a disabled component
        // silent until it is enabled again.
        if (!isActiveAndEnabled()) return;
        if (auto* source = gameObject().getComponent<engine::AudioSource>()) source->PlayOneShot(clip);
    });
}

}  // namespace game
