#pragma once

#include "game/tutorial/conditions.h"
#include "game/tutorial/event_idents.h"

namespace velmora {

namespace battle {
struct BattleStats;
}

class InventoryItem;
class PlayerHeroEntry;
class PlayerTitanEntry;
class SkillDescription;
struct PlayerTeamLevel;

/// The hub through which the game tells the tutorial what has happened.
///
/// Conditions fire at once, the newest first. One that is removed during a trigger stays in the list that
/// is being visited until the outermost trigger ends.
class TutorialEvents : public Object, public TutorialEventIdents {
public:
    /// For the events without a trigger of their own. Without a datum it fires all that wait for the ident.
    void triggerEqualDataCondition(std::string_view ident, const TutorialDatum& data = {});

    // Windows
    void triggerEvent_dialogNodeReached(TutorialNode node);
    void triggerEvent_dialogClosed(TutorialNode node);
    void triggerEvent_worldMapShowed() { fire(WORLD_MAP_SHOWED); }
    void triggerEvent_rewardDialogClosed() { fire(REWARD_DIALOG_CLOSED); }
    void triggerEvent_rewardHeroDialogClosed() { fire(REWARD_HERO_DIALOG_CLOSED); }
    void triggerEvent_nicknameDialogClosed() { fire(SET_NICKNAME_DIALOG_CLOSED); }
    void triggerEvent_teamLevelDialogClosed() { fire(TEAM_LEVEL_DIALOG_CLOSED); }
    void triggerEvent_fullTeamSelected() { fire(FULL_TEAM_SELECTED); }
    void triggerEvent_hasTeamToSelect() { fire(HAS_TEAM_TO_SELECT); }
    void triggerEvent_teamSelectionCompleted() { fire(TEAM_SELECTION_COMPLETED); }

    // The tutorial's own
    void triggerEvent_tutorialOk() { fire(TUTORIAL_OK); }
    void triggerEvent_tutorialProgressSaved() { fire(TUTORIAL_PROGRESS_SAVED); }
    void triggerEvent_tutorialMissClick() { fire(TUTORIAL_MISS_CLICK); }

    // Commands. Each takes the description of the thing.
    void triggerEvent_missionStart(const DescriptionBase* mission) { fire(MISSION_START, mission->id); }
    void triggerEvent_missionComplete(const DescriptionBase* mission) { fire(MISSION_COMPLETE, mission->id); }
    void triggerEvent_farmQuest(const DescriptionBase* quest) { fire(QUEST_FARM, quest->id); }
    void triggerEvent_raidCompleted() { fire(RAID_COMPLETED); }
    void triggerEvent_arenaStart() { fire(ARENA_START); }
    void triggerEvent_chestBuy(const DescriptionBase* chest, bool free, bool pack);
    void triggerEvent_summoningCircleOne() { fire(SUMMONING_CIRCLE_ONE); }
    void triggerEvent_summoningCirclePack() { fire(SUMMONING_CIRCLE_PACK); }
    void triggerEvent_heroEquip(const DescriptionBase* hero) { fire(HERO_EQUIP, hero); }
    void triggerEvent_heroUseConsumable() { fire(HERO_USE_CONSUMABLE); }
    void triggerEvent_heroLevelUp(int newLevel) { fireAtLeast(HERO_LEVEL, newLevel); }
    void triggerEvent_titanLevelUp(int newLevel);

    // Battles
    void triggerEvent_battlePauseReached() { fire(BATTLE_PAUSE_REACHED); }
    void triggerEvent_battleTiming(int waveIndex, double timePassed);
    void triggerEvent_battle_userActionAvailable(double timePassed);
    void triggerEvent_battle_heroDead(int heroId) { fire(BATTLE_HERO_DEAD, heroId); }
    void triggerEvent_battle_userAction() { fire(BATTLE_USER_ACTION); }

    // For those who wait
    void addCondition(Ref<TutorialCondition> condition);
    void removeCondition(const TutorialCondition* condition);
    /// Removes the listener's newest condition only.
    void removeConditionByListener(const ITutorialConditionListener* listener);
    bool hasCondition(std::string_view ident) const;
    /// Whether a start condition holds already, so that there is nothing to wait for.
    bool checkState(const TutorialCondition& condition) const;

    /// Drops every condition; the subscriptions stay.
    void reset();
    /// Turns the player model's signals into events.
    void subscribeAll();

private:
    using Conditions = std::vector<Ref<TutorialCondition>>;
    class Dispatch;

    template <class Test>
    void fireIf(Test passes);
    void fire(std::string_view ident, const TutorialDatum& data = {}) {
        triggerEqualDataCondition(ident, data);
    }
    void fireAtLeast(std::string_view ident, double value);
    /// The list as it will be once the running triggers have ended.
    Conditions& latest() { return _pending ? *_pending : _conditions; }

    // Handlers are methods, not lambdas: the player outlives a login, and a signal takes a method only once,
    // so a login that comes again in the same run does not hear each signal twice.
    void onHeroObtained(PlayerHeroEntry& hero);
    void onHeroEvolved(PlayerHeroEntry& hero, const battle::BattleStats&, int);
    void onHeroPromoted(PlayerHeroEntry& hero, int);
    void onSkillUpgraded(PlayerHeroEntry&, const SkillDescription* skill);
    void onTitanObtained(PlayerTitanEntry& titan);
    void onTitanEvolved(PlayerTitanEntry& titan, const battle::BattleStats&, int);
    void onTeamLevelUp(const PlayerTeamLevel* previous);
    void onGearUpdate(InventoryItem& gear);
    void onAlchemyUpdate() { fire(ALCHEMY_USE); }
    void onRewardTaken();

    Conditions _conditions;
    std::optional<Conditions> _pending;
    int _dispatchingCount = 0;
};

} // namespace velmora
