/*
 * Keeps the state of an owned hero and the battle stats derived from it. A server record first has
 * its level and experience brought into agreement, and the constructor or update then loads it,
 * both through updateOwnedData. A typical mutator changes one part, such as the gear, runes or
 * star, then calls updateBattleStats to refresh the cached _battleStats, and dispatches a signal.
 * A stat change without that call would leave battleStats() stale, whereas getPower is computed
 * anew on each call.
 */
#include "features/heroes/model/player_hero_entry.h"

#include "base/strings.h"
#include "features/titan_gifts/model/titan_gift_description.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/level_storage.h"
#include "game/data/rule_storage.h"
#include "game/tutorial/events.h"
#include "game/tutorial/tutorial.h"

namespace velmora {

PlayerHeroEntrySourceData::PlayerHeroEntrySourceData(const Json& raw)
    : HeroEntrySourceData(raw),
      skills(raw["skills"].clone()),
      runes(raw["runes"]),
      artifacts(raw["artifacts"]),
      skins(raw["skins"]),
      currentSkin(raw["currentSkin"].asInt()),
      titanGiftLevel(raw["titanGiftLevel"].asInt()),
      titanCoinsSpent(
          DataStorage::rule().titanGiftResource->resolvePlayerHeroCurrencySpent(raw["titanCoinsSpent"])) {
    // A nonzero experience total wins and overwrites the level with the one it reaches. Without
    // one, the level stands and supplies the experience of its table row.
    if (const int total = raw["xp"].asInt())
        setXp(total);
    else
        setLevel(level);
}

PlayerHeroEntrySourceData PlayerHeroEntrySourceData::createEmpty(const HeroDescription& hero) {
    PlayerHeroEntrySourceData source;
    source.id = hero.id;
    source.star = hero.startingStarNum();
    // Without a starting colour there is no tier limit to test skills against, so the record keeps
    // its default colour and gets no skill levels.
    if (!hero.startingColor)
        return source;
    source.color = hero.startingColor->color->id;
    // Stored levels include the tier's offset. With an offset of 20 an opened skill is stored as
    // 21, which visibleLevel shows as 1.
    for (const SkillDescription* skill : DataStorage::skill().getUpgradableSkillsByHero(hero.id))
        if (skill->tier <= hero.startingColor->skillTierAvailable())
            source.skills.set(toText(skill->id), skill->visibleLevelOffset() + 1);
    return source;
}

// A level that the table lacks is still stored, with an experience of 0.
void PlayerHeroEntrySourceData::setLevel(int newLevel) {
    const HeroLevel* row = DataStorage::level().getHeroLevel(newLevel);
    level = newLevel;
    xp = row ? row->exp : 0;
}

// Experience for which the table finds no row is still stored, with a level of 0.
void PlayerHeroEntrySourceData::setXp(int newXp) {
    const HeroLevel* row = DataStorage::level().getHeroLevelByExp(newXp);
    xp = newXp;
    level = row ? row->level : 0;
}

// Overwrites or adds single skills. An id with level 0 is skipped, so a level already recorded for
// it stays.
void PlayerHeroEntrySourceData::setSkillLevels(const std::map<int, int>& levels) {
    for (const auto& [skillId, skillLevel] : levels)
        if (skillLevel != 0)
            skills.set(toText(skillId), skillLevel);
}

PlayerHeroEntry::PlayerHeroEntry(const HeroDescription* hero, const PlayerHeroEntrySourceData& source)
    : HeroEntry(hero, source), _experience(source.xp) {
    // The climb in raiseLevelTo needs a row to start from, so the hero begins at level 1 whatever
    // level the record names.
    _level = DataStorage::level().getHeroLevel(1);
    raiseLevelTo(_experience);
    updateOwnedData(source);
}

void PlayerHeroEntry::update(const PlayerHeroEntrySourceData& playerData) {
    const int starsBefore = starCount();
    _experience = 0;
    // With the total reset to 0, adding the record's experience makes it equal to the record's
    // instead of adding to the old one. The signals sent from here go out before the rest of the
    // record is applied.
    addExp(playerData.xp);
    updateBaseData(playerData);
    updateOwnedData(playerData);
    // The star count is compared with the one saved before updateBaseData, so a record with the
    // same stars does not announce an evolution.
    if (starCount() != starsBefore)
        signal_evolve.dispatch(*this);
}

void PlayerHeroEntry::updateOwnedData(const PlayerHeroEntrySourceData& source) {
    _skillData = PlayerHeroSkillData(id(), source.skills);
    _skinData = PlayerHeroSkinData(source.skins);
    _currentSkin = source.currentSkin;
    _titanGiftLevel = source.titanGiftLevel;
    _titanCoinsSpent = source.titanCoinsSpent;
    _runes.initialize(hero()->getRunes(), source.runes);
    _artifacts.initialize(hero()->getArtifacts(), source.artifacts);
    // Comes last because the stats read the runes, artifacts, skins and gift level assigned above.
    updateBattleStats();
}

void PlayerHeroEntry::dispose() {
    for (SignalBase* signal :
         std::initializer_list<SignalBase*>{&signal_updateExp, &signal_updateBattleStats, &signal_promote,
                                            &signal_evolve, &signal_enchantRune, &signal_insertItem})
        signal->clear();
}

// Adds the player's own bonuses to those of HeroEntry. A gift level of 0, an unknown gift level or
// a gift without a bonus for the hero's main stat adds nothing.
battle::BattleStats PlayerHeroEntry::getBasicBattleStats() const {
    battle::BattleStats stats = HeroEntry::getBasicBattleStats();
    stats.add(_runes.stats());
    stats.add(_artifacts.stats());
    stats.add(_skinData.stats());
    if (_titanGiftLevel > 0)
        if (const TitanGiftDescription* gift = DataStorage::titanGift().getTitanGiftByLevel(_titanGiftLevel))
            if (const battle::BattleStats* bonus = gift->getBattleStatByBaseStat(hero()->mainStat))
                stats.add(*bonus);
    return stats;
}

void PlayerHeroEntry::updateBattleStats() {
    // The exchange saves the stats of the last call, which processBaseStats had already converted.
    // The change is therefore taken between two converted sets; on the first call the old set is a
    // default one.
    const battle::BattleStats before = std::exchange(_battleStats, getBasicBattleStats());
    _battleStats.processBaseStats(hero()->mainStat);
    signal_updateBattleStats.dispatch(*this, statsChange(before, _battleStats));
}

int PlayerHeroEntry::getPower() const {
    // The skills' power can have a fraction, so the parts are summed first and converted to an
    // integer once.
    return toInt32(getBasicPower() + _artifacts.getAdditionalPower() + HeroUtils::getSkillsPower(_skillData));
}

bool PlayerHeroEntry::canUpgradeSkill(const SkillDescription& skill) const {
    const PlayerHeroSkill* entry = _skillData.getLevelByTier(skill.tier);
    // The stored level, offset included, is held below the hero's level. At hero level 30 and an
    // offset of 20, a stored 29 (seen as 9) may rise once more, and 30 may not.
    return entry && color() && skill.tier <= color()->skillTierAvailable() && entry->level < levelNumber();
}

const ResourceListData* PlayerHeroEntry::skillUpgradeCost(const SkillDescription& skill) const {
    const PlayerHeroSkill* entry = _skillData.getLevelByTier(skill.tier);
    // The price is looked up by the stored level before the upgrade, not by the level the player
    // sees.
    return entry ? DataStorage::level().getSkillLevelCost(entry->level, skill.tier) : nullptr;
}

bool PlayerHeroEntry::addExp(int exp) {
    // A sum beyond the int range wraps around instead of being undefined.
    _experience = wrappingSum(_experience, exp);
    const bool rose = raiseLevelTo(_experience);
    signal_updateExp.dispatch(*this);
    if (rose) {
        Tutorial::events().triggerEvent_heroLevelUp(levelNumber());
        // Listeners of this signal see the new level, but battleStats() still returns the old
        // values until the next line has run.
        signal_levelUp.dispatch(*this);
        updateBattleStats();
    }
    return rose;
}

void PlayerHeroEntry::evolveStar() {
    // At the last star, which has no next, the same star is set again; the stats are still
    // recomputed and signal_evolve still goes out.
    evolveStarBoost(_star && _star->next ? _star->next : _star);
}

void PlayerHeroEntry::evolveStarBoost(const HeroStarEvolutionData* newStar) {
    _star = newStar;
    updateBattleStats();
    signal_evolve.dispatch(*this);
}

void PlayerHeroEntry::promoteColor() {
    _equipment.promoteColor();
    // Follows the promotion because openSkills takes its highest tier from the current colour.
    openSkills();
    updateBattleStats();
    signal_promote.dispatch(*this);
}

void PlayerHeroEntry::promoteColorBoost(const HeroColorData* newColor) {
    _equipment.promoteColorBoost(newColor);
    openSkills();
    updateBattleStats();
}

void PlayerHeroEntry::openSkills() {
    if (color())
        _skillData.openUpTo(color()->skillTierAvailable());
}

void PlayerHeroEntry::insertItem(int slot) {
    _equipment.insertItem(slot);
    updateBattleStats();
    signal_insertItem.dispatch(*this, slot);
}

void PlayerHeroEntry::enchantItem(int slot, int points) {
    _equipment.enchantItem(slot, points);
    updateBattleStats();
}

void PlayerHeroEntry::enchantRune(int tier, int enchantValue) {
    _runes.enchantSlot(tier, enchantValue);
    updateBattleStats();
    signal_enchantRune.dispatch(*this, tier, enchantValue);
}

void PlayerHeroEntry::upgradeSkin(const SkinDescription* skin, int upgradeLevelsCount) {
    _skinData.upgrageSkin(skin, upgradeLevelsCount);
    updateBattleStats();
}

// Leaves the coins spent alone; setTitanCoinsSpent records them separately. Listeners of the gift
// signal see the new gift level together with the old battleStats(), which are refreshed
// afterwards.
void PlayerHeroEntry::titanGiftLevelUp() {
    ++_titanGiftLevel;
    signal_titanGiftLevelChange.dispatch(*this);
    updateBattleStats();
}

// Clears the level and the coins spent together, so that no spending stays on record for a gift at
// level 0.
void PlayerHeroEntry::titanGiftDrop() {
    _titanGiftLevel = 0;
    _titanCoinsSpent = 0;
    updateBattleStats();
}

void PlayerHeroEntry::evolveArtifactStar(PlayerHeroArtifact& artifact) {
    _artifacts.evolve(artifact);
    updateBattleStats();
    signal_artifactEvolve.dispatch(*this, artifact);
}

void PlayerHeroEntry::levelUpArtifact(PlayerHeroArtifact& artifact) {
    _artifacts.levelUp(artifact);
    updateBattleStats();
    signal_artifactLevelUp.dispatch(*this, artifact);
}

} // namespace velmora
