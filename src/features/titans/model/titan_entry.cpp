/*
 * Turns the server's titan records into entries that know their level row, star and stats. A plain
 * TitanEntry takes its level and power from the record, while a PlayerTitanEntry derives its level
 * from experience and computes its power. Changes to an owned titan go through addExp and
 * evolveStar, which move the level or star, refresh the cached battle stats and then tell
 * listeners through signals.
 */
#include "features/titans/model/titan_entry.h"

#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/level_storage.h"
#include "game/data/rule_storage.h"
#include "game/tutorial/events.h"
#include "game/tutorial/tutorial.h"

namespace velmora {

TitanEntrySourceData::TitanEntrySourceData(const Json& raw)
    : UnitEntrySourceData(raw),
      element{.element = raw["element"].asString(),
              .elementAttack = raw["elementAttack"].asNumber(),
              .elementSpiritPower = raw["elementSpiritPower"].asNumber(),
              .elementSpiritLevel = raw["elementSpiritLevel"].asInt(),
              .elementSpiritStars = raw["elementSpiritStar"].asInt()} {}

PlayerTitanEntrySourceData::PlayerTitanEntrySourceData(const Json& raw)
    : TitanEntrySourceData(raw), skills(raw["skills"]) {
    // Nonzero experience wins and the level is recomputed from it. With zero or absent experience
    // the record's level stands, and the experience becomes the one at which that level starts.
    if (const int total = raw["xp"].asInt())
        setXp(total);
    else
        setLevel(level);
}

PlayerTitanEntrySourceData PlayerTitanEntrySourceData::createEmpty(const TitanDescription& titan) {
    PlayerTitanEntrySourceData source;
    source.id = titan.id;
    // Star id 0 stands for a titan without a starting star. Level and experience keep their
    // defaults.
    source.star = titan.startingStar ? titan.startingStar->star->id : 0;
    return source;
}

void PlayerTitanEntrySourceData::setLevel(int newLevel) {
    const TitanLevel* row = DataStorage::level().getTitanLevel(newLevel);
    // The level is kept even when the table has no row for it; the experience is then 0.
    level = newLevel;
    xp = row ? row->exp : 0;
}

void PlayerTitanEntrySourceData::setXp(int newXp) {
    const TitanLevel* row = DataStorage::level().getTitanLevelByExp(newXp);
    xp = newXp;
    level = row ? row->level : 0;
}

TitanEntry::TitanEntry(const TitanDescription* titan, const TitanEntrySourceData& source)
    : UnitEntry(titan ? titan : DataStorage::titan().getTitanById(source.id)), _raw(source) {
    _level = DataStorage::level().getTitanLevel(source.level);
    // The record holds a star id, which is first resolved to the shared star and then to this
    // titan's own data for it, since growth differs by titan.
    _star = unit()->getStarData(DataStorage::enums().getById_titanEvolutionStar(source.star));
}

const HeroLevel* TitanEntry::levelMax() const {
    return levelAfter(std::numeric_limits<int>::max());
}

battle::BattleStats TitanEntry::statsAt(const HeroLevel* row, const TitanStarEvolutionData* grade) const {
    return titan()->getStatsByLevelAndStar(row, grade ? grade->star : nullptr);
}

std::optional<battle::BattleStats> TitanEntry::getBasicBattleStatsNextStar() const {
    return _star && _star->next ? std::optional(statsAt(_level, _star->next)) : std::nullopt;
}

std::optional<battle::BattleStats> TitanEntry::getBasicBattleStatsNextLevel() const {
    return _level && _level->nextLevel ? std::optional(statsAt(_level->nextLevel, _star)) : std::nullopt;
}

int TitanEntry::powerAt(const HeroLevel* row, const TitanStarEvolutionData* grade) const {
    return toInt32(statsPower(statsAt(row, grade), DataStorage::rule().titanPowerPerStat));
}

int TitanEntry::getPowerNext(bool nextLevel, bool nextStar) const {
    // The level takes precedence: with both flags set, a titan at level 10 and star 2 is reckoned
    // at level 11 and star 2, not at star 3. Without a next row or star the current one is used.
    if (nextLevel)
        return powerAt(_level && _level->nextLevel ? _level->nextLevel : _level, _star);
    return powerAt(_level, nextStar && _star && _star->next ? _star->next : _star);
}

PlayerTitanEntry::PlayerTitanEntry(const TitanDescription* titan, const PlayerTitanEntrySourceData& source)
    : TitanEntry(titan, source), _experience(source.xp), _skillData(id(), source.skills) {
    // Replaces the level that the base constructor took from the record. Starting from the first
    // row lets raiseLevelTo climb to the one that the experience has earned, so the two cannot
    // disagree.
    _level = DataStorage::level().getTitanLevel(1);
    raiseLevelTo(_experience);
    updateBattleStats();
}

int PlayerTitanEntry::getPowerNext(bool nextLevel, bool nextStar) const {
    return toInt32(TitanEntry::getPowerNext(nextLevel, nextStar) + HeroUtils::getSkillsPower(_skillData));
}

void PlayerTitanEntry::addExp(int amount) {
    _experience = wrappingSum(_experience, amount);
    const bool rose = raiseLevelTo(_experience);
    signal_updateExp.dispatch(*this);
    // Listeners of the experience and level signals already see the new level, but battleStats()
    // still holds the old values. Code that needs the new stats should wait for
    // signal_updateBattleStats, which comes last.
    if (rose) {
        Tutorial::events().triggerEvent_titanLevelUp(levelNumber());
        signal_levelUp.dispatch(*this);
        updateBattleStats();
    }
}

void PlayerTitanEntry::evolveStar() {
    // At the top star nothing moves, yet both signals still go out. The stats are refreshed first,
    // so listeners of signal_evolve read the new ones.
    if (_star && _star->next)
        _star = _star->next;
    updateBattleStats();
    signal_evolve.dispatch(*this);
}

void PlayerTitanEntry::updateBattleStats() {
    // The exchange stores the new basic stats and hands back the old processed ones.
    // processBaseStats must run before the comparison, or processed stats would be compared with
    // unprocessed ones.
    const battle::BattleStats before = std::exchange(_battleStats, getBasicBattleStats());
    _battleStats.processBaseStats(titan()->mainStat);
    signal_updateBattleStats.dispatch(*this, statsChange(before, _battleStats));
}

void PlayerTitanEntry::dispose() {
    for (SignalBase* signal : std::initializer_list<SignalBase*>{&signal_updateExp, &signal_levelUp,
                                                                 &signal_updateBattleStats, &signal_evolve})
        signal->clear();
}

} // namespace velmora
