#include "engine/render/screenshot.h"

#include <cerrno>
#include <cstring>

#include "engine/object/log.h"

// Static functions only, so no other file that uses stb_image_write can clash with ours.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
        log::error("screenshot: no picture to write to " + path);
        return false;
    }
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        log::error("screenshot: cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : ""));
        return false;
    }
    return true;
}

}  // namespace engine
