// Small scene builders and an event journal shared by the physics tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace physics_test {

using namespace engine;

/// One delivered event: which step, what kind, who received it and about whom.
struct Heard {
    int step;
    std::string kind;  // "enter", "stay", "exit", "contact"
    std::string receiver;
    std::string other;
    bool operator==(const Heard&) const = default;
};
// Failure messages read "step 12: b enter a".
inline void PrintTo(const Heard& h, std::ostream* os) {
    *os << "step " << h.step << ": " << h.receiver << " " << h.kind << " " << h.other;
}

/// Writes every physics event its object receives into a shared journal.
struct Listener : Component {
    std::vector<Heard>* journal = nullptr;
    const int* step = nullptr;
    void note(const char* kind, Collider& other) {
        journal->push_back(Heard{*step, kind, gameObject().name(), other.gameObject().name()});
    }
    void onTriggerEnter(Collider& o) override { note("enter", o); }
    void onTriggerStay(Collider& o) override { note("stay", o); }
    void onTriggerExit(Collider& o) override { note("exit", o); }
    void onContact(Collider& o) override { note("contact", o); }
};

/// A world stepped one physics step per frame, with a journal of every event.
struct Scene {
    World world;
    PhysicsWorld& physics = world.service<PhysicsWorld>();
    std::vector<Heard> journal;
    int stepIndex = 0;

    GameObject* object(const std::string& name, Vec3 position, Transform* parent = nullptr) {
        GameObject* g = world.createObject(name, parent);
        g->transform().setPosition(position);
        auto* l = g->addComponent<Listener>();
        l->journal = &journal;
        l->step = &stepIndex;
        return g;
    }
    BoxCollider* box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
        GameObject* g = object(name, position);
        auto* c = g->addComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return c;
    }
    SphereCollider* sphere(const std::string& name, Vec3 position, float radius, bool trigger = false) {
        GameObject* g = object(name, position);
        auto* c = g->addComponent<SphereCollider>();
        c->setRadius(radius);
        c->setIsTrigger(trigger);
        return c;
    }
    static Rigidbody* body(Collider* c, bool gravity = true, bool kinematic = false) {
        auto* r = c->gameObject().addComponent<Rigidbody>();
        r->setUseGravity(gravity);
        r->setIsKinematic(kinematic);
        return r;
    }
    /// One frame of exactly one physics step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++stepIndex;
            world.step(0.02f);
        }
    }
    /// The journal entries received by `receiver` of `kind` (any kind when empty).
    std::vector<Heard> heard(const std::string& receiver, const std::string& kind = "") const {
        std::vector<Heard> out;
        for (const Heard& h : journal)
            if (h.receiver == receiver && (kind.empty() || h.kind == kind)) out.push_back(h);
        return out;
    }
};

}  // namespace physics_test
