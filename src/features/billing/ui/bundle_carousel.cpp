#include "features/billing/ui/bundle_carousel.h"

#include "base/collections.h"
#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/global.h"
#include "base/translate.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/ui/bundle_popups.h"
#include "game/assets/asset_storage.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/offers/bundle_offers.h"
#include "game/offers/offer_library.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/text/clip_label.h"

#include <algorithm>

namespace velmora {

/// The carousel offer beside the bundle that it shows: its title and the time it has left.
class SpecialOfferBundleCarouselView : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_offer_num{this, "tf_offer_num"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};

    /// With the place of the shown bundle among the offer's.
    void setup(PlayerSpecialOfferBundleCarousel& offer, const BundleModel& shown) {
        _offer = &offer;
        graphics()->setName("bundle_carousel_view");
        tf_title->setText(offer.localeTitle());
        const BundleGroupList group = core().billing->bundle().model().activeByOffer(shown.offerId());
        const auto found = std::ranges::find(group.bundles, &shown, &Ref<BundleModel>::get);
        tf_offer_num->setText(Translate::translateArgs(
            "UI_POPUP_BUNDLE_OFFER_NUM", found - group.bundles.begin() + 1, group.bundles.size()));
        update();
        GameTimer::instance().oneSecTimer.add(this, &SpecialOfferBundleCarouselView::update);
    }

    void dispose() override {
        GameTimer::instance().oneSecTimer.removeAll(this);
        graphics()->removeFromParent();
        GuiClipNestedContainer::dispose();
    }

private:
    /// In the clock's form, as the shown bundle's own timer at the window's foot.
    void update() {
        if (const PlayerSpecialOfferBundleCarousel* offer = _offer.get())
            tf_timer->setText(TimeFormatter::toMS2(std::max(0, offer->secondsLeft())));
    }

    WeakRef<PlayerSpecialOfferBundleCarousel> _offer;
};

namespace {

/// The open carousel belongs to this run of the client: a restart, which keeps the process, starts without
/// it.
struct OpenCarousel {
    Ref<BundleCarouselPopup> carousel;
};

Ref<BundleCarouselPopup>& current() {
    return global<OpenCarousel>().carousel;
}

int offerIdOf(const PlayerSpecialOfferBundleCarousel& offer) {
    return offer.libItem() ? offer.libItem()->id() : offer.id();
}

/// The offer's selected bundle; one bought up or ended gives way to the first of its group that is still on
/// sale, so that a carousel opens on a pack that can be bought.
BundleModel* selectionOnSale(const PlayerSpecialOfferBundleCarousel& offer) {
    BundlesModel& model = core().billing->bundle().model();
    const OfferId id = offerIdOf(offer);
    BundleModel* selected = model.getLastByOffer(id);
    if (selected && selected->available())
        return selected;
    const BundleGroupList group = model.activeByOffer(id);
    for (size_t index = 0; index < group.bundles.size(); ++index)
        if (group.bundles[index]->available()) {
            core().billing->bundle().service().switchToBundle(id, static_cast<int>(index));
            return group.bundles[index].get();
        }
    return selected;
}

/// The clip that the offer names in its own asset; none when it names none, or its asset is not there.
PopupBgData backgroundOf(const PlayerSpecialOfferBundleCarousel& offer) {
    if (offer.assetBackground().empty())
        return {};
    return {AssetStorage::rsx().getByName(offer.assetIdent()), offer.assetBackground()};
}

} // namespace

BundleCarouselPopup* BundleCarouselPopup::instanse() {
    return current().get();
}

PlayerSpecialOfferBundleCarousel* BundleCarouselPopup::carouselFor(Player& player,
                                                                   const BundleModel& bundle) {
    if (bundle.offerId() == 0)
        return nullptr;
    auto* offer = dynamic_cast<PlayerSpecialOfferBundleCarousel*>(
        player.specialOffer->getSpecialOfferById(bundle.offerId()));
    if (!offer || !contains(offer->allowedBundles(), bundle.id()))
        return nullptr;
    return offer;
}

void BundleCarouselPopup::open(PlayerSpecialOfferBundleCarousel& offer, const PopupStashEventParams& source,
                               int delayMs) {
    if (current())
        return current()->updateBundle();
    const Ref<BundleCarouselPopup> carousel = make<BundleCarouselPopup>(offer);
    carousel->_source = source;
    current() = carousel;
    carousel->show(selectionOnSale(offer), delayMs);
}

BundleCarouselPopup::BundleCarouselPopup(PlayerSpecialOfferBundleCarousel& offer) : _offer(&offer) {
    offer.signal_removed.add(this, &BundleCarouselPopup::dispose);
}

void BundleCarouselPopup::updateBundle() {
    if (const PlayerSpecialOfferBundleCarousel* offer = _offer.get())
        setBundle(core().billing->bundle().model().getLastByOffer(offerIdOf(*offer)));
}

void BundleCarouselPopup::setBundle(BundleModel* bundle) {
    show(bundle, 0);
}

void BundleCarouselPopup::show(BundleModel* bundle, int delayMs) {
    PlayerSpecialOfferBundleCarousel* offer = _offer.get();
    const Ref<BundlePopupMediator> next =
        bundle && offer ? BundlePopupMediator::create(GameModel::player(), *bundle) : nullptr;
    if (!next) {
        // A selection that cannot be shown leaves the shown bundle, or ends a carousel that shows none.
        if (!_mediator)
            dispose();
        return;
    }
    if (_mediator) {
        // The old window no longer speaks for the carousel: its closing is the swap's, not the carousel's.
        _mediator->signal_dispose.removeAll(this);
        if (PopupBase* window = _mediator->popup())
            window->setTouchable(false);
        _previous = _mediator;
    }
    _bundle = bundle;
    _mediator = next;
    next->background = backgroundOf(*offer);
    next->signal_dispose.add(this, &BundleCarouselPopup::onWindowClosed);
    if (_view)
        _view->dispose();
    _view = popupTheme().create<SpecialOfferBundleCarouselView>("bundle_carousel_view");
    _view->setup(*offer, *bundle);
    next->sideBarMediator().setBlock(_view->graphics());
    if (delayMs > 0) {
        next->openDelayed(_source, delayMs);
        return;
    }
    next->open(_source);
    if (PopupBase* window = next->popup())
        window->loaded().isReady(this, &BundleCarouselPopup::endSwap);
}

void BundleCarouselPopup::endSwap() {
    if (const Ref<BundlePopupMediator> previous = std::move(_previous))
        previous->close();
}

void BundleCarouselPopup::onWindowClosed() {
    _mediator = nullptr;
    dispose();
}

void BundleCarouselPopup::dispose() {
    if (_disposed)
        return;
    _disposed = true;
    if (_view)
        _view->dispose();
    if (_mediator) {
        _mediator->signal_dispose.removeAll(this);
        _mediator->close();
    }
    if (_previous)
        _previous->close();
    if (current().get() == this)
        current() = nullptr;
    Object::dispose();
}

} // namespace velmora
