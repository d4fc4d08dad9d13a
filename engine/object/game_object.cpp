/*
 * Builds a node whose Transform exists from the start, then turns changes of layer, active state
 * and components into calls on that transform or the world, with the new state stored before each
 * call.
 */
#include "engine/object/game_object.h"

#include "engine/object/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    // Set by hand because the Transform goes straight into components_ and skips attach(), so
    // componentAttached() does not see it.
    t->created_ = true;
    t->started_ = true;
    t->hooks_ = 0;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    // Compared after clamping, so setLayer(40) on layer 31 sends no change notice.
    if (clamped == layer_) return;
    layer_ = clamped;
    transform_->noteChanged();  // colliders filter by layer: the physics world must look again
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // A root counts as having an active parent.
    bool parentActive = !transform_->parent() || transform_->parent()->gameObject().activeInHierarchy();
    activeSelf_ = active;
    if (!parentActive) return;  // the hierarchy stays inactive either way
    if (active) {
        world_->hierarchyActivated(*this);
    } else {
        world_->hierarchyDeactivated(*this);
    }
}

Component* GameObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The back pointer and ownership come first, since componentAttached() may run hooks that use
    // them. The component must not be null.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    world_->componentAttached(*raw);
    return raw;
}

}  // namespace engine
