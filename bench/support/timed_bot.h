// The autoplay bot as a service whose own time is measured apart, so a frame benchmark can leave it out.
#pragma once

#include <chrono>
#include <sstream>

#include "engine/object/service.h"
#include "game/bot/autoplay_bot.h"

namespace game {

class TimedBot final : public engine::Service {
public:
    explicit TimedBot(engine::World& world) : bot_(world, AutoplayBot::Settings{}, sink_) {}
    void readInput() override {
        auto start = std::chrono::steady_clock::now();
        bot_.readInput();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sink_.str({});
    }
    /// Seconds spent in the bot so far.
    double seconds = 0.0;
    const AutoplayBot& bot() const { return bot_; }

private:
    std::ostringstream sink_;  // its lines are not wanted
    AutoplayBot bot_;
};

}  // namespace game
