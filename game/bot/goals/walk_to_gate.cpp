// Walking to the gate once it shows (after what lies about is collected and the money is spent), into it, and
// waiting there for the screen to fade; a gate that does not fade is stepped out of and walked into again.
#include <cmath>
#include <memory>

#include "game/bot/goal.h"
#include "game/bot/reporter.h"
#include "game/bot/walker.h"

namespace game {

namespace {

constexpr double kFadeWait = 3.0;  // seconds in the gate without a fade before stepping out
constexpr double kRetreat = 1.5;   // seconds of stepping out

class WalkToGate final : public Goal {
public:
    std::string doing() const override { return "walking to the gate"; }

    void newLevel(BotContext&) override {
        entered_ = fadeSaid_ = false;
        retreatUntil_ = 0.0;
    }

    void watch(BotContext& c) override {
        if (entered_ && !fadeSaid_ && c.view.fadeAlpha >= 0.99f) {
            fadeSaid_ = true;
            c.report.say("screen faded out");
        }
    }

    int score(const BotContext& c, bool) override {
        if (entered_) return urgency::kInTheGate;
        return c.view.gateShown ? urgency::kGate : 0;
    }

    Step step(BotContext& c) override {
        if (entered_) {
            if (c.now - enteredAt_ > kFadeWait && c.view.fadeAlpha < 0.05f) {
                entered_ = false;
                retreatUntil_ = c.now + kRetreat;
            }
            c.walker.stand();
            return Step::Continue;
        }
        engine::Vec2 p = flat(c.view.playerPosition), gate = flat(c.view.gatePosition);
        if (c.now < retreatUntil_) {
            c.walker.walkTo(gate + engine::Vec2(0.f, -2.5f), 0.3f);
            return Step::Continue;
        }
        if (std::abs(p.x - gate.x) < 1.0f && std::abs(p.y - gate.y) < 0.7f) {
            entered_ = true;
            enteredAt_ = c.now;
            c.walker.stand();
            c.report.say("walked into the gate");
            return Step::Continue;
        }
        c.walker.walkTo(gate, 0.2f);
        return Step::Continue;
    }

private:
    bool entered_ = false, fadeSaid_ = false;
    double enteredAt_ = 0.0, retreatUntil_ = 0.0;
};

}  // namespace

std::unique_ptr<Goal> walkToGate() { return std::make_unique<WalkToGate>(); }

}  // namespace game
