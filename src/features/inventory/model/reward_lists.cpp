/*
 * Turns a batch of rewards into numbered rows and flattened lists that one window can show. The
 * base constructor keeps the rewards and numbers a row for each; the derived lists change how a
 * row is captioned, and the raid one also appends a row. Queries walk the kept rewards and not the
 * rows, so a raid's extra reward is among the rows but in none of the merged answers.
 */
#include "features/inventory/model/reward_lists.h"

#include "base/translate.h"
#include "features/heroes/model/hero_description.h"
#include "game/data/data_storage.h"
#include "game/ui/resources/resource_panel.h"

namespace velmora {

namespace {

/// One list of every reward, end to end.
template <class T>
std::vector<T> gather(const std::vector<RewardData>& rewards, std::vector<T> RewardData::* list) {
    // Order is kept and duplicates stay apart: rewards holding {A} and {A, B} give {A, A, B}. With
    // no rewards the result is empty, which the has...() methods read as false.
    std::vector<T> all;
    for (const RewardData& reward : rewards)
        all.insert(all.end(), (reward.*list).begin(), (reward.*list).end());
    return all;
}

} // namespace

std::string RewardHeroExpValueObject::name() const {
    return hero->name();
}

RewardValueObjectList::RewardValueObjectList(std::vector<RewardData> rewards) : _rewards(std::move(rewards)) {
    int number = 0;
    // The increment comes before the use, so the first row gets 1. The captions for letters rely
    // on this when they turn a number back into an index.
    for (const RewardData& reward : _rewards)
        _rows.push_back(make<RewardValueObject>(reward, ++number));
}

std::string RewardValueObjectList::caption(const RewardValueObject& row) const {
    return Translate::translateArgs("UI_MULTIFARM_ROW", row.number());
}

bool RewardValueObjectList::hasShardedHeroes() const {
    return !gather(_rewards, &RewardData::heroCards).empty();
}

bool RewardValueObjectList::hasHeroes() const {
    return !gather(_rewards, &RewardData::heroes).empty();
}

bool RewardValueObjectList::hasShardedTitans() const {
    return !gather(_rewards, &RewardData::titanCards).empty();
}

InventoryItemList RewardValueObjectList::rewardList() const {
    FakeRewardForOutput all;
    for (const RewardData& reward : _rewards)
        all.add(reward);
    return all.outputDisplay();
}

std::vector<RewardTitan> RewardValueObjectList::rewardTitans() const {
    return gather(_rewards, &RewardData::titans);
}

std::vector<RewardHeroExpValueObject> RewardValueObjectList::heroExperience() const {
    std::vector<RewardHeroExpValueObject> gains;
    for (const RewardHeroExp& gain : gather(_rewards, &RewardData::heroExperience))
        gains.push_back({DataStorage::hero().getHeroById(gain.id), gain.exp});
    return gains;
}

RaidRewardValueObjectList::RaidRewardValueObjectList(std::vector<RewardData> rewards, RewardData raidReward)
    : RewardValueObjectList(std::move(rewards)) {
    // The base has already added its rows, so this one is last, where raidReward() looks for it.
    // Its negative number cannot clash with the runs, which count from 1.
    _rows.push_back(make<RewardValueObject>(std::move(raidReward), RewardValueObject::EXTRA));
}

std::string RaidRewardValueObjectList::caption(const RewardValueObject& row) const {
    return row.number() == RewardValueObject::EXTRA
               ? Translate::translate("UI_MULTIFARM_ROW_RAID_EXTRA")
               : Translate::translateArgs("UI_MULTIFARM_ROW_RAID", row.number());
}

std::string MailRewardValueObjectList::caption(const RewardValueObject& row) const {
    // Row 1 reads title 0. There may be fewer titles than rows; a row past their end, or one with
    // an empty title, gets the numbered caption.
    const size_t index = static_cast<size_t>(row.number() - 1);
    if (index < _titles.size() && !_titles[index].empty())
        return _titles[index];
    return Translate::translateArgs("UI_MULTIFARM_ROW_MAIL", row.number());
}

std::string LootBoxRewardValueObjectList::caption(const RewardValueObject& row) const {
    // Boxes are counted only where there are several.
    return _rows.size() > 1 ? concat(_box.name(), " ", row.number()) : _box.name();
}

void FakeRewardForOutput::addItem(Ref<InventoryItem> item) {
    // Without a filter every entry is taken.
    if (!_filter || _filter->isCompatible(item->item()))
        _items.push_back(std::move(item));
}

FakeRewardForOutput& FakeRewardForOutput::withList(const InventoryItemList& list) {
    for (const Ref<InventoryItem>& item : list)
        addItem(item);
    return *this;
}

} // namespace velmora
