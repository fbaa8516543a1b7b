#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

/// Names a screen, a window or a button press for the tutorial. It is a value; the empty one is no node.
struct TutorialNode {
    /// A node of its own, unlike every other even where the name is the same; the name registry gives it
    /// for its name from now on.
    static TutorialNode create(std::string_view name);
    /// The node made last with that name, or else the last of the well-known nodes with that name.
    static TutorialNode getNodeByName(std::string_view name);

    explicit operator bool() const { return !name.empty(); }
    bool operator==(const TutorialNode&) const = default;
    std::string toString() const { return "TutorialNode " + std::string(name); }

    /// A literal, by which the static data refers to the node.
    std::string_view name;
    /// Tells apart the nodes that share a name.
    int variant = 0;

private:
    static constexpr int FIRST_RUNTIME_VARIANT = 1000;
};

/// The well-known nodes, which code reaches as `TutorialNavigator::HOME_SCREEN`.
struct TutorialNodes {
    static constexpr TutorialNode HOME_SCREEN{"homeScreen"};
    static constexpr TutorialNode CLAN_SCREEN{"clanScreen"};
    static constexpr TutorialNode BATTLE_SCREEN{"battleScreen"};
    static constexpr TutorialNode WORLD_MAP{"worldMap"};
    static constexpr TutorialNode CHESTS{"chests"};
    static constexpr TutorialNode SHOP{"shop"};
    static constexpr TutorialNode ITEM_TO_SHOP{"item_to_shop"};
    static constexpr TutorialNode SHOP_BUY_SLOT{"shop_buy_slot"};
    static constexpr TutorialNode ARENA{"arena"};
    static constexpr TutorialNode GUILD{"guild"};
    static constexpr TutorialNode INVENTORY{"inventory"};
    static constexpr TutorialNode QUESTS{"quests"};
    static constexpr TutorialNode HEROES{"heroes"};
    static constexpr TutorialNode CHART{"chart"};
    static constexpr TutorialNode RUNE_HEROES{"runeHeroes"};
    static constexpr TutorialNode FRIENDS{"friends"};
    static constexpr TutorialNode FRIENDS_TAB_FRIENDS{"friendsTabFriends"};
    static constexpr TutorialNode FRIENDS_TAB_NEIGHBORS{"friendsTabNeighbors"};
    static constexpr TutorialNode ACTION_ADD_FRIEND{"actionAddFriend"};
    static constexpr TutorialNode ACTION_FRIENDS_SEND_GIFTS{"actionFriendsSendGifts"};
    static constexpr TutorialNode NICKNAME_CHANGE_POPUP{"playerNicknameChangePopup"};
    static constexpr TutorialNode DAILY_BONUSES{"dailyBonuses"};
    static constexpr TutorialNode DAILY_QUESTS{"dailyQuests"};
    static constexpr TutorialNode MAIL{"mail"};
    static constexpr TutorialNode PROFILE{"profile"};
    static constexpr TutorialNode VIP{"vip"};
    static constexpr TutorialNode BILLING{"billing"};
    static constexpr TutorialNode ALCHEMY{"alchemy"};
    static constexpr TutorialNode REFILL_ENERGY{"refillEnergy"};
    static constexpr TutorialNode HERO{"hero"};
    static constexpr TutorialNode HERO_ICON{"heroIcon"};
    static constexpr TutorialNode HERO_SLOT{"heroSlot"};
    static constexpr TutorialNode ACTION_UPGRADE_SKILL{"actionUpgradeSkill"};
    static constexpr TutorialNode ACTION_EQUIP_HERO{"actionEquipHero"};
    static constexpr TutorialNode ACTION_PROMOTE_HERO{"actionPromoteHero"};
    static constexpr TutorialNode ACTION_EVOLVE_HERO{"actionEvolveHero"};
    static constexpr TutorialNode ACTION_OBTAIN_HERO{"actionObtainHero"};
    static constexpr TutorialNode ACTION_INSERT_ITEM{"actionInsertItem"};
    static constexpr TutorialNode ACTION_HERO_USE_CONSUMABLE{"actionUseHeroExpConsumable"};
    static constexpr TutorialNode EVOLVE_HERO_CONFIRM{"obtainHeroConfirm"};
    static constexpr TutorialNode HERO_USE_CONSUMABLE{"heroUseConsumable"};
    static constexpr TutorialNode HERO_COLOR_UP{"heroColorUp"};
    static constexpr TutorialNode HERO_STAR_UP{"heroStarUp"};
    static constexpr TutorialNode MISSION{"mission"};
    static constexpr TutorialNode TEAM_GATHER{"teamGather"};
    static constexpr TutorialNode TEAM_GATHER_ARENA{"teamGatherArena"};
    static constexpr TutorialNode REWARD_CHEST{"rewardChest"};
    static constexpr TutorialNode REWARD_HERO{"rewardHero"};
    static constexpr TutorialNode REWARD_MISSION{"rewardMission"};
    static constexpr TutorialNode REWARD_QUEST{"rewardQuest"};
    static constexpr TutorialNode REWARD_TUTORIAL{"rewardTutorial"};
    static constexpr TutorialNode REWARD_CLAN_SUMMONING_CIRCLE{"rewardClanSummoningCircle"};
    static constexpr TutorialNode TEAM_LEVEL_UP{"teamLevelUp"};
    static constexpr TutorialNode TUTORIAL_MESSAGE{"tutorialMessage"};
    static constexpr TutorialNode IN_GAME_PRELOADER{"inGamePreloader"};
    static constexpr TutorialNode BLOCK_PRELOADER{"blockPreloader"};
    static constexpr TutorialNode ACTION_START_BATTLE{"actionStartBattle"};
    static constexpr TutorialNode ACTION_START_ARENA_BATTLE{"actionStartArenaBattle"};
    static constexpr TutorialNode ACTION_GATHER_TEAM{"actionGatherTeam"};
    static constexpr TutorialNode ACTION_ALCHEMY_USE{"actionAlchemyUse"};
    static constexpr TutorialNode ACTION_QUEST_FARM{"actionQuestFarm"};
    static constexpr TutorialNode ACTION_QUEST_GO{"actionQuestGo"};
    static constexpr TutorialNode ACTION_CHEST{"actionChest"};
    static constexpr TutorialNode ACTION_CHEST_MORE{"actionChestMore"};
    static constexpr TutorialNode ACTION_ARENA_ATTACK_1{"actionArenaAttack1"};
    static constexpr TutorialNode ACTION_ARENA_ATTACK_2{"actionArenaAttack2"};
    static constexpr TutorialNode ACTION_ARENA_ATTACK_3{"actionArenaAttack3"};
    static constexpr TutorialNode ACTION_ARENA_CHANGE_DEFENDERS{"actionArenaChangeDefeners"};
    static constexpr TutorialNode ACTION_BATTLE_HERO{"actionBattleHero"};
    static constexpr TutorialNode ACTION_CLOSE{"actionClose"};
    static constexpr TutorialNode ACTION_OK{"actionOk"};
    static constexpr TutorialNode ACTION_MAIL_FARM_ALL{"actionOk", 1};
    static constexpr TutorialNode PLAYABLE_1{"playable_1"};
    static constexpr TutorialNode RUNE_HERO{"runeHero"};
    static constexpr TutorialNode CLAN_SUMMONING_CIRCLE{"clanSummoningCircle"};
    static constexpr TutorialNode ACTION_CLAN_SUMMONING_CIRCLE_ONE{"actionClanSummoningCircleOne"};
    static constexpr TutorialNode ACTION_CLAN_SUMMONING_CIRCLE_PACK{"actionClanSummoningCirclePack"};
    static constexpr TutorialNode CLAN_DUNGEON{"clanDungeon"};
    static constexpr TutorialNode CLAN_DUNGEON_SELECT_ENEMY_HERO{"clanDungeonSelectEnemyHero"};
    static constexpr TutorialNode CLAN_DUNGEON_SELECT_ENEMY_TITAN{"clanDungeonSelectEnemyTitan"};
    static constexpr TutorialNode TITAN_LIST{"titanList"};
    static constexpr TutorialNode TITAN{"titan"};
    static constexpr TutorialNode ACTION_TITAN_LEVEL_UP_POTION{"actionTitanLevelUpPotion"};
    static constexpr TutorialNode ACTION_TITAN_LEVEL_UP_GEM{"actionTitanLevelUpGem"};
    static constexpr TutorialNode ACTION_TITAN_EVOLVE{"actionTitanEvolve"};
    static constexpr TutorialNode ACTION_TITAN_OBTAIN{"actionTitanObtain"};
    static constexpr TutorialNode TITAN_SOUL_SHOP{"titanSoulShop"};
    static constexpr TutorialNode TITAN_GIFT_HEROES{"titanGiftHeroes"};
    static constexpr TutorialNode TITAN_GIFT_HERO{"titanGiftHero"};
    static constexpr TutorialNode ACTION_TITAN_GIFT_UPGRADE{"actionTitanGiftUpgrade"};
    static constexpr TutorialNode ACTION_TITAN_GIFT_DROP{"actionTitanGiftDrop"};
    static constexpr TutorialNode ZEPPELIN{"zeppelin"};
    static constexpr TutorialNode ARTIFACT_CHEST{"artifactChest"};
};

/// Knows which nodes one button press connects, and so the way from any screen to another.
class TutorialStateMachineResolver {
public:
    /// Starts with the links of the home town and of the clan town, which nothing joins.
    TutorialStateMachineResolver();

    void addLinks(TutorialNode from, std::initializer_list<TutorialNode> nodes);
    /// Only linked nodes are found.
    TutorialNode getNodeByName(std::string_view name) const;
    /// The neighbour of `source` on the way to `target`; none when there is no way.
    TutorialNode findNextNode(TutorialNode source, TutorialNode target) const;
    /// Whether `window` opens from `below`, so that closing it leads back there.
    bool opensFrom(TutorialNode window, TutorialNode below) const;

private:
    std::vector<std::pair<TutorialNode, TutorialNode>> _steps;
    std::vector<std::pair<TutorialNode, TutorialNode>> _opensFrom;
};

} // namespace velmora
