#pragma once

#include "game/data/description.h"
#include "game/data/item_storages.h"
#include "game/data/reward.h"

#include <optional>

namespace velmora {

class LootBoxDescription;

/// A gift box that players send each other, from the section "eventBox". It stands in rewards as a pseudo
/// item, under "eventBox".
class NYGiftDescription : public PseudoResourceDescription {
public:
    explicit NYGiftDescription(const Json& data);

    const std::string& asset() const { return _asset; }
    int sortIndex() const { return _sortIndex; }
    /// The price of one box.
    const ResourceListData& cost() const { return _cost; }
    const std::optional<RewardData>& recipientReward() const { return _recipientReward; }
    /// The ids of the skins that the box may hold.
    const std::optional<std::vector<std::string>>& recipientRewardSkins() const { return _skins; }
    /// Null when the box names none, or one that the static data lacks.
    const LootBoxDescription* recipientRewardLootBox() const { return _lootBox; }
    /// What the sender gets for one box: fragments of the current day and event heroes.
    RewardData senderReward() const;

    std::string name() const override { return _name; }
    std::string descText() const override { return {}; }
    void applyLocale() override;

private:
    std::string _asset;
    int _sortIndex;
    ResourceListData _cost;
    std::optional<RewardData> _recipientReward;
    std::optional<std::vector<std::string>> _skins;
    const LootBoxDescription* _lootBox = nullptr;
    Json _senderReward;
    std::string _name;
};

class NYGiftsStorage : public DescriptionStorage<NYGiftDescription> {
public:
    /// In no particular order; callers sort by `sortIndex`.
    std::vector<const NYGiftDescription*> giftsList() const { return getList(); }
    const NYGiftDescription* getNYGifyById(int giftId) const { return getById(giftId); }
};

/// One kind of toy for the clan's tree.
struct NY2018TreeDecorateAction {
    explicit NY2018TreeDecorateAction(int id, const Json& raw);

    int id;
    /// For one toy.
    ResourceListData cost;
    RewardData reward;
    double exp;
};

struct NY2018TreeLevel {
    explicit NY2018TreeLevel(const Json& raw);

    int id;
    /// The picture of the tree at this level.
    int assetLevel;
    /// The gift boxes that reaching it brings; the tree window shows the first.
    std::vector<int> giftIds;
};

struct NY2018TreeRuleFireworks {
    const NY2018TreeDecorateAction* decorateAction = nullptr;
    int randomPlayerGiftAmount = 0;
    RewardData randomPlayerGiftReward;
};

/// The rule "ny_client": the tree's levels, its toys and the fireworks. Empty without the rule.
class NY2018TreeRule {
public:
    explicit NY2018TreeRule(const Json& rule);

    std::vector<NY2018TreeDecorateAction> decorateActions;
    NY2018TreeRuleFireworks fireworks;

    const NY2018TreeDecorateAction* getDecorateActionById(int id) const;
    /// The level of that id; below the first the first, above the last the last, and none in a gap.
    const NY2018TreeLevel* getLevelById(int id) const;
    /// The picture stage for a level: 1 without levels, the last level's for a level in a gap.
    int getAssetLevelByLevel(int currentLevel) const;
    const std::vector<NY2018TreeLevel>& levels() const { return _levels; }

private:
    std::vector<NY2018TreeLevel> _levels;
};

} // namespace velmora
