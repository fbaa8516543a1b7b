#pragma once

#include "game/ui/popups/popup_mediator.h"
#include "game/ui/view_services.h"

namespace velmora {

class HeroBundlePopupDescription;

/// The window of an offer that promises a hero: the hero, the reward, the time left and, unless it was opened
/// from the bank, a button to the bank. It closes when its offer ends.
class HeroSpecialOfferPopupMediator : public PopupMediator {
public:
    HeroSpecialOfferPopupMediator(Player& owner, Ref<HeroBundlePopupDescription> description)
        : PopupMediator(owner), description(std::move(description)) {}

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override {
        return resourcePanels({Panel::Starmoney});
    }
    void action_button();

    const Ref<HeroBundlePopupDescription> description;
};

/// Supplies the offers' windows to the offer entries, and shows the automatic offer popups once the town is
/// up, lowest order first.
class SpecialOfferViewsController : public ViewController {
    void init() override;
};

} // namespace velmora
