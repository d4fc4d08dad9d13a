// Following the tutorial as a new player would: the bot says what the tutorial shows as it changes, takes the
// first step the hint asks for, stands while the camera is away and walks to the places the guiding arrow points
// at that its own work would not take it to.
#include <algorithm>
#include <memory>

#include "game/bot/goal.h"
#include "game/bot/reporter.h"
#include "game/bot/walker.h"

namespace game {

namespace {

struct MarkerName {
    const char* marker;
    const char* step;
    bool walkThere;  // false: the bot's own work takes it there (bombs, mining)
};
constexpr MarkerName kMarkers[] = {
    {"FactoryMarker", "step 1: the bomb factory", false},
    {"TileZoneMarker", "step 2: the tile zone", false},
    {"RockStoreMarker", "step 3: the rock store", true},
    {"UpgradeMarker", "step 4: the upgrade area", true},
    {"GemStoreMarker", "side part: the gem store", false},
    {"SafariMarker", "side part: the safari", false},
};
const MarkerName* markerName(const std::string& name) {
    for (const MarkerName& m : kMarkers)
        if (name == m.marker) return &m;
    return nullptr;
}

// Seconds the bot waits at a place the arrow led it to for the place to do its part (a sale, a panel).
constexpr double kWaitAtPlace = 12.0;

class FollowTutorial final : public Goal {
public:
    std::string doing() const override { return "following the tutorial"; }
    bool passing() const override { return true; }

    void watch(BotContext& c) override {
        const TutorialView& t = c.view.tutorial;
        if (scene_ != c.view.scene) {
            scene_ = c.view.scene;
            hint_ = cameraAway_ = arrow_ = false;
            markers_.clear();
            pointedAt_.clear();
            visited_.clear();
            // Markers shown from the start were shown in an earlier game (a restart): nothing new to see.
            for (const auto& [name, at] : t.markers) markers_.push_back(name);
        }
        if (t.hint != hint_) c.report.say(t.hint ? "tutorial: the hint says move to start" : "tutorial: walked, hint gone");
        if (t.cameraAway != cameraAway_)
            c.report.say(t.cameraAway ? "tutorial: the camera flies off, the miner is held"
                                      : "tutorial: camera back on the miner");
        for (const auto& [name, at] : t.markers) {
            if (std::find(markers_.begin(), markers_.end(), name) != markers_.end()) continue;
            markers_.push_back(name);
            const MarkerName* m = markerName(name);
            c.report.say("tutorial " + std::string(m ? m->step : "marker") + " (" + name + " shown)");
            c.report.progress();
        }
        if (t.arrow && t.pointedAt != pointedAt_ && !t.pointedAt.empty())
            c.report.say("tutorial: the guiding arrow points at the " + t.pointedAt);
        if (arrow_ && !t.arrow) c.report.say("tutorial: guiding arrow hidden");
        hint_ = t.hint;
        cameraAway_ = t.cameraAway;
        arrow_ = t.arrow;
        if (t.arrow && !t.pointedAt.empty()) pointedAt_ = t.pointedAt;
        // A place the bot's own work takes it to needs no walk.
        if (t.arrow && !t.pointedAt.empty() && t.pointedAt != visited_) {
            const MarkerName* m = markerName(t.pointedAt);
            if (!m || !m->walkThere) visited_ = t.pointedAt;
        }
    }

    int score(const BotContext& c, bool) override {
        const TutorialView& t = c.view.tutorial;
        const bool leads = t.arrow && !t.pointedAt.empty() && t.pointedAt != visited_;
        return t.cameraAway || t.hint || leads ? urgency::kTutorial : 0;
    }

    Step step(BotContext& c) override {
        const TutorialView& t = c.view.tutorial;
        if (t.cameraAway) {
            c.walker.stand();  // held anyway: wait until the camera is back
            return Step::Done;
        }
        if (t.hint) {
            c.walker.steer(engine::Vec2(0.f, 1.f), 0.6f);  // a first step is all the hint asks for
            return Step::Done;
        }
        if (!c.walker.walkTo(flat(t.pointedAtPosition), 0.5f)) {
            since_ = c.now;
            return Step::Done;
        }
        c.walker.stand();
        if (c.now - since_ > kWaitAtPlace) visited_ = t.pointedAt;  // the place did nothing: go on
        return Step::Done;
    }

private:
    std::string scene_;
    bool hint_ = false, cameraAway_ = false, arrow_ = false;
    std::vector<std::string> markers_;
    std::string pointedAt_, visited_;
    double since_ = 0.0;
};

}  // namespace

std::unique_ptr<Goal> followTutorial() { return std::make_unique<FollowTutorial>(); }

}  // namespace game
