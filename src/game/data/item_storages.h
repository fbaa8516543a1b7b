#pragma once

#include "game/data/item_description.h"

#include <map>
#include <variant>

namespace velmora {

class GearDescriptionStorage;
class GearItemDescription;

/// The special currency of a game mode.
class CoinDescription : public InventoryItemDescription {
public:
    static constexpr std::string_view ARENA = "arena";
    static constexpr std::string_view GRAND_ARENA = "grand_arena";
    static constexpr std::string_view TOWER = "tower";
    static constexpr std::string_view GUILD = "guild";
    static constexpr std::string_view SOCIAL = "social";
    static constexpr std::string_view SOUL = "soul";
    static constexpr std::string_view SKULL = "skull";
    static constexpr std::string_view VIDEO = "video_ticket";
    static constexpr std::string_view BOSS = "boss";
    static constexpr std::string_view RAID_TICKET = "raid_ticket";
    static constexpr std::string_view ADVENTURE_HARVEST_KEY = "adventure_harvest_key";
    static constexpr std::string_view ADVENTURE_HARVEST_SPIKE = "adventure_harvest_spike";
    static constexpr std::string_view SUMMON_KEY = "summon_key";
    static constexpr std::string_view ARTIFACT_COIN = "artifact_coin";
    static constexpr std::string_view NY_GIFT_COIN = "ny_gift_coin";
    static constexpr std::string_view NY_TREE_COIN = "ny_tree_coin";

    explicit CoinDescription(const Json& data);

    std::string name() const override;
    std::string descText() const override;
    std::string desc_notEnough() const;

    std::string ident;
    /// The game mode in which the coin is earned.
    std::string mechanicIdent;
    std::string notEnoughTitleLocaleKey;
};

class CoinDescriptionStorage : public DescriptionStorage<CoinDescription> {
public:
    const CoinDescription* getByIdent(std::string_view ident) const;
    const CoinDescription* getCoinById(int id) const { return getById(id); }
};

struct ConsumableEffectDescriptionLootBox {
    std::string lootBoxIdent;
    bool playerChoice = false;
};

/// The range of artifact levels that a material serves.
struct ConsumableEffectDescriptionArtifactExp {
    int minLevel = 0;
    int maxLevel = 0;
};

using ConsumableEffectDescription =
    std::variant<std::monostate, ConsumableEffectDescriptionLootBox, ConsumableEffectDescriptionArtifactExp>;

/// An item that is used up: a potion, a key, a loot box, a material.
class ConsumableDescription : public InventoryItemDescription {
public:
    static constexpr std::string_view REWARD_TYPE_ENCHANT_VALUE = "enchantValue";
    static constexpr std::string_view REWARD_TYPE_HERO_EXPERIENCE = "heroExperience";

    explicit ConsumableDescription(const Json& data);

    std::string name() const override;
    std::string descText() const override;

    /// Null when the effect is of another sort.
    const ConsumableEffectDescriptionLootBox* lootBoxEffect() const;
    const ConsumableEffectDescriptionArtifactExp* artifactExpEffect() const;

    /// What one use gives, and how much of it.
    std::string rewardType;
    int rewardAmount = 0;
    ConsumableEffectDescription effectDescription;

private:
    std::string _descLocaleId;
};

class ConsumableDescriptionStorage : public DescriptionStorage<ConsumableDescription> {
public:
    /// What using a consumable does ("rewardType"); the two that the description names are spelt there.
    static constexpr std::string_view REWARD_TYPE_HERO_EXP =
        ConsumableDescription::REWARD_TYPE_HERO_EXPERIENCE;
    static constexpr std::string_view REWARD_TYPE_TITAN_EXP = "titanExperience";
    static constexpr std::string_view REWARD_TYPE_TITAN_GIFT = "titanGift";
    static constexpr std::string_view REWARD_TYPE_ENCHANT_VALUE =
        ConsumableDescription::REWARD_TYPE_ENCHANT_VALUE;
    static constexpr std::string_view REWARD_TYPE_GOLD = "gold";
    static constexpr std::string_view REWARD_TYPE_TRANSFER = "transfer";
    static constexpr std::string_view REWARD_TYPE_LOOT_BOX = "lootBox";
    static constexpr std::string_view REWARD_TYPE_STAMINA = "stamina";
    static constexpr std::string_view RAID_TICKET = "raidTicket";
    static constexpr std::string_view REWARD_ARTIFACT_CHEST_KEY = "artifactChestKey";
    static constexpr std::string_view REWARD_ARTIFACT_EVOLUTION = "artifactEvolution";
    static constexpr std::string_view REWARD_ARTIFACT_EXPERIENCE = "artifactExperience";
    static constexpr std::string_view LEVEL_BOOSTER = "levelBooster";
    static constexpr std::string_view SKILL_BOOSTER = "skillBooster";
    static constexpr std::string_view EVOLUTION_BOOSTER = "evolutionBooster";

    std::vector<const ConsumableDescription*> getItemsByType(std::string_view rewardType) const;
    const ConsumableDescription* getTitanSparkDesc() const;
};

/// The recipe scroll of a gear item.
class ScrollItemDescription : public InventoryItemDescription {
public:
    explicit ScrollItemDescription(const Json& data)
        : InventoryItemDescription(InventoryItemType::SCROLL, data) {}

    void applyLocale() override;

    const GearItemDescription* gear = nullptr;
};

class ScrollDescriptionStorage : public DescriptionStorage<ScrollItemDescription> {
public:
    /// Links the first scroll of every recipe to the gear that the recipe makes.
    void updateGear(const GearDescriptionStorage& gearStorage);
};

/// A quantity that the player model keeps elsewhere but that lists show as an item: gold, experience.
class PseudoResourceDescription : public InventoryItemDescription {
public:
    explicit PseudoResourceDescription(const Json& data);

    std::string name() const override;
    std::string descText() const override;

    std::string constName;
};

class PseudoResourceStorage : public DescriptionStorage<PseudoResourceDescription> {
public:
    const PseudoResourceDescription* STARMONEY = nullptr;
    /// Gold.
    const PseudoResourceDescription* COIN = nullptr;
    const PseudoResourceDescription* XP = nullptr;
    const PseudoResourceDescription* STAMINA = nullptr;
    const PseudoResourceDescription* VIP = nullptr;
    const PseudoResourceDescription* CLAN_ACTIVITY = nullptr;
    const PseudoResourceDescription* DUNGEON_ACTIVITY = nullptr;
    const PseudoResourceDescription* GOLD_RAID_TICKET = nullptr;
    const PseudoResourceDescription* TOWER_CHEST = nullptr;
    const PseudoResourceDescription* CLAN_GIFT = nullptr;
    const PseudoResourceDescription* QUIZ_POINT = nullptr;

protected:
    void parseItem(const Json& item) override;
};

/// One line of a reward group: `amount` of each of the items `ids` of the kind `type`.
struct LootBoxRewardDescription {
    std::string type;
    std::vector<int> ids;
    int amount = 0;
};

/// A named set of items that a resource object can stand for.
struct LootBoxRewardGroupDescription {
    std::string ident;
    std::vector<LootBoxRewardDescription> reward;
};

class LootBoxRewardGroupStorage {
public:
    void init(const Json& data);
    const LootBoxRewardGroupDescription* getByIdent(std::string_view ident) const;

private:
    std::map<std::string, LootBoxRewardGroupDescription, std::less<>> _groups;
};

} // namespace velmora
