// BagCount: a label floating over a carried stack saying how many items the bag holds out of its space ("3/10",
// "FULL"); it rides just above the top item and hides while the bag is empty.
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class BagProperties;

class BagCount : public engine::Component {
public:
    static void describe(engine::ComponentType<BagCount>& type);

    engine::Ref<BagProperties> _bag;
    engine::Ref<engine::Text> _label;
    /// The object that rides over the stack (a world canvas holding the label); hidden while the bag is empty.
    engine::Ref<engine::Transform> _sign;
    /// Height of the sign over the stacking point with no item, world units; each item raises it.
    float baseHeight = 0.45f;
    /// Sounds `_addClip` each time an item lands in the bag (either may be empty).
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::AudioClip> _addClip;


protected:
    void onLateUpdate() override;

private:
    std::int32_t shownCount_ = -1, shownSpace_ = -1;
};

}  // namespace game
