/*
 * Ties the names that the C++ code uses for tutorial events to the text by which conditions and
 * the static data refer to them. TutorialEvents inherits the constants and compares them by value
 * with a condition's ident, and the task factory builds its conditions from the same constants. A
 * data row can also bring the text itself, as textWaitingForEvent does, so changing a string here
 * breaks the rows that spell it the old way, while renaming a constant touches the code alone.
 */
#pragma once

#include <string_view>

namespace velmora {

/// What a tutorial step can wait for, as the static data spells it. Reached as `TutorialEvents::MAIL_FARM`.
struct TutorialEventIdents {
    static constexpr std::string_view DIALOG_CLOSE = "dialogClose";
    static constexpr std::string_view DIALOG_OPEN = "dialogOpen";
    // Fired with the node that was reached. A condition passes when its datum or one of its
    // parameters names that node, and checkState finds it met at once when the player already
    // stands there.
    static constexpr std::string_view NAVIGATION_COMPLETE = "navigationComplete";
    // Passes whichever node was reached, so a condition with this ident needs no datum.
    static constexpr std::string_view NAVIGATION_COMPLETE_ANY = "navigationCompleteAny";
    static constexpr std::string_view QUEST_FARM = "questFarm";
    static constexpr std::string_view QUEST_GO = "questGo";
    static constexpr std::string_view ALCHEMY_USE = "alchemyUse";
    static constexpr std::string_view SKILL_UPGRADE = "skillUpgrade";
    static constexpr std::string_view HERO_EQUIP = "heroEquip";
    static constexpr std::string_view HERO_PROMOTE = "heroPromote";
    static constexpr std::string_view HERO_EVOLVE = "heroEvolve";
    static constexpr std::string_view HERO_USE_CONSUMABLE = "heroUseConsumable";
    // The datum is a threshold, not an exact value: a condition with 5 passes when a hero reaches
    // level 7.
    static constexpr std::string_view HERO_LEVEL = "heroLevel";
    static constexpr std::string_view HOME_SCREEN_SHOWED = "homeScreenShowed";
    static constexpr std::string_view WORLD_MAP_SHOWED = "worldMapShowed";
    static constexpr std::string_view WORLD_MAP_HIDE = "worldMapHide";
    static constexpr std::string_view MISSION_START = "missionStart";
    static constexpr std::string_view MISSION_COMPLETE = "missionComplete";
    static constexpr std::string_view RAID_BATTLE_START = "raidBattleStart";
    static constexpr std::string_view RAID_BATTLE_END = "raidBattleEnd";
    static constexpr std::string_view MISSION_END = "missionEnd";
    static constexpr std::string_view HERO_OBTAIN = "heroObtain";
    static constexpr std::string_view HERO_AMOUNT = "heroAmount";
    static constexpr std::string_view FULL_TEAM_SELECTED = "fullTeamSelected";
    static constexpr std::string_view HAS_TEAM_TO_SELECT = "hasTeamToSelect";
    static constexpr std::string_view TEAM_SELECTION_COMPLETED = "teamSelectionCompleted";
    static constexpr std::string_view ARENA_START = "arenaStart";
    static constexpr std::string_view CHEST_OPEN_FREE = "chestOpenFree";
    static constexpr std::string_view CHEST_OPEN_SINGLE = "chestOpenSingle";
    static constexpr std::string_view CHEST_OPEN_PACK = "chestOpenPack";
    static constexpr std::string_view BATTLE_PAUSE_REACHED = "battlePauseReached";
    // Fired after CHEST_OPEN_FREE or CHEST_OPEN_SINGLE for the same purchase, so a step can accept
    // either; a paid pack does not fire it.
    static constexpr std::string_view CHEST_OPEN_SINGLE_OR_FREE = "chestOpenSingleOrFree";
    static constexpr std::string_view PUSH_NOTIFICATION_DIALOG_PASSED = "PUSH_NOTIFICATION_DIALOG_PASSED";
    static constexpr std::string_view TUTORIAL_OK = "tutorialOk";
    // The text differs from the constant's name, so search the data for the text. The datum is the
    // battle time from which the condition passes.
    static constexpr std::string_view BATTLE_USER_ACTION_AVAILABLE = "ultAvailable";
    static constexpr std::string_view BATTLE_HERO_DEAD = "battleHeroDead";
    static constexpr std::string_view BATTLE_HERO_DYING = "battleHeroDying";
    static constexpr std::string_view BATTLE_USER_ACTION = "battleUserAction";
    // Reads two parameters instead of a datum: the wave index, then the time that must have been
    // exceeded.
    static constexpr std::string_view BATTLE_TIMING = "battleTiming";
    static constexpr std::string_view UNLOCKED_MECHANICS = "unlockedMechanics";
    static constexpr std::string_view REWARD_DIALOG_CLOSED = "rewardDialogClosed";
    static constexpr std::string_view REWARD_HERO_DIALOG_CLOSED = "rewardHeroDialogClosed";
    static constexpr std::string_view SET_NICKNAME_DIALOG_CLOSED = "setNickNameDialogClosed";
    static constexpr std::string_view TEAM_LEVEL_DIALOG_CLOSED = "teamLevelDialogClosed";
    static constexpr std::string_view TUTORIAL_PROGRESS_SAVED = "tutorialProgressSaved";
    static constexpr std::string_view TUTORIAL_MISS_CLICK = "tutorialMissClick";
    static constexpr std::string_view FRIENDS_SEND_GIFTS = "friendsSendGifts";
    static constexpr std::string_view RAID_COMPLETED = "raidCompleted";
    static constexpr std::string_view FRIEND_ADDED = "friendAdded";
    static constexpr std::string_view FRIENDS_GIFTS_AVAILABLE = "friends_gifts_available";
    static constexpr std::string_view GEAR_OBTAIN = "gearObtain";
    static constexpr std::string_view GEAR_OBTAIN_ANY = "gearObtainAny";
    static constexpr std::string_view BATTLE_ALL_ENEMIES_DEAD = "battleAllEnemiesDead";
    static constexpr std::string_view BATTLE_START_NEXT_WAVE = "battleStartNextWave";
    static constexpr std::string_view CHAIN_COMPLETE = "chainComplete";
    static constexpr std::string_view MAIL_FARM = "mailFarm";
    // The datum is a cost. It is tested against what the player owns when a reward is taken, and
    // by checkState.
    static constexpr std::string_view HAS_ENOUGHT = "hasEnough";
    static constexpr std::string_view HAS_TITAN_FRAGMENTS_TO_SELL = "hasTitanFragmentsToSell";
    static constexpr std::string_view TITAN_OBTAIN = "titanObtain";
    static constexpr std::string_view TITAN_AMOUNT = "titanAmount";
    static constexpr std::string_view TITAN_EVOLVE = "heroEvolve";
    // Compared as a threshold, while TITAN_LEVEL_UP below passes on a level gained, whatever the
    // number.
    static constexpr std::string_view TITAN_LEVEL = "titanLevel";
    static constexpr std::string_view TITAN_LEVEL_UP = "titanLevelUp";
    static constexpr std::string_view SUMMONING_CIRCLE_ONE = "summoningCircleOne";
    static constexpr std::string_view SUMMONING_CIRCLE_PACK = "summoningCirclePack";
    static constexpr std::string_view PLAYABLE_CLOSE = "playableClose";
    static constexpr std::string_view PLAYABLE_READY = "playableReady";
};

} // namespace velmora
