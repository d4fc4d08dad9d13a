// Visiting the safari: once a pet works in the level, the bot walks into the safari, reads the panel's entries and
// taps one, which puts that animal to work; once per run, so the rest of the run goes to mining. Early in each
// level it also says which animals live in the meadow and whether they walk.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/input.h"
#include "game/bot/goal.h"
#include "game/bot/reporter.h"
#include "game/bot/walker.h"

namespace game {

namespace {

constexpr double kGiveUpSafari = 40.0;  // seconds to reach the panel before trying again later
constexpr double kSafariRetry = 30.0;   // and how long later
constexpr double kPanelSettle = 0.6;    // seconds the panel is on screen before the bot taps an entry
constexpr double kFirstLook = 1.0;      // seconds into the level before the bot looks at the meadow ...
constexpr double kWatch = 8.0;          // ... and how long it watches the animals there

class VisitSafari final : public Goal {
public:
    std::string doing() const override { return "visiting the safari"; }
    /// On the way to the panel: the helper may be hired or an animal freed first, and the visit goes on after.
    Engagement engagement() const override { return Engagement::Walking; }

    void newLevel(BotContext& c) override {
        visiting_ = false;
        levelStart_ = c.now;
        seen_.clear();
        seenAt_ = -1.0;
        noticed_ = false;
    }

    void watch(BotContext& c) override {
        const AnimalsView& a = c.view.animals;
        if (noticed_ || c.now - levelStart_ < kFirstLook) return;
        if (!a.hasSafari) {
            noticed_ = true;
            return;
        }
        if (seenAt_ < 0.0) {
            for (const AnimalView& animal : a.animals)
                if (a.inMeadow(animal)) seen_.push_back({animal.name, flat(animal.position), false});
            seenAt_ = c.now;
            return;
        }
        // An animal that left its first spot at any moment of the watch walks (it may come back to the same waypoint).
        for (const AnimalView& animal : a.animals)
            for (Seen& seen : seen_)
                if (!animal.caged && animal.name == seen.name && glm::length(flat(animal.position) - seen.first) > 0.3f)
                    seen.walked = true;
        if (c.now - seenAt_ < kWatch) return;
        noticed_ = true;
        std::string line;
        for (const Seen& seen : seen_) line += (line.empty() ? "" : ", ") + seen.name + (seen.walked ? " wandering" : " standing");
        c.report.say("safari: " + (line.empty() ? std::string("no animals") : line));
    }

    int score(const BotContext& c, bool) override {
        if (visiting_) return urgency::kErrand;
        const bool free = c.engagement == Engagement::Idle || c.engagement == Engagement::Walking || c.view.gateShown;
        if (!free || swapped_ || c.now < retryAt_ || !c.view.animals.hasSafari) return 0;
        // A freed animal outside the meadow is the one at work.
        const AnimalsView& a = c.view.animals;
        for (const AnimalView& animal : a.animals)
            if (!animal.caged && !a.inMeadow(animal)) return urgency::kSafari;
        return 0;
    }

    void begin(BotContext& c) override {
        visiting_ = true;
        since_ = c.now;
        panelAt_ = -1.0;
    }

    Step step(BotContext& c) override {
        const AnimalsView& a = c.view.animals;
        if (!a.hasSafari) return leave(c, true);
        if (!a.safariPanelShown) {
            if (c.now - since_ > kGiveUpSafari) {
                leave(c, true);  // the panel never opened
                c.walker.walkTo(flat(a.safariPosition), 0.5f);
                return Step::Done;
            }
            c.walker.walkTo(flat(a.safariPosition), 0.5f);
            return Step::Continue;
        }
        c.walker.stand();
        if (panelAt_ < 0.0) panelAt_ = c.now;
        if (c.now - panelAt_ < kPanelSettle) return Step::Continue;

        std::string shown;
        for (const SafariEntryView& entry : a.safariEntries) shown += (shown.empty() ? "" : ", ") + entry.animal;
        c.report.say("safari panel opened: " + (shown.empty() ? std::string("no animal to choose") : shown));
        if (a.safariEntries.empty()) return leave(c, true);
        const SafariEntryView& choice = a.safariEntries.front();
        c.input.click(choice.center.x, choice.center.y);
        c.report.say("put the " + choice.animal + " to work from the safari panel");
        swapped_ = true;
        c.report.progress();
        return leave(c, false);
    }

private:
    Step leave(BotContext& c, bool retry) {
        visiting_ = false;
        if (retry) retryAt_ = c.now + kSafariRetry;
        return Step::Done;
    }

    struct Seen {
        std::string name;
        engine::Vec2 first{0.f};  // where it stood at the first look
        bool walked = false;
    };
    bool visiting_ = false, swapped_ = false, noticed_ = false;
    double since_ = 0.0, panelAt_ = -1.0, retryAt_ = 0.0, levelStart_ = 0.0, seenAt_ = -1.0;
    std::vector<Seen> seen_;
};

}  // namespace

std::unique_ptr<Goal> visitSafari() { return std::make_unique<VisitSafari>(); }

}  // namespace game
