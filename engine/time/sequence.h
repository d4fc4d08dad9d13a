// Timed sequences: C++20 coroutines owned by a component, resumed by the world between frames.
//
//   engine::Sequence Bomb::Fuse() {
//       co_await engine::WaitSeconds{1.5f};   // game time; resumes in the first frame at or past it
//       co_await engine::NextFrame{};         // resumes in the next frame
//   }
//   startSequence(Fuse());
//
// A sequence runs at once up to its first wait. Every wait lasts at least until the next frame.
// Sequences stop (their frame is destroyed, locals are cleaned up) when their owner is disabled or destroyed,
// or by stopSequence / stopAllSequences — safe even from inside the sequence being stopped.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/object/ref.h"

namespace engine {

class Component;

class Sequence {
public:
    struct promise_type {
        double wakeAt = 0.0;
        std::int64_t suspendedInFrame = 0;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Waits `seconds` of game time.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits for the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// The world's list of running sequences.
class SequenceScheduler {
public:
    ~SequenceScheduler();

    std::uint64_t start(Component& owner, Sequence sequence);
    void stop(std::uint64_t id);
    void stopAll(const Component& owner);
    /// Resumes every sequence whose wait is over (called once per frame, after the frame hooks).
    void resumeReady(double now, std::int64_t frame);
    std::size_t running() const;
    void clear();

private:
    struct Entry {
        std::uint64_t id;
        Ref<Component> owner;
        const Component* ownerAddress;
        Sequence::Handle handle;
        bool stopped = false;
        bool resuming = false;
    };
    void resume(std::size_t index);
    void compact();

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
