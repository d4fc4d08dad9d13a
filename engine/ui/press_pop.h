// PressPop: the feel of a button under the finger. While its Button is held the object shrinks a little; let go,
// it springs back past its size and settles. Sits on the button's object and scales it (children follow). The
// moment the button goes down is announced, so the owner of the UI can add a click or a buzz to it.
#pragma once

#include "engine/object/component.h"
#include "engine/object/event.h"
#include "engine/object/math.h"
#include "engine/object/ref.h"

namespace engine {

class Button;

class PressPop final : public Component {
public:
    static void describe(ComponentType<PressPop>& type);

    // --- scene data ---
    float pressedScale = 0.88f;  ///< size while held, of the resting size
    float springSeconds = 0.25f;  ///< from let-go to rest

    /// Announced in the frame the button is first seen held (once per press).
    Event<>& pressed() { return pressed_; }

    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

private:
    Ref<Button> button_;  // the Button may be removed from the object while this lives
    Event<> pressed_;
    Vec3 rest_{1.f};
    float sinceRelease_ = -1.f;  // < 0: at rest or held
    bool held_ = false;
};

}  // namespace engine
