#pragma once

#include "game/data/description.h"
#include "game/server/cost_command.h"
#include "game/server/stash_params.h"

namespace velmora {

/// A unit that a chest's window shows off.
struct ChestRewardPresentationValueObject {
    const InventoryItemDescription* item = nullptr;
    int priority = 0;
    bool is_new = false;
    bool is_unique = false;
};

/// The heroes that a chest's window shows, each list by ascending priority.
struct ChestRewardPresentation {
    using List = std::vector<ChestRewardPresentationValueObject>;

    explicit ChestRewardPresentation(const Json& data);

    List hero;
    List uniqueHero;
    List misc_hero;
};

/// A chest of random rewards, opened singly, by the pack or for free.
class ChestDescription : public DescriptionBase {
public:
    explicit ChestDescription(const Json& data);
    void applyLocale() override;

    /// What the pack saves against as many single openings, in whole percent; nothing for a free or
    /// missing single price.
    std::optional<int> packDiscount() const;

    std::string constName;
    std::string ident;
    ResourceListData cost;
    ResourceListData packCost;
    int packAmount;
    /// The id of the refillable that holds its free openings.
    int freeRefill;
    InventoryItemList publicRewardList;
    ChestRewardPresentation rewardPresentation;
};

class ChestDescriptionStorage : public DescriptionStorage<ChestDescription> {
public:
    /// Chests have no ids.
    const ChestDescription* getById(int) const = delete;
    const ChestDescription* getByIdent(std::string_view ident) const;
    /// The chest that the hero comes from, or null.
    const ChestDescription* checkIfHeroIsInDropList(const InventoryItemDescription* hero) const;
    /// The same for the heroes that a chest holds only on a condition.
    const ChestDescription* checkIfHeroIsInUnlockableDropList(const InventoryItemDescription* hero) const;

    const ChestDescription* CHEST_TOWN = nullptr;
    const ChestDescription* CHEST_DIAMOND = nullptr;

protected:
    void parseItem(const Json& item) override;
};

/// Which heroes the town chest holds.
struct TownChestRule {
    explicit TownChestRule(const Json& data);

    std::vector<int> chestHeroList;
    std::vector<int> chestHeroUnlockableList;
    int superPrizeId;
    /// Stands in for the super prize once the player owns that hero.
    RewardData coinSuperPrize;
};

/// Opens a chest. The command's reward is the sum of `rewardList`.
class CommandChestBuy : public CostCommand {
public:
    CommandChestBuy(const ChestDescription& opened, bool isFree, bool isPack);

    CommandRequirement prerequisiteCheck(Player& player) override;
    void clientExecute(Player& player) override;

    /// One for each opening.
    const std::vector<RewardData>& rewardList() const { return _rewardList; }

    const ChestDescription* const chest;
    const bool free;
    const bool pack;
    /// The click that asked for it, which the reward window passes on.
    PopupStashEventParams stashClick;

protected:
    void successHandler() override;

private:
    /// When the server refused a free opening softly, counts it taken here too, unless it is already.
    void countFreeOpeningTaken();

    std::vector<RewardData> _rewardList;
};

Ref<CommandChestBuy> chestBuy(const ChestDescription& chest, bool free, bool pack);

} // namespace velmora
