// Component: a behaviour or a piece of data attached to a GameObject, called by the engine at fixed moments.
//
// When the hooks run (the order of one frame is in world.h):
//   onCreate       once, when its object is created or loaded and active in the hierarchy (else at first activation);
//                  for a load or a template copy, after every field and reference of that load is set.
//   onEnable       each time it becomes enabled while its object is active (right after onCreate the first time).
//   onStart        once, before its first frame, after every object of the same load was created and enabled.
//   onUpdate       every frame;  onFixedUpdate every physics step (0.02 s);  onLateUpdate after the frame's tweens.
//   onTriggerEnter/Stay/Exit, onContact  from the physics world, during a physics step.
//   onDisable      each time it stops being enabled and active (also right before onDestroy).
//   onDestroy      once, at the end of the frame in which it or its object was destroyed (only if it was created).
//   onQuit         when the application quits, before anything is destroyed.
// Only components that override onUpdate / onFixedUpdate / onLateUpdate are visited for them, and only those that
// override a trigger or contact hook hear those events: the base versions mark themselves unused on their first
// call, and the engine skips the component for that hook from then on.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object/object.h"
#include "engine/object/ref.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
class Sequence;
/// What a component type's `static void describe(ComponentType<T>& type)` fills in: its scene fields, bound
/// methods and load rules (engine/data/registry.h). Every concrete component type declares one.
template <class T>
class ComponentType;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    /// Enabled flag of the component itself; an enabled component on an inactive object does not run.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    bool created() const { return created_; }
    bool started() const { return started_; }

    // --- timed sequences owned by this component (they stop when it is disabled or destroyed) ---
    /// Runs `sequence` at once up to its first wait; returns an id for stopSequence.
    std::uint64_t startSequence(Sequence sequence);
    void stopSequence(std::uint64_t id);
    void stopAllSequences();

    // --- hooks (called by the engine; see the top of this file) ---
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() { hooks_ &= ~kUpdateHook; }
    virtual void onFixedUpdate() { hooks_ &= ~kFixedHook; }
    virtual void onLateUpdate() { hooks_ &= ~kLateHook; }
    virtual void onTriggerEnter(Collider& other) { hooks_ &= ~kTriggerEnterHook; }
    virtual void onTriggerStay(Collider& other) { hooks_ &= ~kTriggerStayHook; }
    virtual void onTriggerExit(Collider& other) { hooks_ &= ~kTriggerExitHook; }
    virtual void onContact(Collider& other) { hooks_ &= ~kContactHook; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onQuit() {}

    /// The hooks the engine visits only where they are implemented.
    static constexpr std::uint8_t kUpdateHook = 1, kFixedHook = 2, kLateHook = 4, kTriggerEnterHook = 8,
                                  kTriggerStayHook = 16, kTriggerExitHook = 32, kContactHook = 64;
    /// False once the engine found that this component leaves `hook` (one of the k...Hook bits) to the base.
    bool mayHandle(std::uint8_t hook) const { return (hooks_ & hook) != 0; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool running_ = false;       // onEnable ran and onDisable did not yet
    bool destroyRequested_ = false;
    bool queuedForStart_ = false;
    std::uint8_t hooks_ = 0x7F;  // every k...Hook bit
    std::int32_t listIndex_[3] = {-1, -1, -1};
};

}  // namespace engine
