#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::battle {

class BattleEngine;
class Hero;

/// Debug output of a running battle. Nothing that decides the battle reads it.
class BattlePrint {
public:
    explicit BattlePrint(BattleEngine& engine) : engine(engine) {}

    /// By position on the battle line, keeping the order of units that stand at the same place.
    static void stupidSort(std::vector<Hero*>& units);
    static std::string spanColor(std::string_view color, std::string_view text,
                                 std::string_view background = "#eee", bool bold = false);
    /// Which way the unit walks: ">" or "<"; standing, " " with a target within its reach, else "!".
    static std::string_view heroMovementMark(const Hero& unit);

    BattleEngine& engine;
    double currentTime = 0;
};

} // namespace velmora::battle
