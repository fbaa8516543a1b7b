/*
 * Whether a tile can be picked follows from its unit and its block reason, and each setter that
 * changes either one copies the result into an observable property. `select()` only asks the
 * picker; the selected flag is set separately and announced only when it really changes.
 */
#include "features/teams/ui/gather_tile.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/teams/ui/gather_mediator.h"
#include "game/ui/text/markup.h"
#include "game/ui/theme/theme.h"

namespace velmora {

TeamGatherHeroBlockReason TeamGatherHeroBlockReason::levelNeeded(int minLevel) {
    return {Translate::translateArgs("UI_DIALOG_TEAM_GATHER_LEVEL_NEEDED", minLevel)};
}

// `_power` is read from `_unit`, because the parameter has been moved from by then, so `_unit`
// must stay declared before `_power`.
TeamGatherPopupHeroValueObject::TeamGatherPopupHeroValueObject(TeamGatherPopupMediator* picker,
                                                               Ref<UnitEntryValueObject> unit)
    : _picker(picker), _unit(std::move(unit)), _power(_unit ? _unit->getPower() : 0) {
    _isAvailable.setValue(isAvailable());
}

// The block reason is kept, so a blocked tile stays unavailable whichever hero it gets.
void TeamGatherPopupHeroValueObject::setHeroEntry(HeroEntry* hero) {
    _unit = hero ? UnitUtils::createEntryValueObject(*hero) : nullptr;
    _isAvailable.setValue(isAvailable());
}

// An empty optional lifts the block, but a tile without a unit stays unavailable even then.
void TeamGatherPopupHeroValueObject::setUnavailable(BlockReason reason) {
    _blockReason = std::move(reason);
    _isAvailable.setValue(isAvailable());
}

std::string TeamGatherPopupHeroValueObject::roleString() const {
    const std::string roles = isEmpty() ? "" : join(desc()->role.localizedExtendedRoleList(), ", ");
    return roles.empty() ? "" : ColorUtils::hexToRGBFormat(VelmoraAssetFontColors::BROWN) + roles;
}

Signal<>& TeamGatherPopupHeroValueObject::signal_timer() {
    return GameTimer::instance().oneSecTimer;
}

void TeamGatherPopupHeroValueObject::setSelected(bool selected) {
    if (std::exchange(_selected, selected) != selected)
        signal_update.dispatch(*this);
}

void TeamGatherPopupHeroValueObject::select() {
    if (_picker)
        _picker->action_pick(*this);
}

bool MultiTeamGatherPopupHeroValueObject::inCurrentTeam() const {
    const auto* picker = as<MultiTeamGatherPopupMediator>(_picker.get());
    return picker && picker->selectedTeam().value() == currentTeam;
}

} // namespace velmora
