// Handles: using a dead Ref through -> or * stops a debug build at once, naming the type and the line that used it.
#include <gtest/gtest.h>

#include <string>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/object/world.h"

namespace {

using engine::GameObject;
using engine::Ref;

[[maybe_unused]] const int kUseLine = __LINE__ + 6;  // the line of ref->name() below
[[maybe_unused]] void useADeadRef() {
    engine::World world;
    Ref<GameObject> ref = world.createObject("Doomed");
    world.destroy(*ref);
    world.step(1.f / 60.f);  // destruction happens at the end of the frame
    ref->name();
}

TEST(RefDeathTest, UsingADeadRefFailsLoudlyWithItsTypeAndTheCallingLine) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds do not check (the asan and debug presets do)";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(useADeadRef(), "a dead or empty Ref<engine::GameObject> was used through -> in .*useADeadRef.* at "
                                ".*ref_test.cpp:" + std::to_string(kUseLine));
    EXPECT_DEATH((void)*Ref<engine::Transform>(), "Ref<engine::Transform> was used through \\*");
#endif
}

}  // namespace
