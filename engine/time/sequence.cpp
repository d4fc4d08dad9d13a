/*
 * Runs coroutines that wait on game time. start takes over a coroutine, runs it to its first wait,
 * and resumeReady continues it in later frames. The wait objects only write a wake time and the
 * current frame number into the promise, which resumeReady then tests. A stopped entry is only
 * marked; compact erases it once no resume is on the call stack, so the indices in use stay valid.
 */
#include "engine/time/sequence.h"

#include <string>

#include "engine/object/component.h"
#include "engine/object/log.h"
#include "engine/object/world.h"

namespace engine {

// Rethrows only to reach the message. Since nothing escapes, the coroutine goes on to its final
// suspend, where resume finds it done and frees it.
void Sequence::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::error(std::string("timed sequence failed: ") + e.what());
    } catch (...) {
        log::error("timed sequence failed");
    }
}

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    const Clock& clock = World::current().clock();
    // At time 10.0 a wait of 1.5 gives 11.5. Zero or negative seconds still wait for the next
    // frame, because resumeReady also tests the frame number.
    h.promise().wakeAt = clock.time() + seconds;
    h.promise().suspendedInFrame = clock.frameCount();
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    const Clock& clock = World::current().clock();
    h.promise().wakeAt = 0.0;
    h.promise().suspendedInFrame = clock.frameCount();
}

SequenceScheduler::~SequenceScheduler() { clear(); }

std::uint64_t SequenceScheduler::start(Component& owner, Sequence sequence) {
    // Released so that the parameter's destructor does not destroy the frame the entry now owns.
    Sequence::Handle h = sequence.release();
    if (!h) return 0;
    std::uint64_t id = nextId_++;
    entries_.push_back(Entry{id, Ref<Component>(&owner), &owner, h});
    resume(entries_.size() - 1);
    if (depth_ == 0) compact();
    return id;
}

void SequenceScheduler::resume(std::size_t index) {
    entries_[index].resuming = true;
    Sequence::Handle h = entries_[index].handle;
    ++depth_;
    h.resume();
    --depth_;
    // The vector may have grown while the sequence ran; look the entry up again by index (entries only move
    // in compact, which never runs while depth_ > 0).
    Entry& e = entries_[index];
    e.resuming = false;
    if (h.done()) e.stopped = true;
    if (e.stopped && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void SequenceScheduler::stop(std::uint64_t id) {
    for (auto& e : entries_) {
        if (e.id != id || e.stopped) continue;
        e.stopped = true;
        // A coroutine that is running cannot be destroyed; resume frees it once it has suspended.
        if (!e.resuming && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
}

void SequenceScheduler::stopAll(const Component& owner) {
    for (auto& e : entries_) {
        if (e.ownerAddress != &owner || e.stopped) continue;
        e.stopped = true;
        if (!e.resuming && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
}

void SequenceScheduler::resumeReady(double now, std::int64_t frame) {
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || !e.handle || e.resuming) continue;
        // The stored address still identifies the entries of an owner that is gone.
        if (!e.owner) {
            stopAll(*e.ownerAddress);
            continue;
        }
        auto& p = e.handle.promise();
        if (p.suspendedInFrame >= frame) continue;
        if (now + 1e-6 < p.wakeAt) continue;
        resume(i);
    }
    if (depth_ == 0) compact();
}

std::size_t SequenceScheduler::running() const {
    std::size_t n = 0;
    for (auto& e : entries_) n += !e.stopped;
    return n;
}

void SequenceScheduler::clear() {
    for (auto& e : entries_)
        if (e.handle && !e.resuming) e.handle.destroy();
    entries_.clear();
}

void SequenceScheduler::compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.handle; });
}

}  // namespace engine
