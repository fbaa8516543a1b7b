#include "features/dungeon/model/player_dungeon.h"

namespace velmora {

void PlayerDungeonHeroTeamState::parse(const Json& raw) {
    _states.clear();
    for (const JsonMember& unit : raw.members())
        _states.emplace(Json(unit.key).asInt(), TowerHeroState(unit.value));
}

const TowerHeroState* PlayerDungeonHeroTeamState::getHeroState(int id) const {
    const auto found = _states.find(id);
    return found == _states.end() ? nullptr : &found->second;
}

} // namespace velmora
