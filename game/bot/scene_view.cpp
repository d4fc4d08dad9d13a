/*
 * Builds the bot's picture of the open scene from nothing on each call. One walk over all objects
 * sorts them by tag, name and layer into the view and sets aside the miner, its two stacks and the
 * solid colliders. What depends on the whole walk follows: the carried items, the obstacles
 * without the miner's own body, and the buttons' places on screen. The parts for economy, helper,
 * animals, tutorial and prototype come last, each from its own observer.
 */
#include "game/bot/scene_view.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/data/project.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/bot/bot_names.h"

namespace game {

namespace {

using namespace bot_names;

// The miner is about this tall: anything entirely above it (a floating tile) is no obstacle.
constexpr float kMinerHeight = 1.8f;

// Walks the objects for observeScene(), which also needs the hidden ones, so the callback has to
// test for itself whether an object is active. The const is cast away because the view keeps plain
// pointers to what it saw.
void visitAll(engine::World& world, const std::function<void(engine::GameObject&)>& fn) {
    for (engine::GameObject* root : world.roots())
        root->visit(true, [&](const engine::GameObject& g) {
            fn(const_cast<engine::GameObject&>(g));
            return true;
        });
}

bool under(const engine::GameObject& g, const engine::GameObject& ancestor) {
    return g.transform().isDescendantOf(&ancestor.transform());
}

// World-space box holding the collider's shape.
void shapeBounds(const engine::Collider& c, engine::Vec3& lo, engine::Vec3& hi) {
    const engine::Transform& t = c.transform();
    // The shape's sizes are in the collider's own space; position, rotation and scale come in with
    // the matrix below.
    engine::ShapeDesc s = c.shape();
    engine::Vec3 half;
    switch (s.kind) {
        case engine::ShapeDesc::Box: half = s.size * 0.5f; break;
        case engine::ShapeDesc::Sphere: half = engine::Vec3(s.radius); break;
        case engine::ShapeDesc::Capsule: {
            half = engine::Vec3(s.radius);
            // The height spans the whole capsule, and the half-length never goes below the radius:
            // radius 0.5 with height 2 gives 1 along the axis, with height 0.6 it stays 0.5. The
            // clamp keeps the axis a valid index.
            half[std::clamp(s.direction, 0, 2)] = std::max(s.radius, s.height * 0.5f);
            break;
        }
    }
    // Starts inside out, so the first corner sets both bounds.
    lo = engine::Vec3(1e9f);
    hi = engine::Vec3(-1e9f);
    const engine::Mat4 toWorld = t.worldMatrix();
    // The bits of i choose the sign on each axis, so 0 to 7 covers the eight corners: 5 is +x, -y,
    // +z. All of them are needed because a rotated box can have its extremes at any corner.
    for (int i = 0; i < 8; ++i) {
        engine::Vec3 corner = c.center() + engine::Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                        i & 4 ? half.z : -half.z);
        engine::Vec3 w = engine::Vec3(toWorld * engine::Vec4(corner, 1.f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
}

}  // namespace

int SceneView::standingOrdinaryTiles() const {
    int n = 0;
    for (const TowerView& t : towers)
        if (!t.final) n += t.standing;
    return n;
}

int SceneView::standingTiles() const {
    int n = 0;
    for (const TowerView& t : towers) n += t.standing;
    return n;
}

// The pointer leads into this view's own list, so it must not outlive the view or a change to its
// towers. Null when no final tower was seen.
const TowerView* SceneView::finalTower() const {
    for (const TowerView& t : towers)
        if (t.final) return &t;
    return nullptr;
}

// A tower counts as down with one tile left, so this can be true while standingOrdinaryTiles() is
// not zero. Ordinary towers at 1 and 0 beside a final one at 40 give true, a single ordinary one
// at 2 gives false, and a scene without towers gives true.
bool SceneView::ordinaryTowersDown() const {
    return std::all_of(towers.begin(), towers.end(), [](const TowerView& t) { return t.final || t.standing <= 1; });
}

SceneView observeScene(engine::World& world) {
    SceneView view;
    view.scene = world.sceneName();
    const engine::ProjectSettings& project = engine::project();
    const int pickupLayer = project.layerIndex("Pickup");
    const int bombLayer = project.layerIndex("Bomb");
    const int groundLayer = project.layerIndex("Ground");
    const int dropLayer = project.layerIndex("Drop");

    engine::GameObject* player = nullptr;
    engine::GameObject* bombStack = nullptr;
    engine::GameObject* rockStack = nullptr;
    // Holds places in view.towers instead of pointers, since the list may move its elements as it
    // grows.
    std::map<engine::GameObject*, std::size_t> towerIndex;
    std::vector<engine::Collider*> colliders;
    bool dynamiteButtonShown = false;

    visitAll(world, [&](engine::GameObject& g) {
        const bool shown = g.activeInHierarchy();
        // Takes the first active root with the player tag; later ones are passed over.
        if (!player && shown && g.compareTag(kPlayerTag) && !g.transform().parent()) {
            player = &g;
            if (engine::Transform* stack = g.transform().find(kBombStack)) bombStack = &stack->gameObject();
            if (engine::Transform* stack = g.transform().find(kRockStack)) rockStack = &stack->gameObject();
        }
        // Stands before the return for hidden objects because built counts a tower's hidden tiles
        // too, while standing takes only those shown and not about to be destroyed.
        if (g.compareTag(kTileTag) && g.transform().parent()) {
            engine::GameObject* tower = &g.transform().parent()->gameObject();
            // The list's size is the slot a new tower will get: the first tile of a third tower
            // stores 2, and its later tiles find that entry again.
            auto [it, fresh] = towerIndex.emplace(tower, view.towers.size());
            if (fresh) {
                TowerView t;
                t.object = tower;
                t.name = tower->name();
                t.position = tower->transform().position();
                t.final = tower->name() == kFinalTower;
                view.towers.push_back(std::move(t));
            }
            TowerView& t = view.towers[it->second];
            t.built += 1;
            if (shown && !g.destroyRequested()) {
                t.standing += 1;
                t.tiles.push_back(g.transform().position());
            }
        }
        if (!shown) {
            // A hidden gate still gives its position, so the bot can know where it is before it
            // shows.
            if (g.name() == kGate && !g.transform().parent()) view.gatePosition = g.transform().position();
            return;
        }
        if (g.name() == kGate && !g.transform().parent()) {
            view.gateShown = true;
            view.gatePosition = g.transform().position();
        } else if (g.name() == kFactory) {
            if (engine::Transform* pad = g.transform().find(kFactoryPad)) {
                view.hasFactory = true;
                view.factoryPad = pad->position();
                if (auto* box = pad->gameObject().getComponent<engine::BoxCollider>()) {
                    engine::Vec3 scale = pad->lossyScale();
                    // Size times scale, halved: a size of 2 at scale -1.5 gives 1.5. The absolute
                    // value keeps a mirrored pad from having a negative half-size.
                    view.factoryPadHalf = engine::Vec2(box->size().x * std::abs(scale.x), box->size().z * std::abs(scale.z)) * 0.5f;
                    view.factoryPad = pad->transformPoint(box->center());
                }
            }
        } else if (g.name() == kFade) {
            if (auto* image = g.getComponentInChildren<engine::Image>()) view.fadeAlpha = image->color.a;
        } else if (g.name() == kGround && g.layer() == groundLayer) {
            engine::Vec3 p = g.transform().position();
            // Takes the scale as the ground's full size, without rotation: a centre at x 10 with
            // scale 40 reaches from -10 to 30.
            engine::Vec3 s = glm::abs(g.transform().lossyScale()) * 0.5f;
            view.hasGround = true;
            view.groundMin = {p.x - s.x, p.z - s.z};
            view.groundMax = {p.x + s.x, p.z + s.z};
        } else if (g.name() == kDynamiteButton) {
            dynamiteButtonShown = true;
        } else if (g.name() == kBagFull) {
            view.bagFull = true;
        } else if (g.name() == kMoneyText) {
            if (auto* text = g.getComponent<engine::Text>()) view.money = std::atoi(text->text.c_str());
        } else if (g.name().starts_with(kGemRowPrefix)) {
            // Added up over the rows, unlike the money counter, which is one object.
            if (auto* text = g.getComponentInChildren<engine::Text>()) view.gemsShown += std::atoi(text->text.c_str());
        } else if (g.name() == kUpgradeArea && !g.transform().parent()) {
            view.hasUpgradeArea = true;
            view.upgradeArea = g.transform().position();
        } else if (g.name() == kUpgradePanel) {
            view.upgradePanelShown = true;
            for (engine::Transform* column : g.transform().children()) {
                if (engine::Transform* level = column->find(kUpgradeLevel))
                    if (auto* text = level->gameObject().getComponent<engine::Text>())
                        view.upgradeLevels.push_back(text->text);
                // Every price on show, affordable or not: what the money has to reach for the next purchase.
                engine::Transform* price = column->find(kUpgradePrice);
                auto* text = price ? price->gameObject().getComponent<engine::Text>() : nullptr;
                // Text that does not start with a digit is not a price and is skipped. The cast is
                // needed because isdigit() is undefined for negative char values.
                if (text && price->gameObject().activeInHierarchy() && !text->text.empty() &&
                    std::isdigit(static_cast<unsigned char>(text->text[0]))) {
                    const int shown = std::atoi(text->text.c_str());
                    // A negative value means no price seen yet, so the first one is taken as it
                    // is: 150 and then 80 leaves 80.
                    if (view.cheapestUpgrade < 0 || shown < view.cheapestUpgrade) view.cheapestUpgrade = shown;
                }
            }
        } else if (g.name() == kFactoryBomb && !g.transform().parent()) {
            view.factoryBombs += 1;
        }
        // The test for a negative index keeps an unknown layer from matching anything. Coins are
        // left out of the pick-ups by their tag.
        if (g.layer() == pickupLayer && pickupLayer >= 0 && !g.transform().parent() && !g.destroyRequested() &&
            !g.compareTag(kCoinTag))
            view.pickups.push_back(PickupView{&g, g.name(), g.transform().position()});
        if (g.layer() == bombLayer && bombLayer >= 0 && !g.destroyRequested()) {
            // Counts everything on the bomb layer, while the bombs list takes only objects with a
            // sphere collider, so the two numbers can differ.
            view.flyingBombs += 1;
            if (g.getComponent<engine::SphereCollider>()) view.bombs.push_back({&g, g.transform().position()});
        }
        if (g.layer() == dropLayer && dropLayer >= 0 && !g.transform().parent()) {
            SeenObject drop{&g, g.transform().position()};
            (g.compareTag("Gem") ? view.gems : view.fragments).push_back(drop);
        }
        // An effect is listed in every view taken while it is active, so the object's pointer is
        // kept to tell a new burst from one already seen.
        if (!g.transform().parent() && g.name() == kExplosion) view.tileHits.push_back({&g, g.transform().position()});
        if (!g.transform().parent() && g.name() == kBombPuff) view.groundPops.push_back({&g, g.transform().position()});
        for (auto& c : g.components())
            if (auto* collider = dynamic_cast<engine::Collider*>(c.get()))
                if (collider->enabled() && !collider->isTrigger()) colliders.push_back(collider);
    });

    if (player) {
        view.hasPlayer = true;
        view.player = player;
        view.playerPosition = player->transform().position();
        view.playerForward = player->transform().forward();
        if (bombStack)
            for (engine::Transform* child : bombStack->transform().children()) {
                const engine::GameObject& item = child->gameObject();
                if (!item.activeInHierarchy() || item.destroyRequested()) continue;
                // Every active child of the stack is a bomb except the count sign, whose text
                // tells whether the bag is full.
                if (item.name() != kBagCountSign) {
                    view.carriedBombs += 1;
                } else if (auto* text = item.getComponentInChildren<engine::Text>()) {
                    view.bombBagFull = text->text == kBagFullSign;
                }
            }
        if (rockStack)
            for (engine::Transform* child : rockStack->transform().children())
                if (!child->gameObject().destroyRequested()) view.carriedFragments += 1;
    }

    // Waits for the end of the walk because the miner may be met after some of the colliders, and
    // its own body must not block its way.
    for (engine::Collider* c : colliders) {
        const engine::GameObject& g = c->gameObject();
        if (g.layer() == groundLayer || g.layer() == pickupLayer) continue;
        if (player && (&g == player || under(g, *player))) continue;
        engine::Vec3 lo, hi;
        shapeBounds(*c, lo, hi);
        // A box from 0 to 0.04 is dropped as floor and one starting at 2.5 as overhead; one from
        // 0.3 to 1.0 stays as an obstacle.
        if (hi.y < 0.05f || lo.y > kMinerHeight) continue;  // the floor itself, or something overhead
        view.obstacles.push_back(GroundObstacle{{lo.x, lo.z}, {hi.x, hi.z}, lo.y, hi.y});
    }

    // Where the button is on screen needs a layout of the UI: only worth it while the button is shown.
    if (dynamiteButtonShown || view.upgradePanelShown)
        for (const engine::VisibleButton& b : engine::ui::visibleButtons(world)) {
            if (b.name == kDynamiteButton) {
                view.dynamiteButton = true;
                view.dynamiteButtonCenter = b.center;
            }
            // An upgrade button sits in a column directly under the panel, and the column's name
            // says which upgrade it is. Buttons placed elsewhere are skipped; one without a price
            // text keeps an empty price.
            engine::Transform* column = b.button ? b.button->transform().parent() : nullptr;
            if (!column || !column->parent() || column->parent()->gameObject().name() != "UpgradePanel") continue;
            UpgradeButtonView button{column->gameObject().name(), {}, b.center};
            if (engine::Transform* price = b.button->transform().find(kUpgradePrice))
                if (auto* text = price->gameObject().getComponent<engine::Text>()) button.price = text->text;
            view.upgradeButtons.push_back(std::move(button));
        }
    view.economy = observeEconomy(world);
    view.helper = observeHelper(world);
    view.animals = observeAnimals(world);
    view.tutorial = observeTutorial(world);
    view.prototype = observePrototype(world);
    return view;
}

}  // namespace game
