/*
 * Leads the player through the first steps by reacting to static events. Game code calls an
 * announcer, which tests the progress and fires an event; the enabled component handles it,
 * advances CurrentStep or starts a side part, and sends the camera to the next place through
 * MoveTo, whose callback reveals that place and aims the arrow. The progress fields are static and
 * shared by announcers and component, so onStart loads them before LoadTutorial decides what is
 * visible. CheckCompleteTutorial closes the tutorial once the main line and both side parts are
 * done.
 */
#include "game/guidance/tutorial.h"

#include <initializer_list>

#include "engine/anim/animator.h"
#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/guidance/camera_movement.h"

namespace game {

using Orvel::Utilities::DataManager;

namespace {

// Returning false without a subscriber lets the caller tell that nobody acted on the announcement,
// for example while no Tutorial is enabled.
bool announceIf(bool condition, engine::Event<>& event) {
    if (!condition || !event.hasSubscribers()) return false;
    event.announce();
    return true;
}

// Takes pointers to the Ref fields, so a list can be written inline; a field left empty in the
// scene is skipped.
void setShown(std::initializer_list<const engine::Ref<engine::GameObject>*> objects, bool shown) {
    for (const engine::Ref<engine::GameObject>* o : objects)
        if (*o) (*o)->setActive(shown);
}

}  // namespace

bool Tutorial::AnnounceTutorialStep(std::int32_t step) {
    return announceIf(!HasTutorialComplete && CurrentStep == step, OnCallTutorialStep);
}

bool Tutorial::AnnounceSafariTutorial() {
    return announceIf(!HasTutorialComplete && !CompleteSafariTutorial, OnCallSafariTutorial);
}

bool Tutorial::AnnounceGemStore() {
    return announceIf(!HasTutorialComplete && !CompleteGemStoreTutorial, OnCallGemStore);
}

void Tutorial::describe(engine::ComponentType<Tutorial>& type) {
    STACKMINE_FIELD(type, _arrow);
    STACKMINE_FIELD(type, _progressionBar);
    STACKMINE_FIELD(type, _money);
    STACKMINE_FIELD(type, _tutorialIcon);
    STACKMINE_FIELD(type, _tileZone);
    STACKMINE_FIELD(type, _tileZoneArrow);
    STACKMINE_FIELD(type, _factoryBomb);
    STACKMINE_FIELD(type, _factoryBombText);
    STACKMINE_FIELD(type, _factoryBombArea);
    STACKMINE_FIELD(type, _factoryArrow);
    STACKMINE_FIELD(type, _rockStore);
    STACKMINE_FIELD(type, _rockStoreText);
    STACKMINE_FIELD(type, _rockStoreArea);
    STACKMINE_FIELD(type, _rockStoreArrow);
    STACKMINE_FIELD(type, _upgradeArea);
    STACKMINE_FIELD(type, _upgradeAreaText);
    STACKMINE_FIELD(type, _upgradeArrow);
    STACKMINE_FIELD(type, _gemStore);
    STACKMINE_FIELD(type, _gemStoreText);
    STACKMINE_FIELD(type, _gemStoreNpc);
    STACKMINE_FIELD(type, _gemStoreArea);
    STACKMINE_FIELD(type, _gemStoreArrow);
    STACKMINE_FIELD(type, _safariText);
    STACKMINE_FIELD(type, _safariNpc);
    STACKMINE_FIELD(type, _safariArrow);
}

// When no CameraMovement is found, MoveTo runs each step at once instead of after a flight.
void Tutorial::onCreate() { _cameraMovement = gameObject().getComponent<CameraMovement>(); }

// The events are static and outlive this object, so each subscription made here is paired with an
// unsubscribe in onDisable; a leftover one would call into a Tutorial that is no longer active.
void Tutorial::onEnable() {
    stepToken_ = OnCallTutorialStep.subscribe(*this, [this] { CallTutorialStep(); });
    safariToken_ = OnCallSafariTutorial.subscribe(*this, [this] { CallSafariTutorial(); });
    gemToken_ = OnCallGemStore.subscribe(*this, [this] { CallGemStoreTutorial(); });
}

void Tutorial::onDisable() {
    OnCallTutorialStep.unsubscribe(stepToken_);
    OnCallSafariTutorial.unsubscribe(safariToken_);
    OnCallGemStore.unsubscribe(gemToken_);
    stepToken_ = safariToken_ = gemToken_ = 0;
}

void Tutorial::onStart() {
    HasTutorialComplete = DataManager::LoadData<bool>(SaveKeys::Tutorial);
    CurrentStep = DataManager::LoadInRange(SaveKeys::TutorialStep, 0, 5);
    CompleteSafariTutorial = DataManager::LoadData<bool>(SaveKeys::TutorialSafari);
    CompleteGemStoreTutorial = DataManager::LoadData<bool>(SaveKeys::TutorialGem);
    // Comes last because SetupTutorial reads CurrentStep and both side-part flags.
    LoadTutorial();
}

void Tutorial::onUpdate() {
    engine::Vec3 toTarget = _currentArrowPos - transform().position();
    toTarget.y = 0.f;  // the arrow lies flat on the ground
    // The test uses the squared length, so 1e-6 means 0.001 units. Closer than that there is no
    // usable direction, and the arrow keeps its last rotation.
    if (glm::dot(toTarget, toTarget) > 1e-6f) transform().setRotation(engine::lookRotation(toTarget));
}

void Tutorial::SetCurrentArrow(const engine::Transform& location) {
    const engine::Vec3 p = location.position();
    _currentArrowPos = engine::Vec3(p.x, 0.f, p.z);
}

void Tutorial::LoadTutorial() {
    if (HasTutorialComplete) {
        setShown({&_arrow}, false);
        return;
    }
    SetupTutorial();
}

// Rebuilds the scene from the progress alone, so a restart shows the places already reached. With
// CurrentStep 3, for example, the factory and the rock store are visible while the upgrade area
// stays hidden.
void Tutorial::SetupTutorial() {
    const std::int32_t s = CurrentStep;
    setShown({&_progressionBar}, s > 1);
    setShown({&_money}, s > 2);
    setShown({&_tutorialIcon}, s <= 0);
    setShown({&_factoryBomb, &_factoryBombText, &_factoryBombArea}, s > 0);
    setShown({&_rockStore, &_rockStoreText, &_rockStoreArea}, s > 2);
    setShown({&_upgradeArea, &_upgradeAreaText}, s > 3);
    setShown({&_gemStore, &_gemStoreText, &_gemStoreNpc, &_gemStoreArea, &_gemStoreArrow}, CompleteGemStoreTutorial);
    setShown({&_safariText, &_safariNpc, &_safariArrow}, CompleteSafariTutorial);
    // Hidden first, because ShowWaitedStep turns the arrow on again for steps 1 to 4.
    setShown({&_arrow}, false);
    ShowWaitedStep(s);
}

void Tutorial::ShowWaitedStep(std::int32_t step) {
    // Only the step's own handler shows the arrow; a game restarted past the first step would go unguided.
    const engine::Ref<engine::GameObject>* place = nullptr;
    const engine::Ref<engine::GameObject>* marker = nullptr;
    switch (step) {
        case 1: place = &_factoryBomb, marker = &_factoryArrow; break;
        case 2: place = &_tileZone, marker = &_tileZoneArrow; break;
        case 3: place = &_rockStore, marker = &_rockStoreArrow; break;
        case 4: place = &_upgradeArea, marker = &_upgradeArrow; break;
        // Step 0 has the tutorial icon as its hint and step 5 waits for nothing, so neither gets
        // an arrow.
        default: return;
    }
    // Both pointers are set in every case that gets here, but the Refs behind them may be empty;
    // setShown skips those and the next line tests the place.
    setShown({marker, &_arrow}, true);
    if (*place) SetCurrentArrow((*place)->transform());
}

// `s` is the step whose action was just done, and the case leads on to the next place. With s = 2,
// CurrentStep becomes 3, the camera goes to the rock store and Step3 reveals it.
void Tutorial::CallTutorialStep() {
    DataManager::SaveData<int>(SaveKeys::TutorialStep, CurrentStep);
    const std::int32_t s = CurrentStep;
    CurrentStep = s + 1;  // first, so the announcer's test fails from now on and a step is entered once
    switch (s) {
        case 0:
            setShown({&_tutorialIcon}, false);
            MoveTo(_factoryBomb, &Tutorial::Step1);
            break;
        case 1: MoveTo(_tileZone, &Tutorial::Step2); break;
        case 2: MoveTo(_rockStore, &Tutorial::Step3); break;
        case 3: MoveTo(_upgradeArea, &Tutorial::Step4); break;
        // The last step has no place to visit, so it runs directly and without a camera move.
        case 4: Step5(); break;
        default: setShown({&_arrow}, false); break;
    }
    // Runs even while a camera move is under way, since completion depends on CurrentStep and not
    // on what is shown.
    CheckCompleteTutorial();
}

// `step` may run inside this call or later from the camera's callback, so callers must set their
// state before calling.
void Tutorial::MoveTo(const engine::Ref<engine::GameObject>& target, void (Tutorial::*step)()) {
    // The callback keeps a Ref and tests it before the call, so a step is dropped if this Tutorial
    // is gone when the camera arrives.
    engine::Ref<Tutorial> self(this);
    auto handler = [self, step] {
        if (self) (self.get()->*step)();
    };
    if (!target || !_cameraMovement) {
        handler();
        return;
    }
    // The same transform is passed for both target arguments of the camera move.
    engine::Ref<engine::Transform> t(&target->transform());
    _cameraMovement->MoveToPoint(t, t, handler, kTimeToStart, kTimeToWait);
}

void Tutorial::Step1() {
    setShown({&_factoryBomb, &_factoryBombText, &_factoryBombArea, &_factoryArrow}, true);
    if (_factoryBomb) SetCurrentArrow(_factoryBomb->transform());
    setShown({&_arrow}, true);
}

// Steps 2 to 4 swap the markers and re-aim the arrow but don't show it again: Step1 or
// ShowWaitedStep has already done so.
void Tutorial::Step2() {
    setShown({&_factoryArrow}, false);
    setShown({&_tileZoneArrow}, true);
    if (_tileZone) SetCurrentArrow(_tileZone->transform());
}

void Tutorial::Step3() {
    setShown({&_tileZoneArrow}, false);
    setShown({&_rockStore, &_rockStoreText, &_rockStoreArea}, true);
    if (_rockStore)
        if (auto* animator = _rockStore->getComponentInChildren<engine::Animator>()) animator->Play("Pop");
    setShown({&_progressionBar, &_rockStoreArrow}, true);
    if (_rockStore) SetCurrentArrow(_rockStore->transform());
}

void Tutorial::Step4() {
    setShown({&_rockStoreArrow}, false);
    setShown({&_upgradeArea, &_upgradeAreaText, &_money, &_upgradeArrow}, true);
    if (_upgradeArea) SetCurrentArrow(_upgradeArea->transform());
}

void Tutorial::Step5() { setShown({&_upgradeArrow, &_arrow}, false); }

void Tutorial::CallSafariTutorial() {
    // CompleteSafariTutorial changes only in StepSafari, after the camera move, so the announcer
    // still lets events through until then. safariStarting_ covers that gap.
    if (CompleteSafariTutorial || safariStarting_) return;
    // Set before MoveTo, which may run StepSafari at once; setting it afterwards would undo the
    // reset made there.
    safariStarting_ = true;
    MoveTo(_safariNpc, &Tutorial::StepSafari);
}

void Tutorial::StepSafari() {
    setShown({&_safariText, &_safariNpc, &_safariArrow}, true);
    CompleteSafariTutorial = true;
    safariStarting_ = false;
    DataManager::SaveData<bool>(SaveKeys::TutorialSafari, true);
    CheckCompleteTutorial();
}

void Tutorial::CallGemStoreTutorial() {
    // Same guard as for the safari: the flag blocks repeats until StepGemStore records the part as
    // complete.
    if (CompleteGemStoreTutorial || gemStoreStarting_) return;
    gemStoreStarting_ = true;
    MoveTo(_gemStore, &Tutorial::StepGemStore);
}

void Tutorial::StepGemStore() {
    setShown({&_gemStore, &_gemStoreText, &_gemStoreNpc, &_gemStoreArea, &_gemStoreArrow}, true);
    CompleteGemStoreTutorial = true;
    gemStoreStarting_ = false;
    DataManager::SaveData<bool>(SaveKeys::TutorialGem, true);
    CheckCompleteTutorial();
}

// The main line and the two side parts can finish in any order, so each of them calls this and the
// last one passes. If CurrentStep is already 5 and the safari is done, StepGemStore's call
// completes the tutorial. From then on the three announcers return false.
void Tutorial::CheckCompleteTutorial() {
    if (!CompleteSafariTutorial || !CompleteGemStoreTutorial || CurrentStep <= 4) return;
    HasTutorialComplete = true;
    DataManager::SaveData<bool>(SaveKeys::Tutorial, true);
}

}  // namespace game
