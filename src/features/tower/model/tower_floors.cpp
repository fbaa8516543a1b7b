/*
 * Turns the server's tower state into the floor that the player stands on, with each kind of floor
 * reading its own part of the JSON. Later changes, such as an opened chest or a finished battle,
 * are written into the same objects, which then signal their listeners. A battle floor needs its
 * description before parseRawData, because the enemies' maximum points are worked out there.
 */
#include "features/tower/model/tower_floors.h"

#include "base/collections.h"
#include "game/data/data_storage.h"

namespace velmora {

namespace {

std::vector<TowerEnemyUnit> unitsOf(const Json& enemy) {
    return mapped(enemy["heroes"].items(), [](const Json& unit) {
        // The level may come as "level" or as "lvl"; the first is preferred.
        return TowerEnemyUnit{unit["id"].asInt(), unit["level"].asInt(unit["lvl"].asInt()),
                              unit["star"].asInt(), unit["color"].asInt(), unit["power"].asInt()};
    });
}

} // namespace

// Both maximums use the rule's highest multiplier. The one for points depends on the floor's base
// reward, while the one for skulls is the same on each battle floor.
PlayerTowerBattleEnemy::PlayerTowerBattleEnemy(const Json& owner, const Json& enemy,
                                               TowerBattleDifficulty difficulty, int basePointReward)
    : difficulty(difficulty),
      userId(enemy["userId"].asString()),
      owner(owner.hasValue() ? make<UserInfo>(owner) : nullptr),
      units(unitsOf(enemy)),
      power(enemy["power"].asInt()),
      maxPointReward(towerRule().getMaxPointReward(basePointReward)),
      maxSkullReward(towerRule().getMaxSkullReward()) {}

void PlayerTowerBattleFloor::parseRawData(const Json& data) {
    updateState(data);
    const Json enemies = data["userData"];
    // A state without enemies still refreshes the progress above and keeps the teams read earlier.
    if (!enemies.hasValue())
        return;
    const int points = _description ? _description->pointReward : 0;
    const auto enemyOf = [&](TowerBattleDifficulty difficulty) {
        // Teams are keyed by the server's difficulty value, 1 for normal and 2 for hard; their
        // owners are found in "users" by user id.
        const Json enemy = enemies[static_cast<int>(difficulty)];
        return make<PlayerTowerBattleEnemy>(data["users"][enemy["userId"].asString()], enemy, difficulty,
                                            points);
    };
    _normalEnemy = enemyOf(TowerBattleDifficulty::NORMAL);
    _hardEnemy = enemyOf(TowerBattleDifficulty::HARD);
}

void PlayerTowerBattleFloor::updateState(const Json& data) {
    _state = data["state"].asInt();
    const int difficulty = data["difficulty"].asInt();
    // 0 means that nothing is chosen yet, 1 is normal, and any other value is taken as hard.
    _difficulty = difficulty != 0 ? std::optional(towerDifficultyFromInt(difficulty)) : std::nullopt;
}

void PlayerTowerBattleFloor::chooseDifficulty(std::optional<TowerBattleDifficulty> difficulty) {
    if (!difficulty)
        return;
    _difficulty = difficulty;
    _state = STATE_BATTLE;
}

void PlayerTowerBattleFloor::setCompleted() {
    // Set before the signal, so that a listener asking canProceed() already gets true.
    _state = STATE_COMPLETE;
    signal_updateCanProceed.dispatch();
}

void PlayerTowerChestEntry::parseRawData(const Json& record) {
    num = record["num"].asInt();
    opened = record["opened"].asBool();
    critMultiplier = record["critMultiplier"].asNumber(1);
    // A closed chest drops any reward it held.
    reward = opened ? std::optional(RewardData(record["reward"])) : std::nullopt;
    signal_updated.dispatch();
}

void PlayerTowerChestEntry::updateWithReward(std::optional<RewardData> newReward, bool isOpened,
                                             double multiplier) {
    reward = std::move(newReward);
    opened = isOpened;
    critMultiplier = multiplier;
    signal_updated.dispatch();
}

void PlayerTowerChestFloor::parseRawData(const Json& data) {
    const Json chests = data["chests"];
    const Json rewards = data["chestRewards"];
    // Both parts are required; if either is missing, the present chests and rewards stay.
    if (!chests.isArray() || !rewards.hasValue())
        return;
    // The entries are replaced by new objects, so listeners on the old ones' signals hear nothing
    // from the new.
    _chests = mapped(chests.items(), [](const Json& record) { return make<PlayerTowerChestEntry>(record); });
    _rewards = {RewardData(rewards["gold"]), RewardData(rewards["coin"]), RewardData(rewards["item"])};
}

void PlayerTowerChestFloor::updateChestReward(int chestNum, std::optional<RewardData> reward, bool opened,
                                              double critMultiplier) {
    // The number is an index into _chests: with 3 chests, 0 to 2 are accepted and 3 is ignored.
    if (chestNum < 0 || chestNum >= static_cast<int>(_chests.size()))
        return;
    _chests[chestNum]->updateWithReward(std::move(reward), opened, critMultiplier);
    // The next price depends on how many chests are open, so every chest is told, from last to
    // first, after the count has changed.
    for (auto chest = _chests.rbegin(); chest != _chests.rend(); ++chest)
        (*chest)->signal_costUpdated.dispatch();
    signal_updateCanProceed.dispatch();
}

int PlayerTowerChestFloor::chestsOpened() const {
    return static_cast<int>(std::ranges::count_if(_chests, [](const auto& chest) { return chest->opened; }));
}

bool PlayerTowerChestFloor::canProceed() const {
    return chestsOpened() > 0 && _description && _description->floor < DataStorage::tower().maxFloorNumber();
}

// An absent record leaves the entry untouched and sends no signal.
void PlayerTowerBuffEntry::parseRawData(const Json& record) {
    if (!record.hasValue())
        return;
    id = record["id"].asInt();
    buff = DataStorage::tower().getBuffById(id);
    bought = record["bought"].asBool();
    signal_updated.dispatch();
}

bool PlayerTowerBuffEntry::needHeroSelection() const {
    return buff && buff->type == TowerBuffDescription::BUFF_TYPE_HERO;
}

void PlayerTowerBuffFloor::parseRawData(const Json& data) {
    if (!data.isArray())
        return;
    const std::vector<Json> records = data.items();
    // Entries are reused by position, which keeps listeners on their signals attached. Going from
    // 3 records to 2 drops the last entry; going from 2 to 3 adds one.
    _buffs.resize(std::min(_buffs.size(), records.size()));
    while (_buffs.size() < records.size())
        _buffs.push_back(make<PlayerTowerBuffEntry>());
    for (size_t i = 0; i < records.size(); ++i)
        _buffs[i]->parseRawData(records[i]);
}

void PlayerTowerBuffFloor::updateCanProceed() {
    // Nothing in this class sets it back, so the floor stays open to leave for as long as the
    // object lives.
    _canProceed = true;
    signal_updateCanProceed.dispatch();
}

} // namespace velmora
