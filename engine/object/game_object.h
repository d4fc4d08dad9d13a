// GameObject: a named node of the scene with an active flag, a layer, a tag, a Transform and components.
// Created by World::createObject (or the scene loader / templates); destroyed only through World::destroy.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/transform.h"

namespace engine {

class World;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    /// Layer 0..31 (physics filtering, queries).
    int layer() const { return layer_; }
    void setLayer(int layer);

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Switches the object on or off; components get onEnable/onDisable at once (first activation: onCreate too).
    void setActive(bool active);

    /// True once World::destroy was called on it or an ancestor (it is still present until the end of the frame).
    bool destroyRequested() const { return destroyRequested_; }
    bool keptAcrossLoads() const { return keepAcrossLoads_; }

    /// Adds a component. Outside a load batch its onCreate/onEnable run at once when the object is active.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    /// Adds an already constructed component (used by the loader, which creates components by type name).
    Component* addComponent(std::unique_ptr<Component> component) { return attach(std::move(component)); }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// First T on this object or its ancestors (nearest first).
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const {
        for (Transform* t = transform_; t; t = t->parent()) {
            GameObject& g = t->gameObject();
            if (!includeInactive && !g.activeInHierarchy()) continue;
            if (auto* c = g.getComponent<T>()) return c;
        }
        return nullptr;
    }
    /// First T on this object or its descendants, in hierarchy order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const GameObject& g) {
            found = g.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    /// Every T on this object and its descendants, in hierarchy order.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const GameObject& g) {
            for (auto& c : g.components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }

    /// Walks this object and its descendants in hierarchy order while `fn` returns true.
    /// Skips inactive subtrees unless includeInactive.
    template <class Fn>
    bool visit(bool includeInactive, Fn&& fn) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        return visitFrom(includeInactive, fn);
    }

private:
    friend class World;
    GameObject(World& world, std::string name);
    Component* attach(std::unique_ptr<Component> component);

    template <class Fn>
    bool visitFrom(bool includeInactive, Fn& fn) const {
        if (!fn(*this)) return false;
        for (Transform* child : transform_->children()) {
            const GameObject& g = child->gameObject();
            if (!includeInactive && !g.activeSelf_) continue;
            if (!g.visitFrom(includeInactive, fn)) return false;
        }
        return true;
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool keepAcrossLoads_ = false;
    std::size_t storageIndex_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
