// Puts the bot behind `stackmine --autoplay` and adds its --stall option.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "engine/app/app.h"
#include "engine/object/world.h"
#include "game/bot/autoplay_bot.h"

namespace {

double& stallSeconds() {
    static double seconds = AutoplayBot::Settings{}.stallSeconds;
    return seconds;
}

[[maybe_unused]] const bool registered = [] {
    engine::addAppOptions([](CLI::App& cli) {
        stallSeconds() = AutoplayBot::Settings{}.stallSeconds;  // runApp may run more than once in a process
        cli.add_option("--stall", stallSeconds(),
                       "With --autoplay: seconds of game time without progress before the bot gives up (exit 3)")
            ->check(CLI::PositiveNumber);
    });
    engine::setAutoplay([](engine::World& world, const engine::AppOptions& options) {
        AutoplayBot::Settings settings;
        settings.levels = options.levels;
        settings.stallSeconds = stallSeconds();
        world.installService(std::make_unique<AutoplayBot>(world, settings, std::cout));
    });
    return true;
}();

}  // namespace
