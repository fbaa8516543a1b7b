#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace velmora {

/// A way of making a hero stronger, to which a window can draw the player's eye.
enum class HeroUpgradeType { EVOLUTION, EQUIPMENT, SKILLS, RUNES };

inline constexpr std::array<std::string_view, 4> HERO_UPGRADE_TYPE_NAMES{"evolution", "equipment", "skills",
                                                                         "runes"};

inline std::string_view toString(HeroUpgradeType type) {
    return HERO_UPGRADE_TYPE_NAMES[static_cast<size_t>(type)];
}

inline std::optional<HeroUpgradeType> heroUpgradeTypeOf(std::string_view entry) {
    for (size_t i = 0; i < HERO_UPGRADE_TYPE_NAMES.size(); ++i)
        if (HERO_UPGRADE_TYPE_NAMES[i] == entry)
            return static_cast<HeroUpgradeType>(i);
    return {};
}

} // namespace velmora
