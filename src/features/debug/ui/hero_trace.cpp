/*
 * Builds a plain-text sheet for one hero out of the static data and the translations. The hero is
 * looked up by id, its translated header is joined first, and its skills follow in order of tier.
 * The skill texts come from the tooltip factory, which takes a hero entry, so one is put together
 * from the hero's starting values instead of a player's.
 */
#include "features/debug/ui/hero_trace.h"

#include "base/strings.h"
#include "base/translate.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/model/skill_description.h"
#include "features/heroes/ui/skill_tooltip.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/ui/text/markup.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {

namespace {

constexpr int SKILL_LEVEL_SHOWN = 80;

/// The hero as first obtained, each skill that its colour opens one level above its tier's least.
Ref<PlayerHeroEntry> startingEntry(const HeroDescription& hero, const SkillList& skills) {
    // Without a starting colour the bound is -1, below any tier counted from 0. With a bound of 2,
    // a skill of tier 2 whose least level is 20 gets 21, and one of tier 3 gets no level.
    const int tierAvailable = hero.startingColor ? hero.startingColor->skillTierAvailable() : -1;
    Json levels = Json::object();
    for (const SkillDescription* skill : skills)
        if (const SkillTier* tier = DataStorage::enums().getbyId_SkillTier(skill->tier);
            tier && skill->tier <= tierAvailable)
            levels.set(skill->id, tier->skillMinLevel + 1);
    const int color = hero.startingColor && hero.startingColor->color ? hero.startingColor->color->id : 1;
    return make<PlayerHeroEntry>(
        &hero,
        PlayerHeroEntrySourceData(Json::object(
            {{"id", hero.id}, {"star", hero.startingStarNum()}, {"color", color}, {"skills", levels}})));
}

} // namespace

std::string heroDescriptionTrace(int heroId) {
    const HeroDescription* hero = DataStorage::hero().findHero(heroId);
    if (!hero)
        throw std::invalid_argument(concat("there is no hero ", heroId));
    // No roles at all also takes the list wording, with an empty text.
    const std::vector<std::string> roles = hero->role.localizedExtendedRoleList();
    std::string text = concat(
        hero->name(), "\n\n",
        Translate::translateArgs(
            "UI_DIALOG_HERO_MAIN_STAT",
            Translate::translate("LIB_BATTLESTATDATA_" + toUpper(battle::toString(hero->mainStat)))),
        "\n\n",
        Translate::translateArgs(
            roles.size() == 1 ? "UI_DIALOG_HERO_ROLE_SINGLE" : "UI_DIALOG_HERO_ROLE_LIST", join(roles, ", ")),
        "\n\n", hero->descText(), "\n\n");

    SkillList skills = DataStorage::skill().getUpgradableSkillsByHero(heroId);
    // Stable, so skills of equal tier keep the order in which the storage gave them.
    std::ranges::stable_sort(skills, SkillDescription::sort_byTier);
    const Ref<PlayerHeroEntry> entry = startingEntry(*hero, skills);
    for (const SkillDescription* skill : skills) {
        const std::string description =
            SkillTooltipMessageFactory(entry.get(), skill).description(SKILL_LEVEL_SHOWN);
        // The description carries markup, and only its plain text is kept.
        text += concat(skill->name(), "\n", SpecialCharData::parse(description).plainText, "\n\n");
    }
    return text;
}

} // namespace velmora
