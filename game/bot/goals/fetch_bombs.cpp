// Fetching bombs: with the bag empty, or part-full while the bot is by the places anyway, it walks onto the
// factory's pad and stands there until the count sign says the bag is full (or the load settles); when no bomb comes
// it steps off the pad and back on, which the factory takes as a new visit.
#include <cmath>
#include <memory>

#include "game/bot/goal.h"
#include "game/bot/reporter.h"
#include "game/bot/run_tally.h"
#include "game/bot/walker.h"

namespace game {

namespace {

using engine::Vec2;

constexpr double kLoadSettled = 1.0;  // seconds without a new bomb that end a visit to the factory
constexpr double kNoBombs = 3.0;      // seconds on the pad without a bomb: step off and come back
constexpr float kTopUpReach = 12.f;   // world units from the factory pad within which a part-full bag is topped up

class FetchBombs final : public Goal {
public:
    std::string doing() const override { return "fetching bombs"; }
    Engagement engagement() const override { return Engagement::Loading; }

    int score(const BotContext& c, bool atWork) override {
        if (atWork) return urgency::kLoading;
        const SceneView& view = c.view;
        if (view.carriedBombs == 0) return urgency::kFetchBombs;
        // Back by the places with bombs to spare (after a sale): the factory next door tops the bag up, which saves
        // a walk back from a tower later.
        const bool nearby =
            view.hasFactory && glm::length(flat(view.factoryPad) - flat(view.playerPosition)) < kTopUpReach;
        const bool idle = c.engagement == Engagement::Idle;
        return idle && nearby && !view.bombBagFull && !view.gateShown ? urgency::kFetchBombs : 0;
    }

    void begin(BotContext& c) override {
        offPad_ = false;
        loadSince_ = lastLoadChange_ = c.now;
    }

    Step step(BotContext& c) override {
        const SceneView& view = c.view;
        if (!view.hasFactory) {
            c.walker.stand();
            return Step::Continue;
        }
        Vec2 p = flat(view.playerPosition), pad = flat(view.factoryPad);
        Vec2 half = view.factoryPadHalf;
        if (offPad_) {
            // Out of the factory's reach, so the next step in counts as a new visit.
            if (c.walker.walkTo(pad + Vec2(0.f, half.y + 1.6f), 0.4f)) offPad_ = false;
            loadSince_ = lastLoadChange_ = c.now;
            return Step::Continue;
        }
        bool onPad = std::abs(p.x - pad.x) < half.x - 0.3f && std::abs(p.y - pad.y) < half.y - 0.3f;
        if (!onPad) {
            c.walker.walkTo(pad, 0.3f);
            loadSince_ = lastLoadChange_ = c.now;
            return Step::Continue;
        }
        c.walker.stand();
        if (view.carriedBombs != c.previous.carriedBombs || view.factoryBombs > 0) lastLoadChange_ = c.now;
        // Bombs still gliding once the sign says full are the helper's, or spares the bag turns away.
        const bool settled = view.factoryBombs == 0 && c.now - lastLoadChange_ > kLoadSettled;
        if (view.carriedBombs > 0 && (view.bombBagFull || settled)) {
            c.tally.loads += 1;
            c.report.say("bombs loaded: " + std::to_string(view.carriedBombs));
            return Step::Done;
        }
        if (view.carriedBombs == 0 && view.factoryBombs == 0 && c.now - loadSince_ > kNoBombs) offPad_ = true;
        return Step::Continue;
    }

private:
    bool offPad_ = false;
    double loadSince_ = 0.0, lastLoadChange_ = 0.0;
};

}  // namespace

std::unique_ptr<Goal> fetchBombs() { return std::make_unique<FetchBombs>(); }

}  // namespace game
