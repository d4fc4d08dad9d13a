// Screenshot: writes a picture read back from the renderer to a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Writes `width` × `height` RGBA pixels (top row first) as a PNG. False, with the reason in the log, on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
