/*
 * Turns an artifact's battle effects, and a weapon's chance, into coloured lines of text.
 * getStatsText first checks that the current or next star and the next level are there if the
 * request needs them; the helpers then use the stars without asking again, so they depend on that
 * check. A line takes one of three forms: a range before the awakening, the present figure, or the
 * gain when a flag is set.
 */
#include "features/artifacts/ui/artifact_stats_text.h"

#include "base/collections.h"
#include "base/formatters.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/artifacts/model/artifact_description.h"
#include "features/artifacts/model/player_artifacts.h"
#include "game/ui/text/markup.h"

namespace velmora {

namespace {

constexpr uint32_t LABEL_COLOR = ColorUtils::rgbToHex(252, 208, 133);
constexpr uint32_t VALUE_COLOR = ColorUtils::rgbToHex(253, 253, 250);
constexpr uint32_t GAIN_COLOR = ColorUtils::rgbToHex(242, 232, 74);
constexpr std::string_view NO_BREAK_SPACE = "\u00A0";

std::string line(const std::string& labelKey, uint32_t color, const std::string& value) {
    return concat(ColorUtils::hexToRGBFormat(LABEL_COLOR), Translate::translate(labelKey), ": ",
                  ColorUtils::hexToRGBFormat(color), value);
}

std::string number(double value) {
    return NumberUtils::groupDigits(toText(value));
}

std::string range(double from, double to, std::string_view unit) {
    return Translate::translateArgs("UI_DIALOG_FROM_TO_ONE_LINE", concat(number(from), unit),
                                    concat(number(to), unit));
}

/// Empty where the form has nothing to say of a weapon's chance.
std::string chanceLine(const PlayerHeroArtifact& weapon, bool evolutionFlag, bool levelUpFlag) {
    const std::string key = "UI_DIALOG_HERO_ARTIFACTS_APPLY_CHANCE";
    const ArtifactEvolutionStar* next = weapon.nextEvolutionStar();
    if (!weapon.awakened())
        return line(key, VALUE_COLOR,
                    range(next->applyChancePercent, weapon.maxEvolutionStar()->applyChancePercent, "%"));

    const int chance = toInt32(weapon.currentEvolutionStar()->applyChancePercent);
    // Levels have no part in the chance, so a request for a level's gain alone gets no line.
    if (!evolutionFlag)
        return levelUpFlag ? "" : line(key, VALUE_COLOR, concat(chance, "%"));
    // Going from 20 to 25 percent reads +5%; a star that adds nothing gives an empty string
    // instead of +0%.
    const int gain = toInt32(next->applyChancePercent - chance);
    return gain > 0 ? line(key, GAIN_COLOR, concat(" +", gain, "%")) : "";
}

// A level without an entry gives an empty list, which means no lines in getStatsText and a figure
// of 0 in statLine.
BattleStatList statsAt(const ArtifactBattleEffect& effect, int level) {
    const battle::BattleStats* stats = findValue(effect.levels, level);
    return stats ? BattleStatValueObjectProvider::fromBattleStats(*stats) : BattleStatList();
}

std::string statLine(const PlayerHeroArtifact& artifact, const ArtifactBattleEffect& effect,
                     const BattleStatValueObject& stat, bool evolutionFlag, bool levelUpFlag) {
    // The stat's value at a level times the star's multiplier, rounded: 101 at 1.5 is 151.5 and
    // becomes 152. The stat is looked up by ident because each level has its own list.
    auto figure = [&](int level, const ArtifactEvolutionStar* star) {
        const BattleStatList stats = statsAt(effect, level);
        const BattleStatValueObject* entry = BattleStatValueObject::findStatInList(stats, stat.ident);
        return entry ? roundHalfUp(entry->statValue * star->battleEffectMultiplier) : 0;
    };
    const std::string key = "LIB_BATTLESTATDATA_" + toUpper(stat.ident);
    const std::string_view unit = stat.isPercentage() ? "%" : "";
    // The flag counts as 0 or 1: from level 7 this is 8 when the next level is asked for, and 7
    // otherwise.
    const int nextLevel = artifact.level() + levelUpFlag;

    // The flags do not turn this into a gain: the range runs from the next star to the top level
    // at the last star.
    if (!artifact.awakened())
        return line(key, VALUE_COLOR,
                    range(figure(nextLevel, artifact.nextEvolutionStar()),
                          figure(artifact.desc()->artifactTypeData->maxLevel(), artifact.maxEvolutionStar()),
                          unit));

    const double current = figure(artifact.level(), artifact.currentEvolutionStar());
    if (!evolutionFlag && !levelUpFlag)
        return line(key, VALUE_COLOR, concat(unit.empty() ? "+" : "", number(current), unit));
    const double next =
        figure(nextLevel, evolutionFlag ? artifact.nextEvolutionStar() : artifact.currentEvolutionStar());
    // Subtracting the rounded figures keeps the gain in step with the values on display. For 101
    // with multipliers 1.5 and 2 it is 202 - 152 = 50, while the raw 50.5 would round to 51.
    return line(key, GAIN_COLOR, concat(NO_BREAK_SPACE, "+", number(next - current), unit));
}

} // namespace

std::string getStatsText(const PlayerHeroArtifact& artifact, bool evolutionFlag, bool levelUpFlag) {
    const bool needsNextStar = evolutionFlag || !artifact.awakened();
    // These are the pointers that the helpers go on to use; at the last star or level the gain is
    // therefore an empty text.
    if ((needsNextStar && !artifact.nextEvolutionStar()) || (levelUpFlag && !artifact.nextLevelData()) ||
        (artifact.awakened() && !artifact.currentEvolutionStar()))
        return {};

    std::vector<std::string> lines;
    if (artifact.desc()->isWeapon())
        lines.push_back(chanceLine(artifact, evolutionFlag, levelUpFlag));
    // An empty chance line would otherwise leave a blank line at the top of the joined text.
    std::erase(lines, "");
    for (const ArtifactBattleEffect* effect : artifact.desc()->battleEffectsData)
        for (const BattleStatValueObject& stat : statsAt(*effect, artifact.level()))
            lines.push_back(statLine(artifact, *effect, stat, evolutionFlag, levelUpFlag));

    const bool showsGain = artifact.awakened() && (evolutionFlag || levelUpFlag);
    return join(lines, showsGain ? "\n" : "\n\n");
}

} // namespace velmora
