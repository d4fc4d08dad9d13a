/*
 * Compares the world's scene name with the last one handled on each update and, on a change, hands
 * the clip paired with the new name to the AudioSource on the same object. describe() registers
 * both lists and the checks that keep them paired.
 */
#include "engine/audio/scene_music.h"

#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"

namespace engine {

void SceneMusic::onUpdate() {
    const std::string& scene = world().sceneName();
    if (scene == playingFor_) return;
    playingFor_ = scene;
    AudioSource* source = gameObject().getComponent<AudioSource>();
    if (!source) return;
    // Ends with the shorter list; if a scene is listed twice, its first entry wins.
    for (std::size_t i = 0; i < scenes.size() && i < clips.size(); ++i) {
        if (scenes[i] != scene) continue;
        if (source->clip.get() == clips[i].get() && source->isPlaying()) return;  // the same theme plays on
        source->clip = clips[i];
        source->Play();
        return;
    }
}

}  // namespace engine

void engine::SceneMusic::describe(ComponentType<SceneMusic>& type) {
    STACKMINE_FIELD(type, scenes);
    STACKMINE_FIELD(type, clips);
    type.validate([](const SceneMusic& m, ValidationContext& v) {
        if (m.scenes.size() != m.clips.size()) v.error("clips", "needs one clip for each of the scenes");
        if (!m.gameObject().getComponent<AudioSource>()) v.error("", "needs an AudioSource on its object");
    });
}
