// The register lists' contract: registering a type again changes nothing, a type listed before the base it names
// is refused as a problem, and a field registered through STACKMINE_FIELD is named after its member.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/registry.h"

namespace {

// Registers small component types and reads back what the registry recorded. Registration takes a
// type's base and fields from its static describe, and the tests then look the type up by name and
// read its field list or the list of problems. The registry is reached through free functions and
// is not reset here, so the checks allow for entries made earlier.
struct RegBase : engine::Component {
    int shared_ = 0;
    static void describe(engine::ComponentType<RegBase>& type) { STACKMINE_FIELD(type, shared_); }
};

struct RegDerived : RegBase {
    float _speed = 0.f;
    static void describe(engine::ComponentType<RegDerived>& type) {
        // The base must already be registered under its own type, and its fields come before the
        // ones added here.
        type.base<RegBase>();
        STACKMINE_FIELD(type, _speed);
    }
};

struct RegOrphanBase : engine::Component {
    static void describe(engine::ComponentType<RegOrphanBase>&) {}
};

struct RegOrphan : RegOrphanBase {
    static void describe(engine::ComponentType<RegOrphan>& type) { type.base<RegOrphanBase>(); }
};

std::vector<std::string> fieldNames(const engine::ComponentTypeInfo& type) {
    std::vector<std::string> names;
    for (const engine::FieldInfo* f : type.fields()) names.push_back(f->name);
    return names;
}

}  // namespace

TEST(Registry, RegisteringTwiceKeepsOneTypeAndAFieldIsNamedAfterItsMember) {
    // Other registrations may have left problems already, so the test compares counts instead of
    // expecting an empty list.
    const std::size_t problems = engine::registry::problems().size();
    engine::registerComponent<RegBase>();
    engine::registerComponent<RegDerived>();
    engine::registerComponent<RegDerived>();

    const engine::ComponentTypeInfo* derived = engine::registry::findType("RegDerived");
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(fieldNames(*derived), (std::vector<std::string>{"shared", "_speed"})) << "base fields first, one '_' off";
    EXPECT_EQ(engine::registry::problems().size(), problems) << "registering again is no problem";
}

TEST(Registry, ATypeListedBeforeItsBaseIsAProblemNotARegistration) {
    // RegOrphanBase is not registered first, so the base named in describe can't be found and the
    // type is left out.
    engine::registerComponent<RegOrphan>();
    EXPECT_EQ(engine::registry::findType("RegOrphan"), nullptr);
    const auto& problems = engine::registry::problems();
    // Both fragments must occur in the same entry; other entries in the list are ignored.
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& p) {
        return p.find("RegOrphan") != std::string::npos && p.find("before a base") != std::string::npos;
    }));
}
