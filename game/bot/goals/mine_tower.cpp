// Mining a tower: the bot picks the nearest tower worth mining (those above their last tile first; the final
// tower once it is open), walks to a free spot beside it, turns to face it so the look-ahead finds it and stands
// while the bombs fly; a spot where nothing happens is traded for another, a tower that cannot be mined is left
// for a while. A dynamite takes a short tower down at once where its blast cannot reach another tower.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/ui/input.h"
#include "game/bot/goal.h"
#include "game/bot/reporter.h"
#include "game/bot/walker.h"

namespace game {

namespace {

using engine::Vec2;

// The distances follow the miner (capsule radius 0.4, look-ahead reach 2.8 from a point 0.2 in front of it) and the
// tiles (1.3 wide).
constexpr float kStandRadius = 2.05f;   // from a tower's centre to where the miner stands to mine it
constexpr float kFacingTolerance = 6.f; // degrees
constexpr double kQuietTower = 6.0;     // seconds at a tower with bombs and nothing happening: try another spot
constexpr double kLandingWait = 4.0;    // seconds to let the last bombs land before leaving a tower
constexpr double kSkipTower = 60.0;     // seconds a tower that could not be mined is left alone
constexpr double kApproachTime = 25.0;  // seconds to reach a spot before trying another
constexpr double kFaceTime = 2.0;       // seconds to face the tower before trying another spot
constexpr int kSpotTries = 4;           // spots tried before the tower is left
constexpr float kDynamiteReach = 2.2f;  // every tile of the tower this close (the blast reaches 2.5)
constexpr float kDynamiteSafe = 3.2f;   // and no other tower's tile this close when a dynamite is placed

// Distance from a point to the box of a tile standing at `tile` (tiles are 1.3 x 1 x 1.3).
float distanceToTile(engine::Vec3 point, engine::Vec3 tile) {
    engine::Vec3 half(0.65f, 0.5f, 0.65f);
    engine::Vec3 d = glm::max(glm::abs(point - tile) - half, engine::Vec3(0.f));
    return glm::length(d);
}

class MineTower final : public Goal {
public:
    std::string doing() const override { return "mining " + tower_; }
    Engagement engagement() const override {
        return tower_.empty() || phase_ == Phase::Approach ? Engagement::Walking : Engagement::Mining;
    }

    void newLevel(BotContext&) override {
        tower_.clear();
        skipped_.clear();
        dynamiteUsed_ = false;
    }

    int score(const BotContext& c, bool atWork) override {
        // The last bombs are still in the air: walking off now would take their aim away.
        if (atWork && c.view.carriedBombs == 0 && c.view.flyingBombs > 0 &&
            c.now - c.facts.lastThrowOrBreak < kLandingWait)
            return urgency::kLanding;
        return urgency::kMine;
    }

    void begin(BotContext&) override { tower_.clear(); }

    Step step(BotContext& c) override {
        const SceneView& view = c.view;
        if (view.carriedBombs == 0) {
            c.walker.stand();  // waiting for the landing
            return Step::Continue;
        }
        const TowerView* tower = find(view, tower_);
        if (!tower || tower->standing == 0) {
            tower = choose(c);
            if (!tower) {
                tower_.clear();
                c.walker.stand();
                return Step::Done;
            }
            tower_ = tower->name;
            phase_ = Phase::Approach;
            spotTurn_ = spotFailures_ = 0;
            dynamiteUsed_ = false;
            phaseSince_ = c.now;
            if (!pickSpot(c, *tower)) {
                skipped_[tower_] = c.now;
                tower_.clear();
                return Step::Done;
            }
        }
        Vec2 p = flat(view.playerPosition), centre = flat(tower->position);
        switch (phase_) {
            case Phase::Approach:
                if (c.walker.walkTo(spot_, 0.25f)) {
                    phase_ = Phase::Face;
                    phaseSince_ = c.now;
                } else if (c.now - phaseSince_ > kApproachTime) {
                    return tryAnotherSpot(c, *tower);
                }
                return Step::Continue;
            case Phase::Face:
                if (angleDegrees(flat(view.playerForward), centre - p) < kFacingTolerance) {
                    c.walker.stand();
                    phase_ = Phase::Mine;
                    phaseSince_ = c.facts.lastThrowOrBreak = c.now;
                } else if (c.now - phaseSince_ > kFaceTime) {
                    return tryAnotherSpot(c, *tower);
                } else {
                    c.walker.steer(normalized(centre - p), 0.22f);  // a nudge turns the miner without taking it far
                }
                return Step::Continue;
            case Phase::Mine:
                c.walker.stand();
                if (glm::length(p - spot_) > 1.2f) {
                    phase_ = Phase::Approach;  // pushed away
                    phaseSince_ = c.now;
                    return Step::Continue;
                }
                if (angleDegrees(flat(view.playerForward), centre - p) > 25.f) {
                    phase_ = Phase::Face;
                    phaseSince_ = c.now;
                    return Step::Continue;
                }
                placeDynamite(c, *tower);
                if (c.now - c.facts.lastThrowOrBreak > kQuietTower && view.flyingBombs == 0)
                    return tryAnotherSpot(c, *tower);
                return Step::Continue;
        }
        return Step::Continue;
    }

private:
    enum class Phase { Approach, Face, Mine };

    static const TowerView* find(const SceneView& view, const std::string& name) {
        for (const TowerView& t : view.towers)
            if (!name.empty() && t.name == name) return &t;
        return nullptr;
    }

    const TowerView* choose(const BotContext& c) {
        const SceneView& view = c.view;
        // Towers with more than their last tile first. Once every tower is down to its last tile the final tower
        // is open: then the nearest of it and the last tiles (the final tower takes no damage before that).
        const bool finalOpen = view.ordinaryTowersDown();
        for (int pass = 0; pass < 2; ++pass) {
            for (int round = 0; round < 2; ++round) {
                const TowerView* best = nullptr;
                float bestDistance = 1e9f;
                for (const TowerView& t : view.towers) {
                    if (t.standing == 0) continue;
                    bool wanted = round == 0 ? !t.final && t.standing >= 2 : (t.final ? finalOpen : true);
                    if (!wanted) continue;
                    auto skipped = skipped_.find(t.name);
                    if (skipped != skipped_.end() && c.now - skipped->second < kSkipTower) continue;
                    float d = glm::length(flat(t.position) - flat(view.playerPosition));
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = &t;
                    }
                }
                if (best) return best;
            }
            skipped_.clear();  // everything left was given up on: try again
        }
        return nullptr;
    }

    bool pickSpot(const BotContext& c, const TowerView& tower) {
        Vec2 centre = flat(tower.position), p = flat(c.view.playerPosition);
        std::vector<std::pair<float, Vec2>> spots;
        for (int k = 0; k < 16; ++k) {
            float a = glm::radians(22.5f * static_cast<float>(k));
            Vec2 spot = centre + kStandRadius * Vec2(std::sin(a), -std::cos(a));
            if (c.walker.grid().blocked(spot)) continue;
            spots.emplace_back(glm::length(spot - p), spot);
        }
        if (spots.empty()) return false;
        std::sort(spots.begin(), spots.end(), [](auto& a, auto& b) { return a.first < b.first; });
        spot_ = spots[static_cast<std::size_t>(spotTurn_) % spots.size()].second;
        return true;
    }

    Step tryAnotherSpot(BotContext& c, const TowerView& tower) {
        spotFailures_ += 1;
        if (spotFailures_ >= kSpotTries) {
            skipped_[tower.name] = c.now;
            tower_.clear();
            c.walker.stand();
            return Step::Done;
        }
        spotTurn_ += 3;
        pickSpot(c, tower);
        phase_ = Phase::Approach;
        phaseSince_ = c.now;
        return Step::Continue;
    }

    void placeDynamite(BotContext& c, const TowerView& tower) {
        const SceneView& view = c.view;
        if (!view.dynamiteButton || dynamiteUsed_ || tower.standing < 2) return;
        // It lands at the miner's feet and blasts what is in its range: the whole tower, or the tiles above the
        // blast would be left hanging out of reach.
        for (const engine::Vec3& tile : tower.tiles)
            if (distanceToTile(view.playerPosition, tile) > kDynamiteReach) return;
        for (const TowerView& other : view.towers) {
            if (other.name == tower.name) continue;
            for (const engine::Vec3& tile : other.tiles)
                if (distanceToTile(view.playerPosition, tile) < kDynamiteSafe) return;
        }
        dynamiteUsed_ = true;
        c.input.click(view.dynamiteButtonCenter.x, view.dynamiteButtonCenter.y);
        c.report.say("dynamite placed at " + tower.name);
        c.facts.lastThrowOrBreak = c.facts.dynamiteAt = c.now;
        c.facts.dynamiteTower = tower.name;
    }

    std::string tower_;  // the tower being mined; empty: none chosen
    Phase phase_ = Phase::Approach;
    Vec2 spot_{0.f};
    int spotTurn_ = 0, spotFailures_ = 0;
    double phaseSince_ = 0.0;
    bool dynamiteUsed_ = false;
    std::map<std::string, double> skipped_;
};

}  // namespace

std::unique_ptr<Goal> mineTower() { return std::make_unique<MineTower>(); }

}  // namespace game
