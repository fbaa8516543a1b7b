/*
 * Reads skins from static data and answers questions about them: their hero, their texts and the
 * bonus at a level. The hero is looked up by id on demand, while levels and the optional shop
 * price are parsed once in the constructor. The upgrade text is derived from two neighbouring
 * level bonuses.
 */
#include "features/skins/model/skin_description.h"

#include "base/translate.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"

namespace velmora {

namespace {

SkinDescriptionLevel readLevel(const Json& row) {
    SkinDescriptionLevel level{row["level"].asInt(), ResourceListData(row["cost"]), {}};
    // The first member becomes the bonus and further ones are ignored; an empty object leaves the
    // level without one.
    if (const std::vector<JsonMember> bonus = row["statBonus"].members(); !bonus.empty())
        level.statBonus = BattleStatValueObject{bonus.front().key, bonus.front().value.asNumber()};
    return level;
}

} // namespace

SkinDescription::SkinDescription(const Json& data)
    : InventoryItemDescription(InventoryItemType::SKIN, data),
      heroId(data["heroId"].asInt()),
      isDefault(data["isDefault"].asBool()),
      notObtainable(data["notObtainable"].asBool()),
      enabled(data["enabled"].asBool()),
      asset(data["asset"].asString()),
      localeKey(data["localeKey"].asString()),
      eventId(data["specialOffer"].asInt()),
      sortIndex(data["sortIndex"].asInt()),
      levels(mapped(tableRows(data["statData"]["levels"]), readLevel)) {
    assetAtlas = data["iconAtlas"].asInt();
    assetTexture = data["iconAsset"].asString();
    // The fallback to the hero's icon needs the heroes to be in DataStorage already.
    if (!icon && hero())
        icon = hero()->icon;
    // Price and reward come as a pair: with no shop entry both stay empty.
    if (const Json shop = data["skinShop"]) {
        skinShopCost.emplace(shop["cost"]);
        skinShopReward.emplace(shop["reward"]);
    }
}

const HeroDescription* SkinDescription::hero() const {
    return DataStorage::hero().getHeroById(heroId);
}

void SkinDescription::applyLocale() {
    _name = Translate::translate(localeKey);
}

std::string SkinDescription::fragmentName() const {
    return concat(hero()->name(), " - ", name());
}

std::string SkinDescription::fragmentDescText(int amount) const {
    // A player who owns the hero gets a text that takes no names or amount.
    if (GameModel::player().heroes->getById(heroId))
        return Translate::translate("LIB_FRAGMENT_SKIN_DESC2");
    return Translate::translateArgs("LIB_FRAGMENT_SKIN_DESC", hero()->name(), name(), amount);
}

std::optional<BattleStatValueObject> SkinDescription::getLevelStat(int index) const {
    const SkinDescriptionLevel* level = entryAt(levels, index);
    // This is a copy, so stamping the unit type below leaves the shared description as it was.
    std::optional<BattleStatValueObject> bonus = level ? level->statBonus : std::nullopt;
    if (bonus)
        bonus->unitType = hero()->unitType;
    return bonus;
}

std::string SkinDescription::getUpgradeMessage(int level) const {
    const std::optional<BattleStatValueObject> bonus = getLevelStat(level - 1);
    if (!bonus)
        return {};
    // Bonuses of 10 at level 1 and 25 at level 2 give +15 for level 2; with no previous bonus the
    // whole value is shown.
    const std::optional<BattleStatValueObject> previous = getLevelStat(level - 2);
    return concat(bonus->name(), " +",
                  previous ? toText(bonus->statValue - previous->statValue) : bonus->value());
}

std::vector<const SkinDescription*> SkinDescriptionStorage::getSkinsByHeroId(int heroId) const {
    return filter([&](const SkinDescription& skin) { return skin.heroId == heroId && skin.enabled; });
}

} // namespace velmora
