#include "engine/render/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/object/log.h"

// Static functions only, so no other file that uses stb_image_write can clash with ours.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

namespace {

void appendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), from, from + size);
}

// stb's own file writer ignores what fwrite and fclose say, so a full disk left a cut-off picture and a run that
// looked fine; every step is checked here. "" when written, else why not.
std::string writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return errno ? std::strerror(errno) : "cannot open it";
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    int why = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        why = errno;
    }
    if (written) return {};
    // A cut-off file is no picture; a device (/dev/full) is left alone.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return why ? std::strerror(why) : "the write failed";
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
        log::error("screenshot: no picture to write to " + path);
        return false;
    }
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, 4, rgba.data(), width * 4)) {
        log::error("screenshot: cannot encode the picture for " + path);
        return false;
    }
    if (std::string why = writeFile(path, png); !why.empty()) {
        log::error("screenshot: cannot write " + path + ": " + why);
        return false;
    }
    return true;
}

}  // namespace engine
