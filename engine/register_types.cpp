// One ordered list: a base type before the types that inherit its fields.
#include "engine/register_types.h"

#include "engine/anim/animator.h"
#include "engine/anim/pop_on_state.h"
#include "engine/anim/scroll_texture.h"
#include "engine/anim/squash_on_trigger.h"
#include "engine/anim/throw_on_trigger.h"
#include "engine/anim/spin.h"
#include "engine/anim/walk_bob.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/scene_music.h"
#include "engine/data/assets.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/press_pop.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shapes.h"
#include "engine/ui/text.h"

// Fills the engine's registries with what scene data can name: first the asset kinds, each with a
// name prefix, a content folder and a loader, then the enums, then the components grouped by
// subsystem. It is one straight run with no branches or results, and the state it changes lives in
// the registry behind the three register calls. Within the components the order matters, because a
// base type has to be known before a type that takes over its fields. A new component needs its
// header included above and a line in its group here.
void engine::registerTypes() {
    // asset kinds: "kind:name" in scene data, loaded from content/<folder>/<name>.json
    registerAssetKind<Material>("material", "materials", Material::loadAsset);
    // The prefix, the folder and the C++ type are named separately: "clip:step" in scene data
    // means content/sounds/step.json, read through AudioClip::loadAsset. Renaming a prefix would
    // break scene data that uses it.
    registerAssetKind<AudioClip>("clip", "sounds", AudioClip::loadAsset);

    // enums
    registerEnum<PhysicsCombine>();
    registerEnum<MeshKind>();
    registerEnum<CanvasMode>();
    registerEnum<CanvasScaleMode>();
    registerEnum<FillMethod>();
    registerEnum<JoystickAxes>();
    registerEnum<TextAlign>();
    registerEnum<AudioCategory>();

    // physics
    registerComponent<Rigidbody>();
    // Collider stands ahead of the box, sphere and capsule colliders to keep the base-first order;
    // a further collider shape belongs below it too.
    registerComponent<Collider>();
    registerComponent<BoxCollider>();
    registerComponent<SphereCollider>();
    registerComponent<CapsuleCollider>();

    // render
    registerComponent<Camera>();
    registerComponent<VirtualCamera>();
    registerComponent<CameraShake>();
    registerComponent<Light>();
    registerComponent<MeshRenderer>();
    registerComponent<LineRenderer>();
    registerComponent<ParticleBurst>();

    // ui
    registerComponent<Canvas>();
    registerComponent<RectTransform>();
    registerComponent<Image>();
    registerComponent<Text>();
    registerComponent<Button>();
    registerComponent<Joystick>();
    registerComponent<PressPop>();
    registerComponent<GridLayout>();

    // audio
    registerComponent<AudioSource>();
    registerComponent<SceneMusic>();

    // anim
    registerComponent<Animator>();
    registerComponent<WalkBob>();
    registerComponent<Spin>();
    registerComponent<SquashOnTrigger>();
    registerComponent<ThrowOnTrigger>();
    registerComponent<PopOnState>();
    registerComponent<ScrollTexture>();
}
