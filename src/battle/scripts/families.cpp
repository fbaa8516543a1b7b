#include "battle/scripts/families.h"

// A family is one file of scripts that ends in `void registerName(ScriptTable&)`. Give it one line here,
// in alphabetical order within its group.

#define FAMILY(registerFamily)                                                                               \
    void registerFamily(ScriptTable&);                                                                       \
    registerFamily(table)

namespace velmora::battle {

void registerFamilies(ScriptTable& table) {
    // common/
    FAMILY(registerControlEffects);
    FAMILY(registerDisplayEffects);
    FAMILY(registerMeleeSkills);
    FAMILY(registerMovementEffects);
    FAMILY(registerProtectionEffects);
    FAMILY(registerRangedSkills);
    FAMILY(registerStatEffects);
    FAMILY(registerSupportSkills);

    // bosses/

    // titans/

    // heroes/
}

} // namespace velmora::battle
