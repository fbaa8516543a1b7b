/*
 * Fills the parts that the windows of both arenas share and formats their small texts. The window
 * pushes values in: the tries and the wait are redrawn through setValues and update, while an
 * enemy panel keeps the enemy given to setData and hands it out through signal_pick when its
 * attack button is pressed. The team block of a grand battle remembers where its layout drew the
 * verdict labels, since show may move them.
 */
#include "features/arena/ui/arena_panels.h"

#include "base/formatters.h"
#include "features/arena/ui/arena_popup_mediator.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/ui/clan_flag.h"
#include "features/refills/ui/refill_popup.h"
#include "game/data/inventory.h"
#include "game/tutorial/tutorial.h"

#include <array>

namespace velmora {

using Translate::translate;

namespace {

/// The room that the enemy panel's layout leaves for the icon.
constexpr double CLAN_ICON_SIZE = 40;

} // namespace

void ArenaBattleCountClip::setValues(int count, int max) {
    tf_value->setText(Translate::translateArgs("UI_DIALOG_ARENA_BATTLE_COUNT_VALUE", count, max));
}

void ArenaCooldownsClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    tf_label_timer->setText(translate("UI_DIALOG_ARENA_COOLDOWN"));
    btn_skip_cooldown->setLabel(translate("UI_DIALOG_ARENA_SKIP_COOLDOWN"));
}

void ArenaCooldownsClip::update(const ArenaPopupMediatorBase& mediator) {
    tf_timer->setText(TimeFormatter::toMS2(mediator.battleCooldown()));
    // The price rises with every skip of the day, so it is read anew each time.
    showRefillCost(*skip_cost, mediator.cost_skipCooldown());
}

void ArenaEnemyPanelClip::setNode(const Node& node) {
    ClipButton::setNode(node);
    tf_label_place->setText(translate("UI_DIALOG_ARENA_PLACE"));
    tf_label_power->setText(translate("UI_DIALOG_ARENA_POWER"));
    // The handler reads _data at the moment of the press, so this one wiring serves whichever
    // enemy is set later, and an empty panel sends nothing.
    button_attack->initialize(translate("UI_DIALOG_ARENA_ATTACK"), {this, [this] {
                                                                        if (_data)
                                                                            signal_pick.dispatch(_data);
                                                                    }});
}

void ArenaEnemyPanelClip::setData(Ref<PlayerArenaEnemy> enemy) {
    _data = std::move(enemy);
    graphics()->setVisible(_data);
    // The portrait and the clan icon get the null too, before the early return. The texts keep
    // their old words, unseen while the panel is hidden.
    player_portrait->setData(_data);
    showClanIcon(*clan_icon, _data, CLAN_ICON_SIZE);
    if (!_data)
        return;
    tf_place->setText(NumberUtils::numberToString(_data->place()));
    tf_power->setText(NumberUtils::numberToString(_data->power()));
    tf_nickname->setText(_data->nickname());
    if (tf_teams)
        tf_teams->setText(Translate::translateArgs("UI_DIALOG_GRAND_TEAMS_SHOWN", _data->visibleTeams(),
                                                   PlayerGrandData::TEAMS_COUNT));
}

void GrandTeamBlockClip::show(const UnitValueObjects& units, bool won, bool reversed) {
    team->setReversed(reversed);
    team->setUnitTeam(units);
    tf_victory->setText(translate("UI_DIALOG_GRAND_BATTLE_WON"));
    tf_defeat->setText(translate("UI_DIALOG_GRAND_BATTLE_LOST"));
    tf_victory->setVisible(won);
    tf_defeat->setVisible(!won);
    placeVerdict();
}

void GrandTeamBlockClip::placeVerdict() {
    const std::array labels{tf_victory->graphics(), tf_defeat->graphics()};
    // Taken once, before the first move. The shift is added to these stored values and not to the
    // present x, or shifts would pile up: a label drawn at 100 and shifted by 30 stands at 130,
    // and with no shift next time returns to 100.
    if (_verdictX.empty())
        for (const DisplayObject* label : labels)
            _verdictX.push_back(label->x());
    // The offset is in the team's own units, so its scale is applied: 40 at a scale of 0.5 moves
    // the labels by 20.
    const double shift = team->shownOffset() * team->graphics()->scaleX();
    for (size_t index = 0; index < labels.size(); ++index)
        labels[index]->setX(_verdictX[index] + shift);
}

void showClanIcon(GuiClipContainer& place, const UserInfo* user, double size) {
    if (!user || !user->clanInfo())
        return place.container()->removeChildren(true);
    showIconWithFrame(place, user->clanInfo()->icon(), size);
}

std::string placeText(int place) {
    return place > 0 && Tutorial::flags().showArenaPlace() ? NumberUtils::numberToString(place) : "?";
}

std::string logTimeAgo(int64_t endTime) {
    // A clock a little behind the server's reads as just now, not as a negative time.
    const int64_t elapsed = std::max<int64_t>(0, serverNow() - endTime);
    // Exactly one day still reads as hours, minutes and seconds; only a longer time switches to
    // days and hours.
    const std::string time = elapsed > GameTimer::ONE_DAY
                                 ? TimeFormatter::toDH(elapsed, TimeFormatter::DH, " ", true)
                                 : TimeFormatter::toMS2(elapsed);
    return Translate::translateArgs("UI_POPUP_ARENA_LOG_TIME_AGO", time);
}

} // namespace velmora
