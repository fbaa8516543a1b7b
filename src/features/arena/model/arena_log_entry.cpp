/*
 * Views one battle record from the player's side and derives from it the change of place, the
 * teams and the caption. create settles once whether the player was the defender, and win,
 * placeDirection and getLabel build on that flag.
 */
#include "features/arena/model/arena_log_entry.h"

#include "base/translate.h"
#include "game/player/player.h"
#include "game/player/user_info.h"

namespace velmora {

Ref<ArenaLogEntryVOProxy> ArenaLogEntryVOProxy::create(Ref<ArenaBattleResultValueObject> vo,
                                                       const Player& player) {
    auto entry = make<ArenaLogEntryVOProxy>();
    // In these records typeId is the defender's user id. It is read here before vo is moved from.
    entry->_isDefensiveBattle = vo->typeId == player.id();
    entry->_source = std::move(vo);
    return entry;
}

int ArenaLogEntryVOProxy::placeDirection() const {
    if (win() && !_isDefensiveBattle)
        return 1;
    // A lost attack and a won defence count as no move, so place() gives 0 for them.
    return !win() && _isDefensiveBattle ? -1 : 0;
}

int ArenaLogEntryVOProxy::place() const {
    switch (placeDirection()) {
    case 1: return _source->newPlace;
    case -1: return _source->oldPlace;
    default: return 0;
    }
}

std::vector<Ref<UnitEntryValueObject>> ArenaLogEntryVOProxy::attackers() const {
    // A record without a result gives an empty team instead of a null access.
    return _source->result ? _source->result->attackers : std::vector<Ref<UnitEntryValueObject>>();
}

std::vector<Ref<UnitEntryValueObject>> ArenaLogEntryVOProxy::defenders() const {
    return _source->result ? _source->result->defenders : std::vector<Ref<UnitEntryValueObject>>();
}

std::string ArenaLogEntryVOProxy::getLabel() const {
    const char* key =
        _isDefensiveBattle
            ? (win() ? "UI_POPUP_ARENA_LOG_DEFENCE_VICTORY" : "UI_POPUP_ARENA_LOG_DEFENCE_DEFEAT")
            : (win() ? "UI_POPUP_ARENA_LOG_ATTACK_VICTORY" : "UI_POPUP_ARENA_LOG_ATTACK_DEFEAT");
    return Translate::translate(key);
}

} // namespace velmora
