// PrototypeBot: plays the prototype scene behind `stackmine --autoplay --scene Prototype`, through the same
// joystick and taps a person uses, with the autoplay bot's eyes (SceneView), walker and reporter. It fills the bomb
// stack in the fabric area, walks to a pile and faces it so the throwing starts, gathers the rocks the tiles break
// into, sells them in the money area, picks up the coins, and once every pile is mined and the restart button
// shows it reports the money and presses the button. The run ends (exit 0) when the scene has started over, or
// with exit 3 when nothing moves on for `stallSeconds`.
#pragma once

#include <iosfwd>
#include <string>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/object/service.h"
#include "game/bot/reporter.h"
#include "game/bot/scene_view.h"
#include "game/bot/walker.h"

namespace engine {
class World;
class Input;
}  // namespace engine

namespace game {

class PrototypeBot final : public engine::Service {
public:
    /// The scene it plays.
    static constexpr const char* kScene = "Prototype";

    PrototypeBot(engine::World& world, double stallSeconds, std::ostream& out);
    ~PrototypeBot() override;

    void readInput() override;

    int bombsLoaded() const { return bombsLoaded_; }
    int rocksSold() const { return rocksSold_; }

private:
    enum class Goal { None, Fabric, Pile, Rock, Sell, Coin, Restart };

    void notice(const SceneView& view);
    void decide(const SceneView& view);
    void setGoal(Goal goal, const std::string& line = {});
    void mapPiles(const SceneView& view);
    void finish(int exitCode, const std::string& why = {});

    engine::World& world_;
    engine::Input& input_;
    double stallSeconds_;
    Reporter report_;
    Walker walker_;

    bool pressedRestart_ = false;
    engine::Ref<engine::GameObject> character_;
    SceneView previous_;

    Goal goal_ = Goal::None;
    double goalSince_ = 0.0;
    int pilesLeft_ = -1;
    /// How many a stack holds: as many bombs as a visit to the fabric area gives (-1 until the first visit).
    int stackSize_ = -1;
    int lastTiles_ = -1;
    int money_ = 0;
    int bombsLoaded_ = 0, rocksSold_ = 0, tilesBroken_ = 0;
};

}  // namespace game
