/*
 * Builds the skin texts that the list row, the info window and the unlock window share. The
 * functions read no player state: the caller supplies the level and says whether a bonus is
 * earned.
 */
#include "features/skins/ui/skin_texts.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/skins/model/skin_description.h"
#include "game/ui/text/markup.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr uint32_t BONUS_COLOR = 0xE4FF4C;
constexpr uint32_t UNEARNED_COLOR = 0xB9C4E6;

} // namespace

std::string skinLevelText(const SkinDescription& skin, int level) {
    return Translate::translateArgs("UI_SKIN_LEVEL", level, skin.maxLevel());
}

std::string skinBonusText(const std::optional<BattleStatValueObject>& bonus, bool isEarned) {
    if (!bonus)
        return {};
    return concat(bonus->name(), " ",
                  ColorUtils::colored("+" + NumberUtils::groupDigits(bonus->value()),
                                      isEarned ? BONUS_COLOR : UNEARNED_COLOR));
}

std::string skinBonusRangeText(const SkinDescription& skin) {
    // The stats are copied into a local list because the two iterators below point into it; levels
    // without a stat are skipped.
    BattleStatList bonuses;
    for (int index = 0; index < skin.maxLevel(); ++index)
        if (const std::optional<BattleStatValueObject> bonus = skin.getLevelStat(index))
            bonuses.push_back(*bonus);
    if (bonuses.empty())
        return {};
    // Levels are ranked by statValue but printed through value(). Bonuses of 10, 24 and 40 give
    // the range from 10 to 40, and a single level gives the same figure twice.
    const auto least = std::ranges::min_element(bonuses, {}, &BattleStatValueObject::statValue);
    const auto most = std::ranges::max_element(bonuses, {}, &BattleStatValueObject::statValue);
    // The name comes from the least bonus alone, so the text suits a skin whose levels all raise
    // the same stat.
    return concat(least->name(), "\n", ColorUtils::hexToRGBFormat(BONUS_COLOR),
                  Translate::translateArgs("UI_DIALOG_FROM_TO", NumberUtils::groupDigits(least->value()),
                                           NumberUtils::groupDigits(most->value())));
}

} // namespace velmora
