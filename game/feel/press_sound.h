// PressSound: the click a button gives under the finger. Sits beside the button's PressPop and plays its clip
// through the AudioSource on the same object each time the button goes down.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace game {

class PressSound : public engine::Component {
public:
    static void describe(engine::ComponentType<PressSound>& type);

    engine::Ref<engine::AudioClip> clip;

protected:
    void onStart() override;
};

}  // namespace game
