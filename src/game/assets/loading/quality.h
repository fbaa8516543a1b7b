#pragma once

#include <array>
#include <string_view>

namespace velmora {

/// The quality folders of the content tree.
enum class Quality {
    /// For devices with little memory.
    LO,
    /// The standard variants, and the fallback.
    ME,
    /// For screens taller than the design's aspect.
    TABLET,
};

inline constexpr std::array ALL_QUALITIES{Quality::LO, Quality::ME, Quality::TABLET};

/// The folder's name.
constexpr std::string_view aliasOf(Quality quality) {
    return std::array<std::string_view, 3>{"lo", "me", "tablet"}[static_cast<size_t>(quality)];
}

} // namespace velmora
