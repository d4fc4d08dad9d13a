// Tutorial: the guide through the game's first steps. Its static members are the surface every other part of
// the game uses: the progress read before announcing, and the events an action is announced through.
// The members live for the whole run, independent of scenes; a Tutorial object loads the saved progress.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object/component.h"
#include "engine/object/event.h"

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
};
