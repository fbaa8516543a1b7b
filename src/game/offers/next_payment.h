#pragma once

#include "game/data/reward.h"
#include "game/offers/player_offers.h"

#include <functional>
#include <optional>

namespace velmora {

class CommandBillingCompleteMobileTransaction;
class HeroDescription;
struct OfferSpot;
class PopupMediator;
class PopupStashEventParams;

/// What the hero offer's window shows, and the signals of the offer that it follows.
class HeroBundlePopupDescription : public Object {
public:
    /// The window's button was pressed.
    Signal<> signal_click;

    std::string title;
    std::string description;
    std::string buttonLabel;
    int discountValue = 0;
    std::optional<std::string> oldPrice;
    RewardData reward;
    /// Whether the button leads somewhere; a window opened from the bank has none.
    bool hasButton = false;
    /// The offer whose `signal_removed` closes the window and whose `signal_updated` ticks its timer.
    WeakRef<PlayerSpecialOfferWithTimer> offer;
    std::function<std::string()> timeLeftMethod;
    std::string stashWindowName;
};

/// A reward for the player's next store purchase. While it runs it shows itself by the automatic queue,
/// as a block beside the bank and as the hero over the town chest; the purchase that uses it up shows what it
/// brought.
class PlayerNextPaymentRewardSpecialOffer : public PlayerSpecialOfferWithTimer {
public:
    /// Where the offer stands in the automatic queue.
    static constexpr int AUTO_POPUP_ORDER = 4;

    explicit PlayerNextPaymentRewardSpecialOffer(const Json& record);

    const RewardData& reward() const { return _reward; }
    /// The first hero whose fragments the reward holds; null when it holds none.
    const HeroDescription* heroDescription() const;
    std::string statisticsName() const;

    /// Opens the hero offer's window at once.
    void action_details(bool fromBank, const PopupStashEventParams& params);
    /// The window, not yet open: the automatic popup goes, since the player sees the offer now.
    Ref<PopupMediator> createHeroOfferPopup(bool fromBank);

    void start(PlayerSpecialOfferData& data) override;
    void stop(PlayerSpecialOfferData& data) override;

protected:
    void update(const Json& record) override;

private:
    void onAutoPopupOpen(const PopupStashEventParams& params);
    void addSideBarBlock(PlayerSpecialOfferHooks::SideBarBlocks& blocks);
    void decorateChest(const OfferSpot& spot);
    void onBillingResult(CommandBillingCompleteMobileTransaction& completion);
    void disposeAutoPopup();
    std::string localeText(const char* key) const;

    RewardData _reward;
    Ref<AutoPopupQueueEntry> _autoPopup;
    std::vector<Ref<Object>> _chestViews;
};

} // namespace velmora
