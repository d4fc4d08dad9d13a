// RisingText: a label that says what was just gained, rising from where it happened and fading out (its texts and
// plates alike); its object is destroyed when it has faded. On the root of a template made for the moment, over a
// world canvas (the reward feedback's "+1 BAG").
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace engine {
class Image;
class Text;
}

namespace game {

class RisingText : public engine::Component {
public:
    static void describe(engine::ComponentType<RisingText>& type);

    engine::Ref<engine::Text> _text;
    /// How long it shows, seconds; it fades over the last half.
    float seconds = 1.3f;
    /// How far it rises in that time, world units.
    float rise = 1.4f;

    void setText(std::string text);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    float age_ = 0.f;
    std::vector<std::pair<engine::Ref<engine::Text>, float>> texts_;    // with their alpha at the start
    std::vector<std::pair<engine::Ref<engine::Image>, float>> images_;
    float startY_ = 0.f;
};

}  // namespace game
