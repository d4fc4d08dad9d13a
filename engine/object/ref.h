// Ref<T>: a handle to an Object that tests false once the target is destroyed.
// Never dangles: every access looks the slot up and checks its generation. Using an empty or dead Ref through
// -> or * is a bug: debug and sanitizer builds stop there, naming the type and the calling line.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "engine/object/object.h"

namespace engine {

namespace detail {
/// Reports "a dead Ref<type> was used through `how`" with the source line that called from `caller` (a return
/// address), then aborts.
[[noreturn]] void deadRefUsed(const std::type_info& type, const char* how, const void* caller);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            const Object* o = static_cast<const Object*>(target);
            slot_ = o->slot();
            generation_ = o->generation();
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    /// The target, or nullptr when there is none or it was destroyed.
    T* get() const {
        Object* o = Object::lookup(slot_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
#ifdef NDEBUG
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
#else
    // Not inlined, so the return address is the line that used the Ref (an operator cannot take a
    // std::source_location default argument).
    [[gnu::noinline]] T* operator->() const {
        T* target = get();
        if (!target) detail::deadRefUsed(typeid(T), "->", __builtin_return_address(0));
        return target;
    }
    [[gnu::noinline]] T& operator*() const {
        T* target = get();
        if (!target) detail::deadRefUsed(typeid(T), "*", __builtin_return_address(0));
        return *target;
    }
#endif

    /// Two refs are equal when they designate the same live target (two dead refs are equal too).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    /// The target as U if it is one (dynamic check), else an empty ref.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    void reset() { slot_ = generation_ = 0; }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
