/*
 * Holds the owned heroes by id and carries out the changes to them: loading, rewards, bundles and
 * single upgrades. An upgrade typically alters the entry first, then invalidates the hero in the
 * watcher, then dispatches the collection's signals, so listeners meet the new state. Bundle
 * rewards share one rule, paysStones, which decides between granting a reward and paying
 * fragments, both when showing a reward and when applying it. The login data comes through init,
 * and initWatcher has to supply the player before experience can be capped.
 */
#include "features/heroes/model/player_hero_data.h"

#include "base/logger.h"
#include "features/billing/model/bundle_hero_reward.h"
#include "features/heroes/model/hero_watcher.h"
#include "features/skins/model/skin_description.h"
#include "features/teams/model/player_team_data.h"
#include "features/teams/model/team_resolver.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/level_storage.h"
#include "game/player/player.h"

namespace velmora {

namespace {

constexpr Logger logger("features.heroes::PlayerHeroData");

// `before` has to be a copy taken ahead of the change, since the entry itself reports only its
// present stats.
void logChange(const PlayerHeroEntry& hero, std::string_view operation, const battle::BattleStats& before) {
    logger.debug(hero.id(), operation, hero.battleStats().serialize());
    logger.debug("diff", statsChange(before, hero.battleStats()).serialize());
}

// A zero colour, level or star means that the reward does not set it, and the value from
// createEmpty stays.
PlayerHeroEntrySourceData recordOf(const BundleHeroReward& reward) {
    auto source = PlayerHeroEntrySourceData::createEmpty(*reward.hero);
    if (reward.reward_color != 0)
        source.color = reward.reward_color;
    source.setSkillLevels(reward.reward_skills);
    if (reward.reward_level != 0)
        source.setLevel(reward.reward_level);
    if (reward.reward_star != 0)
        source.star = reward.reward_star;
    return source;
}

} // namespace

PlayerHeroData::PlayerHeroData()
    : watcher(make<PlayerHeroWatcher>()),
      teamGathering(make<PlayerHeroTeamResolver>(*this)),
      teamData(make<PlayerTeamData>()) {}

void PlayerHeroData::init(const Json& rawData, const Json& teamRawData) {
    // The map is emptied before the old entries are disposed of, so a lookup made during dispose
    // finds no hero that is half gone. This also lets init run again with fresh data.
    for (const auto& [id, hero] : std::exchange(_heroes, {}))
        hero->dispose();
    for (const Json& raw : rawData.items()) {
        // The server may know heroes that this static data does not.
        if (const HeroDescription* hero = DataStorage::hero().findHero(raw["id"].asInt()))
            _heroes[hero->id] = make<PlayerHeroEntry>(hero, PlayerHeroEntrySourceData(raw));
        else
            logger.warn("unknown hero id", raw["id"]);
    }
    teamData->init(teamRawData);
}

void PlayerHeroData::initWatcher(Player& player) {
    _player = &player;
    watcher->init(player);
}

PlayerHeroEntry* PlayerHeroData::getById(int id) const {
    const auto* hero = findValue(_heroes, id);
    return hero ? hero->get() : nullptr;
}

PlayerHeroList PlayerHeroData::getList() const {
    return mapped(_heroes, [](const auto& entry) { return entry.second; });
}

// Worked out at each call, because the cap moves with the team level.
int PlayerHeroData::getMaxHeroExp() const {
    ensure(_player, "the heroes' level cap is unknown before the login");
    return experienceCap(DataStorage::level().getHeroLevel(_player->levelData().level()->maxHeroLevel));
}

void PlayerHeroData::addRewardExp(const std::vector<RewardHeroExp>& rewards) {
    bool anyRose = false;
    for (const RewardHeroExp& reward : rewards) {
        if (PlayerHeroEntry* hero = getById(reward.id)) {
            // `|=` does not short-circuit, so addExp still runs for the later heroes once anyRose
            // is true. The power signal then fires at most once for the whole batch.
            anyRose |= hero->addExp(experienceUnderCap(hero->experience(), reward.exp, getMaxHeroExp()));
            watcher->invalidate(hero->hero());
        }
    }
    if (anyRose)
        signal_heroesPowerChange.dispatch();
}

void PlayerHeroData::addRewardHeroes(const std::vector<RewardHero>& rewards) {
    for (const RewardHero& reward : rewards) {
        const auto* hero = reward.desc->as<HeroDescription>();
        // Rewards that are not heroes are skipped. The lookup also sees heroes added earlier in
        // this loop, so one listed twice is obtained once.
        if (!hero || getById(hero->id))
            continue;
        obtain(hero, PlayerHeroEntrySourceData::createEmpty(*hero));
        signal_heroesPowerChange.dispatch();
    }
}

// The entry is stored before the watcher and the listeners hear of it, so getById already finds
// the hero when they react.
void PlayerHeroData::obtain(const HeroDescription* hero, const PlayerHeroEntrySourceData& source) {
    PlayerHeroEntry& entry = *(_heroes[hero->id] = make<PlayerHeroEntry>(hero, source));
    watcher->invalidate(hero);
    signal_newHeroObtained.dispatch(entry);
}

InventoryItemList PlayerHeroData::addBundleHeroes(std::vector<const BundleHeroReward*>& rewards) {
    InventoryItemList fragments;
    // The predicate does the granting as well as the filtering: a reward that returns false here
    // has been applied and stays in the list. One replaced by fragments leaves the list even if
    // their amount is 0. The fragments are only returned, so adding them to the stock is left to
    // the caller.
    std::erase_if(rewards, [&](const BundleHeroReward* reward) {
        if (applyBundleReward(*reward))
            return false;
        if (reward->heroFragments->amount() > 0)
            fragments.push_back(reward->heroFragments);
        return true;
    });
    return fragments;
}

// Ask before the bundle is applied: once a summon has been granted its hero is owned, and the same
// reward would then count as stones.
RewardData PlayerHeroData::asPaid(const RewardData& reward) const {
    RewardData paid = reward;
    std::erase_if(paid.bundleHeroReward, [this](const BundleHeroReward* unit) { return paysStones(*unit); });
    // Walks the original reward, because the units in question have just been erased from the
    // copy.
    for (const BundleHeroReward* unit : reward.bundleHeroReward)
        if (paysStones(*unit) && unit->heroFragments->amount() > 0)
            paid.addItem(*unit->heroFragments);
    return paid;
}

bool PlayerHeroData::applyBundleReward(const BundleHeroReward& reward) {
    PlayerHeroEntry* hero = getById(reward.hero->id);
    if (reward.type == BundleHeroReward::TYPE_SKIN && hero) {
        // The default count applies here, so the skin gains one level and is then put on.
        heroUpgradeSkin(*hero, reward.skin);
        heroChangeSkin(*hero, reward.skin);
    } else if (reward.type == BundleHeroReward::TYPE_SUMMON) {
        // `hero` keeps the result of the lookup above, so it is still null after obtain and a new
        // hero returns true. An owned hero is boosted and returns false, which brings the stones
        // on top of the boost.
        hero ? boost(*hero, reward) : obtain(reward.hero, recordOf(reward));
        return !hero;
    } else if (reward.type == BundleHeroReward::TYPE_EVOLVE) {
        // Passing this check also proves that the hero is owned and has a next star, so the
        // dereference below needs no test of its own.
        if (paysStones(reward))
            return false;
        heroEvolveStar(*hero);
    }
    return true;
}

bool PlayerHeroData::paysStones(const BundleHeroReward& reward) const {
    const PlayerHeroEntry* hero = getById(reward.hero->id);
    if (reward.type == BundleHeroReward::TYPE_SUMMON)
        return hero != nullptr;
    if (reward.type != BundleHeroReward::TYPE_EVOLVE)
        return false;
    // A hero not owned, without star data or at the last star has no next star, and the reward
    // pays stones. If the next star's id is 4, a reward of star 4 evolves the hero, while 3 or 5
    // pays stones.
    const HeroStarEvolutionData* next = hero && hero->star() ? hero->star()->next : nullptr;
    return !next || next->star->id != reward.reward_star;
}

// A bundle is not bound by the team level's cap.
void PlayerHeroData::boost(PlayerHeroEntry& hero, const BundleHeroReward& reward) {
    // Level, star and colour only ever go up: each is skipped if the hero has reached it or if no
    // data is found for it. Experience is a running total, so the hero gets just the gap: for a
    // level at 5000, a hero with 3200 gains 1800.
    const HeroLevel* level = DataStorage::level().getHeroLevel(reward.reward_level);
    if (level && level->level > hero.levelNumber())
        hero.addExp(level->exp - hero.experience());

    const auto* star =
        hero.hero()->getStarData(DataStorage::enums().getById_EvolutionStar(reward.reward_star));
    if (star && reward.reward_star > hero.starCount())
        hero.evolveStarBoost(star);

    const auto* color =
        hero.hero()->getColorData(DataStorage::enums().getById_HeroColor(reward.reward_color));
    // A hero without a colour has nothing to compare with and takes the reward's.
    if (color && (!hero.color() || reward.reward_color > hero.color()->color->id))
        hero.promoteColorBoost(color);

    // Rewards name skills by id, while the hero's skill data is addressed by tier, hence the
    // lookup.
    for (const auto& [skillId, skillLevel] : reward.reward_skills)
        hero._skillData.upgradeSkillBoost(DataStorage::skill().getSkillById(skillId)->tier, skillLevel);
}

// Sends no signals itself. The callers dispatch after it returns, when the stats are new and the
// watcher has been told.
void PlayerHeroData::changeStats(PlayerHeroEntry& hero, std::string_view operation,
                                 const std::function<void()>& change) {
    const battle::BattleStats before = hero.battleStats();
    change();
    watcher->invalidate(hero.hero());
    logChange(hero, operation, before);
}

void PlayerHeroData::applySkinFragments(Inventory& fragments) {
    // A copy of the list, so that removeItem can change the inventory during the loop.
    const InventoryItemList entries = fragments.getCollectionByType(InventoryItemType::SKIN)->getArray();
    for (const Ref<InventoryItem>& entry : entries) {
        const auto* skin = entry->item()->as<SkinDescription>();
        if (PlayerHeroEntry* hero = getById(skin->heroId)) {
            // Each fragment is worth one level, so an entry of 3 raises the skin by 3. Fragments
            // of heroes not owned stay in the inventory.
            heroUpgradeSkin(*hero, skin, entry->amount());
            fragments.removeItem(skin, entry->amount());
        }
    }
}

void PlayerHeroData::heroEvolveStar(PlayerHeroEntry& hero) {
    // Power and basic stats must be read before the change, because the signal hands listeners the
    // old values to compare with the entry's new ones.
    const int power = hero.getPower();
    const battle::BattleStats basicStats = hero.getBasicBattleStats();
    changeStats(hero, "evolve", [&] { hero.evolveStar(); });
    signal_heroEvolveStar.dispatch(hero, basicStats, power);
    signal_heroesPowerChange.dispatch();
}

void PlayerHeroData::heroPromoteColor(PlayerHeroEntry& hero) {
    const int power = hero.getPower();
    changeStats(hero, "promote", [&] { hero.promoteColor(); });
    signal_heroPromoteColor.dispatch(hero, power);
    signal_heroesPowerChange.dispatch();
}

void PlayerHeroData::heroEnchantRune(PlayerHeroEntry& hero, int tier, int enchantValue) {
    changeStats(hero, "enchantRune", [&] { hero.enchantRune(tier, enchantValue); });
    signal_heroesPowerChange.dispatch();
}

void PlayerHeroData::heroInsertItem(PlayerHeroEntry& hero, int slot) {
    changeStats(hero, "insertItem", [&] { hero.insertItem(slot); });
    signal_heroesPowerChange.dispatch();
}

void PlayerHeroData::heroEnchantItem(PlayerHeroEntry& hero, int slot, int points) {
    changeStats(hero, "enchantItem", [&] { hero.enchantItem(slot, points); });
    signal_heroesPowerChange.dispatch();
}

void PlayerHeroData::heroUpgradeSkill(PlayerHeroEntry& hero, const SkillDescription* skill) {
    hero.upgradeSkill(skill->tier);
    watcher->invalidate(hero.hero());
    signal_heroUpgradeSkill.dispatch(hero, skill);
    signal_heroesPowerChange.dispatch();
}

void PlayerHeroData::heroUpgradeSkin(PlayerHeroEntry& hero, const SkinDescription* skin,
                                     int upgradeLevelsCount) {
    hero.upgradeSkin(skin, upgradeLevelsCount);
    watcher->invalidate(hero.hero());
    signal_heroUpgradeSkin.dispatch(hero, skin);
}

void PlayerHeroData::heroChangeSkin(PlayerHeroEntry& hero, const SkinDescription* skin) {
    hero.changeSkin(skin->id);
    signal_heroChangeSkin.dispatch(hero, skin);
}

void PlayerHeroData::heroArtifactEvolveStar(PlayerHeroEntry& hero, PlayerHeroArtifact& artifact) {
    // The star is added first, so the count tested below is the new one: going from 0 to 1 awakens
    // the artifact, going from 1 to 2 evolves it.
    hero.evolveArtifactStar(artifact);
    watcher->invalidate(hero.hero());
    (artifact.stars() == 1 ? signal_heroArtifactAwaken : signal_heroArtifactEvolveStar)
        .dispatch(hero, artifact);
}

void PlayerHeroData::heroArtifactLevelUp(PlayerHeroEntry& hero, PlayerHeroArtifact& artifact) {
    hero.levelUpArtifact(artifact);
    watcher->invalidate(hero.hero());
    signal_heroArtifactLevelUp.dispatch(hero, artifact);
}

void PlayerHeroData::heroTitanGiftLevelUp(PlayerHeroEntry& hero) {
    hero.titanGiftLevelUp();
    watcher->invalidate(hero.hero());
    signal_heroChangeTitanGiftLevel.dispatch(hero);
}

// Shares its signal with the level-up, so a listener has to read the level from the hero to tell a
// drop from a rise.
void PlayerHeroData::heroTitanGiftDrop(PlayerHeroEntry& hero) {
    hero.titanGiftDrop();
    watcher->invalidate(hero.hero());
    signal_heroChangeTitanGiftLevel.dispatch(hero);
}

} // namespace velmora
