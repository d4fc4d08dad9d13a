// The autoplay bot and the helper worker (AutoplayBot members; the rest of the bot is in autoplay_bot.cpp).
#include "game/bot/bot_helper.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/data/project.h"
#include "engine/object/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/bot/autoplay_bot.h"

namespace {

using engine::Vec2;
using namespace bot_names;

// Drops the height, so distances and walking targets lie on the ground plane; the world's z
// becomes the y of the result.
Vec2 flat(engine::Vec3 v) { return {v.x, v.z}; }

constexpr float kHelperReach = 0.8f;    // from the helper's centre: well inside its trigger
constexpr double kGiveUpBuying = 30.0;  // seconds without the panel offering its button
constexpr double kClickSettle = 1.0;    // seconds for a press to show on the money and the sign
constexpr float kHelperWorkReach = 5.f; // a tower this close to the helper (and nearer it than the miner) is its

}  // namespace

// Builds a fresh sight from the active roots on each call, so nothing carries over from an earlier
// look. The first active root with the helper's tag is taken and later ones are ignored. The price
// comes from a text under the sign that starts with a digit: "250" gives 250, while "$250" is
// skipped and leaves -1, which buyHelper refuses to act on.
HelperSight observeHelper(engine::World& world) {
    HelperSight sight;
    const int uiLayer = engine::project().layerIndex("UI");
    for (engine::GameObject* root : world.roots()) {
        if (!root->activeInHierarchy()) continue;
        if (!sight.present && root->compareTag(kHelperTag)) {
            sight.present = true;
            sight.position = root->transform().position();
            if (engine::Transform* sign = root->transform().find(kHelperPrice))
                if (sign->gameObject().activeInHierarchy()) {
                    sight.locked = true;
                    for (auto* text : sign->gameObject().getComponentsInChildren<engine::Text>())
                        if (!text->text.empty() && std::isdigit(static_cast<unsigned char>(text->text[0])))
                            sight.price = std::atoi(text->text.c_str());
                }
        }
        // The panel is part of the HUD: only the UI's roots need a look.
        if (root->layer() == uiLayer)
            root->visit(false, [&](const engine::GameObject& g) {
                if (g.name() == kHelperPanel) sight.panelShown = true;
                return true;
            });
    }
    if (sight.panelShown)
        for (const engine::VisibleButton& b : engine::ui::visibleButtons(world))
            if (b.name == kHelperButton) {
                sight.buttonPressable = true;
                sight.buttonCenter = b.center;
            }
    return sight;
}

void AutoplayBot::lookAtHelper() { helper_.sight = observeHelper(world_); }

// Reports the level just left before its name and tile count are overwritten; hires and
// tilesBroken are kept, as they count over the whole run. The last lines read the stored sight, so
// lookAtHelper has to run in the new scene first.
void AutoplayBot::helperNewLevel() {
    if (!helper_.levelScene.empty() && helper_.levelTiles > 0)
        say("the helper broke " + std::to_string(helper_.levelTiles) + " tile(s) in " + helper_.levelScene);
    helper_.levelScene = scene_;
    helper_.buying = helper_.gaveUp = false;
    helper_.levelTiles = 0;
    const HelperSight& h = helper_.sight;
    if (h.present)
        say(h.locked ? std::string("helper: locked") : std::string("helper: already hired"));
}

// Meant to be called repeatedly: true means it is steering the miner for the helper, false leaves
// the miner to other work. An attempt walks to the helper, presses the button once it shows, then
// waits for the result.
bool AutoplayBot::buyHelper(const SceneView& view) {
    HelperPlay& hp = helper_;
    const HelperSight& h = hp.sight;
    if (!hp.buying) {
        bool free = goal_ == Goal::None || goal_ == Goal::Tower || goal_ == Goal::Pickup;
        if (!free || view.gateShown || hp.gaveUp || !h.present || !h.locked || h.price < 0 || view.money < h.price) return false;
        hp.buying = true;
        hp.buyingSince = now_;
        hp.clickedAt = -1.0;
        goal_ = Goal::None;
        say("going to hire the helper for " + std::to_string(h.price) + " (money " + std::to_string(view.money) + ")");
    }
    // A pending press is judged before the give-up test below. In the other order, the vanished
    // price sign would end the attempt without counting the hire.
    if (hp.clickedAt >= 0.0) {
        stand();
        // Needs both signs of a purchase: the price sign gone and less money than before the
        // press, such as 300 falling to 50 for a price of 250.
        if (!h.locked && view.money < hp.moneyBeforeBuy) {
            hp.hires += 1;
            hp.buying = false;
            say("hired the helper for " + hp.priceShown + ": money " + std::to_string(hp.moneyBeforeBuy) + " -> " +
                std::to_string(view.money));
            progress();
        } else if (now_ - hp.clickedAt > kClickSettle) {
            hp.clickedAt = -1.0;  // the press did not take: look again
        }
        return hp.buying;
    }
    // The time runs from the start of the attempt, so repeated presses do not extend it. If the
    // helper is still locked, gaveUp blocks new attempts until helperNewLevel clears it.
    if (now_ - hp.buyingSince > kGiveUpBuying || !h.locked) {
        hp.buying = false;
        hp.gaveUp = h.locked;
        if (h.locked) say("gave up hiring the helper: the panel offered no purchase");
        return false;
    }
    if (h.panelShown && h.buttonPressable) {
        stand();
        // Taken before the click, since the next calls compare the money with it.
        hp.moneyBeforeBuy = view.money;
        hp.priceShown = h.price >= 0 ? std::to_string(h.price) : "?";
        hp.clickedAt = now_;
        input_.click(h.buttonCenter.x, h.buttonCenter.y);
        return true;
    }
    walkTo(view, flat(h.position), kHelperReach);
    return true;
}

// Equal money and price is not saving, because buyHelper can already start then.
bool AutoplayBot::savingForHelper(const SceneView& view) const {
    const HelperSight& h = helper_.sight;
    return h.present && h.locked && !helper_.gaveUp && h.price > view.money;
}

// Credits a tile by distance alone: with the helper 3 away and the miner 4, it counts; with the
// miner 2 away, or the helper 6, it does not. A tie goes to the miner.
void AutoplayBot::countHelperBreak(const TowerView& tower, engine::Vec3 playerPosition) {
    const HelperSight& h = helper_.sight;
    if (!h.present || h.locked) return;
    float fromHelper = glm::length(flat(tower.position) - flat(h.position));
    float fromMiner = glm::length(flat(tower.position) - flat(playerPosition));
    if (fromHelper < kHelperWorkReach && fromHelper < fromMiner) {
        helper_.tilesBroken += 1;
        helper_.levelTiles += 1;
    }
}

std::string AutoplayBot::helperSummary() const {
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: helper: hired %d time(s), %d tile(s) broken by the helper",
                  helper_.hires, helper_.tilesBroken);
    return line;
}
