/*
 * Ties skill tiers and animation idents to the names used in assets, and makes idents for names
 * that scripts choose.
 */
#include "battle/view/idents.h"

#include "battle/core/context.h"

#include <array>

namespace velmora::battle {

HeroAnimationIdent skillByTier(int tier) {
    using enum HeroAnimationIdent;
    constexpr std::array<HeroAnimationIdent, ANIMATED_TIER + 1> byTier{ATTACK, ULT, SKILL1, SKILL2, SKILL3};
    // Tier 0 gives `ATTACK` and 4 gives `SKILL3`; -1 and 5 give `DEFAULT`.
    return tier >= 0 && tier <= ANIMATED_TIER ? byTier[static_cast<std::size_t>(tier)] : DEFAULT;
}

std::string_view animationName(HeroAnimationIdent ident) {
    // Must keep the enum's order, as its value is the index: `DIE` is 3, giving "DEATH".
    constexpr std::array names{"NONE",   "IDLE", "RUN",    "DEATH",  "WIN",    "POSE",   "HURT",
                               "ATTACK", "ULT",  "SKILL1", "SKILL2", "SKILL3", "DEFAULT"};
    return names[static_cast<std::size_t>(ident)];
}

EffectAnimationIdent EffectAnimationIdent::named(std::string name) {
    // The ident only views the string, which must outlive it.
    return EffectAnimationIdent(Context::make<std::string>(std::move(name)), true);
}

} // namespace velmora::battle
