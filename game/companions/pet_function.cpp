/*
 * Drives an animal with two sequences: CheckRoutine looks for fragments and sends a loaded pet to
 * the sale area, while ChangeDirectionInSafari hands out random walks. The _inSafari flag decides
 * which of them keeps running, so SetPetHelper and SetPetToSafari stop all sequences before
 * switching it. CheckRoutine ends once it has given a destination; Interrupt, FragmentLanded and
 * EnterSale therefore go through Check to start it again. The walking itself is left to
 * PetMovement, whose earlier walk is ended before a new one is requested.
 */
#include "game/companions/pet_function.h"

#include <glm/geometric.hpp>

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/physics/physics.h"
#include "engine/time/random.h"
#include "game/companions/pet_movement.h"
#include "game/companions/pet_rock_bag.h"
#include "game/companions/pet_scrol.h"
#include "game/companions/safari_manager.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/guidance/tutorial.h"
#include "game/player/player.h"
#include "game/world/level_manager.h"

namespace game {

using Orvel::Utilities::DataManager;

void PetFunction::describe(engine::ComponentType<PetFunction>& type) {
    STACKMINE_FIELD(type, radiusOfSphereCollider);
    STACKMINE_FIELD(type, _layerMask);
    STACKMINE_FIELD(type, _jaula);
    STACKMINE_FIELD(type, _selectMyPetType);
    STACKMINE_FIELD(type, saleAll);
    type.validate([](const PetFunction& p, engine::ValidationContext& v) {
        // Written as a negated comparison so that NaN is rejected too; a test for <= 0 would let
        // it through.
        if (!(p.radiusOfSphereCollider > 0.f)) v.error("radiusOfSphereCollider", "must be positive");
    });
}

PetRockBag* PetFunction::rockBag() const { return _rockBag.get(); }
PetMovement* PetFunction::movement() const { return _petMove.get(); }

void PetFunction::onCreate() {
    _collider = gameObject().getComponent<engine::Collider>();
    // A safari copy is sent wandering before its start-up: its first walk needs the walking component already.
    _petMove = gameObject().getComponent<PetMovement>();
}

void PetFunction::onEnable() {
    // The callback captures this, so the token is kept for onDisable to drop the subscription.
    levelChanged_ = LevelManager::OnLevelChanged.subscribe(*this, [this] { ResetAnimalIsBlock(); });
}

void PetFunction::onDisable() { LevelManager::OnLevelChanged.unsubscribe(levelChanged_); }

void PetFunction::onStart() {
    _rockBag = gameObject().getComponent<PetRockBag>();
    _petMove = gameObject().getComponent<PetMovement>();
    // The key is shared by every animal: a level whose animal was freed starts with it free.
    _isBlock = DataManager::HasData(SaveKeys::AnimalIsHired) ? DataManager::LoadData<bool>(SaveKeys::AnimalIsHired)
                                                             : true;
    saleAll = true;
    if (_inSafari) {
        ShowCage(false);
    } else {
        if (_collider) _collider->setEnabled(true);
        ShowCage(_isBlock);
    }
    // A free animal that starts while nobody is at work takes the job; one that starts later finds
    // _petAtWork set and leaves it alone.
    if (!_isBlock && SafariManager::Instance && !SafariManager::Instance->_petAtWork) SetPetHelper();
}

void PetFunction::ShowCage(bool shown) {
    if (_jaula) _jaula->setActive(shown);
}

void PetFunction::onTriggerEnter(engine::Collider& other) {
    // Clearing _isBlock below makes this a one-time event: later touches by the player end here.
    if (!_isBlock || !other.gameObject().getComponent<Player>()) return;
    // Freeing the animal and recording its kind are one commit: a game killed in between would lose the kind.
    Orvel::Utilities::SaveTransaction together;
    Tutorial::AnnounceSafariTutorial();
    _isBlock = false;
    DataManager::SaveData(SaveKeys::AnimalIsHired, false);
    ShowCage(false);
    AddToSafari();
    if (SafariManager::Instance) {
        if (!SafariManager::Instance->_petAtWork)
            SetPetHelper();
        else
            SetPetToSafari();
    }
    // The transaction is still open here, since it lasts to the end of the method; listeners run
    // inside it.
    OnFreed.announce(*this);
}

void PetFunction::AddToSafari() {
    SafariManager* safari = SafariManager::Instance.get();
    if (!safari) return;
    safari->AddAnimalSafari(*this);
    // Points at the panel entry of the chosen kind. The default case returns, so it is never null
    // when dereferenced below.
    engine::Ref<engine::GameObject>* entry = nullptr;
    switch (_selectMyPetType) {
        case MyType::Bear: safari->_bear = true; entry = &safari->_UIBeer; break;
        case MyType::Skunk: safari->_skunk = true; entry = &safari->_UISkunk; break;
        case MyType::Mole: safari->_mole = true; entry = &safari->_UIMole; break;
        case MyType::Marten: safari->_marten = true; entry = &safari->_UIMarten; break;
        case MyType::Cardinal: safari->_cardinal = true; entry = &safari->_UICardinal; break;
        case MyType::Deer: safari->_deer = true; entry = &safari->_UIDeer; break;
        case MyType::Lemur: safari->_lemur = true; entry = &safari->_UILemur; break;
        case MyType::Toucan: safari->_toucan = true; entry = &safari->_UIToucan; break;
        default: return;  // not one of the eight kinds: no flag, no entry
    }
    if (*entry)
        if (auto* scrol = (*entry)->getComponent<PetScrol>()) scrol->_petScroll = &gameObject();
}

// Order matters: the wandering sequence is stopped first, and _inSafari is cleared before Check
// because CheckRoutine quits at once while it is set. A pet that held the job before is replaced
// in _petAtWork but not sent away here.
void PetFunction::SetPetHelper() {
    stopAllSequences();
    if (_inSafari) {
        _inSafari = false;
        engine::Vec3 p = transform().position();
        // Only the height is kept: a pet at (12, 0.5, -7) reappears at (0, 0.5, 0).
        transform().setPosition({0.f, p.y, 0.f});
    }
    if (_collider) _collider->setEnabled(true);
    if (SafariManager::Instance) SafariManager::Instance->_petAtWork = &gameObject();
    if (_petMove) _petMove->PauseAllTween();
    Check();
}

// The flag has to be set before the sequence starts, as the wandering loop runs only while it is
// true. Without a waypoint the animal stays where it is and still begins to wander. _petAtWork is
// not changed here.
void PetFunction::SetPetToSafari() {
    stopAllSequences();
    _inSafari = true;
    ShowCage(false);
    if (SafariManager::Instance)
        if (engine::Transform* waypoint = SafariManager::Instance->GetARandomPosition(transform()))
            transform().setPosition(waypoint->position());
    startSequence(ChangeDirectionInSafari());
}

// Changes only the flag and the save; the cage is not shown until an onStart reads the saved
// value.
void PetFunction::ResetAnimalIsBlock() {
    _isBlock = true;
    DataManager::SaveData(SaveKeys::AnimalIsHired, true);
}

// Keeps a single work sequence alive; two at once would give the pet competing destinations. Each
// restart also begins the search wait anew.
void PetFunction::Check() {
    if (_checkId) stopSequence(_checkId);
    _checkId = startSequence(CheckRoutine());
}

void PetFunction::Interrupt() {
    // Without this, CheckRoutine would skip its search loop and no new fragment would be chosen.
    tile = nullptr;
    canMove = true;
    saleAll = false;
    if (_petMove) _petMove->PauseAllTween();
    Check();
}

// Unlike Interrupt, this leaves tile as it is: while it is still set, CheckRoutine skips the
// search and a loaded pet leaves for the sale point without the one-second wait.
void PetFunction::FragmentLanded() {
    canMove = true;
    saleAll = false;
    if (_petMove && _petMove->_animator) _petMove->_animator->SetBool("move", false);
    Check();
}

void PetFunction::EnterSale() {
    canMove = false;
    // Puts CheckRoutine back into its search loop. If the bag still holds something after the wait
    // and no fragment is in reach, the pet is sent to the sale point again.
    tile = nullptr;
    Check();
}

engine::Sequence PetFunction::CheckRoutine() {
    if (_inSafari) co_return;
    while (!tile) {
        co_await engine::WaitSeconds{kSearchInterval};
        GetProxTile();
        // Stopped on its way to sell, with nothing in reach: it would stand there with its load for good.
        if (!tile && _rockBag && _rockBag->Count >= 1) break;
    }
    // One fragment is enough to go selling, even with places left. This also overrides a walk that
    // GetProxTile has just begun, so a loaded pet that finds a fragment still sells first.
    if (_rockBag && _petMove && (_rockBag->Count >= 1 || _rockBag->Count == _rockBag->SpaceInBag)) {
        _petMove->PauseAllTween();
        _petMove->MoveToSale();
    }
}

void PetFunction::GetProxTile() {
    tile = nullptr;
    engine::Vec3 here = transform().position();
    engine::Transform* nearest = nullptr;
    float best = 0.f;
    for (engine::Collider* c : engine::Physics::overlapSphere(here, radiusOfSphereCollider, _layerMask)) {
        if (!c->gameObject().activeInHierarchy()) continue;
        // Measured to the object's position in all three dimensions, not to the collider's
        // surface. With distances 4, 2.5 and 2.5 in that order, the second object is chosen.
        float d = glm::distance(here, c->transform().position());
        // Strictly nearer only: among equals the first found stays.
        if (!nearest || d < best) {
            nearest = &c->transform();
            best = d;
        }
    }
    if (!nearest) {
        canMove = true;
        return;
    }
    tile = nearest;
    if (_petMove) {
        _petMove->PauseAllTween();
        _petMove->ToFrag(*nearest);
    }
}

engine::Sequence PetFunction::ChangeDirectionInSafari() {
    while (_inSafari) {
        int d = engine::Random::range(2, 4);
        if (_petMove) _petMove->PauseAllTween();
        if (SafariManager::Instance && _petMove)
            if (engine::Transform* waypoint = SafariManager::Instance->GetARandomPosition(transform()))
                _petMove->ToPosition(*waypoint, static_cast<float>(d));
        // Waits exactly as long as the walk lasts: with d = 3 the next leg is chosen about when
        // the three-second walk arrives.
        co_await engine::WaitSeconds{static_cast<float>(d)};
    }
}

}  // namespace game
