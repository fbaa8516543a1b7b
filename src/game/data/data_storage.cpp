/*
 * Fills the typed storages from one JSON tree and gives access to them. `build` ties the item
 * kinds to their storages, `fill` then feeds each storage its section in a fixed order, and
 * `checkEssentials` confirms the rows that must exist. `applyLocale` is a separate pass over the
 * filled storages. `DataStorage` holds no rows itself: the storages are global objects that the
 * accessors reach, so a read before `build` finds them empty.
 */
#include "game/data/data_storage.h"

#include "base/logger.h"
#include "base/scheduler.h"
#include "features/arena/model/arena_description.h"
#include "features/artifacts/model/titan_artifact_description.h"
#include "features/battles/model/battle_data_factory.h"
#include "features/battles/model/battle_storages.h"
#include "features/billing/model/bundle_hero_reward.h"
#include "features/billing/model/bundles.h"
#include "features/billing/model/subscription.h"
#include "features/billing/model/vip.h"
#include "features/boss/model/boss_description.h"
#include "features/campaign/model/trials.h"
#include "features/chests/model/loot_box.h"
#include "features/chests/model/summoning_circle.h"
#include "features/chests/model/town_chest.h"
#include "features/clan/model/clan_activity_rewards.h"
#include "features/clan/model/clan_icon.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/dungeon/model/dungeon_description.h"
#include "features/expeditions/model/expedition_slots.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/skill_description.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/quest_description.h"
#include "features/runes/model/rune_description.h"
#include "features/skins/model/skin_description.h"
#include "features/titan_gifts/model/titan_gift_description.h"
#include "features/titans/model/titan_description.h"
#include "features/tower/model/tower_description.h"
#include "game/core/client_version.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/obtain_type.h"
#include "game/data/profile_storages.h"
#include "game/data/refillable_storage.h"
#include "game/data/reward_modifier.h"
#include "game/data/rule_storage.h"
#include "game/device/posting.h"
#include "game/tutorial/descriptions.h"

namespace velmora {

// The body is not in the header, so other files can only link to the instantiations listed below.
template <class T>
T& StorageAccessor<T>::operator()() const {
    return global<T>();
}

// A storage that the header names but this list leaves out still compiles where it is called, and
// then fails to link. Each instantiation needs the complete type, hence the storage headers
// included above.
template struct StorageAccessor<ArenaDescriptionStorage>;
template struct StorageAccessor<ArtifactStorage>;
template struct StorageAccessor<BattleConfigStorage>;
template struct StorageAccessor<BattleEffectsStorage>;
template struct StorageAccessor<BattlePrototypeStorrage>;
template struct StorageAccessor<BorderDescriptionStorage>;
template struct StorageAccessor<BossStorage>;
template struct StorageAccessor<ChestDescriptionStorage>;
template struct StorageAccessor<ClanActivityRewardStorage>;
template struct StorageAccessor<ClanDungeonActivityRewardStorage>;
template struct StorageAccessor<ClanIconStorage>;
template struct StorageAccessor<ClanRoleStorage>;
template struct StorageAccessor<ClanWarStorage>;
template struct StorageAccessor<CoinDescriptionStorage>;
template struct StorageAccessor<ConsumableDescriptionStorage>;
template struct StorageAccessor<DungeonDescriptionStorage>;
template struct StorageAccessor<EnumStorage>;
template struct StorageAccessor<GearDescriptionStorage>;
template struct StorageAccessor<HeroDescriptionStorage>;
template struct StorageAccessor<LevelStorage>;
template struct StorageAccessor<LootBoxRewardGroupStorage>;
template struct StorageAccessor<MechanicStorage>;
template struct StorageAccessor<MissionStorage>;
template struct StorageAccessor<NicknameStorage>;
template struct StorageAccessor<ParticleDataStorage>;
template struct StorageAccessor<PlayerAvatarStorage>;
template struct StorageAccessor<SocialGraphStorage>;
template struct StorageAccessor<PseudoResourceStorage>;
template struct StorageAccessor<QuestDescriptionStorage>;
template struct StorageAccessor<RefillableDescriptionStorage>;
template struct StorageAccessor<RewardModifierStorage>;
template struct StorageAccessor<RuleStorage>;
template struct StorageAccessor<RuneDescriptionStorage>;
template struct StorageAccessor<ScrollDescriptionStorage>;
template struct StorageAccessor<SkillDescriptionStorage>;
template struct StorageAccessor<SkinDescriptionStorage>;
template struct StorageAccessor<TitanDescriptionStorage>;
template struct StorageAccessor<TitanArtifactStorage>;
template struct StorageAccessor<TitanGiftDescriptionStorage>;
template struct StorageAccessor<SpecialQuestEventStorage>;
template struct StorageAccessor<TowerStorage>;
template struct StorageAccessor<TrialStorage>;
template struct StorageAccessor<WorldMapStorage>;
template struct StorageAccessor<ClanSummoningCircleStorage>;
template struct StorageAccessor<LootBoxStorage>;
template struct StorageAccessor<DailyBonusDescriptionStorage>;
template struct StorageAccessor<SubscriptionDescriptionStorage>;
template struct StorageAccessor<AdmirationDescriptionStorage>;
template struct StorageAccessor<ExpeditionSlotStorage>;
template struct StorageAccessor<BundleDescriptionStorage>;
template struct StorageAccessor<TutorialDescriptionStorage>;
template struct StorageAccessor<NYGiftsStorage>;

namespace {

constexpr Logger logger("game.data::DataStorage");

// Takes the result of a lookup, where null means that the row is absent. `what` ends the message,
// so it has to read well after "lacks".
void need(const void* row, std::string_view what) {
    if (!row)
        throw LibParseError(concat("the static data lacks ", what));
}

} // namespace

// Nothing is caught here: a `LibParseError` from `fill` or `checkEssentials` goes to the caller,
// and the storages filled up to then keep their rows.
void DataStorage::build(const Json& dto) {
    const int64_t start = Scheduler::instance().now();
    ClientVersion::instance().lib_ver = dto["version"].asString();
    // The kinds are bound while the storages are still empty, so that they are in place when
    // `fill` reads the first cost or reward.
    bindItemKinds();
    fill(dto);
    checkEssentials();
    logger.debug("DataStorage.init", Scheduler::instance().now() - start);
}

void DataStorage::bindItemKinds() {
    bindItemStorage(InventoryItemType::BORDER, border());
    bindItemStorage(InventoryItemType::COIN, coin());
    bindItemStorage(InventoryItemType::CONSUMABLE, consumable());
    bindItemStorage(InventoryItemType::GEAR, gear());
    bindItemStorage(InventoryItemType::AVATAR, playerAvatar());
    bindItemStorage(InventoryItemType::PSEUDO, pseudo());
    bindItemStorage(InventoryItemType::SCROLL, scroll());
    bindItemStorage(InventoryItemType::HERO, hero());
    // Heroes and titans share one storage as items. The `titan()` storage is not bound to any kind
    // here.
    bindItemStorage(InventoryItemType::TITAN, hero());
    bindItemStorage(InventoryItemType::ARTIFACT, artifact());
    bindItemStorage(InventoryItemType::SKIN, skin());
}

// The order matters: a description, and every cost or reward in it, finds only what was filled before it.
void DataStorage::fill(const Json& dto) {
    // A table taken through `requiredSection` ends the load with an error that names it when it is
    // absent. A plain `dto[...]` lookup makes no such check and passes on whatever it finds, so a
    // missing optional table shows up, if at all, in the storage's own `init`.
    enums().init(requiredSection(dto, "enum"));
    particle().init(dto["particle"]);
    level().init(requiredSection(dto, "level"));
    mechanic().init(requiredSection(dto, "mechanic"));

    const Json items = requiredSection(dto, "inventoryItem");
    gear().init(items["gear"]);
    scroll().init(items["scroll"]);
    consumable().init(items["consumable"]);
    coin().init(items["coin"]);
    pseudo().init(items["pseudo"]);
    border().init(items["border"]);
    // This second pass over the gear rows waits until all the item tables of this section are in,
    // so a recipe can refer to gear further down its own table, or to a scroll, which the first
    // pass could not have found yet.
    gear().initCraftRecipe(items["gear"]);
    // Comes after the recipes, so the scrolls are handed gear that already has them.
    scroll().updateGear(gear());

    const Json clan = dto["clan"];
    clanIcon().initialize(clan["icon"], clan["border"]);
    clanRole().init(clan["role"]);
    clanActivityReward().init(clan["activityReward"]);
    clanDungeonActivityReward().init(clan["dungeonActivityReward"]);

    clanSummoningCircle().init(clan["summoningCircle"]);

    clanWar().init(dto["clanWar"]);

    artifact().init(dto["artifact"]);
    titanArtifact().init(dto["titanArtifact"]);

    rune().init(dto["rune"]);

    // Heroes go in after the items and artifacts, and before the skills, skins and titans. Moving
    // one of these tables changes what its rows can find.
    hero().init(dto["hero"]);
    skill().init(dto["skill"]);

    skin().init(dto["skin"]);

    titan().init(dto["titan"]);

    titanGift().init(dto["titanGift"]);

    refillable().init(dto["refillable"]);
    rewardModifier().init(dto["rewardModifier"]);
    rule().init(requiredSection(dto, "rule"));

    battleConfig().init(dto["battleConfig"]);
    // Takes the whole tree and not one section, so it picks its own tables from it.
    BattleDataFactory::init(dto);

    battleEffects().init(dto["battleEffects"]);

    // The hero rewards go in before the bundles of the same storage, so that they are there when a
    // bundle is read.
    bundle().initBundleReward(dto["bundleHeroReward"]);
    bundle().init(dto["bundle"]);

    world().init(dto["world"]);

    chest().init(dto["chest"]);

    dailyBonus().init(dto["dailyBonusStatic"]);

    mission().init(dto["mission"]);
    trial().init(dto["trial"]);

    tower().init(dto["tower"]);

    boss().init(dto["boss"]);

    dungeon().init(dto["dungeon"]);

    quest().init(dto["quest"]);
    specialQuestEvent().init(dto["specialQuestEvent"]);

    arena().init(requiredSection(dto, "arena"));

    // Avatars are a bound item kind but are filled only here, so a reward in a table above cannot
    // find one, while the tables below and the level rewards can.
    playerAvatar().init(dto["playerAvatar"]);
    admiration().init(dto["admiration"]);
    subscription().init(dto["subscription"]);
    nickname().init(dto["nickname"]);

    tutorial().init(dto["tutorial"]);

    battlePrototype().init(dto["battlePrototype"]);

    posting().init(dto["socialGraph"]);

    // The groups go in ahead of the loot boxes, which can then find them.
    lootBoxRewardGroup().init(dto["lootBoxRewardGroup"]);

    lootBox().init(dto["lootBox"]);

    nyGifts().init(dto["eventBox"]);

    expeditionSlot().init(dto["expedition"]["slot"]);
    expeditionSlot().initStories(dto["expedition"]["story"]);

    // The level table is read twice. Its rows are needed early, but its rewards may name items of
    // nearly any storage, so they wait for the end. The first read has already proved that the
    // table is there, so a plain lookup will do.
    level().initRewards(dto["level"]);
}

// The rows that the player model reads without asking whether they are there.
void DataStorage::checkEssentials() {
    // A table can be present and still lack its first row, which `requiredSection` does not
    // notice. If `getVipLevel(0)` gives null, for example, the load stops with: the static data
    // lacks the table "vip".
    need(level().getTeamLevel(0), "the table \"teamDelta\"");
    need(level().getVipLevel(0), "the table \"vip\"");
    // These pointers are looked at only after `fill`, since the pseudo-resources come from the
    // static data.
    need(pseudo().COIN, "the pseudo-resource COIN");
    need(pseudo().STARMONEY, "the pseudo-resource STARMONEY");
    need(pseudo().STAMINA, "the pseudo-resource STAMINA");
}

// Only what is listed here gets its texts, so a storage with texts needs its own line. It must run
// after `build`: the base version walks the rows that a storage owns, and on an empty storage it
// does nothing.
void DataStorage::applyLocale() {
    chest().applyLocale();

    gear().applyLocale();
    // The obtain types are not storages of this class, so they are called by type, here and for
    // the heroes below.
    InventoryItemObtainType::applyLocale();

    HeroObtainType::applyLocale();

    mission().applyLocale();

    scroll().applyLocale();

    skill().applyLocale();

    skin().applyLocale();

    enums().applyLocale();

    world().applyLocale();

    hero().applyLocale();

    playerAvatar().applyLocale();

    clanWar().applyLocale();

    nyGifts().applyLocale();
}

} // namespace velmora
