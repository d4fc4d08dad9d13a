// The register lists' contract: registering a type again changes nothing, a type listed before the base it names
// is refused as a problem, and a field registered through STACKMINE_FIELD is named after its member. Each test
// registers inside a RegistryScope, which must hand the registry back as it was: a problem left behind would fail
// every later scene load of the process.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/registry.h"

namespace {

// Registers a few small types in the engine's registry and looks them up again by name, by C++
// type and through the problem list. RegDerived names RegBase as its base, so RegBase has to be
// registered first; RegOrphan names a base that no test registers, which produces a problem on
// purpose. The registry is shared by the process and may already hold other entries, so sizes are
// compared with values taken beforehand rather than with fixed numbers.
struct RegBase : engine::Component {
    int shared_ = 0;
    static void describe(engine::ComponentType<RegBase>& type) { STACKMINE_FIELD(type, shared_); }
};

struct RegDerived : RegBase {
    float _speed = 0.f;
    static void describe(engine::ComponentType<RegDerived>& type) {
        type.base<RegBase>();
        // The leading underscore stays in the registered name, while the trailing one of shared_
        // is dropped.
        STACKMINE_FIELD(type, _speed);
    }
};

// Left unregistered by every test here; registering it first would take away the problem that
// RegOrphan is meant to cause.
struct RegOrphanBase : engine::Component {
    static void describe(engine::ComponentType<RegOrphanBase>&) {}
};

struct RegOrphan : RegOrphanBase {
    static void describe(engine::ComponentType<RegOrphan>& type) { type.base<RegOrphanBase>(); }
};

enum class RegMood { Calm, Cross };
void describe(engine::EnumType<RegMood>& type) { type.value("Calm", RegMood::Calm).value("Cross", RegMood::Cross); }

// Keeps the order of fields(), so the comparison also checks that inherited fields come first.
std::vector<std::string> fieldNames(const engine::ComponentTypeInfo& type) {
    std::vector<std::string> names;
    for (const engine::FieldInfo* f : type.fields()) names.push_back(f->name);
    return names;
}

}  // namespace

TEST(Registry, RegisteringTwiceKeepsOneTypeAndAFieldIsNamedAfterItsMember) {
    engine::RegistryScope scope;
    const std::size_t problems = engine::registry::problems().size();
    engine::registerComponent<RegBase>();
    engine::registerComponent<RegDerived>();
    // The repeat under test; a second type or doubled fields would show in the checks below.
    engine::registerComponent<RegDerived>();

    const engine::ComponentTypeInfo* derived = engine::registry::findType("RegDerived");
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(fieldNames(*derived), (std::vector<std::string>{"shared", "_speed"})) << "base fields first, one '_' off";
    EXPECT_EQ(engine::registry::problems().size(), problems) << "registering again is no problem";
}

TEST(Registry, ATypeListedBeforeItsBaseIsAProblemNotARegistration) {
    engine::RegistryScope scope;
    engine::registerComponent<RegOrphan>();
    EXPECT_EQ(engine::registry::findType("RegOrphan"), nullptr);
    const auto& problems = engine::registry::problems();
    // Searches the whole list, as other problems may stand before this one.
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& p) {
        return p.find("RegOrphan") != std::string::npos && p.find("before a base") != std::string::npos;
    }));
}

TEST(Registry, AScopeUnregistersTypesEnumsAndProblemsAddedInItAndTheyCanBeRegisteredAgain) {
    const std::size_t types = engine::registry::allTypes().size();
    // A copy, not a reference, since the list itself grows inside the scope.
    const std::vector<std::string> problems = engine::registry::problems();
    // The second round shows that nothing stayed behind: if RegMood had kept its two values,
    // registering it again could list four.
    for (int round = 0; round < 2; ++round) {
        {
            // The scope ends with the inner block, so the checks after it see the registry already
            // restored.
            engine::RegistryScope scope;
            engine::registerComponent<RegBase>();
            engine::registerComponent<RegDerived>();
            engine::registerEnum<RegMood>();
            engine::registerComponent<RegOrphan>();
            ASSERT_NE(engine::registry::findType("RegDerived"), nullptr) << "round " << round;
            const engine::EnumTypeInfo* mood = engine::registry::findEnum("RegMood");
            ASSERT_NE(mood, nullptr);
            EXPECT_EQ(mood->values().size(), 2u) << "round " << round << ": values listed once";
            // RegOrphan has added a problem, so there is one for the scope to take back.
            EXPECT_GT(engine::registry::problems().size(), problems.size());
        }
        EXPECT_EQ(engine::registry::findType("RegBase"), nullptr);
        EXPECT_EQ(engine::registry::findType("RegDerived"), nullptr);
        // Looked up by C++ type as well, since a type gone by name could still be found this way.
        EXPECT_EQ(engine::registry::typeOf(std::type_index(typeid(RegDerived))), nullptr);
        EXPECT_EQ(engine::registry::findEnum("RegMood"), nullptr);
        EXPECT_EQ(engine::EnumType<RegMood>::registered(), nullptr);
        EXPECT_EQ(engine::registry::allTypes().size(), types);
        EXPECT_EQ(engine::registry::problems(), problems);
    }
}
