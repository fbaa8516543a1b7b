#include "game/offers/offer_views.h"

#include "base/game_timer.h"
#include "game/assets/popup_theme.h"
#include "game/offers/player_offers.h"

namespace velmora {

SpecialOfferInventoryIconWithTimerAndArrow::SpecialOfferInventoryIconWithTimerAndArrow(
    PlayerSpecialOfferWithTimer& offer, SpecialOfferViewSlotEntry& entry)
    : _offer(&offer) {
    // Only the theme's clips are shown: an offer record cannot name an asset that the client does not ship.
    const std::string clipName = entry.assetClip();
    if (clipName.empty() || !popupTheme().getClip(clipName))
        return;
    _clip = popupTheme().create<SpecialOfferInventoryIconWithTimerAndArrowClip>(clipName);
    _style = make<GuiElementExternalStyle>();
    _style->setNextAbove(_clip->graphics(), entry.createAlignment());
    // A window that goes first takes the icon with it; the icon then stops writing to it.
    _style->signal_target_disposed.add(this, [this] { dispose(); });
    _style->signal_dispose.add(this, [this] { dispose(); });
    offer.signal_removed.add(this, [this] { dispose(); });
    offer.signal_updated().add(this, &SpecialOfferInventoryIconWithTimerAndArrow::update);
    update();
}

void SpecialOfferInventoryIconWithTimerAndArrow::update() {
    if (_offer && _clip && _clip->tf_time)
        _clip->tf_time->setText(_offer->timerStringConstrainedShort());
}

void SpecialOfferInventoryIconWithTimerAndArrow::dispose() {
    if (PlayerSpecialOfferWithTimer* offer = _offer.get()) {
        offer->signal_removed.removeAll(this);
        offer->signal_updated().removeAll(this);
    }
    _offer = nullptr;
    if (Ref<GuiElementExternalStyle> style = std::move(_style)) {
        style->signal_target_disposed.removeAll(this);
        style->signal_dispose.removeAll(this);
        style->dispose();
    }
    if (_clip && _clip->graphics()) {
        _clip->graphics()->removeFromParent();
        _clip->graphics()->dispose();
    }
    _clip = nullptr;
    ISpecialOfferViewSlotObject::dispose();
}

void SpecialOfferInventoryIconWithTimerAndArrow::registerKind() {
    SpecialOfferViewSlotEntry::registerKind(
        std::string(TYPE), [](PlayerSpecialOfferEntry& offer, SpecialOfferViewSlotEntry& entry) {
            auto* timed = dynamic_cast<PlayerSpecialOfferWithTimer*>(&offer);
            return timed ? Ref<ISpecialOfferViewSlotObject>(
                               make<SpecialOfferInventoryIconWithTimerAndArrow>(*timed, entry))
                         : nullptr;
        });
}

} // namespace velmora
