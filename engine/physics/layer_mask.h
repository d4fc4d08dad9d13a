// LayerMask lives with the project settings (engine/data/layer_mask.h); this name is kept for code that
// includes it from here.
#pragma once

#include "engine/data/layer_mask.h"
