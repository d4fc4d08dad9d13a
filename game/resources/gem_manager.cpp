#include "game/resources/gem_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "game/core/spawn_template.h"
#include "game/economy/economy_manager.h"
#include "game/economy/gem.h"
#include "game/economy/gem_counters.h"
#include "game/economy/type_gem.h"
#include "game/economy/ui_manager.h"
#include "game/resources/gem_bag.h"
#include "game/resources/gem_manager_base.h"
#include "game/resources/pooled_drop.h"

namespace game {

namespace {

// Field of each GemToDrop kind (0..3); the fields themselves are declared Topazio, Diamond, Emerald, Ruby.
struct PoolField {
    const char* name;
    engine::Ref<GemManagerBase> GemManager::* member;
    const char* kind;
};
constexpr PoolField kPools[] = {
    {"Topazio", &GemManager::Topazio, "Topazio"},
    {"Emerald", &GemManager::Emerald, "Esmeralda"},
    {"Ruby", &GemManager::Ruby, "Rubi"},
    {"Diamond", &GemManager::Diamond, "Diamante"},
};

}  // namespace

void GemManager::describe(engine::ComponentType<GemManager>& type) {
    STACKMINE_FIELD(type, Topazio);
    STACKMINE_FIELD(type, Diamond);
    STACKMINE_FIELD(type, Emerald);
    STACKMINE_FIELD(type, Ruby);
    type.validate([](const GemManager& m, engine::ValidationContext& v) {
        for (const PoolField& f : kPools) {
            GemManagerBase* pool = (m.*f.member).get();
            if (!pool) {
                v.error(f.name, "needs the gem pool of this kind");
                continue;
            }
            const nlohmann::json* gem = TemplateComponentJson(pool->_tileFragPrefab, "Gem");
            if (!gem) continue;  // the pool reports its own template
            std::string kind = gem->value("SelectmyGemType", "Topazio");
            if (kind != f.kind)
                v.errorAt(*pool, "_tileFragPrefab",
                          "template:" + pool->_tileFragPrefab.name() + " holds " + kind + " gems but is the " +
                              f.name + " pool of " + v.locationOf(m) + " (its gems must be " + f.kind + ")");
        }
    });
}

GemManagerBase* GemManager::PoolFor(GemToDrop kind) const {
    auto index = static_cast<std::int32_t>(kind);
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(kPools))) return nullptr;
    return (this->*kPools[index].member).get();
}

// Run from the first frame rather than before it: the level manager loads the counters before its own first
// frame, and the order among the scene's start-ups is not ours to rely on.
void GemManager::onUpdate() {
    if (!counted_) {
        counted_ = true;
        EconomyManager* economy = EconomyManager::Instance.get();
        for (std::int32_t kind = 0; economy && kind < static_cast<std::int32_t>(std::size(kPools)); ++kind)
            if (const std::int32_t* counted = GemCounter(*economy, kind)) toRestore_[kind] = *counted;
        // The rows show the gems carried over, not only those collected in this scene.
        if (UIManager::Instance) UIManager::Instance->CheckGems();
    }
    RestoreGemBag();
}

void GemManager::RestoreGemBag() {
    if (std::all_of(std::begin(toRestore_), std::end(toRestore_), [](std::int32_t left) { return left <= 0; })) return;
    GemBag* bag = world().findFirst<GemBag>();
    if (!bag) {
        std::fill(std::begin(toRestore_), std::end(toRestore_), 0);  // nobody to carry them
        return;
    }
    // Each token is a template copy: a large saved count comes back over several frames, not in one long one.
    std::int32_t budget = kTokensPerFrame;
    for (std::int32_t kind = 0; kind < static_cast<std::int32_t>(std::size(kPools)) && budget > 0; ++kind) {
        std::int32_t& left = toRestore_[kind];
        GemManagerBase* pool = PoolFor(static_cast<GemToDrop>(kind));
        if (left <= 0 || !pool) continue;
        // A gem of the pool shows the template's price and material, exactly what a collected one would give.
        Gem* gem = pool->_pool ? pool->_pool->Take() : nullptr;
        if (!gem) {
            left = 0;
            continue;
        }
        engine::Material* material = gem->_renderer ? gem->_renderer->material() : nullptr;
        for (; left > 0 && budget > 0; --left, --budget) {
            engine::GameObject* token =
                SpawnTemplate(gem->gemToStore, bag->transform().position(), engine::Quat(1.f, 0.f, 0.f, 0.f));
            if (!token) {
                left = 0;
                break;
            }
            if (auto* type = token->getComponent<TypeGem>())
                type->SelectmyGemType = static_cast<TypeGem::MyGemType>(kind);
            bag->AddGem(token, gem->_price, material);
        }
        pool->_pool->Return(*gem);
    }
}

}  // namespace game
