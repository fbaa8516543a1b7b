/*
 * Turns raw battle stats into sorted lines with names and rounded values, and pairs such lines
 * into the texts of artifacts. Every list is built by fromObject or calculateDiff and sorted by
 * the priority in the game's rules. An artifact's text takes two lists, for two pairs of star and
 * level, and folds them line by line. An awakened artifact shows its present values and the coming
 * gain; another shows the range from its start to its maximum.
 */
#include "features/heroes/model/battle_stat_line.h"

#include "base/collections.h"
#include "base/translate.h"
#include "features/artifacts/model/player_artifacts.h"
#include "features/artifacts/model/titan_artifact_description.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/ui/text/markup.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

using Line = BattleStatValueObject;

constexpr std::string_view PERCENT_STATS[] = {Line::STAT_LIFESTEAL, Line::STAT_APPLY_CHANCE};
// The apply chance is in both lists, so it is shown as a whole percentage, while lifesteal may
// keep one decimal.
constexpr std::string_view INT_STATS[] = {Line::STAT_HP, Line::STAT_APPLY_CHANCE};
constexpr std::string_view HIDDEN_STATS[] = {"element", "elementSpiritLevel"};

constexpr uint32_t LABEL_COLOR = 0xFCD085;
constexpr uint32_t VALUE_COLOR = 0xFDFDFA;
constexpr uint32_t GAIN_COLOR = 0xF2E84A;

std::string localeIdent(const Line& line) {
    // Only the text key changes here. The line keeps its ident, so lookups and sorting still go by
    // physicalAttack.
    const bool titanAttack = line.unitType == UnitType::TITAN && line.ident == Line::STAT_PHYSICAL_ATTACK;
    return toUpper(titanAttack ? Line::STAT_ATTACK : line.ident);
}

BattleStatList sorted(BattleStatList lines) {
    // The sort is stable, so stats of equal priority keep the order in which they came.
    std::ranges::stable_sort(lines, BattleStatValueObjectProvider::sortStats);
    return lines;
}

std::string foldStatFromTo(const Line& from, const Line& to) {
    return Translate::translateArgs("UI_DIALOG_FROM_TO_ONE_LINE", from.value(), to.value());
}

std::string foldStatCurrentNext(const Line& current, const Line& next) {
    // The gain comes from the exact values, but only when the shown ones differ. From 7.5 to 9.2
    // the difference of 1.7 is shown as 2; from 7.5 to 7.8 it rounds to 0 and is left out.
    const int gain =
        next.value() == current.value() ? 0 : toInt32(roundHalfUp(next.statValue - current.statValue));
    return "+" + current.value() +
           (gain != 0 ? concat(ColorUtils::hexToRGBFormat(GAIN_COLOR), " +", gain) : "");
}

std::string foldStats(const BattleStatList& first, const BattleStatList& second, bool keepStatName,
                      std::string (*fold)(const Line&, const Line&)) {
    std::vector<std::string> lines;
    // Lines are paired by position, not looked up by name. A pair with different idents is
    // skipped, and so is the tail of the longer list.
    for (size_t i = 0; i < std::min(first.size(), second.size()); ++i) {
        if (first[i].ident != second[i].ident)
            continue;
        const std::string label =
            keepStatName ? concat(ColorUtils::hexToRGBFormat(LABEL_COLOR), first[i].name(), ": ") : "";
        lines.push_back(label + ColorUtils::hexToRGBFormat(VALUE_COLOR) + fold(first[i], second[i]));
    }
    return join(lines, "\n");
}

/// `linesAt` gives the artifact's lines for a star and a level.
template <class LinesAt>
std::string artifactText(const PlayerArtifact& artifact, bool nextStar, bool nextLevel, bool keepStatName,
                         LinesAt linesAt) {
    // The flags count as 0 or 1. At star 2 and level 30, with only the level flag set, the lines
    // of (2, 30) are set against those of (2, 31). With neither flag both lists are equal, and no
    // gain is shown.
    if (artifact.awakened())
        return foldStats(linesAt(artifact.stars(), artifact.level()),
                         linesAt(artifact.stars() + nextStar, artifact.level() + nextLevel), keepStatName,
                         foldStatCurrentNext);
    // An artifact that is not awakened ignores the flags. Without a known maximum there is no
    // range to show, and the text is empty.
    if (!artifact.maxEvolutionStar() || !artifact.maxLevelData())
        return {};
    return foldStats(linesAt(1, 1),
                     linesAt(artifact.maxEvolutionStar()->star, artifact.maxLevelData()->level), keepStatName,
                     foldStatFromTo);
}

} // namespace

const Line* BattleStatValueObject::findStatInList(const BattleStatList& list, std::string_view ident) {
    const auto found = std::ranges::find(list, ident, &Line::ident);
    // The pointer leads into the caller's list, so it is valid only while that list lives and is
    // not changed.
    return found == list.end() ? nullptr : &*found;
}

int BattleStatValueObject::priority() const {
    return DataStorage::rule().battleStatDataPriority[ident].asInt();
}

bool BattleStatValueObject::isPercentage() const {
    return contains(PERCENT_STATS, ident);
}

bool BattleStatValueObject::isInteger() const {
    // Apart from the listed stats this depends on the value itself: 57.0 is shown as 57, but 57.2
    // keeps its decimal.
    return contains(INT_STATS, ident) || toInt32(statValue) == statValue;
}

std::string BattleStatValueObject::name() const {
    return Translate::translate("LIB_BATTLESTATDATA_" + localeIdent(*this));
}

std::string BattleStatValueObject::descriptionLocaleKey() const {
    return "LIB_BATTLESTATDATA_DESC_" + localeIdent(*this);
}

std::string BattleStatValueObject::value() const {
    const std::string number = isInteger() ? toText(toInt32(statValue)) : toFixed(statValue, 1);
    return number + (isPercentage() ? "%" : "");
}

bool BattleStatValueObject::equals(const Line& other) const {
    return statValue == other.statValue && ident == other.ident;
}

Line BattleStatValueObject::diff(const Line& other) const {
    // This line's own value, not the difference, decides the rounding. For hp, 1200.7 less 1100.2
    // is 100.5 and becomes 100; an attack of 57.4 less 55.1 becomes 2.3.
    const double change = statValue - other.statValue;
    return {ident, isInteger() ? std::trunc(change) : roundHalfUp(change * 10) / 10, unitType};
}

namespace BattleStatValueObjectProvider {

BattleStatList fromBattleStats(const battle::BattleStats& stats, UnitType unitType) {
    return fromObject(stats.serialize(), unitType);
}

BattleStatList fromElementStats(const battle::ElementStats& stats) {
    return fromObject(stats.serialize(), UnitType::TITAN);
}

BattleStatList fromObject(const Json& raw, UnitType unitType) {
    BattleStatList lines;
    for (const auto& [ident, value] : raw.members())
        if (!contains(HIDDEN_STATS, ident))
            lines.push_back({ident, value.asNumber(), unitType});
    return sorted(std::move(lines));
}

BattleStatList calculateDiff(const BattleStatList& oldList, const BattleStatList& newList) {
    BattleStatList changes;
    // Only the new list is walked, so a stat that is gone from it is not reported. With hp going
    // from 100 to 150 and a new strength of 20, the result holds 50 and 20.
    for (const Line& line : newList) {
        const Line* old = Line::findStatInList(oldList, line.ident);
        if (!old || !old->equals(line))
            changes.push_back(old ? line.diff(*old) : line);
    }
    return sorted(std::move(changes));
}

bool sortStats(const Line& a, const Line& b) {
    // The comparison has to stay strict, because the sort requires that equal elements do not
    // precede each other.
    return a.priority() < b.priority();
}

std::string getArtifactStats(const PlayerHeroArtifact& artifact, bool evolutionFlag, bool levelUpFlag,
                             bool keepStatName) {
    return artifactText(artifact, evolutionFlag, levelUpFlag, keepStatName, [&](int star, int level) {
        return artifact.desc()->getStatValueObjects(star, level);
    });
}

std::string getTitanArtifactStats(const PlayerTitanArtifact& artifact, bool evolutionFlag, bool levelUpFlag,
                                  bool keepStatName, bool spiritPower) {
    return artifactText(artifact, evolutionFlag, levelUpFlag, keepStatName, [&](int star, int level) {
        return artifact.desc()->getStatValueObjects(star, level, spiritPower);
    });
}

} // namespace BattleStatValueObjectProvider

} // namespace velmora
