/*
 * Adapts units of old battles: skins by the version passed in, scale and element by the version of
 * the running battle, and movement through the older walk-or-stand decision. It changes the given
 * description or hero in place.
 */
#include "battle/data/backward_compatibility.h"

#include "battle/core/version.h"
#include "battle/data/hero_description.h"
#include "battle/engine/hero.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_set.h"

namespace velmora::battle {
namespace {

/// Art that was redrawn in version `since`; battles before that use the skin that kept the old one.
struct RetiredSkin {
    int heroId;
    int since;
    int skin;
    int replacement;
};

// For one hero, no replacement is itself listed as a retired skin, so the loop in `fixHeroAsset`
// changes a unit at most once. A new row must keep to that.
constexpr RetiredSkin RETIRED_SKINS[] = {
    {3, 146, 0, 125},  {3, 146, 3, 125},  {3, 146, 60, 126}, {2, 151, 0, 137},   {2, 151, 2, 137},
    {2, 151, 32, 138}, {2, 151, 69, 139}, {14, 152, 0, 143}, {14, 152, 14, 143}, {14, 152, 42, 144},
};

/// The element of one of the first twelve titans; null for any other unit.
const char* firstTitanElement(int heroId) {
    constexpr std::pair<int, const char*> FIRST_IDS[] = {{4000, "water"}, {4010, "fire"}, {4020, "earth"}};
    for (const auto& [first, element] : FIRST_IDS) {
        // Four ids for each element: 4010 to 4013 are fire, 4014 is none.
        if (heroId >= first && heroId < first + 4) {
            return element;
        }
    }
    return nullptr;
}

} // namespace

void BackwardCompatibility::fixHeroAsset(BattleHeroDescription& hero, int battleVersion) {
    for (const RetiredSkin& retired : RETIRED_SKINS) {
        // The version in `since` already has the new art: hero 3 with skin 60 gets 126 in version
        // 145 and keeps 60 in 146.
        if (hero.heroId == retired.heroId && hero.skin == retired.skin && battleVersion < retired.since) {
            hero.skin = retired.replacement;
        }
    }
}

void BackwardCompatibility::fixHeroDescription(BattleHeroDescription& desc) {
    const char* titanElement = firstTitanElement(desc.heroId);
    // Below 136 even a given scale is overwritten. From 136 on only 0, meaning no choice, is
    // filled in.
    if (Version::current() < 136) {
        desc.scale = 1;
    } else if (desc.scale == 0) {
        desc.scale = titanElement ? 0.8 : 1;
    }
    if (titanElement && !desc.element) {
        desc.element = ElementStats{titanElement};
    }
}

void BackwardCompatibility::heroAdjustToTarget(Hero& hero) {
    // A hero that may not move keeps its present velocity; it is not stopped here.
    if (!hero.desc || !hero.canMove.isEnabled()) {
        return;
    }
    const Skill* autoAttack = hero.skills ? hero.skills->getAutoAttack() : nullptr;
    const bool wantsToWalk = hero.canWalk.isEnabled() && autoAttack && autoAttack->movementNeeded();
    const Hero* enemy = wantsToWalk ? hero.getTargetHero() : nullptr;
    if (enemy && enemy->isAvailable()) {
        // An enemy at the same position counts as being on the left, giving -1.
        hero.walk(enemy->position() > hero.position() ? 1 : -1);
    } else {
        hero.setVelocity(0);
    }
}

} // namespace velmora::battle
