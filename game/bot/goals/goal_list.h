// The autoplay bot's goals, each in a file of its own in this folder. A new goal is its file and its line below.
#pragma once

#include <memory>
#include <vector>

#include "game/bot/goal.h"

namespace game {

/// A fresh set of every goal, in the order they watch each frame (and win ties).
std::vector<std::unique_ptr<Goal>> autoplayGoals();

}  // namespace game
