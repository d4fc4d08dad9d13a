// PrototypeBot: plays the prototype scene behind `stackmine --autoplay --scene Prototype`, through the same
// joystick and taps a person uses. It fills the bomb stack in the fabric area, walks to a pile and faces it so the
// throwing starts, gathers the rocks the tiles break into, sells them in the money area, picks up the coins, and
// once every pile is mined and the restart button shows it reports the money and presses the button. The run ends
// (exit 0) when the scene has started over, or with exit 3 when nothing moves on for `stallSeconds`.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/object/math.h"
#include "engine/object/ref.h"
#include "engine/object/service.h"
#include "game/bot/path_grid.h"

namespace engine {
class World;
class Input;
}  // namespace engine

class playerMovement;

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

    void decide(playerMovement& character);
    bool walkTo(engine::Vec2 from, engine::Vec2 to, float radius);
    void steer(engine::Vec2 direction, float amount);
    void stand();
    void rebuildGrid();
    void setGoal(Goal goal, const std::string& line = {});
    void say(const std::string& line);
    void finish(int exitCode, const std::string& why = {});
    void printSummary();

    engine::World& world_;
    engine::Input& input_;
    double stallSeconds_;
    std::ostream& out_;

    double now_ = 0.0;
    double startTime_ = 0.0;
    double lastProgress_ = 0.0;
    bool finished_ = false;
    bool pressedRestart_ = false;
    engine::Ref<playerMovement> character_;

    Goal goal_ = Goal::None;
    double goalSince_ = 0.0;
    int pilesLeft_ = -1;
    int lastBombs_ = 0, lastRocks_ = 0, lastMoney_ = 0, lastTiles_ = -1;
    int bombsLoaded_ = 0, rocksSold_ = 0, tilesBroken_ = 0;

    PathGrid grid_;
    std::vector<engine::Vec2> path_;
    engine::Vec2 pathTarget_{1e9f};
};
