// Static events: order, no announcement without subscribers, unsubscribing while announcing, subscriptions that
// end with the component that made them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/object/event.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"

using engine::Event;

TEST(Events, AnnounceInSubscriptionOrderAndForgetUnsubscribed) {
    Event<int> event;
    std::vector<int> calls;
    auto a = event.subscribe([&](int v) { calls.push_back(10 + v); });
    event.subscribe([&](int v) { calls.push_back(20 + v); });
    event.announce(1);
    event.unsubscribe(a);
    event.announce(2);
    EXPECT_EQ(calls, (std::vector<int>{11, 21, 22}));
}

TEST(Events, UnsubscribingDuringAnnouncementIsSafe) {
    Event<> event;
    std::vector<int> calls;
    Event<>::Token second = 0;
    Event<>::Token first = event.subscribe([&] {
        calls.push_back(1);
        event.unsubscribe(first);
        event.unsubscribe(second);  // a later one: not called in this announcement either
    });
    second = event.subscribe([&] { calls.push_back(2); });
    event.subscribe([&] {
        calls.push_back(3);
        event.subscribe([&] { calls.push_back(4); });  // first called by the next announcement
    });
    event.announce();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    event.announce();
    EXPECT_EQ(calls, (std::vector<int>{3, 4}));
}

TEST(Events, WithoutSubscribersNothingIsAnnounced) {
    Event<int> event;
    EXPECT_FALSE(event.hasSubscribers());
    event.announce(5);  // no crash, no effect
    auto t = event.subscribe([](int) {});
    EXPECT_TRUE(event.hasSubscribers());
    event.unsubscribe(t);
    EXPECT_EQ(event.subscriberCount(), 0u);
}

namespace {

// A component that subscribes itself and never unsubscribes.
class Forgetful : public engine::Component {
public:
    static inline Event<> event;
    int* calls = nullptr;
    void onEnable() override {
        event.subscribe(*this, [this] { ++*calls; });
    }
};

}  // namespace

TEST(Events, ASubscriptionForAComponentEndsWhenTheComponentIsDestroyed) {
    engine::World world;
    int calls = 0;
    Forgetful* f = world.createObject("Forgetful")->addComponent<Forgetful>();
    f->calls = &calls;
    world.step(1.f / 60.f);
    Forgetful::event.announce();
    EXPECT_EQ(calls, 1);
    world.destroy(f->gameObject());
    world.step(1.f / 60.f);
    EXPECT_FALSE(Forgetful::event.hasSubscribers());
    Forgetful::event.announce();  // would call into the destroyed component
    EXPECT_EQ(calls, 1);
}
