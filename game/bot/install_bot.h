// Puts the bot behind `stackmine --autoplay` and adds its --stall and --report options.
#pragma once

namespace game {

/// Adds the bot to the application (engine/app/app.h); call before runApp.
void installAutoplayBot();

}  // namespace game
