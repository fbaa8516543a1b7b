#pragma once

#include "base/strings.h"

namespace velmora::battle {

/// One line of the debug texts of stats and statistics, with the value set flush right; none for 0.
inline std::string statLine(std::string_view name, double value) {
    constexpr std::size_t WIDTH = 23;
    if (value == 0) {
        return {};
    }
    return concat("\n", name, strPad(numberText(value), name.size() < WIDTH ? WIDTH - name.size() : 0));
}

} // namespace velmora::battle
