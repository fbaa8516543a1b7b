#pragma once

#include "battle/skills/script.h"

namespace velmora::battle {

/// Turns the names in the battle data into new scripts, which belong to the current battle.
struct CodeClasses {
    /// Every script of the program.
    static const ScriptTable& table();

    /// For `BattleTeamDescription::initialize`. Names are case-sensitive; an unknown one gives null.
    static SkillScript* skillFactory(std::string_view behavior);

    /// For `BattleEngine::load`. Gives the effect's ident its capital, for good, and starts the script of
    /// that name. An effect without a script just lasts its time.
    static void effectFactory(Effect& effect);
};

} // namespace velmora::battle
