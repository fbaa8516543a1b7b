#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

enum class BlendFactor : std::uint8_t {
    Zero,
    One,
    SourceColor,
    OneMinusSourceColor,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationColor,
    OneMinusDestinationColor,
    DestinationAlpha,
    OneMinusDestinationAlpha,
};

/// How premultiplied colours are mixed into what lies behind them.
struct BlendMode {
    BlendFactor source = BlendFactor::Zero;
    BlendFactor destination = BlendFactor::Zero;

    /// Takes the parent's mode; every object starts with it.
    static const BlendMode AUTO;
    static const BlendMode NORMAL;
    static const BlendMode ADD;
    static const BlendMode MULTIPLY;
    static const BlendMode SCREEN;
    static const BlendMode ERASE;
    /// Replaces what is behind.
    static const BlendMode NONE;

    /// One of the above by its lower-case name, or a registered mode.
    static std::optional<BlendMode> find(std::string_view name);
    static void registerMode(std::string name, BlendFactor source, BlendFactor destination);

    bool operator==(const BlendMode&) const = default;
};

inline constexpr BlendMode BlendMode::AUTO{};
inline constexpr BlendMode BlendMode::NORMAL{BlendFactor::One, BlendFactor::OneMinusSourceAlpha};
inline constexpr BlendMode BlendMode::ADD{BlendFactor::One, BlendFactor::One};
inline constexpr BlendMode BlendMode::MULTIPLY{BlendFactor::DestinationColor,
                                               BlendFactor::OneMinusSourceAlpha};
inline constexpr BlendMode BlendMode::SCREEN{BlendFactor::One, BlendFactor::OneMinusSourceColor};
inline constexpr BlendMode BlendMode::ERASE{BlendFactor::Zero, BlendFactor::OneMinusSourceAlpha};
inline constexpr BlendMode BlendMode::NONE{BlendFactor::One, BlendFactor::Zero};

} // namespace velmora
