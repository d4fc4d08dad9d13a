// Animator: the parameters the game sets on an animated object (bools, floats, triggers, the state to play) and
// that the procedural animations beside or below it read every frame. The game only sets parameters; which
// motion each one drives is scene data (WalkBob, SquashOnTrigger, ThrowOnTrigger, ScrollTexture, PopOnState).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/component.h"

namespace engine {

class Animator final : public Component {
public:
    static void describe(ComponentType<Animator>& type);

    /// Parameters that were never set read as false / 0 (no error: an animation may listen before the game speaks).
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    /// Fires a trigger: every animation listening to `name` starts once, however many listen.
    void SetTrigger(const std::string& name);
    /// Times `name` was fired since the animator was created; animations start when it moves on.
    std::uint64_t triggerCount(const std::string& name) const;
    /// Plays the named state: animations tied to it start (again, if it was already playing).
    void Play(const std::string& state);
    /// The state last played ("" before any).
    const std::string& currentState() const { return state_; }
    /// Play() calls so far; moves on with every call, the same state included.
    std::uint64_t playCount() const { return plays_; }
    /// Bumped on every change; an idle animation that sees the same number has nothing new to read.
    std::uint64_t version() const { return version_; }

private:
    struct Parameter {
        std::string name;
        float number = 0.f;
        bool flag = false;
        std::uint64_t fired = 0;
    };
    Parameter& at(const std::string& name);
    const Parameter* find(const std::string& name) const;

    std::vector<Parameter> parameters_;  // a handful per animator: a short list beats a map
    std::string state_;
    std::uint64_t plays_ = 0;
    std::uint64_t version_ = 0;
};

}  // namespace engine
