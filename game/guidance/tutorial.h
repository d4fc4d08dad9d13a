// Tutorial: the guide through the game's first steps. Its static members are the surface every other part of
// the game uses: the progress read before announcing, and the events an action is announced through.
// The members live for the whole run, independent of scenes; a Tutorial object loads the saved progress.
//
// The component itself, one per level scene, listens to those events and leads the player on: the places of the
// game are hidden until their step comes, the camera flies to each new place, a marker shows over it and a
// guiding arrow at the player's feet turns towards it. The main line is walk, bomb factory, tile zone, rock
// store, upgrade area; the gem store and the safari are side parts, each shown once, when the player first
// touches a gem or frees an animal. Progress is saved; a finished tutorial only hides its arrow.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object/component.h"
#include "engine/object/event.h"
#include "engine/object/math.h"
#include "engine/object/ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CameraMovement;

class Tutorial : public engine::Component {
public:
    /// The action of the current main step was done.
    static inline engine::Event<> OnCallTutorialStep;
    /// The main step counter, 0 to 5 (5: the main line is through).
    static inline std::int32_t CurrentStep = 0;
    /// An animal was freed.
    static inline engine::Event<> OnCallSafariTutorial;
    /// A gem was touched.
    static inline engine::Event<> OnCallGemStore;
    static inline bool CompleteSafariTutorial = false;
    static inline bool CompleteGemStoreTutorial = false;
    static inline bool HasTutorialComplete = false;

    // The announce rule: each announcer tests the progress first and announces only while its action is the
    // one the tutorial waits for. Each returns whether it announced (an event without subscribers stays silent).

    /// Announces OnCallTutorialStep when the tutorial is not complete and CurrentStep equals `step`.
    static bool AnnounceTutorialStep(std::int32_t step);
    /// Announces OnCallSafariTutorial when neither the tutorial nor its safari part is complete.
    static bool AnnounceSafariTutorial();
    /// Announces OnCallGemStore when neither the tutorial nor its gem-store part is complete.
    static bool AnnounceGemStore();

    // --- the component ---
    static void describe(engine::ComponentType<Tutorial>& type);

    /// Seconds before the camera goes over to a new place, and how long it stays there after its step is shown.
    static constexpr float kTimeToStart = 0.5f, kTimeToWait = 1.f;

    /// The point (on the ground) the guiding arrow turns to.
    engine::Vec3 _currentArrowPos{0.f};
    /// The CameraMovement on the same object, fetched when the object is created.
    engine::Ref<CameraMovement> _cameraMovement;

    // Scene data: what the tutorial shows and hides.
    engine::Ref<engine::GameObject> _arrow;           ///< the guiding arrow (a child of this object, so it turns)
    engine::Ref<engine::GameObject> _progressionBar;  ///< the HUD's level progress bar
    engine::Ref<engine::GameObject> _money;           ///< the HUD's money counter
    engine::Ref<engine::GameObject> _tutorialIcon;    ///< the hint shown until the player first walks
    engine::Ref<engine::GameObject> _tileZone, _tileZoneArrow;
    engine::Ref<engine::GameObject> _factoryBomb, _factoryBombText, _factoryBombArea, _factoryArrow;
    engine::Ref<engine::GameObject> _rockStore, _rockStoreText, _rockStoreArea, _rockStoreArrow;
    engine::Ref<engine::GameObject> _upgradeArea, _upgradeAreaText, _upgradeArrow;
    engine::Ref<engine::GameObject> _gemStore, _gemStoreText, _gemStoreNpc, _gemStoreArea, _gemStoreArrow;
    engine::Ref<engine::GameObject> _safariText, _safariNpc, _safariArrow;

    /// Turns the guiding arrow to the ground point under `location`.
    void SetCurrentArrow(const engine::Transform& location);
    /// The handler of OnCallTutorialStep: advances the main line.
    void CallTutorialStep();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;

private:
    void CallSafariTutorial();
    void CallGemStoreTutorial();
    void Step1();
    void Step2();
    void Step3();
    void Step4();
    void Step5();
    void StepSafari();
    void StepGemStore();
    void LoadTutorial();
    void SetupTutorial();
    void CheckCompleteTutorial();
    /// After a restart in the middle of the main line: the arrow and marker of the step waited for.
    void ShowWaitedStep(std::int32_t step);
    /// Flies the camera to `target` and runs `step` there (at once when there is no target or camera move).
    void MoveTo(const engine::Ref<engine::GameObject>& target, void (Tutorial::*step)());

    engine::Event<>::Token stepToken_ = 0, safariToken_ = 0, gemToken_ = 0;
    // A side part's camera move is on its way: a second gem or animal in that time starts no second one.
    bool safariStarting_ = false, gemStoreStarting_ = false;
};

}  // namespace game
