#pragma once

#include "features/heroes/model/battle_stat_line.h"
#include "features/heroes/model/hero_inventory.h"
#include "features/heroes/model/hero_upgrade_type.h"
#include "features/heroes/model/player_hero_entry.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class CoinDescription;
class HeroCommand;
class CommandHeroSkillUpgrade;
class HeroPopupSkillValueObject;
class InventoryItemCountProxy;
class PlayerHeroListValueObject;
class PlayerRefillableEntry;
template <class T>
class TimerQueueDispenser;

/// The hero window's logic: which of the player's heroes is shown, and every way of raising it.
class HeroPopupMediator : public PopupMediator {
public:
    using Skills = std::vector<Ref<HeroPopupSkillValueObject>>;
    using Heroes = std::vector<Ref<PlayerHeroListValueObject>>;

    static constexpr const char* WINDOW_NAME = "heroPopup";

    static constexpr const char* TAB_SKILLS = "TAB_SKILLS";
    static constexpr const char* TAB_SKINS = "TAB_SKINS";
    static constexpr const char* TAB_STATS = "TAB_STATS";
    static constexpr const char* TAB_ARTIFACTS = "TAB_ARTIFACTS";
    static constexpr const char* TAB_RUNE = "TAB_RUNE";
    static constexpr const char* TAB_ELEMENTS = "TAB_ELEMENTS";
    // Never offered: a window asked to open on one of them opens on the first tab.
    static constexpr const char* TAB_PORTRAIT = "TAB_PORTRAIT";
    static constexpr const char* TAB_GEAR = "TAB_GEAR";

    /// Another hero is shown.
    Signal<> signal_heroChanged;
    /// Follows that when it was not the player who chose the hero.
    Signal<> signal_heroSelected;
    Signal<> signal_tabUpdate;

    // The shown hero has changed in some way.
    Signal<> signal_heroPromote;
    Signal<> signal_heroEvolve;
    Signal<> signal_levelUp;
    Signal<> signal_experienceUpdate;
    Signal<> signal_powerUpdate;
    Signal<> signal_fragmentCountUpdate;
    /// With the lines that changed, each holding its gain.
    Signal<const BattleStatList&> signal_statsUpdate;
    Signal<HeroPopupSkillValueObject&> signal_skillUpgrade;

    // What can be done for it has changed.
    Signal<> signal_skillWatchUpdate;
    Signal<> signal_skinWatchUpdate;
    Signal<> signal_promotableStatusUpdate;
    Signal<> signal_evolvableStatusUpdate;
    Signal<> signal_inventorySlotActionAvailableUpdate;
    Signal<> signal_skillPointsUpdate;
    /// Each second while skill points regenerate.
    Signal<> signal_skillPointTimerUpdate;

    /// These two tell of any hero. The level is the shown hero's.
    Signal<const SkinDescription*, int> signal_skinUpgrade;
    Signal<> signal_heroArtifactUpgrade;
    /// The skins page dispatches it to have the figure shown in that skin.
    Signal<const SkinDescription*> signal_skinBrowse;

    /// Throws a `CriticalError` for no hero. The window draws the eye to the upgrade type, if there is one.
    /// Opens the window on the player's own entry of `hero`, on `tab` when one is named.
    static void openOn(const HeroDescription* hero, const std::string& tab = {});

    explicit HeroPopupMediator(PlayerHeroEntry* hero, std::optional<HeroUpgradeType> upgradeType = {});

    /// Its data is a `const HeroDescription*`.
    static NavigateExecutor getExecutor();

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    PlayerHeroEntry& hero() const { return *_hero; }
    void setHero(PlayerHeroEntry& hero);
    /// What can be done for the shown hero now.
    PlayerHeroWatcherEntry& watch() const;

    std::optional<HeroUpgradeType> upgradeType() const { return _upgradeType; }
    /// Whether the buttons of that kind of upgrade may glow.
    bool allowsGlow(HeroUpgradeType kind) const { return !_upgradeType || _upgradeType == kind; }

    const std::vector<std::string>& tabs() const { return _tabs; }
    const std::string& tabSelected() const { return _tabSelected; }
    /// For the opener; it announces nothing.
    void setTabSelected(std::string id) { _tabSelected = std::move(id); }
    /// 0 for an id that is not among the tabs.
    int selectedTabIndex() const;

    /// The experience at which the hero's level begins, and the next; that is 0 at the last level.
    int xpCurrentLevel() const;
    int xpNextLevel() const;
    int soulstoneCount() const;
    /// What the next star costs; 0 at the highest.
    int soulstoneMaxCount() const;
    bool soulstoneMax() const;
    int skillPointsAvailable() const;
    int skillPointsMax() const;
    /// Seconds until the next point; -1 when they are full.
    int skillPointsRegenTimer() const;
    /// Null for a hero without a default skin that has a price.
    const CoinDescription* heroDefaultSkinFirstLevelCostCoinType() const;

    const Skills& skillList() const { return _skillList; }
    const BattleStatList& statList() const { return _statList; }
    /// Every colour of the hero, reached or not, from its first.
    std::vector<HeroGearListValueObject> gearList() const;
    const HeroSlotList& inventoryList() const { return _inventory->inventory(); }
    HeroSlotList slotsToFill() const;
    /// Whether the merchant sells all the gear that the hero lacks.
    bool merchantSlotsAvailable() const;

    /// The heroes that were owned at the opening, the strongest first.
    const Heroes& miniHeroListDataProvider() const { return _miniHeroList; }
    /// -1 for a hero obtained since.
    int miniHeroListSelectedIndex() const;

    void action_tabSelect(int index);
    /// Puts on all the gear at hand; with none, promotes the hero or says what that takes.
    void action_promoteHero();
    void action_evolveHero();
    void action_inventorySlotSelect(HeroInventorySlotValueObject& slot);
    void action_gearItemSelect(const GearItemDescription* item);
    void action_skillUpgrade(HeroPopupSkillValueObject& skill);
    void action_skillPointsRefill();
    void action_evolveGetDropList();
    void action_addExp();
    void action_miniListSelectionUpdate(PlayerHeroListValueObject& item);
    void action_goForRunes();
    void action_navigate_to_artifacts(PlayerHeroArtifact* artifact = nullptr);

private:
    void construct() override;
    void followPlayer();
    void followHero();
    void releaseHero();
    /// Switches to a hero that the player did not choose in this window.
    void selectHero(PlayerHeroEntry& hero);
    void refreshResourcePanel();
    void skillList_updateUpgradeAvailability();
    void insertItem(HeroInventorySlotValueObject& slot, bool tellTutorial);
    void openSkillPointsRefill(const std::string& click);

    void onRefillableUpdate(PlayerRefillableEntry& entry);
    void onStatsUpdate();
    void onHeroPromoted(PlayerHeroEntry& promoted);
    void onSkillUpgraded(CommandHeroSkillUpgrade& command);

    Ref<PlayerHeroEntry> _hero;
    std::optional<HeroUpgradeType> _upgradeType;
    std::vector<std::string> _tabs;
    std::string _tabSelected;
    Heroes _miniHeroList;
    Ref<TimerQueueDispenser<Ref<HeroInventorySlotValueObject>>> _queue_autoEquip;
    /// The promotion until its answer, which alone applies it: a second tap would promote again.
    Ref<HeroCommand> _promotion;

    // These belong to the shown hero.
    Ref<HeroInventoryProxy> _inventory;
    Ref<InventoryItemCountProxy> _fragments;
    Skills _skillList;
    BattleStatList _statList;
};

} // namespace velmora
