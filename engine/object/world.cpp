/*
 * Owns the game objects and takes them through each frame: starts, fixed, update and late hooks,
 * sequences, tweens, services, destructions and scene loads. A new component passes from
 * componentAttached through activate and enableComponent to the start queue, and after its onStart
 * it sits in the hook lists that step walks, until disableComponent takes it out. destroy and
 * loadScene just record a request, which step carries out after the late hooks. The queues hold
 * Refs, so dead targets are skipped; the hook lists hold raw pointers, which are blanked on
 * removal and closed up by compactLists.
 */
#include "engine/object/world.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <stdexcept>

#include "engine/object/guarded_hook.h"
#include "engine/object/log.h"
#include "engine/time/frame_profile.h"

namespace engine {
namespace {

// What current() hands out. Each world saves the previous value when constructed and puts it back
// when destroyed, so worlds can be nested.
World* currentWorld = nullptr;

bool isTransform(const Component& c) { return &c == &c.gameObject().transform(); }

// Unlike visit it includes inactive objects. Parents come before children, so destroyNow can walk
// the result backwards to free children first.
void collectPreOrder(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) collectPreOrder(child->gameObject(), out);
}

}  // namespace

World::World() {
    previousCurrent_ = currentWorld;
    currentWorld = this;
}

World::~World() {
    tearingDown_ = true;
    currentWorld = this;
    // Objects go while sequences, tweens and services still exist, because their onDisable and
    // onDestroy hooks may use them.
    destroyAllRoots();
    sequences_.clear();
    tweens_.clear();
    while (!services_.empty()) services_.pop_back();
    currentWorld = previousCurrent_;
}

World& World::current() {
    if (!currentWorld) throw std::logic_error("no world is running");
    return *currentWorld;
}

bool World::hasCurrent() { return currentWorld != nullptr; }

void World::makeCurrent() { currentWorld = this; }

GameObject* World::createObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* g = owned.get();
    // Each object knows its place in objects_, so destroyNow can remove it without a search.
    g->storageIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        g->transform_->parent_ = parent;
        parent->children_.push_back(g->transform_);
    } else {
        rootList().push_back(g);
    }
    return g;
}

GameObject* World::findObject(const std::string& name, bool includeInactive) const {
    GameObject* found = nullptr;
    for (GameObject* root : roots_) {
        root->visit(includeInactive, [&](const GameObject& g) {
            if (g.name() == name) found = const_cast<GameObject*>(&g);
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

void World::destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.emplace_back(&object);
}

void World::destroy(Component& component) {
    // An object cannot do without its transform, so destroying the transform destroys the whole
    // object.
    if (isTransform(component)) {
        destroy(component.gameObject());
        return;
    }
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    componentDestroyQueue_.emplace_back(&component);
}

void World::keepAcrossLoads(GameObject& object) {
    // The flag goes on the root because unloadScene looks at roots alone; keeping a child
    // therefore keeps its whole tree.
    Transform* t = &object.transform();
    while (t->parent()) t = t->parent();
    t->gameObject().keepAcrossLoads_ = true;
}

// --- lifecycle ---

void World::componentAttached(Component& c) {
    // Staged components wait for adoptStaged and batched ones for the outermost endBatch. A
    // component on an inactive object gets nothing here; hierarchyActivated creates it later.
    if (staging_) {
        stagedQueue_.emplace_back(&c);
        return;
    }
    if (batchDepth_ > 0) {
        batchQueue_.emplace_back(&c);
        return;
    }
    if (c.gameObject().activeInHierarchy()) activate(c);
}

void World::activate(Component& c) {
    if (!c.created_) {
        // Set before the hook, so activating the component again from inside onCreate does not run
        // onCreate twice.
        c.created_ = true;
        guardedHook(c, "onCreate", [&] { c.onCreate(); });
    }
    // Tested after onCreate, which may have disabled the component, asked for its destruction or
    // switched its object off.
    if (c.enabled_ && !c.running_ && !c.destroyRequested_ && c.gameObject().activeInHierarchy()) enableComponent(c);
}

void World::enableComponent(Component& c) {
    if (c.running_) return;
    // Set before the hook, so that onEnable can disable its own component: disableComponent acts
    // on running components alone.
    c.running_ = true;
    guardedHook(c, "onEnable", [&] { c.onEnable(); });
    if (!c.running_) return;  // disabled itself
    // The first enable goes through the start queue, so onStart comes before the first frame hook;
    // later enables join the lists directly.
    if (!c.started_) {
        queueStart(c);
    } else {
        addToLists(c);
    }
}

void World::disableComponent(Component& c) {
    if (!c.running_) return;
    c.running_ = false;
    removeFromLists(c);
    guardedHook(c, "onDisable", [&] { c.onDisable(); });
    // Comes after the hook, so that sequences started by onDisable are stopped as well.
    sequences_.stopAll(c);
}

void World::hierarchyActivated(GameObject& root) {
    // Gathered before a hook runs, so hooks that change the hierarchy do not disturb the walk.
    std::vector<GameObject*> order;
    root.visit(false, [&](const GameObject& g) {
        order.push_back(const_cast<GameObject*>(&g));
        return true;
    });
    for (GameObject* g : order) {
        // Index loop: onCreate may add components.
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            if (isTransform(c)) continue;
            // A hook may have switched the object off again; its remaining components then wait
            // for the next activation.
            if (!g->activeInHierarchy()) break;
            if (batchDepth_ > 0 && !c.created_) continue;  // the batch end handles it
            activate(c);
        }
    }
}

void World::hierarchyDeactivated(GameObject& root) {
    std::vector<GameObject*> order;
    // The root is already inactive when setParent calls this, so visit(false) would find nothing.
    // Everything is collected instead, and disableComponent passes over what is not running.
    collectPreOrder(root, order);
    for (GameObject* g : order)
        for (std::size_t i = 0; i < g->components_.size(); ++i) disableComponent(*g->components_[i]);
}

void World::beginBatch() { ++batchDepth_; }

void World::endBatch() {
    // Batches nest: at depth 2 the first call leaves 1 and returns, and the second activates the
    // queue.
    if (--batchDepth_ > 0) return;
    std::vector<Ref<Component>> queue;
    // Swapped out, so a hook that opens a batch of its own fills a fresh queue and not the one
    // being walked.
    queue.swap(batchQueue_);
    for (auto& ref : queue) {
        Component* c = ref.get();
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        activate(*c);
    }
}

void World::queueStart(Component& c) {
    // Disabling and enabling again before the start keeps the one entry already queued.
    if (c.queuedForStart_) return;
    c.queuedForStart_ = true;
    startQueue_.emplace_back(&c);
}

void World::runStarts() {
    // An onStart may enable further components. They land in the emptied queue, and the loop goes
    // on until they have started too.
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> queue;
        queue.swap(startQueue_);
        for (auto& ref : queue) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared before the running test, so a component disabled while it waited can be
            // queued again by its next enable.
            c->queuedForStart_ = false;
            if (c->started_ || !c->running_) continue;
            c->started_ = true;
            guardedHook(*c, "onStart", [&] { c->onStart(); });
            if (c->running_) addToLists(*c);
        }
    }
}

void World::addToLists(Component& c) {
    // flags[k] is the hook bit for lists_[k], so this order must match the values of UpdateList,
    // FixedList and LateList.
    static constexpr std::uint8_t flags[3] = {Component::kUpdateHook, Component::kFixedHook, Component::kLateHook};
    for (int k = 0; k < 3; ++k) {
        if (!(c.hooks_ & flags[k]) || c.listIndex_[k] >= 0) continue;
        c.listIndex_[k] = static_cast<std::int32_t>(lists_[k].size());
        lists_[k].push_back(&c);
    }
}

void World::removeFromLists(Component& c) {
    for (int k = 0; k < 3; ++k) {
        if (c.listIndex_[k] < 0) continue;
        // Blanked and not erased, because runHooks may be walking this list and the stored indexes
        // of other components must stay right.
        lists_[k][static_cast<std::size_t>(c.listIndex_[k])] = nullptr;
        c.listIndex_[k] = -1;
        listHoles_[k] = true;
    }
}

template <class Fn>
void World::runHooks(HookList list, std::uint8_t flag, Fn&& call) {
    FrameProfile::Scope timed(FrameProfile::GameHooks);
    auto& entries = lists_[list];
    // Taken up front, so components added by a hook are first called in the next pass. Entries are
    // read by index because the vector may grow meanwhile.
    std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = entries[i];
        if (!c) continue;
        guardedHook(*c, "frame hook", [&] { call(*c); });
        // A component whose hook bit was cleared during the call leaves the list. The entry is
        // compared as well: one that was disabled and enabled again now sits at a later place, and
        // that index must not be overwritten.
        if (!(c->hooks_ & flag) && entries[i] == c) {
            entries[i] = nullptr;
            c->listIndex_[list] = -1;
            listHoles_[list] = true;
        }
    }
}

void World::compactLists() {
    for (int k = 0; k < 3; ++k) {
        if (!listHoles_[k]) continue;
        listHoles_[k] = false;
        auto& entries = lists_[k];
        // Closes the gaps and keeps the order: [A, null, B, null, C] becomes [A, B, C], with B's
        // index going from 2 to 1 and C's from 4 to 2. It must not run while runHooks walks a
        // list.
        std::size_t out = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i]) continue;
            entries[out] = entries[i];
            entries[out]->listIndex_[k] = static_cast<std::int32_t>(out);
            ++out;
        }
        entries.resize(out);
    }
}

std::size_t World::updateHookCount() const {
    std::size_t n = 0;
    for (Component* c : lists_[UpdateList]) n += c != nullptr;
    return n;
}

// --- the frame ---

void World::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->pauseChanged(paused);
    pauseChanged_.announce(paused);
}

void World::step(float dt) {
    // A paused world still goes through the whole frame, with no time passing.
    if (paused_) dt = 0.f;
    // Services are visited by index: a hook may create another service (a physics event spawning an effect).
    currentWorld = this;
    inFrame_ = true;
    // Keeps loading time out of the game: with a target of 1/60 s, a first frame measured at 3 s
    // counts as 1/60 s.
    if (sceneJustLoaded_) dt = std::min(dt, clock_.targetFrameLength());
    sceneJustLoaded_ = false;
    clock_.beginFrame(dt);
    runStarts();
    {
        FrameProfile::Scope timed(FrameProfile::Services);
        for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->readInput();
    }
    clock_.runFixedSteps([&] {
        runHooks(FixedList, Component::kFixedHook, [](Component& c) { c.onFixedUpdate(); });
        for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->physicsStep(Clock::kFixedStep);
    });
    runHooks(UpdateList, Component::kUpdateHook, [](Component& c) { c.onUpdate(); });
    // Sequences and tweens advance between the update and late hooks, so onLateUpdate sees this
    // frame's results.
    sequences_.resumeReady(clock_.time(), clock_.frameCount());
    tweens_.update(dt);
    runHooks(LateList, Component::kLateHook, [](Component& c) { c.onLateUpdate(); });
    {
        FrameProfile::Scope timed(FrameProfile::Services);
        for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->lateFrame(dt);
    }
    // After lateFrame, so an object destroyed during this frame's hooks is still there to be
    // drawn. The lists are compacted last, when no pass is walking them.
    processDestructions();
    loadPendingScene();
    compactLists();
    {
        FrameProfile::Scope timed(FrameProfile::Services);
        for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->endOfFrame();
    }
    inFrame_ = false;
}

void World::run(int frames, float dt) {
    // A quit request takes effect between frames; the frame it came in is finished.
    for (int i = 0; i < frames && !quitRequested_; ++i) step(dt);
}

void World::quit() {
    currentWorld = this;
    std::vector<Component*> all;
    for (GameObject* root : roots_) {
        root->visit(true, [&](const GameObject& g) {
            for (auto& c : g.components_)
                if (c->created_ && !isTransform(*c)) all.push_back(c.get());
            return true;
        });
    }
    // Refs, so a component that goes away during another one's onQuit is skipped.
    std::vector<Ref<Component>> refs(all.begin(), all.end());
    for (auto& r : refs)
        if (Component* c = r.get()) guardedHook(*c, "onQuit", [&] { c->onQuit(); });
    tearingDown_ = true;
    destroyAllRoots();
    processDestructions();
}

// --- destruction ---

void World::processDestructions() {
    // Hooks run in here may request more destructions, which land in the emptied queues, so this
    // repeats until both stay empty. Objects go first; a queued component freed with its object is
    // then a dead Ref.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (auto& ref : objects)
            if (GameObject* g = ref.get()) destroyNow(*g);
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue_);
        for (auto& ref : components)
            if (Component* c = ref.get()) destroyComponentNow(*c);
    }
}

void World::destroyNow(GameObject& object) {
    std::vector<GameObject*> order;
    collectPreOrder(object, order);
    // Marks the whole subtree, so destroy calls that hooks make on these objects are ignored.
    for (GameObject* g : order) g->destroyRequested_ = true;
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    // Disabled first, then destroyed, parents before children.
    for (auto& r : refs)
        if (GameObject* g = r.get())
            for (std::size_t i = 0; i < g->components_.size(); ++i) disableComponent(*g->components_[i]);
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            // onDestroy is the counterpart of onCreate, so a component that was never created gets
            // none.
            if (isTransform(c) || !c.created_) continue;
            c.destroyRequested_ = true;
            disableComponent(c);  // in case onDestroy of a sibling re-enabled it
            guardedHook(c, "onDestroy", [&] { c.onDestroy(); });
            sequences_.stopAll(c);
        }
    }
    if (!object.destroyRequested_ || Object::lookup(object.slot(), object.generation()) == nullptr) return;
    // Just the top object is unlinked; the links inside the subtree go away with it.
    detachFromParent(object);
    // Free children before parents so no transform points at a freed parent.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* g = *it;
        // The hook lists hold raw pointers, so the component's places are blanked before it is
        // freed.
        for (auto& c : g->components_) removeFromLists(*c);
        std::size_t index = g->storageIndex_;
        std::size_t last = objects_.size() - 1;
        // Fills the gap with the last object: removing index 3 of 10 moves object 9 to place 3,
        // updates its stored index and pops the end. The order of objects_ is therefore not the
        // order of creation.
        if (index != last) {
            std::swap(objects_[index], objects_[last]);
            objects_[index]->storageIndex_ = index;
        }
        objects_.pop_back();
    }
}

void World::destroyComponentNow(Component& c) {
    GameObject& g = c.gameObject();
    disableComponent(c);
    if (c.created_) guardedHook(c, "onDestroy", [&] { c.onDestroy(); });
    sequences_.stopAll(c);
    removeFromLists(c);
    auto& list = g.components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            // Frees the component; c and the iterator are invalid from here on.
            list.erase(it);
            break;
        }
    }
}

namespace {
// Found from the back: whole scenes are destroyed last root first, so each one is found and erased at once.
template <class T>
bool eraseFromBack(std::vector<T*>& list, T* item) {
    auto it = std::find(list.rbegin(), list.rend(), item);
    if (it == list.rend()) return false;
    // base() of a reverse iterator lies one past its element, hence the step: for the last of 5
    // items, rbegin().base() is the end and the next one's base() is index 4.
    list.erase(std::next(it).base());
    return true;
}
}  // namespace

void World::detachFromParent(GameObject& object) {
    Transform& t = *object.transform_;
    // Afterwards the object is in no list, so the caller must link it again, as setParent does, or
    // free it. An object without a parent is sought among the live roots, then the staged ones.
    if (t.parent_) {
        eraseFromBack(t.parent_->children_, &t);
        t.parent_ = nullptr;
    } else if (!eraseFromBack(roots_, &object)) {
        eraseFromBack(stagedRoots_, &object);
    }
}

void World::destroyAllRoots() {
    // Staged objects go too; none of their components was created, so no hook runs for them.
    roots_.insert(roots_.end(), stagedRoots_.begin(), stagedRoots_.end());
    stagedRoots_.clear();
    stagedQueue_.clear();
    // onDestroy hooks may create new roots, so a fresh copy is taken until none are left.
    for (;;) {
        std::vector<GameObject*> roots = roots_;
        if (roots.empty()) break;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) destroyNow(**it);
    }
}

// --- transforms followed by services ---

void World::noteMoved(Transform& t) {
    t.movedIndex_ = static_cast<std::int32_t>(moved_.size());
    moved_.push_back(&t);
}

void World::forgetMoved(Transform& t) {
    // Blanked and not erased, so the indexes of the other listed transforms stay right;
    // takeMovedTransforms skips the gap.
    moved_[static_cast<std::size_t>(t.movedIndex_)] = nullptr;
    t.movedIndex_ = -1;
}

void World::takeMovedTransforms(std::vector<Transform*>& out) {
    out.clear();
    for (Transform* t : moved_) {
        if (!t) continue;
        // Lets the next change list the transform again.
        t->movedIndex_ = -1;
        out.push_back(t);
    }
    moved_.clear();
}

// --- scenes ---

void World::loadScene(const std::string& name) { pendingScene_ = name; }

void World::unloadScene() {
    // A copy, because destroyNow takes entries out of roots_ during the walk.
    std::vector<GameObject*> roots = roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)  // last first: see eraseFromBack
        if (GameObject* root = *it; !root->keepAcrossLoads_ && Object::lookup(root->slot(), root->generation()))
            destroyNow(*root);
    processDestructions();
}

void World::loadSceneNow(const std::string& name) {
    currentWorld = this;
    unloadScene();
    sceneName_ = name;
    sceneJustLoaded_ = true;
    if (!loader_) throw std::runtime_error("no scene loader is set (scene " + name + ")");
    // Components the loader attaches wait until this scope ends, so their hooks find the whole
    // scene in place.
    Batch batch(*this);
    loader_(*this, name);
}

void World::adoptStaged() {
    roots_.insert(roots_.end(), stagedRoots_.begin(), stagedRoots_.end());
    stagedRoots_.clear();
    // Staged components queue behind those already batched and are activated when the outermost
    // batch ends.
    batchQueue_.insert(batchQueue_.end(), std::make_move_iterator(stagedQueue_.begin()),
                       std::make_move_iterator(stagedQueue_.end()));
    stagedQueue_.clear();
}

void World::loadPendingScene() {
    if (pendingScene_.empty()) return;
    std::string name;
    // Emptied before the load, so a loadScene call made by the new scene's hooks stays as the next
    // request.
    name.swap(pendingScene_);
    try {
        loadSceneNow(name);
        sceneLoadFailure_.clear();
    } catch (const std::exception& e) {
        sceneLoadFailure_ = "loading scene " + name + " failed: " + e.what();
        log::error(sceneLoadFailure_);
        // Stops run before its next frame and ends the loop in bootScene.
        quitRequested_ = true;
    }
}

void World::bootScene() {
    currentWorld = this;
    // Scenes whose starts each load another would never end the boot: a boot scene and its level need two loads,
    // and what is asked after a few loads waits for the end of the first frame.
    constexpr int kBootLoads = 4;
    for (int loads = 0;; ++loads) {
        runStarts();
        processDestructions();
        // Loads happen at counts 0 to 3, four in all; a fifth request stays in pendingScene_ for
        // step to load.
        if (pendingScene_.empty() || quitRequested_ || loads == kBootLoads) break;
        loadPendingScene();
    }
    compactLists();
}

void World::addService(std::type_index type, std::unique_ptr<Service> service) {
    // The size before the push is the place the new service gets.
    serviceIndex_[type] = services_.size();
    services_.push_back(std::move(service));
}

}  // namespace engine
