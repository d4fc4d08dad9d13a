/*
 * Connects the bot to the app: two command-line options, a callback that installs the bot fitting
 * the chosen scene as a world service, and a content check rule. The options write through raw
 * pointers into shared storage, which the callback reads when it runs.
 */
#include "game/bot/install_bot.h"

#include <iostream>
#include <memory>

#include "engine/app/app.h"
#include "engine/data/content_check.h"
#include "engine/object/world.h"
#include "game/bot/autoplay_bot.h"
#include "game/bot/bot_names.h"
#include "game/bot/prototype_bot.h"

void game::installAutoplayBot() {
    // Starts at the bot's own default, which stands when --stall is not given.
    auto stallSeconds = std::make_shared<double>(AutoplayBot::Settings{}.stallSeconds);
    engine::AppOption stall;
    stall.name = "--stall";
    stall.help = "With --autoplay: seconds of game time without progress before the bot gives up (exit 3)";
    stall.number = stallSeconds.get();
    stall.positive = true;
    engine::addAppOption(std::move(stall));
    auto reportFile = std::make_shared<std::string>();
    engine::AppOption report;
    report.name = "--report";
    report.help = "With --autoplay: write what each level took and gave, as JSON, to FILE when the run ends";
    report.text = reportFile.get();
    report.valueName = "FILE";
    engine::addAppOption(std::move(report));
    // Capturing the shared pointers by value keeps both option targets alive after this function
    // returns; captured by reference they would dangle.
    engine::setAutoplay([stallSeconds, reportFile](engine::World& world, const engine::AppOptions& options) {
        // PrototypeBot receives the stall limit alone, so the level count and report file affect
        // only AutoplayBot.
        AutoplayBot::Settings settings;
        settings.levels = options.levels;
        settings.stallSeconds = *stallSeconds;
        settings.reportFile = *reportFile;
        // The prototype is another game: its own bot plays it.
        if (options.scene == PrototypeBot::kScene)
            world.installService(std::make_unique<PrototypeBot>(world, settings.stallSeconds, std::cout));
        else
            world.installService(std::make_unique<AutoplayBot>(world, settings, std::cout));
    });
    // --check reports a level the bot could not find its way in.
    engine::addContentCheckRule(checkBotNames);
}
