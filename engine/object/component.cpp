/*
 * Ties a component's own enabled flag to its owner's active state, and hands the resulting hook
 * calls and sequences to the world.
 */
#include "engine/object/component.h"

#include "engine/object/game_object.h"
#include "engine/object/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

World& Component::world() const { return gameObject_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so on an inactive object the change waits for activation.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    World& w = world();
    if (enabled) {
        // A component first enabled after its object became active has not had onCreate yet, so it
        // takes the full activation path.
        if (!created_) {
            if (w.batchDepth_ > 0) return;  // the batch end creates and enables it
            w.activate(*this);
        } else {
            w.enableComponent(*this);
        }
    } else {
        w.disableComponent(*this);
    }
}

std::uint64_t Component::startSequence(Sequence sequence) {
    // A sequence needs a running owner: it would be stopped at once anyway.
    if (!isActiveAndEnabled()) return 0;
    return world().sequences().start(*this, std::move(sequence));
}

void Component::stopSequence(std::uint64_t id) { world().sequences().stop(id); }

void Component::stopAllSequences() { world().sequences().stopAll(*this); }

}  // namespace engine
