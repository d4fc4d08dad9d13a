#include "game/bot/economy_view.h"

#include <cstdlib>

#include "engine/object/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/bot/bot_names.h"

namespace game {

using namespace bot_names;

EconomyView observeEconomy(engine::World& world) {
    EconomyView view;
    // Every part of the economy a player walks to is a root object of the level (coins are made as roots too).
    for (engine::GameObject* root : world.roots()) {
        if (!root->activeInHierarchy() || root->destroyRequested()) continue;
        const std::string& name = root->name();
        engine::Transform& t = root->transform();
        if (name == kSaleArea) {
            view.hasSale = true;
            view.salePad = t.position();
        } else if (name == kBelt) {
            // The belt runs along its own +z from its start; its length is its scale there.
            auto* surface = root->getComponentInChildren<engine::MeshRenderer>();
            view.beltShown = surface && surface->enabled();
            view.beltStart = t.position();
            view.beltEnd = t.transformPoint(engine::Vec3(0.f, 0.f, 1.f));
        } else if (root->compareTag(kCoinTag)) {
            view.coins.push_back({root, t.position()});
        } else if (name == kGemTrade) {
            view.hasGemTrade = true;
            view.gemTradePad = t.position();
            if (engine::Transform* sign = t.find(kGemShop)) {
                view.gemShopLocked = sign->gameObject().activeInHierarchy();
                if (engine::Transform* missing = sign->find(kGemShopMissing))
                    if (auto* text = missing->gameObject().getComponent<engine::Text>())
                        view.gemShopMissing = std::atoi(text->text.c_str());
            }
        }
    }
    return view;
}

}  // namespace game
