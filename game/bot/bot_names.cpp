/*
 * Checks that a level scene holds the objects the autoplay bot looks up by name, so that a renamed
 * one shows up as a validation error. A first walk decides whether the scene is a level at all;
 * other scenes pass unchecked. A second walk collects one flag for each name, and the calls to
 * require then turn the missing ones into errors.
 */
#include "game/bot/bot_names.h"

#include <string>

#include "engine/data/project.h"
#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace game {

using namespace bot_names;

void checkBotNames(engine::ValidationContext& v) {
    const auto& roots = v.roots();
    bool level = false;
    // A level scene is one with a level manager (by its registered name: the bot knows no game component).
    for (engine::GameObject* root : roots)
        root->visit(true, [&](const engine::GameObject& g) {
            // Once level is true the or skips the type lookup for the remaining components and
            // roots.
            for (const auto& c : g.components()) level = level || engine::typeNameOf(*c) == "LevelManager";
            return !level;
        });
    if (!level) return;

    // The ground must match in name and layer on the same object; the name on another layer does
    // not count.
    const int groundLayer = engine::project().layerIndex("Ground");
    bool miner = false, bombStack = false, rockStack = false, finalTower = false, factory = false, pad = false,
         gate = false, fade = false, ground = false, button = false, bagFull = false, money = false,
         upgradeArea = false, upgradePanel = false, saleArea = false, belt = false;
    for (engine::GameObject* root : roots) {
        if (root->compareTag(kPlayerTag)) {
            miner = true;
            // The flags add up over all roots with the player's tag, so one of them having the
            // stack is enough.
            bombStack = bombStack || root->transform().find(kBombStack);
            rockStack = rockStack || root->transform().find(kRockStack);
        }
        // These four are compared with roots only: an object of that name deeper in the tree
        // leaves the flag false and is reported.
        gate = gate || root->name() == kGate;
        upgradeArea = upgradeArea || root->name() == kUpgradeArea;
        saleArea = saleArea || root->name() == kSaleArea;
        belt = belt || root->name() == kBelt;
        // This walk goes through inactive objects too, as the panels and the fade may be hidden
        // when the scene is checked.
        root->visit(true, [&](const engine::GameObject& g) {
            const std::string& name = g.name();
            finalTower = finalTower || name == kFinalTower;
            fade = fade || name == kFade;
            button = button || name == kDynamiteButton;
            bagFull = bagFull || name == kBagFull;
            money = money || name == kMoneyText;
            upgradePanel = upgradePanel || name == kUpgradePanel;
            ground = ground || (name == kGround && g.layer() == groundLayer);
            if (name == kFactory) {
                factory = true;
                pad = pad || g.transform().find(kFactoryPad);
            }
            // No early stop here, unlike the first walk, since every name has to be looked for.
            return true;
        });
    }
    // Reports and carries on, so one check lists all the missing names together.
    auto require = [&](bool present, std::string what, const char* name, const char* where = "") {
        if (!present)
            v.error("", "the autoplay bot needs " + what + " \"" + name + "\"" + where +
                            " in a level scene (content/README.md lists its names)");
    };
    require(miner, "a root object tagged", kPlayerTag, " (the miner)");
    // Asked only if there is a miner: without one, the line above is the single error instead of
    // three. The factory and its pad work the same way below.
    require(!miner || bombStack, "an object below the miner named", kBombStack);
    require(!miner || rockStack, "an object below the miner named", kRockStack);
    require(finalTower, "an object named", kFinalTower);
    require(factory, "an object named", kFactory);
    require(!factory || pad, "an object below the factory named", kFactoryPad);
    require(gate, "a root object named", kGate);
    require(upgradeArea, "a root object named", kUpgradeArea);
    require(saleArea, "a root object named", kSaleArea);
    require(belt, "a root object named", kBelt);
    require(ground, "an object named", kGround, " on the Ground layer");
    require(fade, "an object named", kFade);
    require(button, "an object named", kDynamiteButton);
    require(bagFull, "an object named", kBagFull);
    require(money, "an object named", kMoneyText);
    require(upgradePanel, "an object named", kUpgradePanel);
}

}  // namespace game
