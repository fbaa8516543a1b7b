/*
 * Decides which rules apply: `current()` reads the running battle's version, and `isActualVersion`
 * accepts it or the reserved numbers.
 */
#include "battle/core/version.h"

#include "battle/core/context.h"

namespace velmora::battle {

int Version::current() {
    const BattleContext* context = Context::currentOrNull();
    return context ? context->version : last;
}

bool Version::isActualVersion(int version) {
    return version == debug || version == test || version == current();
}

} // namespace velmora::battle
