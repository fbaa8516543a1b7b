/*
 * Reads the robber battles and star rewards from the library data, and keeps the player's wins and
 * stars for them. The library is filled in data order, because each robber requires a win over the
 * one before it, and is marked ready last. The model stores wins and best stars by id and signals
 * when they are set; the requirement reads the win count and is rechecked on that signal.
 */
#include "features/robbers/model/robbers.h"

#include "features/battles/model/battle_storages.h"
#include "features/robbers/model/robbers_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace velmora {

namespace {

/// The first enemy of the waves that carries the skill, or an empty record.
HeroEntrySourceData findBoss(const Json& waves, int skill) {
    for (const Json& wave : waves.items())
        for (const Json& enemy : wave["enemies"].items()) {
            const std::vector<int> skills = enemy["skills"].asInts();
            if (std::ranges::find(skills, skill) != skills.end())
                return HeroEntrySourceData(enemy);
        }
    return {};
}

} // namespace

// Creates an id on first request and returns the same object from then on, which lets the searches
// and maps here compare ids by address. The static map owns the ids, so callers must not delete
// them.
const RobberId* RobberId::valueOf(int id) {
    static std::map<int, std::unique_ptr<RobberId>> ids;
    std::unique_ptr<RobberId>& found = ids[id];
    if (!found)
        found.reset(new RobberId(id));
    return found.get();
}

// The star count must match exactly; one without an entry gives the shared empty reward, not that
// of a lower count.
const RewardData& RobberDesc::getReward(int stars) const {
    const auto found = _rewards.find(stars);
    return found == _rewards.end() ? RewardData::EMPTY_REWARD() : found->second;
}

void RobbersLib::init(const Json& libData) {
    const Json section = libData["robber"];
    const int bossSkill = DataStorage::rule().getValue("robberBossSkillId").asInt();
    const RobberDesc* previous = nullptr;
    for (const Json& raw : section["battle"].items()) {
        readRobber(raw, previous, bossSkill);
        // Fetched from the list after each read, so it is the description now stored under that
        // id. With ids 1, 2 and 3, robber 3 requires a win over 2, and robber 1 requires none.
        previous = getDesc(RobberId::valueOf(raw["id"].asInt()));
    }
    for (const Json& raw : section["reward"].items()) {
        RobberReward reward{raw["stars"].asInt(), RewardData(raw["reward"])};
        // A repeated star count replaces the earlier reward in its place.
        const auto same = std::ranges::find(_rewards, reward.stars, &RobberReward::stars);
        _maxTotalStars = std::max(_maxTotalStars, reward.stars);
        if (same == _rewards.end())
            _rewards.push_back(std::move(reward));
        else
            *same = std::move(reward);
    }
    _ready.setReady();
}

void RobbersLib::readRobber(const Json& raw, const RobberDesc* previous, int bossSkill) {
    const RobberId* id = RobberId::valueOf(raw["id"].asInt());
    const auto robber = make<RobberDesc>(id);
    const Json client = raw["clientData"];
    robber->battleGroundAssetId = client["battlegroundAsset"].asInt();
    robber->_recommendedPower = client["recPower"].asInt();
    robber->frameColor = client["frameColor"].asInt();
    // The keys are star counts written as text, so "3" files its reward under 3. A key that does
    // not start with a number, or is too large for an int, is skipped.
    for (const JsonMember& member : raw["reward"].members())
        if (int stars = 0;
            std::from_chars(member.key.data(), member.key.data() + member.key.size(), stars).ec ==
            std::errc())
            robber->_rewards.emplace(stars, RewardData(member.value));
    // Each robber opens after one win over the one before it.
    if (previous)
        robber->_requirements->add(make<RequirementRobberComplete>(previous->id, 1));
    // A skill id of zero or less skips the search and leaves the boss as constructed.
    if (bossSkill > 0)
        robber->boss = findBoss(raw["waves"], bossSkill);
    // A repeated id takes over the earlier one's place, which keeps the list's order.
    const auto same = std::ranges::find(_robbers, id, [](const Ref<RobberDesc>& desc) { return desc->id; });
    if (same == _robbers.end())
        _robbers.push_back(robber);
    else
        *same = robber;
}

const RobberDesc* RobbersLib::getDesc(const RobberId* id) const {
    const auto found = std::ranges::find(_robbers, id, [](const Ref<RobberDesc>& desc) { return desc->id; });
    return found == _robbers.end() ? nullptr : found->get();
}

const MechanicDescription* RobbersLib::mechanic() {
    return DataStorage::mechanic().getByType(MECHANIC_ID);
}

const battle::BattleConfig* RobbersLib::battleConfig() const {
    const MechanicDescription* mechanic = RobbersLib::mechanic();
    return mechanic ? DataStorage::battleConfig().getByName(mechanic->battleConfig) : nullptr;
}

// Finds an exact star count or returns null. The result points into the library's own list, so do
// not hold it across another init.
const RobberReward* RobbersLib::rewardForStars(int stars) const {
    const auto found = std::ranges::find(_rewards, stars, &RobberReward::stars);
    return found == _rewards.end() ? nullptr : &*found;
}

int RobbersModel::getWinsCount(const RobberId* id) const {
    const auto found = _wins.find(id);
    return found == _wins.end() ? 0 : found->second;
}

int RobbersModel::getStarsCount(const RobberId* id) const {
    const auto found = _stars.find(id);
    return found == _stars.end() ? 0 : found->second;
}

PlayerRefillableEntry* RobbersModel::tries() const {
    return GameModel::player().refillable->getByIdent("robber_battle");
}

PlayerRefillableEntry* RobbersModel::cooldown() const {
    return GameModel::player().refillable->getByIdent("robber_cooldown");
}

int RobbersModel::stars() const {
    int total = 0;
    for (const auto& [id, stars] : _stars)
        total += stars;
    return total;
}

// The win count is overwritten, while the stars keep their best: after 3 stars, a call with 2
// leaves 3. Both are stored before the signal, so listeners that read the model see the new
// values.
void RobbersModel::setWinsCount(const RobberId* id, int count, int stars) {
    _wins[id] = count;
    int& best = _stars[id];
    best = std::max(best, stars);
    winsCountChange.dispatch(id);
}

void RobbersModel::resetWinsCount() {
    _wins.clear();
    _stars.clear();
}

// Takes a single entry or an array of them; each becomes a requirement of its own.
void RequirementRobberComplete::parse(Requirements& target, const Json& data) {
    const auto add = [&](const Json& entry) {
        target.add(
            make<RequirementRobberComplete>(RobberId::valueOf(entry["id"].asInt()), entry["count"].asInt()));
    };
    if (data.isArray())
        for (const Json& entry : data.items())
            add(entry);
    else
        add(data);
}

bool RequirementRobberComplete::isCompleted() const {
    return _count <= core().robbers->model().getWinsCount(_id);
}

// The signal is shared by all robbers, so a recheck may also follow a win over a different one.
void RequirementRobberComplete::subscribe(RequirementWatch& watch) const {
    watch.recheckOn(core().robbers->model().winsCountChange);
}

} // namespace velmora
