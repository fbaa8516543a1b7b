/*
 * Builds the script table once, on first use, and creates scripts from it by name; an effect's
 * ident first gets its initial letter raised in place, so effects have to be registered under
 * capitalized names.
 */
#include "battle/scripts/code_classes.h"

#include "battle/scripts/families.h"
#include "battle/skills/effect.h"

namespace velmora::battle {

const ScriptTable& CodeClasses::table() {
    static const ScriptTable scripts = [] {
        ScriptTable table;
        registerFamilies(table);
        return table;
    }();
    return scripts;
}

SkillScript* CodeClasses::skillFactory(std::string_view behavior) {
    return table().createSkill(behavior);
}

void CodeClasses::effectFactory(Effect& effect) {
    if (std::string& ident = effect.ident; !ident.empty() && ident[0] >= 'a' && ident[0] <= 'z') {
        ident[0] += 'A' - 'a';
    }
    effect.execution = table().createEffect(effect.ident, effect);
}

} // namespace velmora::battle
