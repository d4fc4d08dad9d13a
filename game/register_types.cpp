// One ordered list, by subsystem: a base type before the types that inherit its fields.
#include "game/register_types.h"

#include "engine/data/registry.h"
#include "game/companions/helper_automatic_atack.h"
#include "game/companions/helper_check_tile.h"
#include "game/companions/helper_function.h"
#include "game/companions/helper_movement.h"
#include "game/companions/helper_price_tag.h"
#include "game/companions/my_type.h"
#include "game/companions/pet_function.h"
#include "game/companions/pet_movement.h"
#include "game/companions/pet_rock_bag.h"
#include "game/companions/pet_scrol.h"
#include "game/companions/safari.h"
#include "game/companions/safari_manager.h"
#include "game/core/game_manager.h"
#include "game/core/game_state.h"
#include "game/economy/economy_manager.h"
#include "game/economy/gem.h"
#include "game/economy/gem_trade.h"
#include "game/economy/gem_type.h"
#include "game/economy/refinement.h"
#include "game/economy/type_gem.h"
#include "game/economy/ui_manager.h"
#include "game/economy/upgrade_area.h"
#include "game/economy/upgrade_manager.h"
#include "game/feel/bag_count.h"
#include "game/feel/factory_gauge.h"
#include "game/feel/level_complete_moment.h"
#include "game/feel/press_sound.h"
#include "game/feel/reward_feedback.h"
#include "game/feel/rising_text.h"
#include "game/feel/settings_panel.h"
#include "game/feel/tile_wear.h"
#include "game/guidance/arrow_rotation.h"
#include "game/guidance/camera_movement.h"
#include "game/guidance/tutorial.h"
#include "game/player/automatic_atack.h"
#include "game/player/bomb_explosion.h"
#include "game/player/check_tile.h"
#include "game/player/double_bomb.h"
#include "game/player/dynamite.h"
#include "game/player/dynamite_prop.h"
#include "game/player/explosion_sfx.h"
#include "game/player/follow_player.h"
#include "game/player/player.h"
#include "game/player/power_up_prop.h"
#include "game/player/projectil.h"
#include "game/player/self_destruction.h"
#include "game/player/special_bomb_movement.h"
#include "game/player/triple_bomb.h"
#include "game/prototype/atack.h"
#include "game/prototype/atack_bomb.h"
#include "game/prototype/bomb_local.h"
#include "game/prototype/char_raycast.h"
#include "game/prototype/coins.h"
#include "game/prototype/enemy.h"
#include "game/prototype/enemy_manager.h"
#include "game/prototype/fabric.h"
#include "game/prototype/forcetiles.h"
#include "game/prototype/little_tile.h"
#include "game/prototype/money.h"
#include "game/prototype/moneyprop.h"
#include "game/prototype/pilhas.h"
#include "game/prototype/player_movement.h"
#include "game/prototype/tile_life.h"
#include "game/prototype/tile_local.h"
#include "game/resources/bag_properties.h"
#include "game/resources/belt.h"
#include "game/resources/bomb_bag.h"
#include "game/resources/bomb_from_fabric.h"
#include "game/resources/fabric_bomb.h"
#include "game/resources/fragment_sell.h"
#include "game/resources/gem_bag.h"
#include "game/resources/gem_manager.h"
#include "game/resources/gem_manager_base.h"
#include "game/resources/money_area.h"
#include "game/resources/money_properties.h"
#include "game/resources/rock_bag.h"
#include "game/resources/sale_gem.h"
#include "game/resources/sale_upgrade.h"
#include "game/resources/spawn_manager.h"
#include "game/resources/spawn_manager_base.h"
#include "game/resources/tile_frag.h"
#include "game/resources/tile_frag_movement.h"
#include "game/world/change_level.h"
#include "game/world/check_up_tiles.h"
#include "game/world/fade_in_out.h"
#include "game/world/get_towers.h"
#include "game/world/level_manager.h"
#include "game/world/level_system.h"
#include "game/world/save_on_pause.h"
#include "game/world/tile_drops.h"
#include "game/world/tile_states.h"
#include "game/world/tower.h"

// Each call names only a type and passes no field data; the fields come from the type itself, as
// with the static describe functions of the prototype components. A new component therefore needs
// its header in the include list and one line in its subsystem's block, placed after any base
// whose fields it inherits. Being defined as a member of namespace game, the function can name the
// game's types without a qualifier.
void game::registerTypes() {
    using engine::registerComponent;
    using engine::registerEnum;

    // enums
    registerEnum<GameState>();
    // The enums stand ahead of all components, so a component with an enum field is registered
    // after the type of that field.
    registerEnum<MyFragment>();
    registerEnum<GemToDrop>();
    registerEnum<MyGemType>();
    // This enum is nested in TypeGem and has the same short name as the one above, so it gets an
    // explicit qualified name to keep the two entries apart.
    registerEnum<TypeGem::MyGemType>("TypeGem.MyGemType");
    registerEnum<MyType>();

    // core
    registerComponent<GameManager>();

    // world
    registerComponent<LevelSystem>();
    registerComponent<LevelManager>();
    registerComponent<GetTowers>();
    registerComponent<Tower>();
    registerComponent<TileStates>();
    registerComponent<CheckUpTiles>();
    registerComponent<ChangeLevel>();
    registerComponent<FadeInOut>();
    registerComponent<SaveOnPause>();

    // player
    registerComponent<Player>();
    registerComponent<FollowPlayer>();
    registerComponent<CheckTile>();
    registerComponent<AutomaticAtack>();
    registerComponent<Projectil>();
    registerComponent<BombExplosion>();
    registerComponent<ExplosionSFX>();
    registerComponent<SelfDestruction>();
    registerComponent<DoubleBomb>();
    registerComponent<TripleBomb>();
    registerComponent<SpecialBombMovement>();
    registerComponent<PowerUpProp>();
    registerComponent<Dynamite>();
    registerComponent<DynamiteProp>();

    // resources
    registerComponent<BagProperties>();
    // BagProperties comes before the bags, an order to keep for any bag that inherits its fields.
    registerComponent<BombBag>();
    registerComponent<RockBag>();
    registerComponent<GemBag>();
    registerComponent<FabricBomb>();
    registerComponent<BombFromFabric>();
    registerComponent<FragmentSell>();
    registerComponent<SaleUpgrade>();
    registerComponent<SaleGem>();
    registerComponent<MoneyArea>();
    registerComponent<MoneyProperties>();
    registerComponent<Belt>();
    registerComponent<TileFrag>();
    registerComponent<TileFragMovement>();
    registerComponent<SpawnManagerBase>();
    // Must stay below SpawnManagerBase if it is to follow the base-first rule; the same goes for
    // GemManager and GemManagerBase.
    registerComponent<SpawnManager>();
    registerComponent<GemManagerBase>();
    registerComponent<GemManager>();

    // economy
    registerComponent<EconomyManager>();
    registerComponent<UpgradeManager>();
    registerComponent<UpgradeArea>();
    registerComponent<Gem>();
    // Registers the class as a component; its nested enum has a separate entry in the enum block,
    // so removing one does not remove the other.
    registerComponent<TypeGem>();
    registerComponent<UIManager>();
    registerComponent<GemTrade>();
    registerComponent<Refinement>();

    // companions
    registerComponent<HelperFunction>();
    registerComponent<HelperMovement>();
    registerComponent<HelperCheckTile>();
    registerComponent<HelperAutomaticAtack>();
    registerComponent<HelperPriceTag>();
    registerComponent<SafariManager>();
    registerComponent<Safari>();
    registerComponent<PetFunction>();
    registerComponent<PetMovement>();
    registerComponent<PetRockBag>();
    registerComponent<PetScrol>();

    // feel
    registerComponent<TileWear>();
    registerComponent<BagCount>();
    registerComponent<FactoryGauge>();
    registerComponent<LevelCompleteMoment>();
    registerComponent<RewardFeedback>();
    // The qualifier pins this entry to the game's own RisingText.
    registerComponent<game::RisingText>();
    registerComponent<SettingsPanel>();
    registerComponent<PressSound>();

    // guidance
    registerComponent<CameraMovement>();
    registerComponent<ArrowRotation>();
    registerComponent<Tutorial>();

    // prototype: the earlier mining loop, a world of its own beside the game's (its scene is Prototype)
    registerComponent<playerMovement>();
    // Registered after playerMovement although that class has a reference field to it: the order
    // follows inheritance, not references. charRaycast likewise precedes the atack it refers to.
    registerComponent<bombLocal>();
    registerComponent<fabric>();
    registerComponent<charRaycast>();
    registerComponent<atack>();
    registerComponent<atackBomb>();
    // From here to forcetiles the types follow a tile's life: pilhas builds the pile, tileLife
    // breaks a tile into rocks, littleTile gives a rock its value and makes it collectable, and
    // forcetiles pushes it away. They meet through templates, so each must be registered even
    // where no other class names it.
    registerComponent<pilhas>();
    registerComponent<tileLife>();
    registerComponent<littleTile>();
    registerComponent<forcetiles>();
    // The selling side: money turns a stacked rock into a coin, moneyprop on that coin adds its
    // value to playerMovement's _money, and coins displays the total.
    registerComponent<money>();
    // Its describe is empty, so the entry makes the type known without any fields.
    registerComponent<money1>();
    registerComponent<moneyprop>();
    // Besides its fields, this type registers a method, RestartScene.
    registerComponent<coins>();
    // Only localSpawn and spaceTiles are described as fields; the slot columns start empty until
    // getSpaces fills them.
    registerComponent<tileLocal>();
    // Its base, Singleton<EnemyManager>, has no entry in this list. The position ahead of Enemy is
    // not an inheritance matter: the two are linked only at run time, when an enabled enemy looks
    // up the manager's Instance.
    registerComponent<EnemyManager>();
    registerComponent<Enemy>();
}
