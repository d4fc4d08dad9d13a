#include "game/guidance/tutorial.h"

namespace {

bool announceIf(bool condition, engine::Event<>& event) {
    if (!condition || !event.hasSubscribers()) return false;
    event.announce();
    return true;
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
