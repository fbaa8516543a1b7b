/*
 * Helps to print a battle by ordering units along the line, wrapping text in coloured HTML and
 * choosing a mark for how a unit moves.
 */
#include "battle/engine/battle_print.h"

#include "battle/engine/hero.h"
#include "battle/engine/range.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_set.h"

#include <cstddef>

namespace velmora::battle {

void BattlePrint::stupidSort(std::vector<Hero*>& units) {
    for (std::size_t i = 1; i < units.size(); ++i) {
        Hero* unit = units[i];
        std::size_t j = i;
        // The strict comparison stops at an equal position, which is what keeps ties in order: 5,
        // 2, 5 becomes 2, 5, 5 without swapping the two fives.
        for (; j > 0 && units[j - 1]->position() > unit->position(); --j)
            units[j] = units[j - 1];
        units[j] = unit;
    }
}

std::string BattlePrint::spanColor(std::string_view color, std::string_view text, std::string_view background,
                                   bool bold) {
    std::string span = "<span style='background:";
    span.append(background).append(";color:").append(color);
    if (bold)
        span += ";font-weight:bold";
    return span.append("'>").append(text).append("</span>");
}

std::string_view BattlePrint::heroMovementMark(const Hero& unit) {
    if (unit.body.vx() > 0)
        return ">";
    if (unit.body.vx() < 0)
        return "<";
    // A unit without skills, without an auto attack or without a range for it ends up with "!".
    const Skill* autoAttack = unit.skills ? unit.skills->getAutoAttack() : nullptr;
    return autoAttack && autoAttack->range && autoAttack->range->isOccupied() ? " " : "!";
}

} // namespace velmora::battle
