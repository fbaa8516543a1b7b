/*
 * Reads one hero reward of a bundle and builds the hero entry that shows it. The constructor finds
 * the hero, directly or through a skin, and throws when there is none, so heroEntry() can use him
 * unchecked.
 */
#include "features/billing/model/bundle_hero_reward.h"

#include "base/strings.h"
#include "features/heroes/model/hero_entry.h"
#include "features/heroes/model/skill_description.h"
#include "features/skins/model/skin_description.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"

namespace velmora {

BundleHeroReward::BundleHeroReward(const Json& data)
    : type(data["type"].asString()),
      reward_level(data["reward"]["level"].asInt()),
      reward_star(data["reward"]["star"].asInt()),
      reward_color(data["reward"]["color"].asInt()) {
    id = data["id"].asInt();
    const Json reward = data["reward"];
    // For a skin the reward's id is a skin id; an unknown skin leaves the hero null and ends in
    // the error below.
    if (type != TYPE_SKIN)
        hero = DataStorage::hero().findHero(reward["id"].asInt());
    else if ((skin = DataStorage::skin().getById(reward["id"].asInt())))
        hero = skin->hero();
    if (!hero)
        throw LibParseError(concat("the bundle hero reward ", id, " names no hero"));
    // The data lists levels by skill tier, but they are kept by skill id; level 0 is left out.
    for (const SkillDescription* skill : DataStorage::skill().getUpgradableSkillsByHero(hero->id))
        if (const int level = reward["skills"][skill->tier].asInt())
            reward_skills[skill->id] = level;
    heroFragments = make<InventoryFragmentItem>(hero, reward["fragmentCount"].asInt());
}

Ref<HeroEntry> BundleHeroReward::heroEntry() const {
    HeroEntrySourceData source;
    source.level = std::max(1, reward_level);
    source.star = reward_star != 0 ? reward_star : hero->startingStarNum();
    // Color 0 falls back to the hero's starting color, and stays 0 for a hero without one.
    source.color = reward_color != 0 || !hero->startingColor ? reward_color : hero->startingColor->color->id;
    return make<HeroEntry>(hero, source);
}

} // namespace velmora
