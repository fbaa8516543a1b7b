#pragma once

#include "features/billing/model/bundles.h"
#include "game/server/stash_params.h"

namespace velmora {

class BundlePopupMediator;
class Player;
class PlayerSpecialOfferBundleCarousel;
class SpecialOfferBundleCarouselView;

/// Shows the selected bundle of a carousel offer in that bundle's own window, with the offer's view in the
/// window's side bar, and swaps the window when the selection changes. At most one exists; it ends with the
/// window that it shows, which keeps its own rules for closing.
class BundleCarouselPopup : public Object {
public:
    /// The carousel that exists now, or null.
    static BundleCarouselPopup* instanse();
    /// The player's running carousel offer whose `allowedBundles` names the bundle, or null.
    static PlayerSpecialOfferBundleCarousel* carouselFor(Player& player, const BundleModel& bundle);
    /// Shows the offer's selected bundle, after the delay through the popup queue when it is not 0. A
    /// selection that cannot be shown opens nothing.
    static void open(PlayerSpecialOfferBundleCarousel& offer, const PopupStashEventParams& source,
                     int delayMs);

    explicit BundleCarouselPopup(PlayerSpecialOfferBundleCarousel& offer);

    /// Shows the offer's selected bundle again.
    void updateBundle();
    void setBundle(BundleModel* bundle);
    BundleModel* bundle() const { return _bundle.get(); }
    void dispose() override;

private:
    void show(BundleModel* bundle, int delayMs);
    void endSwap();
    void onWindowClosed();

    WeakRef<PlayerSpecialOfferBundleCarousel> _offer;
    WeakRef<BundleModel> _bundle;
    Ref<BundlePopupMediator> _mediator;
    Ref<BundlePopupMediator> _previous;
    Ref<SpecialOfferBundleCarouselView> _view;
    PopupStashEventParams _source;
    bool _disposed = false;
};

} // namespace velmora
