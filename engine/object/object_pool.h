// ObjectPool<T>: reusable objects instead of a create and a destroy for every use. Take gives the most recently
// returned idle object (else a newly created one) and runs the take action on it; Return runs the return action
// and keeps the object idle while fewer than `maxSize` are, else runs the discard action on it. Handed-out objects
// are not tracked: the pool owns only its idle ones, and there is no limit on how many are out at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/object/log.h"
#include "engine/object/ref.h"

namespace engine {

template <class T>
class ObjectPool {
public:
    struct Actions {
        /// Makes a new object; may return nullptr (then Take gives nullptr).
        std::function<T*()> create;
        std::function<void(T&)> onTake;
        std::function<void(T&)> onReturn;
        /// Runs on a returned object the idle store has no room for (typically destroys it).
        std::function<void(T&)> onDiscard;
    };

    /// `checkDoubleReturn`: refuse (and log) the return of an object that is already idle; off, a double return
    /// is not detected. `initialCapacity` only reserves room in the idle store.
    ObjectPool(Actions actions, bool checkDoubleReturn, std::size_t initialCapacity, std::size_t maxSize)
        : actions_(std::move(actions)), checkDoubleReturn_(checkDoubleReturn), maxSize_(maxSize) {
        idle_.reserve(initialCapacity);
    }

    /// An object for use: the newest idle one still alive, else a new one; the take action has run on it.
    T* Take() {
        T* object = nullptr;
        // An idle object destroyed from outside (its scene going away) is simply forgotten.
        while (!object && !idle_.empty()) {
            object = idle_.back().get();
            idle_.pop_back();
        }
        if (!object && actions_.create) {
            object = actions_.create();
            if (object) ++created_;
        }
        if (object && actions_.onTake) actions_.onTake(*object);
        return object;
    }

    /// Hands `object` back: the return action runs, then it is kept idle or discarded.
    void Return(T& object) {
        if (checkDoubleReturn_ && isIdle(object)) {
            log::error("object returned to its pool twice; the second return is ignored");
            return;
        }
        if (actions_.onReturn) actions_.onReturn(object);
        if (idle_.size() < maxSize_) {
            idle_.emplace_back(&object);
        } else if (actions_.onDiscard) {
            actions_.onDiscard(object);
        }
    }

    /// Idle objects stored now (those destroyed from outside included until a Take skips them).
    std::size_t CountInactive() const { return idle_.size(); }
    /// Objects the create action has made so far.
    std::size_t CountCreated() const { return created_; }
    std::size_t MaxSize() const { return maxSize_; }

private:
    bool isIdle(const T& object) const {
        for (const Ref<T>& ref : idle_)
            if (ref.get() == &object) return true;
        return false;
    }

    Actions actions_;
    bool checkDoubleReturn_;
    std::size_t maxSize_;
    std::vector<Ref<T>> idle_;
    std::size_t created_ = 0;
};

}  // namespace engine
