/*
 * Keeps named parameters, a current state name and running counters as plain data; nothing here
 * moves a transform or advances time. Setters create a parameter on first use, while getters only
 * look it up. Changes raise a shared version number, so a reader can tell that something changed
 * by comparing it with the one it last saw.
 */
#include "engine/anim/animator.h"

#include "engine/data/registry.h"

namespace engine {

// One entry serves a name for bool, float and trigger alike.
Animator::Parameter& Animator::at(const std::string& name) {
    for (Parameter& p : parameters_)
        if (p.name == name) return p;
    parameters_.push_back(Parameter{name});
    return parameters_.back();
}

const Animator::Parameter* Animator::find(const std::string& name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetBool(const std::string& name, bool value) {
    Parameter& p = at(name);
    // Setting the same value again leaves the version alone.
    if (p.flag == value) return;
    p.flag = value;
    ++version_;
}

bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = find(name);
    return p && p->flag;
}

void Animator::SetFloat(const std::string& name, float value) {
    Parameter& p = at(name);
    if (p.number == value) return;
    p.number = value;
    ++version_;
}

float Animator::GetFloat(const std::string& name) const {
    const Parameter* p = find(name);
    return p ? p->number : 0.f;
}

void Animator::SetTrigger(const std::string& name) {
    // A trigger is a count that isn't cleared here, so two firings between looks still show as
    // two.
    ++at(name).fired;
    ++version_;
}

std::uint64_t Animator::triggerCount(const std::string& name) const {
    const Parameter* p = find(name);
    return p ? p->fired : 0;
}

void Animator::Play(const std::string& state) {
    state_ = state;
    // Counted even when the state is unchanged, so a replay can be told from no call.
    ++plays_;
    ++version_;
}

}  // namespace engine

// No fields: parameters are set by the game at run time, and unset ones read as false / 0.
void engine::Animator::describe(ComponentType<Animator>&) {}
