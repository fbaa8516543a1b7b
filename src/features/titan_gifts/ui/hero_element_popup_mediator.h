#pragma once

#include "features/heroes/model/battle_stat_line.h"
#include "features/heroes/model/hero_list_value_object.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class HeroCommand;
class InventoryItem;
class TitanGiftDescription;

/// The forge's elements page: the gift of the shown hero, which a level at a time is raised.
class HeroElementPopupMediator : public PopupMediator {
public:
    using Heroes = std::vector<Ref<PlayerHeroListValueObject>>;

    Signal<const HeroDescription*> signal_heroUpdated;
    /// The gift of some hero, shown or not, has been raised or reset.
    Signal<> signal_heroChangeTitanGiftLevel;
    /// The stat lines of the shown hero that changed, each holding its change.
    Signal<const BattleStatList&> signal_statsUpdate;

    HeroElementPopupMediator(Player& player, const HeroDescription* hero);
    /// It drives a page, not a window of its own.
    Ref<PopupBase> createPopup() override { return nullptr; }
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    PlayerHeroEntry& hero() const { return *_hero; }
    const BattleStatList& statList() const { return _statList; }
    const Heroes& miniHeroListDataProvider() const { return _miniHeroList; }
    PlayerHeroListValueObject* miniHeroListSelectedItem() const;

    int heroTitanGiftLevel() const;
    int heroGiftLevelMin() const { return 0; }
    int heroGiftLevelMax() const;
    const TitanGiftDescription* titanGiftCurrent() const;
    /// Level 1's at the highest level.
    const TitanGiftDescription* titanGiftNext() const;
    // Null without a description.
    const battle::BattleStats* battleStatsCurrent() const;
    const battle::BattleStats* battleStatsNext() const;

    /// Showing the hero that is shown does nothing.
    void setHero(const HeroDescription* hero);
    void action_miniListSelectionUpdate(PlayerHeroListValueObject& item) { setHero(item.hero()); }
    void action_heroGiftLevelUpgrade();

private:
    void onStats();
    const battle::BattleStats* bonusOf(const TitanGiftDescription* gift) const;

    Ref<PlayerHeroEntry> _hero;
    BattleStatList _statList;
    Heroes _miniHeroList;
    Ref<Object> _heroSubscriber;
    /// The level up until its answer, which alone applies it: a second tap would pay the same level's cost
    /// for the next.
    Ref<HeroCommand> _levelUp;
};

/// Asks before a hero's gift is reset, and says what comes back.
class HeroTitanGiftLevelDropPopUpMediator : public PopupMediator {
public:
    HeroTitanGiftLevelDropPopUpMediator(Player& player, PlayerHeroEntry& hero);
    Ref<PopupBase> createPopup() override;

    PlayerHeroEntry& hero() const { return *_hero; }
    /// The sparks spent on the gift, which the reset gives back.
    Ref<InventoryItem> spentTitanSparks() const;

    void action_continue() { close(); }
    /// Closes at once, without waiting for the answer.
    void action_drop();

private:
    Ref<PlayerHeroEntry> _hero;
};

} // namespace velmora
