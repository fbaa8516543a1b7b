/*
 * Gathers the text constants that name calls to the game server, grouped by game feature. The
 * struct keeps no state: its members are compile-time constants, so no object of it is needed. A
 * name passed to RpcRequest's constructor becomes the "name" of a call in the JSON that is sent,
 * and RpcRequest::writeRequest also takes it as the call's identifier when the caller gives none.
 * The constants' own spelling never leaves the program, and in several places it differs from the
 * value, so search for the value when matching a request seen in a log or an answer.
 */
#pragma once

namespace velmora {

/// The names of the game server's requests, as they stand in a call's "name". Most commands write their
/// request's name themselves; the table is the one list of them, and the quiz's commands take theirs from it.
/// The names go to the server exactly as written here, misspellings included.
struct RpcCommandName {
    // Registration, login and start-up data
    static constexpr const char* REGISTRATION = "registration";
    static constexpr const char* MOBILE_LOGIN = "mobileLogin";
    // The value puts the verb first, unlike the constant. Code that sorts or filters requests by
    // the start of their names finds this one under "get", along with getTime and
    // getPushdCredentials, and not under "lib".
    static constexpr const char* LIB_GET_VERSION = "getLibVersion";
    static constexpr const char* MOBILE_GET_PUSHD_CREDENTIALS = "getPushdCredentials";
    // The value carries no trace of the constant's TEST: the server is asked for a plain
    // "pushSend".
    static constexpr const char* MOBILE_PUSH_SEND_TEST = "pushSend";
    static constexpr const char* SPLIT_GET_ALL = "splitGetAll";

    // User profile and settings
    static constexpr const char* USER_GET_INFO = "userGetInfo";
    // Has no "user" at its start, unlike userSetAvatar, so a filter for names that begin with
    // "user" passes it over.
    static constexpr const char* USER_SET_NAME = "setName";
    static constexpr const char* USER_GET_AVAILABLE_AVATARS = "userGetAvailableAvatars";
    static constexpr const char* USER_SET_AVATAR = "userSetAvatar";
    // This request and the next begin with "settings", not with "user" as their constants suggest.
    static constexpr const char* USER_SETTINGS_GET_ALL = "settingsGetAll";
    static constexpr const char* USER_SETTINGS_SET = "settingsSet";
    // Starts with the whole of userGetInfo. The two are told apart only by comparing entire names;
    // a test with starts_with for the shorter one accepts both.
    static constexpr const char* USER_GET_INFO_BY_IDS = "userGetInfoByIds";

    // Game servers
    static constexpr const char* SERVER_GET_ALL = "serverGetAll";
    // Grouped with the game servers by its constant, yet its value begins with "user", as does the
    // next one. The start of a name is therefore no sure guide to the group it stands in here.
    static constexpr const char* SERVER_USER_CREATE = "userCreate";
    static constexpr const char* SERVER_USER_MIGRATE = "userMigrate";

    // Ratings and client statistics
    static constexpr const char* RATING_TOP_GET = "topGet";
    static constexpr const char* STASH_CLIENT = "stashClient";

    // Subscription and zeppelin gift
    static constexpr const char* SUBSCRIPTION_GET_INFO = "subscriptionGetInfo";
    static constexpr const char* SUBSCRIPTION_FARM = "subscriptionFarm";
    static constexpr const char* ZEPPELIN_GIFT_GET = "zeppelinGiftGet";
    static constexpr const char* ZEPPELIN_GIFT_FARM = "zeppelinGiftFarm";

    // Friends and social quests
    static constexpr const char* FRIENDS_GET_INFO = "friendsGetInfo";
    static constexpr const char* FRIENDS_SEND_DAILY_GIFT = "friendsSendDailyGift";
    static constexpr const char* FRIENDS_SET_INVITED_BY = "friendsSetInvitedBy";
    static constexpr const char* SOCIAL_QUEST_GET_INFO = "socialQuestGetInfo";
    static constexpr const char* SOCIAL_QUEST_GROUP_JOIN = "socialQuestGroupJoin";
    static constexpr const char* SOCIAL_QUEST_POST = "socialQuestPost";

    // Mail
    static constexpr const char* MAIL_GET_ALL = "mailGetAll";
    static constexpr const char* MAIL_READ = "mailRead";
    static constexpr const char* MAIL_FARM = "mailFarm";
    static constexpr const char* MAIL_SEND = "mailSend";

    // Billing and bundles
    static constexpr const char* BILLINGS_GET = "billingGetAll";
    static constexpr const char* BILLING_COMPLETE_MOBILE_TRANSACTION = "billingCompleteMobileTransaction";
    // Despite the BILLINGS in the constant, the value belongs with the "bundle" names below.
    static constexpr const char* BILLINGS_BUNDLE_DROP = "bundleDrop";
    static constexpr const char* BILLING_GET_LAST = "billingGetLast";
    static constexpr const char* BUNDLE_GET_ALL_AVAILABLE_ID = "bundleGetAllAvailableId";
    static constexpr const char* BUNDLE_PAUSE = "bundlePause";
    static constexpr const char* BUNDLE_PREVIOUS = "bundlePrevious";

    // Server time
    static constexpr const char* GET_TIME = "getTime";
    static constexpr const char* SET_TIME_ZONE = "setTimeZone";

    // Inventory
    static constexpr const char* INVENTORY_GET = "inventoryGet";
    static constexpr const char* INVENTORY_SELL = "inventorySell";
    static constexpr const char* INVENTORY_BUY = "inventoryBuy";
    static constexpr const char* INVENTORY_CRAFT_FRAGMENTS = "inventoryCraftFragments";
    static constexpr const char* INVENTORY_CRAFT_RECIPE = "inventoryCraftRecipe";

    // Heroes
    static constexpr const char* HERO_GET_ALL = "heroGetAll";
    static constexpr const char* HERO_CRAFT = "heroCraft";
    static constexpr const char* HERO_EVOLVE = "heroEvolve";
    static constexpr const char* HERO_INSERT_ITEM = "heroInsertItem";
    static constexpr const char* HERO_ENCHANT_ITEM = "heroEnchantItem";
    static constexpr const char* HERO_ENCHANT_RUNE = "heroEnchantRune";
    // A request of its own and not an option of heroEnchantRune. Adding heroEnchantRune through
    // RpcClient::addNonBlockingRequest adds just that one string, so this name has to be added
    // separately if it is to be treated alike.
    static constexpr const char* HERO_ENCHANT_RUNE_STARMONEY = "heroEnchantRuneStarmoney";
    static constexpr const char* HERO_PROMOTE = "heroPromote";
    static constexpr const char* HERO_UPGRADE_SKILL = "heroUpgradeSkill";
    // The value begins with "consumable" and names the hero only later, so it shares its start
    // with the titan request and with those of the consumables group, not with its neighbours
    // here.
    static constexpr const char* HERO_CONSUMABLE_USE_XP = "consumableUseHeroXp";
    static constexpr const char* HERO_SKIN_UPGRADE = "heroSkinUpgrade";
    static constexpr const char* HERO_SKIN_CHANGE = "heroSkinChange";
    static constexpr const char* HERO_TITAN_GIFT_LEVEL_UP = "heroTitanGiftLevelUp";
    static constexpr const char* HERO_TITAN_GIFT_DROP = "heroTitanGiftDrop";
    // Artifact requests that begin with "hero" are listed here, while those that begin with
    // "artifact" have the next group. A search for only one of the two beginnings misses part of
    // them.
    static constexpr const char* HERO_ARTIFACT_EVOLVE = "heroArtifactEvolve";
    static constexpr const char* HERO_ARTIFACT_LEVEL_UP = "heroArtifactLevelUp";

    // Artifacts
    static constexpr const char* ARTIFACT_FRAGMENT_BUY = "artifactFragmentBuy";
    static constexpr const char* ARTIFACT_CHEST_OPEN = "artifactChestOpen";
    static constexpr const char* ARTIFACT_GET_CHEST_LEVEL = "artifactGetChestLevel";

    // Titans
    static constexpr const char* TITAN_GET_ALL = "titanGetAll";
    static constexpr const char* TITAN_CRAFT = "titanCraft";
    static constexpr const char* TITAN_EVOLVE = "titanEvolve";
    // Differs from the hero request only in the word Titan: consumableUseHeroXp against
    // consumableUseTitanXp. Picking the wrong constant still compiles, as both are plain text
    // pointers.
    static constexpr const char* TITAN_CONSUMABLE_USE_XP = "consumableUseTitanXp";
    static constexpr const char* TITAN_LEVEL_UP = "titanLevelUp";
    static constexpr const char* TITAN_USE_SUMMON_CIRCLE = "titanUseSummonCircle";
    // The value says "Summoning" where the one above says "Summon", though both constants say
    // SUMMON. Do not build one value from the other by swapping the verb: titanGetSummonCircle is
    // not the name listed here.
    static constexpr const char* TITAN_GET_SUMMON_CIRCLE = "titanGetSummoningCircle";

    // Teams
    static constexpr const char* TEAM_GET_ALL = "teamGetAll";

    // Missions and battles
    static constexpr const char* MISSION_GET_ALL = "missionGetAll";
    static constexpr const char* MISSION_START = "missionStart";
    static constexpr const char* MISSION_END = "missionEnd";
    static constexpr const char* MISSION_RAID = "missionRaid";
    static constexpr const char* MISSION_BUY_TRIES = "missionBuyTries";
    // Has the same value as BATTLE_GET_REPLAY, so the two constants are one request to the server
    // and cannot be told apart by name. A map keyed by these names holds a single entry for both,
    // and two such calls appended by RpcRequest::writeRequest without identifiers would both be
    // called "battleGetReplay"; give them identifiers of their own when their results must stay
    // separate.
    static constexpr const char* MISSION_REPLAY = "battleGetReplay";
    static constexpr const char* BATTLE_GET_REPLAY = "battleGetReplay";
    static constexpr const char* BATTLE_GET_BY_TYPE = "battleGetByType";

    // Chests and daily bonus
    static constexpr const char* CHEST_BUY = "chestBuy";
    static constexpr const char* DAILY_BONUS_GET_INFO = "dailyBonusGetInfo";
    static constexpr const char* DAILY_BONUS_FARM = "dailyBonusFarm";

    // Clan dungeon
    static constexpr const char* DUNGEON_GET_INFO = "dungeonGetInfo";
    static constexpr const char* DUNGEON_NEXT_FLOOR = "dungeonNextFloor";
    static constexpr const char* DUNGEON_START_BATTLE = "dungeonStartBattle";
    static constexpr const char* DUNGEON_END_BATTLE = "dungeonEndBattle";
    static constexpr const char* DUNGEON_SAVE_PROGRESS = "dungeonSaveProgress";

    // Refillables
    static constexpr const char* REFILLABLE_BUY_STAMINA = "refillableBuyStamina";
    // "Skillpoints" is a single word in the value, with a small p. Names and identifiers are
    // compared letter by letter, case included, so "SkillPoints" would be a different name.
    static constexpr const char* REFILLABLE_BUY_SKILLPOINTS = "refillableBuySkillpoints";
    static constexpr const char* REFILLABLE_ALCHEMY_USE = "refillableAlchemyUse";

    // Personal merchant
    static constexpr const char* PERSONAL_MERCHANT_GET_ALL = "personalMerchantGetAll";
    // Is the beginning of personalMerchantGetAll, which matters where identifiers are matched by
    // prefix. RpcResponse::formattedResults("personalMerchantGet") would also take a result under
    // "personalMerchantGetAll" and file it under "All", the rest after 19 characters. A prefix
    // needs an ending that no other identifier continues.
    static constexpr const char* PERSONAL_MERCHANT_GET = "personalMerchantGet";
    static constexpr const char* PERSONAL_MERCHANT_BUY = "personalMerchantBuy";

    // Quests
    static constexpr const char* QUEST_GET_ALL = "questGetAll";
    static constexpr const char* QUEST_FARM = "questFarm";
    static constexpr const char* QUEST_GET_EVENTS = "questGetEvents";
    static constexpr const char* QUEST_GET_PAYMENT_DEPENDENT = "questGetPaymentDependent";

    // Quiz
    static constexpr const char* QUIZ_GET_INFO = "quizGetInfo";
    static constexpr const char* QUIZ_GET_NEW_QUESTION = "quizGetNewQuestion";
    static constexpr const char* QUIZ_ANSWER = "quizAnswer";

    // Special offers and loot boxes
    static constexpr const char* OFFER_GET_ALL = "offerGetAll";
    // The constant lacks the last letter that the value has. Only the value is sent, so code must
    // use this spelling of the constant while the server sees the full word.
    static constexpr const char* OFFER_FARM_REWAR = "offerFarmReward";
    static constexpr const char* LOOT_BOX_BUY = "lootBoxBuy";

    // Tutorial
    static constexpr const char* TUTORIAL_GET_INFO = "tutorialGetInfo";
    static constexpr const char* TUTORIAL_SAVE_PROGRESS = "tutorialSaveProgress";

    // Arena
    static constexpr const char* ARENA_GET_ALL = "arenaGetAll";
    static constexpr const char* ARENA_FIND_ENEMIES = "arenaFindEnemies";
    static constexpr const char* ARENA_ATTACK = "arenaAttack";
    static constexpr const char* ARENA_SKIP_COOLDOWN = "arenaSkipCooldown";
    static constexpr const char* ARENA_BUY_BATTLES = "arenaBuyBattles";
    static constexpr const char* ARENA_SET_HEROES = "arenaSetHeroes";

    // Grand arena
    static constexpr const char* GRAND_FIND_ENEMIES = "grandFindEnemies";
    // The names of this group begin with "grand" alone, with no "arena" in them. A filter for
    // "arena" therefore covers the group above and none of these.
    static constexpr const char* GRAND_ATTACK = "grandAttack";
    static constexpr const char* GRAND_SKIP_COOLDOWN = "grandSkipCooldown";
    static constexpr const char* GRAND_BUY_BATTLES = "grandBuyBattles";
    static constexpr const char* GRAND_SET_HEROES = "grandSetHeroes";
    static constexpr const char* GRAND_FARM_COINS = "grandFarmCoins";

    // Trials
    static constexpr const char* TRIAL_GET_AVAILABLE = "trialGetAvailable";
    static constexpr const char* TRIAL_START = "trialStart";
    static constexpr const char* TRIAL_END = "trialEnd";

    // Chat
    static constexpr const char* CHAT_GET_ALL = "chatGetAll";
    static constexpr const char* CHAT_SEND_TEXT = "chatSendText";
    static constexpr const char* CHAT_SEND_REPLAY = "chatSendReplay";
    static constexpr const char* CHAT_SEND_CHALLENGE = "chatSendChallenge";
    static constexpr const char* CHAT_ACCEPT_CHALLENGE = "chatAcceptChallenge";
    static constexpr const char* CHAT_BLACK_LIST_ADD = "chatBlackListAdd";
    static constexpr const char* CHAT_BLACK_LIST_REMOVE = "chatBlackListRemove";
    static constexpr const char* CHAT_BLACK_LIST_DROP = "chatBlackListDrop";
    static constexpr const char* CHAT_BAN = "chatBan";
    static constexpr const char* CHAT_SERVER_SUBSCRIBE = "chatServerSubscribe";
    static constexpr const char* CHAT_SERVER_UNSUBSCRIBE = "chatServerUnsubscribe";
    static constexpr const char* CHAT_SET_SETTINGS = "chatSetSettings";
    static constexpr const char* CHAT_GET_INFO = "chatGetInfo";

    // Clan
    static constexpr const char* CLAN_GET_INFO = "clanGetInfo";
    static constexpr const char* CLAN_GET_INFO_BY_IDS = "clanGetInfoByIds";
    static constexpr const char* CLAN_FIND = "clanFind";
    // Both this and clanFind are complete names, and one begins with the other, so compare them
    // whole. The same holds for clanUpdate and the names that continue it, such as clanUpdateIcon
    // and clanUpdateTitle.
    static constexpr const char* CLAN_FIND_BY_TITLE = "clanFindByTitle";
    static constexpr const char* CLAN_IS_TITLE_UNIQUE = "clanIsTitleUnique";
    static constexpr const char* CLAN_CREATE = "clanCreate";
    static constexpr const char* CLAN_UPDATE = "clanUpdate";
    static constexpr const char* CLAN_UPDATE_ICON = "clanUpdateIcon";
    static constexpr const char* CLAN_UPDATE_ROLE_NAMES = "clanUpdateRoleNames";
    static constexpr const char* CLAN_LEVEL_UP = "clanLevelUp";
    static constexpr const char* CLAN_DISBAND = "clanDisband";
    static constexpr const char* CLAN_JOIN = "clanJoin";
    static constexpr const char* CLAN_GET_STAT = "clanGetStat";
    static constexpr const char* CLAN_DISMISS_MEMBER = "clanDismissMember";
    static constexpr const char* CLAN_CHANGE_ROLE = "clanChangeRole";
    static constexpr const char* CLAN_ITEMS_FOR_ACTIVITY = "clanItemsForActivity";
    static constexpr const char* CLAN_ADD_TO_BLACK_LIST = "clanAddToBlackList";
    static constexpr const char* CLAN_REMOVE_FROM_BLACK_LIST = "clanRemoveFromBlackList";
    static constexpr const char* CLAN_UPDATE_TITLE = "clanUpdateTitle";
    // The value begins with "refillable", as the stamina and alchemy requests do, and has no ENTER
    // in it. It is the one name in this group that does not begin with "clan".
    static constexpr const char* CLAN_SKIP_ENTER_COOLDOWN = "refillableSkipClanCooldown";
    static constexpr const char* CLAN_GET_ACTIVITY_STAT = "clanGetActivityStat";
    static constexpr const char* CLAN_GET_LOG = "clanGetLog";
    static constexpr const char* CLAN_GET_WEEKLY_STAT = "clanGetWeeklyStat";
    static constexpr const char* CLAN_SEND_GIFTS = "clanSendGifts";
    static constexpr const char* CLAN_GET_ONLINE = "clanGetOnline";

    // Clan war
    static constexpr const char* CLAN_WAR_GET_DEFENCE = "clanWarGetDefence";
    static constexpr const char* CLAN_WAR_GET_BRIEF_INFO = "clanWarGetBriefInfo";
    static constexpr const char* CLAN_WAR_GET_WARLORD_INFO = "clanWarGetWarlordInfo";
    static constexpr const char* CLAN_WAR_GET_INFO = "clanWarGetInfo";
    static constexpr const char* CLAN_WAR_FILL_FORTIFICATION = "clanWarFillFortification";
    // "Defence" is written with a c here and in clanWarGetDefence, in the constants as in the
    // values; a search for the spelling with an s finds neither.
    static constexpr const char* CLAN_WAR_SET_DEFENCE_TEAM = "clanWarSetDefenceTeam";
    static constexpr const char* CLAN_WAR_ENABLE_WARRIOR = "clanWarEnableWarrior";
    // Begins with "test", so a filter for "clanWar" at the start of a name leaves it out, while it
    // accepts the others in this group. A filter for "clan" alone accepts those others too,
    // together with the clan group above.
    static constexpr const char* CLAN_WAR_TEST_START = "testClanWarMakeWar";
    static constexpr const char* CLAN_WAR_ATTACK = "clanWarAttack";
    static constexpr const char* CLAN_WAR_END_BATTLE = "clanWarEndBattle";
    static constexpr const char* CLAN_WAR_TAKE_EMPTY_SLOTS = "clanWarTakeEmptySlots";
    static constexpr const char* CLAN_WAR_GET_AVAILABLE_HISTORY = "clanWarGetAvailableHistory";
    static constexpr const char* CLAN_WAR_GET_DAY_HISTORY = "clanWarGetDayHistory";
    static constexpr const char* CLAN_WAR_GET_LEAGUE_TOP = "clanWarGetLeagueTop";
    static constexpr const char* CLAN_WAR_GET_LEAGUE_INFO = "clanWarGetLeagueInfo";

    // Tower
    static constexpr const char* TOWER_GET_INFO = "towerGetInfo";
    static constexpr const char* TOWER_NEXT_FLOOR = "towerNextFloor";
    static constexpr const char* TOWER_CHOOSE_DIFFICULTY = "towerChooseDifficulty";
    static constexpr const char* TOWER_START_BATTLE = "towerStartBattle";
    static constexpr const char* TOWER_END_BATTLE = "towerEndBattle";
    static constexpr const char* TOWER_OPEN_CHEST = "towerOpenChest";
    static constexpr const char* TOWER_BUY_BUFF = "towerBuyBuff";
    static constexpr const char* TOWER_SKIP_FLOOR = "towerSkipFloor";
    static constexpr const char* TOWER_RESET = "towerReset";
    static constexpr const char* TOWER_BUY_SKIP = "towerBuySkip";
    static constexpr const char* TOWER_NEXT_CHEST = "towerNextChest";
    // Three tower requests speak of skipping: towerSkipFloor, towerBuySkip and this one. The word
    // stands in a different place in each, and each is a separate name, so check the value and not
    // just the presence of "Skip".
    static constexpr const char* TOWER_FULL_SKIP = "towerFullSkip";

    // Boss
    static constexpr const char* BOSS_GET_CHEST_INFO = "bossGetChestInfo";
    static constexpr const char* BOSS_GET_CURRENT = "bossGetCurrent";
    static constexpr const char* BOSS_GET_ALL = "bossGetAll";
    static constexpr const char* BOSS_ATTACK = "bossAttack";
    static constexpr const char* BOSS_END_BATTLE = "bossEndBattle";
    static constexpr const char* BOSS_OPEN_CHEST = "bossOpenChest";
    static constexpr const char* BOSS_BUY_TRIES = "bossBuyTries";
    // The value has a double l in "Colldown", whereas the constant and the arena's and grand
    // arena's values have "Cooldown". Tidying the value would send a different name, and a search
    // for "Cooldown" in logged requests does not find this one.
    static constexpr const char* BOSS_SKIP_COOLDOWN = "bossSkipColldown";

    // Expedition
    static constexpr const char* EXPEDITION_GET = "expeditionGet";
    static constexpr const char* EXPEDITION_SEND_HEROES = "expeditionSendHeroes";
    static constexpr const char* EXPEDITION_FARM = "expeditionFarm";

    // Offer walls and free gifts
    static constexpr const char* OFFER_VK = "offerVk";
    // The FB of the constant is absent from the value, while the request above keeps its two
    // letters in both.
    static constexpr const char* OFFER_FB_TRIALPAY = "offerTrialPay";
    // The LINK of the constant is absent from the value, so look for "freebieCheck" in requests
    // and answers.
    static constexpr const char* FREEBIE_LINK_CHECK = "freebieCheck";

    // Consumables
    static constexpr const char* CONSUMABLE_USE_LOOT_BOX = "consumableUseLootBox";
    // With the request above and the hero's and titan's XP requests, this makes four names that
    // begin with "consumableUse". They stand in three groups of the table, so a change meant for
    // all of them has to visit each.
    static constexpr const char* CONSUMABLE_USE_STAMINA = "consumableUseStamina";

    // Application
    static constexpr const char* REACTIVATE_APP = "reactivateApp";

    // New year
    static constexpr const char* NEW_YEAR_GET_INFO = "newYearGetInfo";
    static constexpr const char* NEW_YEAR_GIFT_GET = "newYearGiftGet";
    static constexpr const char* NEW_YEAR_GIFT_OPEN = "newYearGiftOpen";
    static constexpr const char* NEW_YEAR_GIFT_SEND = "newYearGiftSend";
    static constexpr const char* NEW_YEAR_DECORATE_TREE = "newYearDecorateTree";
    // The only name in this group that does not begin with "newYear", so a filter on that
    // beginning would leave it out.
    static constexpr const char* NEW_YEAR_FIREWORKS_LAUNCH = "fireworksLaunch";
};

} // namespace velmora
