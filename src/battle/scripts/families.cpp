#include "battle/scripts/families.h"

// A family is one file of scripts that ends in `void registerName(ScriptTable&)`. Give it one line here,
// in alphabetical order within its group.

#define FAMILY(registerFamily)                                                                               \
    void registerFamily(ScriptTable&);                                                                       \
    registerFamily(table)

namespace velmora::battle {

void registerFamilies([[maybe_unused]] ScriptTable& table) {
    // common/

    // bosses/

    // titans/

    // heroes/
}

} // namespace velmora::battle
