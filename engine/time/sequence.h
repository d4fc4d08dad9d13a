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

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/object/ref.h"

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
// The libc++ of the web toolchain (emscripten 3.1.6) has only the Coroutines TS header; its clang takes it for
// C++20 coroutines all the same.
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif

namespace engine {

class Component;

class Sequence {
public:
    struct promise_type {
        double wakeAt = 0.0;
        std::int64_t suspendedInFrame = 0;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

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
