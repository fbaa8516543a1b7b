#pragma once

#include "game/data/resource_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class BundleHeroReward;
class PlayerAvatarDescription;

/// A hero granted whole; `desc->as<HeroDescription>()` is the hero.
struct RewardHero {
    const InventoryItemDescription* desc = nullptr;
};
using RewardTitan = RewardHero;

struct RewardHeroExp {
    int id = 0;
    int exp = 0;

    std::string toString() const;
    bool operator==(const RewardHeroExp&) const = default;
};
using RewardTitanExp = RewardHeroExp;

struct RewardSubscription {
    int subscriptionId = 0;
    int amount = 0;
};

/// An amount of something that no inventory holds.
struct ItemAmount {
    const InventoryItemDescription* item = nullptr;
    int amount = 0;
};

/// Reads a member of the reward object that a feature has registered for itself.
class IRewardDataParser {
public:
    virtual ~IRewardDataParser() = default;

    virtual std::vector<ItemAmount> parse(const Json& raw) const = 0;
    /// The entry that stands for the amount in a display list.
    virtual Ref<InventoryItem> createItem(const InventoryItemDescription* description, int amount) const = 0;
};

/// What the server or the static data grants: resources, and all that only rewards carry. It is a value.
class RewardData : public ResourceListData {
public:
    RewardData() = default;
    explicit RewardData(const Json& rawData) { RewardData::addRawData(rawData); }

    static const RewardData& EMPTY_REWARD();
    static RewardData merge(const std::vector<RewardData>& rewards);
    /// Fails an assertion for a key that is taken or that names a kind of item.
    static void registerParser(std::string_view key, std::unique_ptr<IRewardDataParser> parser);

    /// Hero and titan experience, avatars, bundle heroes and quiz points replace what was read before.
    /// To sum several reward objects, read each into a reward of its own and `add` those.
    void addRawData(const Json& rawData) override;
    void add(const ResourceListData& other) override;
    void addAll(const std::vector<RewardData>& rewards);
    void multiply(int multiplier) override;
    using ResourceListData::multiply;
    RewardData clone() const;
    std::vector<RewardData> split() const;

    void addHero(const InventoryItemDescription* hero) { heroes.push_back({hero}); }
    void addTitan(const InventoryItemDescription* titan) { titans.push_back({titan}); }
    void addHeroCard(const InventoryItem& fragments) {
        heroCards.push_back({fragments.item(), fragments.amount()});
    }
    void addTitanCard(const InventoryItem& fragments) {
        titanCards.push_back({fragments.item(), fragments.amount()});
    }
    void addHeroXp(const InventoryItemDescription* hero, int xp);
    void addTitanXp(const InventoryItemDescription* titan, int xp);
    void addBundleHeroReward(const BundleHeroReward* heroReward) { bundleHeroReward.push_back(heroReward); }
    void addEventBox(const std::vector<ItemAmount>& addition);
    void addEventBoxRawData(const Json& data);

    /// Titans, cards, unit experience, subscriptions and skill points have no display entries.
    InventoryItemList getOutputDisplay(bool ignoreHidden) const override;
    std::string toString() const override;

    /// Team experience.
    int experience = 0;
    int skill_point = 0;
    int clanActivity = 0;
    int dungeonActivity = 0;
    int vipPoints = 0;
    int quizPoints = 0;
    /// The id of the subscription whose daily reward a quest stands for.
    int farmSubscription = 0;

    std::vector<RewardSubscription> subscriptions;
    std::vector<RewardHero> heroes;
    std::vector<RewardTitan> titans;
    /// Units that were drawn whole but granted as so many fragments; only reward windows read these.
    std::vector<ItemAmount> heroCards;
    std::vector<ItemAmount> titanCards;
    std::vector<RewardHeroExp> heroExperience;
    std::vector<RewardTitanExp> titanExperience;
    std::vector<const BundleHeroReward*> bundleHeroReward;
    std::vector<ItemAmount> eventBox;
    std::vector<const PlayerAvatarDescription*> avatarReward;
    /// What the registered parsers have read.
    std::vector<ItemAmount> notCollectionItems;

private:
    void readUnits(const Json& rawData);
    void readAvatars(const Json& avatars);
    void readBundleHeroRewards(const Json& rewards);
    void addAvatar(const PlayerAvatarDescription* avatar);
};

/// An avatar in a reward's display list.
class AvatarRewardInventoryItem : public InventoryItem {
public:
    explicit AvatarRewardInventoryItem(const PlayerAvatarDescription* avatar);

    std::string description() const { return descText(); }
};

/// A hero, a star or a skin of a bundle in a reward's display list; its item is the hero.
class BundleRewardHeroInventoryItem : public InventoryItem {
public:
    explicit BundleRewardHeroInventoryItem(const BundleHeroReward* reward);

    const BundleHeroReward* bundleHeroReward() const { return _reward; }
    std::string name() const override;
    std::string description() const;

private:
    const BundleHeroReward* _reward;
};

namespace RewardDataUtils {
/// The first hero among the reward's fragments, or null.
const InventoryItemDescription* getHeroFromReward(const RewardData& reward);
} // namespace RewardDataUtils

} // namespace velmora
