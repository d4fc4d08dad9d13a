// ChangeLevel: the gate to the next level. When the player walks into its trigger the screen fades out and the
// level manager leaves the level. Entries while that level change is under way are ignored, so one walk through
// the gate never moves on by two levels.
#pragma once

#include <string>

#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace game {

class FadeInOut;

class ChangeLevel : public engine::Component {
public:
    static void describe(engine::ComponentType<ChangeLevel>& type);

    engine::Ref<FadeInOut> _fadeInOut;

    /// True from the player's entry until the level change has run.
    bool levelChangeUnderWay() const { return changing_; }

protected:
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool changing_ = false;
};

}  // namespace game
