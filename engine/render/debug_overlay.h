// Debug overlay: a few lines of small monospace text (frame time, counts) in the top-left corner, built into an
// overlay draw list with a built-in vector font so it needs neither the UI nor a font file.
#pragma once

#include <string>
#include <vector>

#include "engine/object/draw_list.h"

namespace engine {

/// Replaces `out` with `lines` drawn on a dark panel, scaled to the window (`width` × `height` pixels).
void buildDebugOverlay(OverlayDrawList& out, const std::vector<std::string>& lines, int width, int height);

}  // namespace engine
