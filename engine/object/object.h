// Base of everything game code can hold a handle to (game objects, components, assets).
// Each object owns a slot in a process-wide table; the slot's generation changes when the object dies,
// which is how a Ref<T> knows its target is gone without ever touching freed memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

    /// Number of live objects (handy to check nothing leaks between scenes in tests).
    static std::size_t liveCount();
    /// Every live object, in slot order (what is still alive after a world is torn down, for leak checks).
    static std::vector<const Object*> live();
    /// The object in `slot` if its generation still matches, else nullptr.
    static Object* lookup(std::uint32_t slot, std::uint32_t generation);

private:
    std::uint32_t slot_;
    std::uint32_t generation_;
};

}  // namespace engine
