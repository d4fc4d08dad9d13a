// LayerMask: a set of the 32 layers (bit i = layer i), for physics queries and scene data. In scene files it is a
// list of layer names from project.json or an integer. The name helpers read the project settings in use.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    /// From raw bits; -1 is every layer.
    constexpr LayerMask(int bits) : value(static_cast<std::uint32_t>(bits)) {}
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}

    static constexpr LayerMask all() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask none() { return LayerMask(0u); }
    /// The mask holding only `layer` (empty for a layer outside 0..31).
    static constexpr LayerMask of(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask(std::uint32_t{1} << layer) : LayerMask(0u);
    }

    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1u) != 0; }
    constexpr int bits() const { return static_cast<int>(value); }
    constexpr bool operator==(const LayerMask&) const = default;
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }

    /// Mask of the named layers (project.json); an unknown name adds nothing and logs a warning.
    static LayerMask getMask(std::initializer_list<std::string_view> names);
    /// Layer number of `name`, or -1.
    static int nameToLayer(std::string_view name);
    /// Name of layer 0..31 ("" when unnamed or out of range).
    static std::string layerToName(int layer);
};

}  // namespace engine
