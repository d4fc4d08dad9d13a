// World: the running game — the objects of the open scene and the ones kept across loads, the clock,
// timed sequences, tweens and the services, and the frame loop that calls them all.
//
// One frame (step):
//   1. onStart for components enabled since the last frame that have not started (repeated until none is left)
//   2. services read input
//   3. while the accumulated time holds a fixed step (0.02 s): onFixedUpdate hooks, then services' physicsStep
//      (move bodies, deliver trigger/contact events); frame time inside is the fixed step
//   4. onUpdate hooks
//   5. timed sequences whose wait is over resume
//   6. tweens advance; their completion callbacks run
//   7. onLateUpdate hooks, then services' lateFrame (rendering)
//   8. end of frame: requested destructions (onDisable then onDestroy, children with parents; refs go null),
//      then a requested scene load (old scene destroyed except kept objects; new scene created and enabled)
// The frame after a scene load lasts at most one target frame, however long the load took: the new scene's
// first frame (its fade-in, its first tween steps) does not jump ahead by the loading time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/object/event.h"
#include "engine/object/game_object.h"
#include "engine/object/service.h"
#include "engine/time/clock.h"
#include "engine/time/sequence.h"
#include "engine/time/tween.h"

namespace engine {

class World {
public:
    /// Builds the named scene's objects into the world (set by the scene-file loader or by tests).
    using SceneLoader = std::function<void(World&, const std::string& sceneName)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world most recently made current (the newest live one); static game code reads time etc. through it.
    static World& current();
    static bool hasCurrent();
    void makeCurrent();

    // --- objects ---
    /// Creates an active, empty object (a root, or under `parent`).
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    /// Destroys the object (with its children) or the component at the end of the frame.
    void destroy(GameObject& object);
    void destroy(Component& component);
    /// Keeps a root object (and its children) alive when another scene is loaded.
    void keepAcrossLoads(GameObject& object);

    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Every T in the world, in hierarchy order.
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : roots_) {
            auto part = root->getComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    template <class T>
    T* findFirst(bool includeInactive = false) const {
        for (GameObject* root : roots_)
            if (auto* c = root->getComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    /// First object with this name in hierarchy order (active ones only unless includeInactive).
    GameObject* findObject(const std::string& name, bool includeInactive = false) const;

    // --- load batches: components added inside run onCreate/onEnable together when the batch ends ---
    void beginBatch();
    void endBatch();
    class Batch {
    public:
        explicit Batch(World& w) : world_(w) { world_.beginBatch(); }
        ~Batch() { world_.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        World& world_;
    };

    // --- staging: a scene built ahead, a little each frame, kept out of the open one until it is loaded ---
    /// While a Staging lives, new root objects are staged: no search, hook or frame sees them, and their
    /// components wait, uncreated, for adoptStaged. Only a scene builder stages, and only for the length of its work.
    class Staging {
    public:
        explicit Staging(World& w) : world_(w) { world_.staging_ = true; }
        ~Staging() { world_.staging_ = false; }
        Staging(const Staging&) = delete;
        Staging& operator=(const Staging&) = delete;

    private:
        World& world_;
    };
    /// Makes the staged objects part of the open scene: their roots join its roots, and their components run
    /// onCreate/onEnable at the end of the current batch, in the order they were added, as if built in it. Call it
    /// inside a batch. Staged objects that are destroyed instead leave nothing behind.
    void adoptStaged();

    // --- scenes ---
    void setSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
    /// Replaces the open scene by `name` at the end of the current frame.
    void loadScene(const std::string& name);
    /// Replaces the open scene at once (start-up, tools, tests; never from inside a frame).
    void loadSceneNow(const std::string& name);
    /// The boot, before the first frame (a loading screen's work, not a frame's): runs the starts of the open scene
    /// and, when they ask for another scene (a boot scene opening the saved level), loads that one and runs its
    /// starts too. Game time stays at 0. A load that fails is told by sceneLoadFailure() and asks the run to quit.
    void bootScene();
    const std::string& sceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    /// Why the last scene requested with loadScene could not be loaded ("" when it loaded). A failed load leaves
    /// no scene to play, so it also asks the run to quit.
    const std::string& sceneLoadFailure() const { return sceneLoadFailure_; }

    // --- the frame ---
    /// Runs one frame of `dt` seconds.
    void step(float dt);
    /// Runs `frames` frames of `dt` seconds each.
    void run(int frames, float dt = 1.f / 60.f);
    /// Application quit: onQuit on every component, then every object is destroyed.
    void quit();
    /// Paused, frames still run (and draw) but game time stands still: no physics step, tween or timed wait
    /// advances. Services hear of each change (sound falls silent), then the subscribers of pauseChanged().
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    Event<bool>& pauseChanged() { return pauseChanged_; }
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    SequenceScheduler& sequences() { return sequences_; }
    Tweens& tweens() { return tweens_; }

    // --- services ---
    template <class S>
    S& service() {
        if (S* s = findService<S>()) return *s;
        auto owned = std::make_unique<S>(*this);
        S* raw = owned.get();
        addService(typeid(S), std::move(owned));
        return *raw;
    }
    template <class S>
    S* findService() const {
        auto it = serviceIndex_.find(typeid(S));
        return it == serviceIndex_.end() ? nullptr : static_cast<S*>(services_[it->second].get());
    }
    /// Installs a service under the type S (e.g. a headless or windowed form of an interface).
    template <class S>
    S& installService(std::unique_ptr<S> service) {
        S* raw = service.get();
        addService(typeid(S), std::move(service));
        return *raw;
    }

    /// Moves `out` the followed transforms (Transform::follow) that changed since the last call, each once, in the
    /// order of their first change, and empties the list. One service takes it: the physics world.
    void takeMovedTransforms(std::vector<Transform*>& out);

    /// Counts of what the frame visits (for the debug overlay and benchmarks).
    std::size_t objectCount() const { return objects_.size(); }
    std::size_t updateHookCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    enum HookList { UpdateList = 0, FixedList = 1, LateList = 2 };

    void addService(std::type_index type, std::unique_ptr<Service> service);
    void componentAttached(Component& c);
    void activate(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void hierarchyActivated(GameObject& root);
    void hierarchyDeactivated(GameObject& root);
    void queueStart(Component& c);
    void runStarts();
    void addToLists(Component& c);
    void removeFromLists(Component& c);
    template <class Fn>
    void runHooks(HookList list, std::uint8_t flag, Fn&& call);
    void compactLists();
    void processDestructions();
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& c);
    void unloadScene();
    // The scene asked for with loadScene, now; a failure is kept in sceneLoadFailure_ and ends the run.
    void loadPendingScene();
    void detachFromParent(GameObject& object);
    // The list a new root goes to: the scene's, or the staged ones while staging.
    std::vector<GameObject*>& rootList() { return staging_ ? stagedRoots_ : roots_; }
    // Destroys every root, last first, until none is left (objects made meanwhile too).
    void destroyAllRoots();
    void noteMoved(Transform& t);
    void forgetMoved(Transform& t);

    Clock clock_;
    SequenceScheduler sequences_;
    Tweens tweens_;
    std::vector<Transform*> moved_;  // declared before objects_: transforms leave it as they die
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> stagedRoots_;
    std::vector<Ref<Component>> stagedQueue_;  // components of staged objects, in the order they were added
    bool staging_ = false;
    std::vector<Component*> lists_[3];
    bool listHoles_[3] = {false, false, false};
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> batchQueue_;
    int batchDepth_ = 0;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<std::unique_ptr<Service>> services_;
    std::unordered_map<std::type_index, std::size_t> serviceIndex_;
    SceneLoader loader_;
    std::string sceneName_;
    std::string pendingScene_;
    std::string sceneLoadFailure_;
    bool inFrame_ = false;
    bool sceneJustLoaded_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
    Event<bool> pauseChanged_;
    bool tearingDown_ = false;
    World* previousCurrent_ = nullptr;
};

}  // namespace engine
