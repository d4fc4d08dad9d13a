#include "game/bot/install_bot.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "engine/app/app.h"
#include "engine/object/world.h"
#include "game/bot/autoplay_bot.h"

void game::installAutoplayBot() {
    auto stallSeconds = std::make_shared<double>(AutoplayBot::Settings{}.stallSeconds);
    engine::addAppOptions([stallSeconds](CLI::App& cli) {
        cli.add_option("--stall", *stallSeconds,
                       "With --autoplay: seconds of game time without progress before the bot gives up (exit 3)")
            ->check(CLI::PositiveNumber);
    });
    engine::setAutoplay([stallSeconds](engine::World& world, const engine::AppOptions& options) {
        AutoplayBot::Settings settings;
        settings.levels = options.levels;
        settings.stallSeconds = *stallSeconds;
        world.installService(std::make_unique<AutoplayBot>(world, settings, std::cout));
    });
}
