// Overlay draw list: the 2D triangles the UI produces each frame and the renderer draws over the 3D scene.
// Lives in object/ because it is the one contract between ui/ (which fills it) and render/ (which draws it).
// Coordinates are window pixels, origin top-left, y down.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/object/service.h"

namespace engine {

struct OverlayVertex {
    float x, y;   ///< window pixels
    float u, v;   ///< texture coordinates into the command's image
    std::uint32_t rgba;  ///< 0xAABBGGRR (little-endian RGBA bytes)
};

/// A CPU image the renderer uploads once per `version` change (the font atlas, a white pixel, icons).
struct OverlayImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes
    std::uint64_t version = 0;       ///< bump when the pixels change
};

struct OverlayCommand {
    const OverlayImage* image = nullptr;  ///< nullptr: untextured (white)
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    /// Scissor rectangle in window pixels; width <= 0 means none.
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

struct OverlayDrawList {
    std::vector<OverlayVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<OverlayCommand> commands;
    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

/// The meeting point of UI and renderer, one per world (world.service<Overlay>()): the UI installs a builder,
/// the renderer calls build() when it draws a frame (window size in pixels) and draws the list it gets.
class Overlay : public Service {
public:
    explicit Overlay(World&) {}
    using Builder = std::function<void(OverlayDrawList&, int windowWidth, int windowHeight)>;
    void setBuilder(Builder builder) { builder_ = std::move(builder); }
    const OverlayDrawList& build(int windowWidth, int windowHeight) {
        list_.clear();
        if (builder_) builder_(list_, windowWidth, windowHeight);
        return list_;
    }

private:
    Builder builder_;
    OverlayDrawList list_;
};

}  // namespace engine
