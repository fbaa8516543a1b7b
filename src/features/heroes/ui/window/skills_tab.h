#pragma once

#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/ui/skill_tooltip.h"
#include "features/heroes/ui/window/hero_tab.h"

namespace velmora {

/// One skill of the shown hero, with what raising it takes.
class HeroPopupSkillValueObject : public Object {
public:
    /// Its level, its price or `canUpgrade` may have changed.
    Signal<> updateSignal;

    HeroPopupSkillValueObject(PlayerHeroEntry& hero, const SkillDescription* skill);

    const SkillDescription* skill() const { return _skill; }
    /// The hero's colour has opened it.
    bool available() const { return state().level != 0; }
    int level() const { return state().visibleLevel(); }
    bool maxPossibleLevel() const;
    /// The team's and the hero's levels allow it, whatever the price.
    bool canUpgrade() const;
    /// Null where the level table names no price.
    const ResourceListData* upgradeCost() const { return _hero->skillUpgradeCost(*_skill); }
    /// Which colour opens it.
    std::string lockedTextDesc() const;

    SkillTooltipValueObject& tooltipValueObject() const { return *_tooltip; }
    /// Rewrites the hint, and announces the change.
    void updateTooltipData();

private:
    const PlayerHeroSkill& state() const { return *_hero->skillData().getLevelByTier(_skill->tier); }

    Ref<PlayerHeroEntry> _hero;
    const SkillDescription* _skill;
    Ref<SkillTooltipValueObject> _tooltip;
};

Ref<HeroPopupTab> createSkillsTab(RsxGameAsset& asset);

} // namespace velmora
