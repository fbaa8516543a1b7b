/*
 * Turns JSON rows into the descriptions of coins, consumables, scrolls, pseudo resources and loot
 * box groups, and looks them up by fields other than the id. Coins, consumables and pseudo
 * resources translate their texts on request, whereas scrolls store theirs in `applyLocale`.
 * Scrolls also depend on a second pass: `updateGear` links them to gear that is already loaded,
 * and the stored text uses that link.
 */
#include "game/data/item_storages.h"

#include "base/collections.h"
#include "base/formatters.h"
#include "base/translate.h"
#include "features/gear/model/gear_description.h"

namespace velmora {

namespace {

// The loot box is tested first, so it wins if a row has both members. A row with neither yields
// the empty alternative, for which both effect getters of the consumable return null.
ConsumableEffectDescription readEffect(const Json& effect) {
    if (effect["lootBox"])
        return ConsumableEffectDescriptionLootBox{effect["lootBox"].asString(),
                                                  effect["playerChoice"].asBool()};
    if (effect["artifactExperience"])
        return ConsumableEffectDescriptionArtifactExp{effect["levelRange"]["min"].asInt(),
                                                      effect["levelRange"]["max"].asInt()};
    return {};
}

} // namespace

CoinDescription::CoinDescription(const Json& data)
    : InventoryItemDescription(InventoryItemType::COIN, data),
      ident(data["ident"].asString()),
      mechanicIdent(data["mechanicIdent"].asString()),
      notEnoughTitleLocaleKey(data["notEnoughTitleLocaleKey"].asString()) {}

std::string CoinDescription::name() const {
    return Translate::translate(concat("LIB_COIN_NAME_", id));
}

std::string CoinDescription::descText() const {
    return Translate::translate(concat("LIB_COIN_DESC_", id));
}

std::string CoinDescription::desc_notEnough() const {
    return Translate::translate(concat("LIB_COIN_NOT_ENOUGH_", id));
}

// Scans the coins one by one, as the storage is keyed by id and not by ident.
const CoinDescription* CoinDescriptionStorage::getByIdent(std::string_view ident) const {
    return findIf([&](const CoinDescription& coin) { return coin.ident == ident; });
}

ConsumableDescription::ConsumableDescription(const Json& data)
    : InventoryItemDescription(InventoryItemType::CONSUMABLE, data),
      rewardType(data["rewardType"].asString()),
      rewardAmount(data["rewardAmount"].asInt()),
      effectDescription(readEffect(data["effectDescription"])),
      _descLocaleId(data["descLocaleId"].asString()) {}

std::string ConsumableDescription::name() const {
    return Translate::translate(concat("LIB_CONSUMABLE_NAME_", id));
}

// The text is chosen by `descLocaleId`, so consumables that share it share a text. Its arguments
// depend on the effect: an artifact material with the range 10 to 20 passes 10 and 20, while other
// consumables pass one formatted `rewardAmount`.
std::string ConsumableDescription::descText() const {
    const std::string key = "LIB_CONSUMABLE_DESC_" + _descLocaleId;
    if (const auto* effect = artifactExpEffect())
        return Translate::translateArgs(key, effect->minLevel, effect->maxLevel);
    return Translate::translateArgs(key, NumberUtils::numberToString(rewardAmount));
}

// The pointer leads into this description's own variant, so it must not outlive the description.
const ConsumableEffectDescriptionLootBox* ConsumableDescription::lootBoxEffect() const {
    return std::get_if<ConsumableEffectDescriptionLootBox>(&effectDescription);
}

const ConsumableEffectDescriptionArtifactExp* ConsumableDescription::artifactExpEffect() const {
    return std::get_if<ConsumableEffectDescriptionArtifactExp>(&effectDescription);
}

std::vector<const ConsumableDescription*>
ConsumableDescriptionStorage::getItemsByType(std::string_view rewardType) const {
    return filter([&](const ConsumableDescription& item) { return item.rewardType == rewardType; });
}

const ConsumableDescription* ConsumableDescriptionStorage::getTitanSparkDesc() const {
    return findIf(
        [](const ConsumableDescription& item) { return item.rewardType == REWARD_TYPE_TITAN_GIFT; });
}

// `updateGear` has to run before this for the text to name the gear. Without a link the scroll's
// own name is used, which is why `_name` is filled first. A later change of the link does not
// reach the stored text until this runs again.
void ScrollItemDescription::applyLocale() {
    _name = Translate::translate(concat("LIB_SCROLL_NAME_", id));
    _descText = Translate::translateArgs("LIB_SCROLL_DESC", gear ? gear->name() : _name);
}

void ScrollDescriptionStorage::updateGear(const GearDescriptionStorage& gearStorage) {
    for (const GearItemDescription* gear : gearStorage.getList()) {
        if (!gear->craftRecipe)
            continue;
        for (const auto& component : gear->craftRecipe->outputDisplay()) {
            if (const auto* scroll =
                    component->item() ? component->item()->as<ScrollItemDescription>() : nullptr) {
                // The recipe hands out a const description, so the write goes through `edit`. If
                // two gear items have the same first scroll, the one later in the list keeps the
                // link.
                edit(*scroll).gear = gear;
                break;
            }
        }
    }
}

PseudoResourceDescription::PseudoResourceDescription(const Json& data)
    : InventoryItemDescription(InventoryItemType::PSEUDO, data), constName(data["constName"].asString()) {}

// The name goes by `constName` but the description by id: "XP" with id 3 gives LIB_PSEUDO_XP and
// LIB_PSEUDO_DESC_3.
std::string PseudoResourceDescription::name() const {
    return Translate::translate("LIB_PSEUDO_" + constName);
}

std::string PseudoResourceDescription::descText() const {
    return Translate::translate(concat("LIB_PSEUDO_DESC_", id));
}

void PseudoResourceStorage::parseItem(const Json& item) {
    // Pairs a `constName` with a reference to the pointer member to fill. A new named resource
    // needs both a member in the class and a row here.
    const std::pair<std::string_view, const PseudoResourceDescription*&> fields[] = {
        {"STARMONEY", STARMONEY},
        {"COIN", COIN},
        {"XP", XP},
        {"STAMINA", STAMINA},
        {"VIP", VIP},
        {"CLAN_ACTIVITY", CLAN_ACTIVITY},
        {"DUNGEON_ACTIVITY", DUNGEON_ACTIVITY},
        {"GOLD_RAID_TICKET", GOLD_RAID_TICKET},
        {"TOWER_CHEST", TOWER_CHEST},
        {"CLAN_GIFT", CLAN_GIFT},
        {"QUIZ_POINT", QUIZ_POINT},
    };
    // The storage takes ownership first, and the named member then points at the stored object. A
    // resource whose name is not in the table is still stored, but sets no member.
    const PseudoResourceDescription& resource = add(std::make_unique<PseudoResourceDescription>(item));
    for (const auto& [name, field] : fields)
        if (name == resource.constName)
            field = &resource;
}

void LootBoxRewardGroupStorage::init(const Json& data) {
    for (const Json& row : tableRows(data)) {
        const std::string ident = row["ident"].asString();
        // A later row with the same ident replaces the whole group instead of extending it.
        _groups[ident] = {ident, mapped(row["reward"].items(), [](const Json& line) {
                              return LootBoxRewardDescription{line["type"].asString(), line["ids"].asInts(),
                                                              line["amount"].asInt()};
                          })};
    }
}

const LootBoxRewardGroupDescription* LootBoxRewardGroupStorage::getByIdent(std::string_view ident) const {
    return findValue(_groups, ident);
}

} // namespace velmora
