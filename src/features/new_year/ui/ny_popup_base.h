#pragma once

#include "features/clan/ui/clan_popup_base.h"
#include "game/ui/popups/popup_base.h"

namespace velmora {

class PlayerSpecialOfferNewYear;
class PopupBase;
class RsxGameAsset;

/// A packed asset of the season's windows, which the content must have.
RsxGameAsset* newYearAsset(const char* name);
/// A backdrop of the season's windows: the clip of that name, in the packed asset of that name.
PopupBgData newYearBackdrop(const std::string& name);

/// The mediators of the New Year windows: a countdown to the season's end, at which the window closes, as it
/// does when the player leaves the clan.
class NYPopupMediatorBase : public ClanPopupMediatorBase {
public:
    Signal<const std::string&> signal_timerUpdate;

    explicit NYPopupMediatorBase(Player& player);

    /// The season's offer; null without it.
    PlayerSpecialOfferNewYear* offer() const;
    /// Empty without the offer.
    std::string timerText() const;
    void dispose() override;

protected:
    /// For a window that outlives the season: it no longer closes, nor counts down, at its end.
    void stopClosingAtSeasonEnd();

private:
    void onTick();
};

/// Closes a New Year window when the season's offer goes, or the player leaves the clan.
class NYPopupCloseControler : public Object {
public:
    explicit NYPopupCloseControler(PopupBase& popup);

    void dispose() override;

private:
    void onClanUpdate();

    WeakRef<PopupBase> _popup;
    WeakRef<PlayerSpecialOfferNewYear> _offer;
};

} // namespace velmora
