/*
 * Reads reward objects from JSON, sums and scales them, and builds the entries that a window
 * displays. Reading fills the base resource list first, then the counters, units, avatars and
 * bundle heroes, and last whatever the registered parsers claim. Merging and multiplying come down
 * to `add`, whose rules differ from those of reading. The parser registry is shared by all rewards
 * and is used for both reading and display, so a parser has to be registered before either.
 */
#include "game/data/reward.h"

#include "base/collections.h"
#include "base/logger.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/billing/model/bundle_hero_reward.h"
#include "features/billing/model/bundles.h"
#include "features/billing/model/subscription.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/hero_entry.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/skins/model/skin_description.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/profile_storages.h"

namespace velmora {

namespace {

// One row drives the reading, summing and display of a counter. The table is a compile-time
// constant, so `shownAs` names a member of the storage, and the description itself is fetched at
// display time. A row without it gets no display entry.
struct Counter {
    std::string_view key;
    int RewardData::* amount;
    const PseudoResourceDescription* PseudoResourceStorage::* shownAs = nullptr;
};

// In display order.
constexpr Counter COUNTERS[] = {
    {"experience", &RewardData::experience, &PseudoResourceStorage::XP},
    {"clanActivity", &RewardData::clanActivity, &PseudoResourceStorage::CLAN_ACTIVITY},
    {"dungeonActivity", &RewardData::dungeonActivity, &PseudoResourceStorage::DUNGEON_ACTIVITY},
    {"vipPoints", &RewardData::vipPoints, &PseudoResourceStorage::VIP},
    {"quizPoints", &RewardData::quizPoints, &PseudoResourceStorage::QUIZ_POINT},
    {"skill_point", &RewardData::skill_point},
    {"farmSubscription", &RewardData::farmSubscription},
};

// Iteration goes by key, so the order of registration has no effect on the order of reading.
// `std::less<>` allows a lookup by `std::string_view` without building a string.
struct RewardParsers {
    std::map<std::string, std::unique_ptr<IRewardDataParser>, std::less<>> byKey;
};

int idOf(const JsonMember& member) {
    return toInt32(parseNumber(member.key));
}

/// The known descriptions of an object from id to amount.
std::vector<ItemAmount> readAmounts(InventoryItemType type, const Json& raw) {
    // Only an unknown id drops a member; an amount of 0 is kept.
    std::vector<ItemAmount> amounts;
    for (const JsonMember& member : tableEntries(raw))
        if (const InventoryItemDescription* item = findItem(type, idOf(member)))
            amounts.push_back({item, member.value.asInt()});
    return amounts;
}

// An absent member leaves `list` as it was, while a present one replaces it whole, so an empty
// object clears it. Ids are not checked here.
void readExperience(const Json& raw, std::vector<RewardHeroExp>& list) {
    if (raw.hasValue())
        list = mapped(tableEntries(raw), [](const JsonMember& member) {
            return RewardHeroExp{idOf(member), member.value.asInt()};
        });
}

/// Takes the addition by value, since a reward may be added to itself.
template <class T>
void append(std::vector<T>& list, std::vector<T> addition) {
    list.insert(list.end(), addition.begin(), addition.end());
}

// Sums by item: 2 held and 3 added give one entry of 5, and a new item goes to the end. `addition`
// may be `list` itself, because each item is then found and the `push_back` that would invalidate
// the loop is not reached.
void sumInto(std::vector<ItemAmount>& list, const std::vector<ItemAmount>& addition) {
    for (const ItemAmount& added : addition) {
        auto held =
            std::find_if(list.begin(), list.end(), [&](auto& entry) { return entry.item == added.item; });
        if (held == list.end())
            list.push_back(added);
        else
            held->amount = wrappingSum(held->amount, added.amount);
    }
}

} // namespace

const RewardData& RewardData::EMPTY_REWARD() {
    static const RewardData empty;
    return empty;
}

// Quiz points of 5 and 7 merge to 12, while two such records read into one reward leave 7. An
// empty list gives an empty reward.
RewardData RewardData::merge(const std::vector<RewardData>& rewards) {
    RewardData sum;
    sum.addAll(rewards);
    return sum;
}

void RewardData::registerParser(std::string_view key, std::unique_ptr<IRewardDataParser> parser) {
    auto& parsers = global<RewardParsers>().byKey;
    // `emplace` would silently keep the earlier parser for a repeated key, so the check comes
    // first.
    ensure(!parsers.contains(key) && itemTypeOf(key) == InventoryItemType::NONE,
           concat("the reward key ", key, " is taken"));
    parsers.emplace(key, std::move(parser));
}

// A value that is not an object changes nothing, not even the quiz points.
void RewardData::addRawData(const Json& rawData) {
    if (!rawData.isObject())
        return;
    ResourceListData::addRawData(rawData);
    // The quiz points are the last record's, where the other counters add up: a record read into a reward
    // that had some replaces them, and one without them leaves none.
    quizPoints = 0;
    for (const Counter& counter : COUNTERS)
        this->*counter.amount = wrappingSum(this->*counter.amount, rawData[counter.key].asInt());
    addEventBoxRawData(rawData["eventBox"]);
    readBundleHeroRewards(rawData["bundleHeroReward"]);
    // A known id is appended as its own entry, even if the list already has one for it.
    for (const JsonMember& member : tableEntries(rawData["subscription"]))
        if (DataStorage::subscription().getSubscriptionById(idOf(member)))
            subscriptions.push_back({idOf(member), member.value.asInt()});
    readUnits(rawData);
    readAvatars(rawData["avatar"]);
    // Walks the parsers and not the record's members, so a member whose key has no parser is
    // passed over.
    for (const auto& [key, parser] : global<RewardParsers>().byKey)
        if (rawData.has(key))
            sumInto(notCollectionItems, parser->parse(rawData[key]));
}

// Cards and whole units build up over several reads. For whole units only the id counts: `"hero":
// {"4": 3}` adds hero 4 once.
void RewardData::readUnits(const Json& rawData) {
    append(heroCards, readAmounts(InventoryItemType::HERO, rawData["heroCard"]));
    append(titanCards, readAmounts(InventoryItemType::TITAN, rawData["titanCard"]));
    for (const ItemAmount& hero : readAmounts(InventoryItemType::HERO, rawData["hero"]))
        addHero(hero.item);
    for (const ItemAmount& titan : readAmounts(InventoryItemType::TITAN, rawData["titan"]))
        addTitan(titan.item);
    readExperience(rawData["heroXp"], heroExperience);
    readExperience(rawData["titanXp"], titanExperience);
}

// An absent member keeps the avatars already held. The amounts are ignored, since `addAvatar`
// refuses repeats.
void RewardData::readAvatars(const Json& avatars) {
    if (!avatars.hasValue())
        return;
    avatarReward.clear();
    for (const ItemAmount& avatar : readAmounts(InventoryItemType::AVATAR, avatars))
        addAvatar(avatar.item->as<PlayerAvatarDescription>());
}

void RewardData::addAvatar(const PlayerAvatarDescription* avatar) {
    if (!contains(avatarReward, avatar))
        avatarReward.push_back(avatar);
}

// The cast decides how much is added: a plain resource list brings only its resources, a reward
// also its counters and lists.
void RewardData::add(const ResourceListData& other) {
    ResourceListData::add(other);
    const auto* reward = dynamic_cast<const RewardData*>(&other);
    if (!reward)
        return;

    for (const Counter& counter : COUNTERS)
        this->*counter.amount = wrappingSum(this->*counter.amount, reward->*counter.amount);
    append(subscriptions, reward->subscriptions);
    // Entries whose id is no known hero are dropped here although reading keeps them, so a merged
    // reward can hold fewer than its parts.
    append(heroExperience, filtered(reward->heroExperience, [](const RewardHeroExp& entry) {
               return findItem(InventoryItemType::HERO, entry.id) != nullptr;
           }));
    append(titanExperience, reward->titanExperience);
    append(heroes, reward->heroes);
    append(titans, reward->titans);
    append(heroCards, reward->heroCards);
    append(titanCards, reward->titanCards);
    append(bundleHeroReward, reward->bundleHeroReward);
    addEventBox(reward->eventBox);
    // When a reward is added to itself, each avatar is already present, so the list does not grow
    // under the loop.
    for (const PlayerAvatarDescription* avatar : reward->avatarReward)
        addAvatar(avatar);
    sumInto(notCollectionItems, reward->notCollectionItems);
}

void RewardData::addAll(const std::vector<RewardData>& rewards) {
    for (const RewardData& reward : rewards)
        add(reward);
}

// Times 3 means two additions of a copy: 100 gold becomes 300. Without the copy the source would
// grow with the target, and the second addition would give 400. Lists follow the rules of `add`,
// so one whole hero becomes three entries while an avatar stays single.
void RewardData::multiply(int multiplier) {
    if (multiplier > 1)
        multiply(clone(), *this, multiplier - 1);
}

// Hides the base's `clone`, which is not virtual: called through a `ResourceListData`, that one
// returns a plain resource list.
RewardData RewardData::clone() const {
    RewardData copy = *this;
    copy.inventoryCollection = inventoryCollection.clone();
    copy.fragmentCollection = fragmentCollection.clone();
    return copy;
}

// Covers the resources only. The assignment fills the base part of each reward, and the fields
// that a reward adds keep their defaults.
std::vector<RewardData> RewardData::split() const {
    return mapped(ResourceListData::split(), [](const ResourceListData& part) {
        RewardData reward;
        static_cast<ResourceListData&>(reward) = part;
        return reward;
    });
}

// The hero must not be null. A second call for the same hero adds a second entry instead of
// summing.
void RewardData::addHeroXp(const InventoryItemDescription* hero, int xp) {
    heroExperience.push_back({hero->id, xp});
}

void RewardData::addTitanXp(const InventoryItemDescription* titan, int xp) {
    titanExperience.push_back({titan->id, xp});
}

void RewardData::addEventBox(const std::vector<ItemAmount>& addition) {
    sumInto(eventBox, addition);
}

// Unknown ids are skipped. Boxes add up over several reads: 2 held and a record of 3 give 5.
void RewardData::addEventBoxRawData(const Json& data) {
    std::vector<ItemAmount> boxes;
    for (const auto& [id, count] : data.members())
        if (const NYGiftDescription* box = DataStorage::nyGifts().getNYGifyById(Json(id).asInt()))
            boxes.push_back({box, count.asInt()});
    addEventBox(boxes);
}

// `ignoreHidden` goes to the base list and is applied to the parsers' items; boxes, counters,
// heroes and avatars are listed regardless.
InventoryItemList RewardData::getOutputDisplay(bool ignoreHidden) const {
    InventoryItemList display = ResourceListData::getOutputDisplay(ignoreHidden);
    for (const ItemAmount& box : eventBox)
        display.push_back(make<InventoryItem>(box.item, box.amount));
    for (const Counter& counter : COUNTERS)
        if (counter.shownAs && this->*counter.amount != 0)
            if (const PseudoResourceDescription* shownAs = DataStorage::pseudo().*counter.shownAs)
                display.push_back(make<InventoryItem>(shownAs, this->*counter.amount));
    for (const RewardHero& hero : heroes)
        display.push_back(make<InventoryItem>(hero.desc));
    for (const BundleHeroReward* heroReward : bundleHeroReward)
        display.push_back(make<BundleRewardHeroInventoryItem>(heroReward));
    for (const PlayerAvatarDescription* avatar : avatarReward)
        display.push_back(make<AvatarRewardInventoryItem>(avatar));
    // The parser found under the item's own key builds the entry; an item without one is left out.
    for (const auto& [item, amount] : notCollectionItems) {
        const auto* parser = findValue(global<RewardParsers>().byKey, item->getParserKey());
        if (parser && !(ignoreHidden && item->hidden))
            display.push_back((*parser)->createItem(item, amount));
    }
    return display;
}

// Leaves out many fields, such as titans, avatars and quiz points, so equal texts do not mean
// equal rewards.
std::string RewardData::toString() const {
    std::string text = "\n";
    if (!heroes.empty())
        text += concat("heroes ", join(mapped(heroes, [](auto& hero) { return hero.desc->toString(); }), ","),
                       "\n");
    if (!heroExperience.empty())
        text += concat("heroXp ", join(heroExperience, ","), "\n");
    if (experience != 0)
        text += concat("experience ", experience, "\n");
    if (vipPoints != 0)
        text += concat("vipPoints ", vipPoints, "\n");
    return text + ResourceListData::toString();
}

std::string RewardHeroExp::toString() const {
    return concat(id, ":", exp);
}

// A present member replaces the list and an absent one leaves it alone. The members' values are
// not read, only their ids.
void RewardData::readBundleHeroRewards(const Json& rewards) {
    if (!rewards.hasValue())
        return;
    bundleHeroReward.clear();
    for (const JsonMember& member : rewards.members())
        if (const BundleHeroReward* reward = DataStorage::bundle().getBundleHeroReward(idOf(member)))
            bundleHeroReward.push_back(reward);
}

// `reward` is dereferenced here, so it must not be null. Only the pointer is kept, so the reward
// has to outlive the item.
BundleRewardHeroInventoryItem::BundleRewardHeroInventoryItem(const BundleHeroReward* reward)
    : InventoryItem(reward->hero), _reward(reward) {}

std::string BundleRewardHeroInventoryItem::name() const {
    return _reward->skin ? Translate::translate("UI_POPUP_BUNDLE_HERO_REWARD_SKIN") : _reward->hero->name();
}

// A skin takes precedence over the type. A summon with a `reward_level` of 1 or less falls through
// to the general text at the end.
std::string BundleRewardHeroInventoryItem::description() const {
    if (_reward->skin)
        return concat(_reward->hero->name(), " - ", _reward->skin->name());
    if (_reward->type == BundleHeroReward::TYPE_SUMMON && _reward->reward_level > 1)
        return Translate::translateArgs("UI_POPUP_BUNDLE_3_HERO_DESC",
                                        {toText(_reward->heroEntry()->levelNumber())});
    if (_reward->type == BundleHeroReward::TYPE_EVOLVE)
        return Translate::translate("UI_POPUP_BUNDLE_HERO_REWARD_EVOLVE");
    return Translate::translate("UI_POPUP_BUNDLE_HERO_REWARD");
}

AvatarRewardInventoryItem::AvatarRewardInventoryItem(const PlayerAvatarDescription* avatar)
    : InventoryItem(avatar) {}

// Looks at fragments only; heroes granted whole, in `heroes`, are not considered.
const InventoryItemDescription* RewardDataUtils::getHeroFromReward(const RewardData& reward) {
    const auto& heroes = reward.fragmentCollection.getCollectionByType(InventoryItemType::HERO)->getArray();
    return heroes.empty() ? nullptr : heroes.front()->item();
}

} // namespace velmora
