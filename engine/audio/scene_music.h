// SceneMusic: picks the music of the open scene. Beside an AudioSource on an object kept across scene loads, it
// gives the source the clip listed for each scene as that scene opens and plays it from its start; a scene not
// listed keeps whatever plays. Levels of one family share a theme by naming the same clip.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/object/component.h"

namespace engine {

class SceneMusic final : public Component {
public:
    static void describe(ComponentType<SceneMusic>& type);

    // --- scene data ---
    std::vector<std::string> scenes;   ///< scene names, each with the clip at the same place in `clips`
    std::vector<Ref<AudioClip>> clips;

    void onUpdate() override;

private:
    std::string playingFor_;  // the scene whose music was last chosen
};

}  // namespace engine
