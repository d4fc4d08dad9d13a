// One class-wide `Instance` for a manager component: StaticInstance registers it, Singleton keeps it the only
// one, PersistentSingleton also keeps its object across scene loads.
//
// With two objects of one type at a time (a scene that holds a manager the first scene already carried over,
// e.g. when the game wraps back to its first level), the first live one stays registered: the newcomer does not
// take `Instance`, is switched off at once so it never starts or runs, and its object is destroyed at the end of
// the frame. Its destruction leaves `Instance` alone, so callers keep the one manager that lives on.
#pragma once

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/object/world.h"

namespace game {

template <class T>
class StaticInstance : public engine::Component {
    static inline engine::Ref<T> instance_;

public:
    /// The registered T, or empty (before any was created, or after the registered one was destroyed).
    /// Read-only for everyone; only these bases write it.
    static inline const engine::Ref<T>& Instance = instance_;

protected:
    /// Creation step: registers this object. A type that adds its own set-up calls its base's step first.
    void onCreate() override { instance_ = static_cast<T*>(this); }

    /// Destruction step: unregisters this object if it is the registered one, then has its object destroyed
    /// (nothing more while that object is already going).
    void onDestroy() override {
        if (instance_.get() == static_cast<T*>(this)) instance_ = nullptr;
        world().destroy(gameObject());
    }

    /// True while another live object of T is the registered one (this one is then on its way out).
    bool IsDuplicate() const {
        T* registered = instance_.get();
        return registered && registered != static_cast<const T*>(this);
    }
};

template <class T>
class Singleton : public StaticInstance<T> {
protected:
    void onCreate() override {
        if (this->IsDuplicate()) {
            // Keep the first one registered; this one must not start, subscribe or run before it goes.
            this->world().destroy(this->gameObject());
            this->setEnabled(false);
            return;
        }
        StaticInstance<T>::onCreate();
    }
};

template <class T>
class PersistentSingleton : public Singleton<T> {
protected:
    void onCreate() override {
        Singleton<T>::onCreate();
        // A duplicate is going away: marking its root would keep the rest of that root's scene alive.
        if (this->IsDuplicate()) return;
        this->world().keepAcrossLoads(this->gameObject());
    }
};

}  // namespace game
