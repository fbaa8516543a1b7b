/*
 * Gives the season's windows their assets and backdrops and closes them when their reason to exist
 * ends. The mediator base checks the offer on each one-second tick and either sends out fresh
 * countdown text or closes. The close controller does not poll: it listens to the offer's removal
 * and to clan updates. Both must be disposed, because the timer, the clan and the offer they
 * listen to are not their own.
 */
#include "features/new_year/ui/ny_popup_base.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/logger.h"
#include "base/translate.h"
#include "features/clan/model/player_clan.h"
#include "features/new_year/model/new_year_data.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/text/markup.h"

namespace velmora {

RsxGameAsset* newYearAsset(const char* name) {
    RsxGameAsset* asset = AssetStorage::rsx().getByName(name);
    ensure(asset, concat("no asset ", name));
    return asset;
}

// One name serves twice: "x" gives the asset "x.rsx" and the clip "x" inside it.
PopupBgData newYearBackdrop(const std::string& name) {
    return {newYearAsset(concat(name, ".rsx").c_str()), name};
}

namespace {

constexpr int64_t DAY = 86400;
constexpr uint32_t TIMER_COLOR = 0xFFE066;

} // namespace

NYPopupMediatorBase::NYPopupMediatorBase(Player& player) : ClanPopupMediatorBase(player) {
    GameTimer::instance().oneSecTimer.add(this, &NYPopupMediatorBase::onTick);
}

PlayerSpecialOfferNewYear* NYPopupMediatorBase::offer() const {
    return GameModel::player().ny->offer();
}

std::string NYPopupMediatorBase::timerText() const {
    const PlayerSpecialOfferNewYear* season = offer();
    if (!season)
        return {};
    const int64_t left = season->endTime() - serverNow();
    // Exactly one day left already takes the second form: 86401 seconds go to toDH, 86400 to
    // toMS2.
    const std::string time = left > DAY ? TimeFormatter::toDH(left, TimeFormatter::DHM, " ", true)
                                        : TimeFormatter::toMS2(left, TimeFormatter::HMS, " ", true);
    return Translate::translateArgs("UI_DIALOG_NY_WELCOME_TIMEOUT",
                                    {ColorUtils::hexToRGBFormat(TIMER_COLOR) + time});
}

void NYPopupMediatorBase::onTick() {
    const PlayerSpecialOfferNewYear* season = offer();
    if (season && season->endTime() > serverNow())
        signal_timerUpdate.dispatch(timerText());
    else
        close();
}

void NYPopupMediatorBase::stopClosingAtSeasonEnd() {
    // This drops the listener onTick hangs on, so both the countdown and the closing stop.
    GameTimer::instance().oneSecTimer.removeAll(this);
}

void NYPopupMediatorBase::dispose() {
    GameTimer::instance().oneSecTimer.removeAll(this);
    signal_timerUpdate.clear();
    ClanPopupMediatorBase::dispose();
}

NYPopupCloseControler::NYPopupCloseControler(PopupBase& popup) : _popup(&popup) {
    Player& player = GameModel::player();
    PlayerSpecialOfferNewYear* season = player.ny->offer();
    // Without an offer there is nothing to listen to, so the popup closes at once and _offer stays
    // null, which dispose allows for.
    if (!season) {
        popup.close();
        return;
    }
    _offer = season;
    player.clan->signal_clanUpdate.add(this, &NYPopupCloseControler::onClanUpdate);
    season->signal_removed.add(this, [this] {
        if (_popup)
            _popup->close();
    });
}

void NYPopupCloseControler::onClanUpdate() {
    if (!GameModel::player().clan->clan() && _popup)
        _popup->close();
}

void NYPopupCloseControler::dispose() {
    GameModel::player().clan->signal_clanUpdate.removeAll(this);
    if (_offer)
        _offer->signal_removed.removeAll(this);
    Object::dispose();
}

} // namespace velmora
