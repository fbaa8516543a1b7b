/*
 * Keeps the team level with the experience inside it, and derives the VIP level from the points on
 * demand. Both ways of setting the team level end in `carrySurplus`, which turns surplus
 * experience into levels before a signal goes out.
 */
#include "game/player/level_data.h"

#include "game/data/data_storage.h"
#include "game/data/level_storage.h"

namespace velmora {

void PlayerTeamLevelData::init(int level, int experience) {
    const bool again = _level != nullptr;
    _level = DataStorage::level().getTeamLevelByLevel(level);
    _experience = experience;
    carrySurplus();
    if (again)
        signal_levelUp.dispatch(nullptr);
}

void PlayerTeamLevelData::setExperience(int experience) {
    const PlayerTeamLevel* previous = _level;
    _experience = experience;
    carrySurplus();
    if (previous && _level != previous)
        signal_levelUp.dispatch(previous);
}

// With level steps of 100 and 150, 270 experience at the first level leaves 170, then 20, two
// levels up.
void PlayerTeamLevelData::carrySurplus() {
    if (!_level)
        _level = DataStorage::level().getTeamLevel(std::max(_experience, 0));
    if (!_level)
        return;
    while (_level->nextLevel && _experience >= _level->delta()) {
        _experience -= _level->delta();
        _level = _level->nextLevel;
    }
    if (!_level->nextLevel)
        _experience = 0;
}

int PlayerTeamLevelData::nextLeveLExpirience() const {
    return _level ? _level->delta() : 0;
}

void PlayerVIPLevelData::addPoints(int vipPoints) {
    const VIPLevel* previous = level();
    // The level is not stored, so it is compared before and after the sum.
    _vipPoints = wrappingSum(_vipPoints, vipPoints);
    if (level() != previous)
        signal_vipLevelUpdate.dispatch();
}

const VIPLevel* PlayerVIPLevelData::level() const {
    const VIPLevel* reached = DataStorage::level().getVipLevelByVipPoints(_vipPoints);
    return reached ? reached : DataStorage::level().getVipLevel(0);
}

} // namespace velmora
