#include "engine/time/frame_profile.h"

namespace engine {

void FrameProfile::setEnabled(bool on) {
    enabled_ = on;
    open_.clear();  // a scope open across the switch ends untimed
}

void FrameProfile::reset() { totals_.fill(0.0); }

void FrameProfile::enter(Phase phase) {
    Clock::time_point now = Clock::now();
    if (!open_.empty()) totals_[open_.back().phase] += std::chrono::duration<double>(now - open_.back().since).count();
    open_.push_back(Open{phase, now});
}

void FrameProfile::leave() {
    if (open_.empty()) return;  // opened before the profile was switched on
    Clock::time_point now = Clock::now();
    totals_[open_.back().phase] += std::chrono::duration<double>(now - open_.back().since).count();
    open_.pop_back();
    if (!open_.empty()) open_.back().since = now;
}

}  // namespace engine
