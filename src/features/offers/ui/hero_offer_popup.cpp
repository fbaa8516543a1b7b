/*
 * Draws the window of a hero offer from its description and connects the offer code with the
 * windows that show it. SpecialOfferViewsController::init hands factory functions to the shared
 * SpecialOfferWindows, through which the popups are then made. The mediator carries the
 * description; the popup reads it once while it is built and afterwards follows the offer's
 * signals for the timer and the end. Automatic popups take another path: the player's stream feeds
 * a queue that waits for the town and the tutorial, then dispatches the open signal of the entries
 * that are still wanted.
 */
#include "features/offers/ui/hero_offer_popup.h"

#include "base/translate.h"
#include "features/adventures/model/adventure_view_manager.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/billing/ui/bundle_reward_popup.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/ui/description_popups.h"
#include "features/offers/ui/town_chest_sale.h"
#include "game/data/item_description.h"
#include "game/offers/next_payment.h"
#include "game/offers/offer_windows.h"
#include "game/offers/presentations.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/tutorial/flags.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/auto_popup.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_button.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

namespace {

// The strings are the children's names in the dialog's clip, and members are tied to the layout by
// name, so a member can be moved here but its string has to match the clip.
class HeroSpecialOfferPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    Child<GuiClipContainer> hero_position{this, "hero_position"};
    Child<ClipLabel> tf_hero_name{this, "tf_hero_name"};
    Child<ClipButton> button_hero_info{this, "button_hero_info"};
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Children<RewardItemClip> item{this, "item"};
    Child<ClipLabel> tf_label_timer{this, "tf_label_timer"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
    Child<ClipButtonLabeled> button_action{this, "button_action"};
};

// The content is filled in once by build; afterwards the timer's text is what changes, until the
// offer's removal closes the window.
class HeroSpecialOfferPopup : public ThemePopup<HeroSpecialOfferPopupClip, HeroSpecialOfferPopupMediator>,
                              public IEscClosable {
public:
    explicit HeroSpecialOfferPopup(HeroSpecialOfferPopupMediator* owner)
        : ThemePopup(owner, "dialog_hero_special_offer", owner->description->stashWindowName) {}

    void dispose() override {
        // The offer can live on after its window, so the handlers that build added are taken off
        // before the base tears the clip down. The offer can also be gone already, as build allows
        // for.
        if (PlayerSpecialOfferWithTimer* offer = mediator->description->offer.get())
            offer->unsubscribe(this);
        ThemePopup::dispose();
    }

private:
    void build() override {
        const HeroBundlePopupDescription& content = *mediator->description;
        PlayerSpecialOfferWithTimer* offer = content.offer.get();
        // Without an offer there is no time to show and no end to wait for, so the window closes
        // before a handler is added.
        if (!offer)
            return close();
        clip->tf_header->setText(content.title);
        clip->tf_desc->setText(content.description);
        clip->tf_label_reward->setText(translate("UI_POPUP_BUNDLE_REWARD"));
        clip->tf_label_timer->setText(translate("UI_POPUP_BUNDLE_TIMER"));
        // One list serves both the tiles and the hero, so the hero shown is found among the very
        // items that the reward displays.
        const InventoryItemList items = content.reward.outputDisplay();
        showItems(items);
        showHero(items);
        clip->button_action->graphics()->setVisible(content.hasButton);
        clip->button_action->initialize(content.buttonLabel,
                                        {mediator.get(), &HeroSpecialOfferPopupMediator::action_button});
        // The handlers come after the texts are set, and the direct call below fills the timer at
        // once instead of leaving it blank until the offer's next update.
        offer->signal_removed.add(this, &HeroSpecialOfferPopup::close);
        offer->signal_updated().add(this, &HeroSpecialOfferPopup::updateTimer);
        updateTimer();
    }

    /// The row keeps room for four tiles, so the shown ones move to its middle.
    void showItems(const InventoryItemList& items) {
        const auto& tiles = clip->item;
        const size_t shown = std::min(items.size(), tiles.size());
        const double step = tiles.size() > 1 ? tiles[1]->graphics()->x() - tiles[0]->graphics()->x() : 0;
        // With four tiles 100 apart and two items, the shift is 100 * (4 - 2) / 2 = 100: the two
        // tiles move from 0 and 100 to 100 and 200, the middle of the row. A single tile has no
        // neighbour to measure against, so its step is 0.
        const double shift = step * static_cast<double>(tiles.size() - shown) / 2;
        tiles.showFirst(shown, [&](auto& tile, size_t index) {
            tile.setData(items[index]);
            // The shift is added to the tile's present place, so a second call on the same clip
            // would move the row again; build calls this once.
            tile.graphics()->setX(tile.graphics()->x() + shift);
        });
    }

    void showHero(const InventoryItemList& items) {
        // The first fragment that belongs to a hero decides whom the window shows. A reward
        // without one hides the name and the info button and leaves the figure's place empty.
        const auto fragments = std::ranges::find_if(items, [](const Ref<InventoryItem>& item) {
            return item->isFragment() && item->item()->as<HeroDescription>();
        });
        clip->tf_hero_name->graphics()->setVisible(fragments != items.end());
        clip->button_hero_info->graphics()->setVisible(fragments != items.end());
        if (fragments == items.end())
            return;
        const HeroDescription& hero = *(*fragments)->item()->as<HeroDescription>();
        clip->tf_hero_name->setText(hero.name());
        // The promised hero may be new to the player: the info button tells who the hero is.
        clip->button_hero_info->signal_click.add(this, [this, hero = &hero] {
            // The handler keeps a pointer to the hero's description, not a copy, so the
            // description has to outlive the window.
            view().navigator->navigateTo(HeroDescriptionPopup::WINDOW_NAME, stashClick("hero_info"), hero);
        });
        const auto figure = make<HeroPreviewWithSpinner>();
        figure->setScale(1.2);
        figure->setTouchable(false);
        figure->loadHero(hero, 0);
        clip->hero_position->container()->addChild(figure);
    }

    void updateTimer() {
        // A description may come without a function for the time left; the label then keeps the
        // text it has.
        if (mediator->description->timeLeftMethod)
            clip->tf_timer->setText(mediator->description->timeLeftMethod());
    }
};

/// Entries that arrive before the town is up wait for it, and for the tour to let the player go: for the
/// whole first chain, whose steps between the ones that lead somewhere still speak to the player. An offer
/// whose window it showed today waits for the next login of another day: each login makes its entry anew.
class AutoPopupQueue : public Object {
public:
    void add(const Ref<AutoPopupQueueEntry>& entry) {
        _waiting.push_back(entry);
        // A moment after the town is up, by when a tour that the town starts has begun.
        view().viewReady().isReady(
            this, [this] { _tourCheck.start(TOUR_START_MS, {this, &AutoPopupQueue::showWaiting}); });
    }

private:
    static constexpr int64_t TOUR_START_MS = 250;
    static constexpr int64_t TOUR_CHECK_MS = 2000;

    void showWaiting() {
        // Until the tutorial is idle and its main part is completed, the method only sets the
        // timer to call itself again two seconds later, and the entries stay in the list.
        if (Tutorial::tutorialInProgress() || !Tutorial::flags().mainTutorialCompleted())
            return _tourCheck.start(TOUR_CHECK_MS, {this, &AutoPopupQueue::showWaiting});
        // The sort is stable, so entries of equal order open in the order they arrived.
        std::ranges::stable_sort(_waiting, {}, &AutoPopupQueueEntry::order);
        SpecialOffersViewManager& shown = *view().events->specialOffers;
        // The list is emptied before the first window opens, so an entry that arrives during a
        // dispatch joins a fresh list and does not disturb this loop.
        for (const Ref<AutoPopupQueueEntry>& entry : std::exchange(_waiting, {}))
            if (!entry->withdrawn() && !shown.shownToday(entry->offerId)) {
                // The mark is set before the window opens, and the test is made anew for each
                // entry, so a second entry of the same offer in this batch is passed over.
                shown.setShown(entry->offerId);
                entry->signal_open.dispatch(PopupStashEventParams("global"));
            }
    }

    std::vector<Ref<AutoPopupQueueEntry>> _waiting;
    Timer _tourCheck;
};

} // namespace

Ref<PopupBase> HeroSpecialOfferPopupMediator::createPopup() {
    return make<HeroSpecialOfferPopup>(this);
}

void HeroSpecialOfferPopupMediator::action_button() {
    // The click goes out while the window is still open; what the button leads to is up to the
    // signal's listeners.
    description->signal_click.dispatch();
    close();
}

void SpecialOfferViewsController::init() {
    SpecialOfferWindows& windows = specialOfferWindows();
    windows.makeHeroOfferPopup = [](Player& player, Ref<HeroBundlePopupDescription> description) {
        return Ref<PopupMediator>(make<HeroSpecialOfferPopupMediator>(player, std::move(description)));
    };
    windows.showPurchaseReward = [](std::string title, RewardData reward) {
        make<HeroBundleRewardPopup>(
            HeroBundleRewardPopupDescription{.title = std::move(title),
                                             .description = translate("UI_POPUP_PURCHASE_SUCCESS_HEADER"),
                                             .buttonLabel = translate("UI_DIALOG_REWARD_HERO_OK"),
                                             .reward = std::move(reward)})
            ->open();
    };
    windows.replaceTownChestPackButton = replaceTownChestPackButton;
    auto queue = make<AutoPopupQueue>();
    // The handler holds the queue by reference count, which keeps it alive after init returns, for
    // as long as the stream keeps the handler.
    GameModel::player().specialOffer->autoPopupStream.add(
        this, [queue](const Ref<AutoPopupQueueEntry>& entry) { queue->add(entry); });
}

} // namespace velmora
