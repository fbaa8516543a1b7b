/*
 * Parses skills, evaluates their value formulas and finds the skill version that fits a battle.
 * Each parsed skill goes into a list per hero, either of enabled or of legacy skills. Queries
 * start from the enabled list and turn to the legacy one only when the enabled skill is newer than
 * the battle. The behavior is kept twice, as typed fields and as the raw JSON that is handed to
 * the battle.
 */
#include "features/heroes/model/skill_description.h"

#include "base/collections.h"
#include "base/translate.h"
#include "battle/data/skill_description.h"
#include "battle/data/stats.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

double numberOr(double number, double fallback) {
    // Zero is treated like a missing number, so a fallback other than 0 also replaces an explicit
    // 0.
    return number != 0 && !std::isnan(number) ? number : fallback;
}

std::string keyOr(const Json& key, std::string_view prefix, int id) {
    return key ? key.asString() : concat(prefix, id);
}

const SkillList& listOf(const std::map<int, SkillList>& byHero, int heroId) {
    // Static, so that the reference returned for a hero without skills stays valid after the call.
    static const SkillList none;
    const SkillList* list = findValue(byHero, heroId);
    return list ? *list : none;
}

} // namespace

std::optional<SkillActionDescription> SkillActionDescription::create(const Json& raw) {
    if (raw.empty())
        return std::nullopt;
    // Missing numbers are stored as NaN, which keeps them distinct from a 0 in the data; getValue
    // puts the defaults in.
    return SkillActionDescription{raw["type"].asString(),     raw["base"].asString(),
                                  raw["K"].asNumber(NaN),     raw["c"].asNumber(NaN),
                                  raw["scale"].asNumber(NaN), raw["effectid"].asInts()};
}

double SkillActionDescription::getValue(const battle::BattleStats* stats, int level) const {
    double stat = 0;
    if (stats)
        stat = base == "HP"   ? stats->hp
               : base == "MP" ? stats->magicPower
               : base == "PA" ? stats->physicalAttack
                              : 0;
    // A missing or zero K counts as 1. With "PA", an attack of 1000, K 0.5, c 100, scale 10 and
    // level 20, the value is 500 + 100 + 200 = 800; without stats it is 300.
    return stat * numberOr(K, 1) + numberOr(c, 0) + numberOr(scale, 0) * level;
}

SkillBehaviorDescription::SkillBehaviorDescription(const Json& data, const Json& skillTags)
    : behavior(data["behavior"].asString()),
      range(data["range"].asInt()),
      cooldown(data["cooldown"].asNumber(NaN)),
      cooldownInitial(data["cooldownInitial"].asNumber(NaN)),
      animationDelay(data["animationDelay"].asNumber(NaN)),
      prime(SkillActionDescription::create(data["prime"])),
      secondary(SkillActionDescription::create(data["secondary"])),
      projectile(data["projectile"]),
      effect(data["effect"].asString()),
      hitrate(data["hitrate"].asInt()),
      duration(data["duration"].asNumber(NaN)),
      hits(data["hits"].asInt()),
      area(data["area"].asNumber(NaN)),
      delay(data["delay"].asNumber(NaN)),
      tags(skillTags.asStrings()),
      raw(Json::object().merge(data)) {
    for (const Json& param : data["params"].items())
        params.push_back({param["name"].asString(), param["value"], param["scale"].asNumber(NaN)});
    // The tags stand beside the behavior in the skill's data, so they are copied in for the
    // battle. raw is a new object made by the merge, which leaves the caller's data without these
    // edits.
    raw.set("tags", skillTags);
    // An empty action counts as none. Removing its key keeps raw in step with the typed field, so
    // the battle does not meet an empty object.
    if (!prime)
        raw.remove("prime");
    if (!secondary)
        raw.remove("secondary");
}

SkillDescription::SkillDescription(const Json& data)
    : tier(data["tier"].asInt()),
      hero(data["hero"].asInt()),
      power(data["power"].asNumber()),
      disabled(data["disabled"].asBool()),
      battleVersion(data["battleVersion"].asInt()),
      icon(ImageData::data(data["icon"])) {
    // The id belongs to the base class, so it is set in the body, and before the locale keys that
    // are built from it.
    id = data["id"].asInt();
    // Data whose behavior is not an object leaves the optional empty; localeIds_tags then returns
    // no tags and the battle description gets an empty Json.
    if (data["behavior"].isObject())
        behavior.emplace(data["behavior"], data["tags"]);
    localeId_currentLevel = keyOr(data["locale_id_currentLevel"], "LIB_SKILL_PARAM_", id);
    localeId_nextLevel = keyOr(data["locale_id_nextLevel"], "LIB_SKILL_NEXT_", id);
}

void SkillDescription::applyLocale() {
    const std::string key = concat("LIB_SKILL_", id);
    // The key is tested first, so a skill without a text gets an empty name.
    _name = Translate::has(key) ? Translate::translate(key) : "";
}

int SkillDescription::visibleLevelOffset() const {
    const SkillTier* grade = DataStorage::enums().getbyId_SkillTier(tier);
    // Added to the visible level when a level is stored: visible 1 with a skillMinLevel of 20 is
    // stored as 21. An unknown tier has no offset.
    return grade ? grade->skillMinLevel : 0;
}

std::string SkillDescription::frameAssetTexture() const {
    const SkillTier* grade = DataStorage::enums().getbyId_SkillTier(tier);
    return grade ? grade->frameAssetTexture : "";
}

std::vector<std::string> SkillDescription::localeIds_tags() const {
    std::vector<std::string> tags;
    if (!behavior)
        return tags;
    // Either action may be absent and then contributes an empty list. Effect ids that the storage
    // does not know are skipped.
    for (const auto* action : {&behavior->prime, &behavior->secondary})
        for (int effectId : *action ? (*action)->effectIds : std::vector<int>())
            if (const BattleEffectDescription* effect = DataStorage::battleEffects().getById(effectId))
                tags.insert(tags.end(), effect->tags.begin(), effect->tags.end());
    tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
    return tags;
}

battle::BattleSkillDescription
SkillDescription::createBattleSkillDescription(battle::BattleHeroDescription* owner, int level) const {
    return {level, owner, tier, behavior ? behavior->raw : Json(),
            battle::BattleSkillDescription::Form::staticData};
}

void SkillDescriptionStorage::parseItem(const Json& item) {
    // The storage takes ownership, and the lists keep plain pointers to its descriptions. The
    // disabled flag decides the list, so a skill is in exactly one of them.
    const SkillDescription& skill = add(std::make_unique<SkillDescription>(item));
    (skill.disabled ? _legacy : _enabled)[skill.hero].push_back(&skill);
}

SkillList SkillDescriptionStorage::getByHero(int heroId, int battleVersion) const {
    const SkillList& enabled = listOf(_enabled, heroId);
    // The empty case must leave here, because the search for the highest tier below dereferences
    // its result.
    if (battleVersion == 0 || enabled.empty())
        return enabled;
    SkillList skills;
    const int highestTier = (*std::ranges::max_element(enabled, SkillDescription::sort_byTier))->tier;
    // Builds the list in ascending tier with at most one skill for each. The tiers come from the
    // enabled skills, so one that only legacy skills have is left out.
    for (int tier = 0; tier <= highestTier; ++tier)
        if (const SkillDescription* skill = getByHeroAndTier(heroId, tier, battleVersion))
            skills.push_back(skill);
    return skills;
}

const SkillDescription* SkillDescriptionStorage::getByHeroAndTier(int heroId, int tier,
                                                                  int battleVersion) const {
    const SkillList& enabled = listOf(_enabled, heroId);
    const auto current = std::ranges::find(enabled, tier, &SkillDescription::tier);
    // A tier without an enabled skill gives null, even if a legacy skill has that tier.
    if (current == enabled.end())
        return nullptr;
    if ((*current)->battleVersion <= battleVersion)
        return *current;
    const SkillDescription* former = nullptr;
    // Looks for the latest of the older versions. With an enabled skill from 150, legacy ones from
    // 100 and 120 and a battle of version 130, the one from 120 is chosen.
    for (const SkillDescription* skill : listOf(_legacy, heroId))
        if (skill->tier == tier && skill->battleVersion < battleVersion &&
            (!former || skill->battleVersion > former->battleVersion))
            former = skill;
    // Without a fitting legacy skill the enabled one serves, although it is newer than the battle.
    // This is also how version 0 ends at the enabled skill.
    return former ? former : *current;
}

const SkillDescription* SkillDescriptionStorage::getAutoAttackByHero(int heroId, int battleVersion) const {
    return getByHeroAndTier(heroId, SkillDescription::TIER_AUTOATTACK, battleVersion);
}

// Returns the skills in the order they were parsed, legendary ones included; callers that need
// tier order must sort, as PlayerHeroSkillData does.
SkillList SkillDescriptionStorage::getUpgradableSkillsByHero(int heroId) const {
    return filtered(listOf(_enabled, heroId),
                    [](auto* skill) { return skill->tier != SkillDescription::TIER_AUTOATTACK; });
}

} // namespace velmora
