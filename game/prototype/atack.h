// atack: the prototype's throwing. While started it throws a bomb at the tile its look-ahead aims at at once and
// then every 2 seconds, one carried bomb each, and ends when the bomb stack is empty.
#pragma once

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/transform.h"
#include "engine/time/sequence.h"

namespace game {

class bombLocal;
class charRaycast;

class atack : public engine::Component {
public:
    static void describe(engine::ComponentType<atack>& type);

    /// The thrown bomb; it carries an atackBomb.
    engine::TemplateRef bomatack;
    /// Where bombs are thrown from.
    engine::Ref<engine::Transform> pointAtack;
    engine::Ref<bombLocal> bombLocall;
    engine::Ref<charRaycast> rayycast;

    void StartAtack();
    void StopAtack();

    /// Seconds between two throws.
    static constexpr float kThrowInterval = 2.f;

private:
    engine::Sequence Throwing();
};

}  // namespace game
