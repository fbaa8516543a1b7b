/*
 * Numbers the slots of battle locals and rejects battle code run outside a scope.
 */
#include "battle/core/context.h"

#include <atomic>
#include <stdexcept>

namespace velmora::battle {

std::size_t BattleContext::newSlot() {
    // Shared by all contexts; atomic, since threads may ask at once.
    static std::atomic<std::size_t> slots = 0;
    return slots++;
}

BattleContext& Context::failOutsideScope() {
    throw std::logic_error("battle code was called outside a BattleScope");
}

} // namespace velmora::battle
