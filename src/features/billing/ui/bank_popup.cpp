/*
 * Runs the bank window: product slots, VIP progress, promotions and a side offer. The mediator
 * waits for the app's activity and the billing data, turns product descriptions into entries, lets
 * the special offers adjust them and picks which entry goes in which place; its signals then make
 * the popup redraw from that state. A click sends the slot's entry back to the mediator, which
 * starts the purchase and locks the slots until a payment box error or the next fill. Alongside, a
 * controller remembers cancelled products and may open a replacement offer once the bank closes.
 */
#include "features/billing/ui/bank_popup.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "controls/scroller.h"
#include "display/filters.h"
#include "display/tween.h"
#include "features/ads/ui/ad_windows.h"
#include "features/billing/model/billing_library.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/store.h"
#include "features/billing/model/subscription.h"
#include "features/billing/ui/close_offer_popup.h"
#include "features/billing/ui/purchase_result_popups.h"
#include "features/billing/ui/raid_promo_popups.h"
#include "features/billing/ui/vip_badge.h"
#include "features/billing/ui/vip_popups.h"
#include "game/assets/popup_theme.h"
#include "game/config/config_manager.h"
#include "game/config/game_context.h"
#include "game/config/lib.h"
#include "game/core/app_activity.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/rule_storage.h"
#include "game/device/social.h"
#include "game/offers/external_style.h"
#include "game/offers/player_offers.h"
#include "game/offers/video.h"
#include "game/player/game_model.h"
#include "game/ui/game_view.h"
#include "game/ui/images/game_image.h"
#include "game/ui/images/spinner.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/message_popups.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_manager.h"
#include "platform/application.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

namespace {

/// A crossed-out amount.
class OldValueClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_value{this, "tf_value"};

    void setValue(const std::string& text) {
        tf_value->setText(text);
        announceResize(*graphics());
    }
};

/// One slot of the bank. Its click carries the entry that it shows.
class BillingItemClip : public ClipButton {
public:
    Signal<BillingPopupValueObject&> signal_buy;

    Child<GuiClipImage> image_background{this, "image_background"};
    Child<GuiClipImage> image_icon{this, "image_icon"};
    Child<GuiClipScale3Image> price_back{this, "price_back"};
    Child<ClipLabel> tf_price{this, "tf_price", make<ClipLabel>(true)};
    // The row takes the label as an argument, so the label has to be declared above it: members
    // are initialized in the order of declaration. The same holds for `layout_valuables` and its
    // three parts.
    Child<ClipLayout> layout_price{this, "layout_price", ClipLayout::horizontalMiddleCentered(0, tf_price)};
    Child<OldValueClip> base_reward{this, "base_reward"};
    Child<GuiClipImage> gem_icon{this, "gem_icon"};
    Child<ClipLabel> tf_gem_value{this, "tf_gem_value", make<ClipLabel>(true)};
    Child<ClipLabel> tf_per_day{this, "tf_per_day"};
    Child<ClipLayout> layout_valuables{
        this, "layout_valuables",
        ClipLayout::horizontalMiddleCentered(3, base_reward, gem_icon, tf_gem_value)};
    Child<ClipLabel> tf_duration{this, "tf_duration"};
    Child<GuiClipScale9Image> dark_plate_duration{this, "dark_plate_duration"};
    Child<GuiClipImage> sale_ribbon{this, "sale_ribbon"};
    Child<ClipLabel> tf_sale_value{this, "tf_sale_value"};
    Child<ClipLabel> tf_sale_label{this, "tf_sale_label"};

    // Replaces the plain click signal by one that carries the entry. A slot that was not filled
    // yet, or was disposed, stays silent.
    void dispatchClickSignal() override {
        if (_entry)
            signal_buy.dispatch(*_entry);
    }

    // Runs again for a slot that is already filled, on a rebuild or when the entry reports a
    // change, so each part is set both ways: what the new state lacks must be hidden, not just
    // left alone.
    void setData(BillingPopupValueObject& entry) {
        // The slot holds a reference of its own, as the mediator clears its list of entries on a
        // rebuild while the slot still shows the old one.
        _entry = &entry;
        // An earlier `layoutPrice` fixed the width. Without lifting it, `naturalPriceWidth` would
        // measure that shared width and not the new text.
        tf_price->setWidth(UNSET);
        tf_price->setText(entry.costString());
        image_background->graphics()->setVisible(entry.hasBackground());
        if (entry.hasBackground())
            GameImage::from(image_background.get()).setImage(entry.background());
        GameImage::from(image_icon.get()).setImage(entry.icon());

        tf_gem_value->setText(NumberUtils::numberToString(entry.mainStarmoneyReward()));
        base_reward->setValue(NumberUtils::numberToString(entry.baseStarmoneyReward));
        base_reward->graphics()->setVisible(entry.showsBaseReward());
        showText(*tf_per_day, entry.rewardComment());
        showText(*tf_duration, entry.orderDuration());
        dark_plate_duration->graphics()->setVisible(tf_duration->graphics()->visible());

        // The ribbon needs both a sale text and a description, the value only the text. A sale of
        // "50%" without a description therefore shows the value with no ribbon behind it.
        const std::optional<std::string> sale = entry.saleStickerText();
        const bool hasSale = sale && !sale->empty();
        tf_sale_value->setText(sale.value_or(""));
        tf_sale_label->setText(entry.saleStickerDescription().value_or(""));
        tf_sale_value->graphics()->setVisible(hasSale);
        tf_sale_label->graphics()->setVisible(hasSale);
        sale_ribbon->graphics()->setVisible(hasSale && entry.saleStickerDescription());
        layout_valuables->invalidate();

        // The style of the former entry goes before the new one is applied to the same icon and
        // container. The member is emptied before `dispose` runs, so it never points at a disposed
        // style.
        if (_style)
            std::exchange(_style, nullptr)->dispose();
        if ((_style = entry.createExternalStyle()))
            _style->apply(image_icon->graphics(), container(), container());
        // Once per signal, however often the slot is filled.
        if (Signal<>* updated = entry.signal_updated())
            updated->add(this, &BillingItemClip::refresh);
    }

    /// The width of the price as written, before `layoutPrice`.
    double naturalPriceWidth() const {
        // Brings the label up to date first, as the width is read right after the text was set.
        tf_price->validate();
        return tf_price->width();
    }

    /// Gives the price that width and fits its plate around it, so that all the slots' plates match.
    void layoutPrice(double width) {
        // Kept for `refresh`, which has to fit a changed price to the width that the other slots
        // share.
        _priceWidth = width;
        tf_price->setWidth(width);
        layout_price->invalidate();
        // The positions are read in the next lines, so the row has to be laid out now and not at
        // some later pass.
        layout_price->validate();
        DisplayObject& plate = *price_back->graphics();
        // Leaves 10 on either side of the label. With the row at 20, the label at 5 inside it and
        // 60 wide, the plate starts at 15 and is 80 wide, around a label that spans 25 to 85.
        plate.setX(layout_price->x() + tf_price->x() - 10);
        plate.setWidth(tf_price->width() + 20);
    }

    void dispose() override {
        if (_style)
            std::exchange(_style, nullptr)->dispose();
        // Emptied so that a late click or update finds no entry; `dispatchClickSignal` and
        // `refresh` both test for it.
        _entry = nullptr;
        ClipButton::dispose();
    }

private:
    // `setData` lifts the fixed width, so the price must be laid out again afterwards. With a
    // shared width of 70, a new price 64 wide stays at 70, and one 82 wide takes 82.
    void refresh() {
        if (!_entry)
            return;
        setData(*_entry);
        // A new price wider than the others widens this plate alone until the next fill.
        layoutPrice(std::max(_priceWidth, naturalPriceWidth()));
    }

    // Treats a missing text and an empty one alike, and clears the label as well, so no text of a
    // former entry stays in it.
    static void showText(ClipLabel& label, const std::optional<std::string>& text) {
        const bool shown = text && !text->empty();
        label.setText(shown ? *text : "");
        label.graphics()->setVisible(shown);
    }

    Ref<BillingPopupValueObject> _entry;
    Ref<GuiElementExternalStyle> _style;
    double _priceWidth = 0;
};

/// How many VIP points the next level needs. The gem and the VIP word are pictures of their own, not bare
/// images, so that the one the row hides leaves no gap in it.
class BillingNeedVipPointsClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_need_label{this, "tf_need_label", make<ClipLabel>(true)};
    Child<ClipSprite> icon_gem{this, "icon_gem"};
    Child<ClipLabel> tf_need_value{this, "tf_need_value", make<ClipLabel>(true)};
    Child<ClipSprite> vip_word{this, "vip_word"};
    Child<ClipLabel> tf_vip_points_label{this, "tf_vip_points_label", make<ClipLabel>(true)};
    Child<ClipLabel> tf_for_label{this, "tf_for_label", make<ClipLabel>(true)};
    Child<BillingVipLevelBlock> next_vip_level{this, "next_vip_level"};
    // Declared last because it takes all the parts above as arguments; their order here is their
    // order in the row.
    Child<ClipLayout> layout{this, "layout",
                             ClipLayout::horizontalMiddleCentered(4, tf_need_label, icon_gem, tf_need_value,
                                                                  vip_word, tf_vip_points_label, tf_for_label,
                                                                  next_vip_level)};

    // Sets the two words that stay the same; the label in front depends on the progress and is set
    // by `setProgress` or `setMax`.
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        tf_for_label->setText(translate("UI_DIALOG_BILLING_FOR"));
        tf_vip_points_label->setText(translate("UI_DIALOG_BILLING_VIP_POINTS"));
    }

    void setShowGemIcon(bool show) {
        _showGemIcon = show;
        applyLayout();
    }

    // Clears the top state too, so the block recovers its parts if it showed the maximum before.
    void setProgress(int needPoints, int nextLevel) {
        _top = false;
        tf_need_label->setText(translate("UI_DIALOG_BILLING_NEED"));
        tf_need_value->setText(NumberUtils::numberToString(needPoints));
        next_vip_level->setVip(nextLevel);
        applyLayout();
    }

    void setMax() {
        _top = true;
        tf_need_label->setText(translate("UI_DIALOG_BILLING_MAX_LEVEL"));
        applyLayout();
    }

private:
    // Derives what is visible from the two flags alone, so the setters may be called in any order.
    // At the top only the first label remains. Below it the row reads label, gem, number, "for",
    // level; or, without the gem, the VIP word and the points label take part in its place. The
    // row is laid out anew each time, as the set of parts may have changed.
    void applyLayout() {
        for (IGuiClip* part :
             std::initializer_list<IGuiClip*>{tf_need_value.get(), tf_for_label.get(), next_vip_level.get()})
            part->graphics()->setVisible(!_top);
        icon_gem->graphics()->setVisible(!_top && _showGemIcon);
        vip_word->graphics()->setVisible(!_top && !_showGemIcon);
        tf_vip_points_label->graphics()->setVisible(!_top && !_showGemIcon);
        layout->invalidate();
    }

    bool _showGemIcon = false;
    bool _top = false;
};

/// A promotion button with a label and a button of its own.
class BillingPromoButtonClip : public ClipButton {
public:
    Child<ClipButtonLabeled> button{this, "button"};
    Child<ClipLabel> tf_desc{this, "tf_desc"};
};

/// Takes the place of the slots where the device cannot buy.
class AccountSettingsClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<ClipButtonLabeled> button_setttings{this, "button_setttings"};
};

} // namespace

class BillingPopupClip : public PopupClipBase {
public:
    Children<BillingItemClip> billings_item{this, "billings_item"};
    Child<ClipButtonLabeled> button_benefits{this, "button_benefits"};
    Child<BillingVipLevelBlock> vip_level{this, "vip_level"};
    Child<BillingNeedVipPointsClip> points_needed_block{this, "points_needed_block"};
    Child<ClipLabel> tf_progress_value{this, "tf_progress_value"};
    Child<GuiClipScale3Image> progress_bar{this, "progress_bar"};
    Child<GuiClipLayoutContainer> layout_progress_bar{this, "layout_progress_bar"};
    Child<BillingPromoButtonClip> raid_promo{this, "raid_promo"};
    Child<BillingPromoButtonClip> raid_promo2{this, "raid_promo2"};
    Child<GuiClipLayoutContainer> promo_row{this, "promo_row"};
    Child<OfferTableClip> offer{this, "offer"};
    Child<AccountSettingsClip> account_settings{this, "account_settings"};
    Child<ClipLabel> tf_vat{this, "tf_vat"};
    Child<GuiClipContainer> spinner_place{this, "spinner_place"};
};

Ref<BillingPopupClip> create_dialog_billing() {
    return popupTheme().create<BillingPopupClip>("dialog_billing");
}

namespace {

/// Where an offer stands beside the bank. A block that goes fades out while the bank moves back.
class BillingPopupSideBar : public Sprite {
public:
    static constexpr double FADE_SECONDS = 0.6;

    // The bank's place at this moment is taken as its home: all later shifts are counted from it
    // and the bank returns to it, so the bar must be made while the bank stands unshifted.
    explicit BillingPopupSideBar(DisplayObject& bank) : _bank(&bank), _bankX(bank.x()) {}

    // Tells three cases apart. The same block again changes nothing, a different block replaces
    // the old one at once, and no block starts the fade. The early return also keeps repeated
    // updates from restarting anything.
    void setBlock(const std::shared_ptr<IPopupSideBarBlock>& block) {
        if (block == _shown)
            return;
        if (_shown && block)
            drop(std::exchange(_shown, nullptr));
        if (!block)
            return fadeOut();
        // Must come before the new block is added: a block still fading would count in `width()`
        // below, and the bar itself would still be partly transparent.
        stopFading();
        _shown = block;
        addChild(block->graphics());
        block->popupOffset();
        // The bank and the block stand centred together.
        const double shift = width() / 2;
        // With the bank's home at 100 and a block 200 wide, the shift is 100: the bank moves to
        // 200 and the bar to 0, so the bar ends exactly where the bank begins. Both are set from
        // the home position, so repeated changes do not add up.
        if (_bank)
            _bank->setX(_bankX + shift);
        setX(_bankX + shift - width());
    }

    void dispose() override {
        // The tweens run on this bar and on the bank and would call back into the bar, so they are
        // stopped before anything is torn down.
        stopFading();
        if (_shown)
            drop(std::exchange(_shown, nullptr));
        Sprite::dispose();
    }

private:
    void fadeOut() {
        if (!_shown)
            return;
        // The block stays drawn during the fade but no longer takes touches.
        _shown->graphics()->setTouchable(false);
        // Moved out of `_shown`, so a second call without a block returns early and the fade is
        // not started twice.
        _fading.push_back(std::exchange(_shown, nullptr));
        // It is the whole bar that fades, not the block, and its alpha stays at 0 afterwards.
        // `stopFading` sets it back to 1 before the next block is shown.
        tween(this, FADE_SECONDS)->fadeTo(0)->onComplete(this, &BillingPopupSideBar::dropFaded);
        if (_bank)
            tween(_bank.get(), FADE_SECONDS, Ease::InOutQuad)->xTo(_bankX);
    }

    // Removing a tween also removes its completion call, so the faded blocks have to be dropped by
    // hand here. The bank is left wherever its tween had brought it; `setBlock` places it right
    // after.
    void stopFading() {
        animationClock().removeTweens(this);
        if (_bank)
            animationClock().removeTweens(_bank.get());
        dropFaded();
        setAlpha(1);
    }

    void dropFaded() {
        // The list is emptied before the first block is disposed, so a call that comes back here
        // meanwhile finds nothing to drop again.
        for (const std::shared_ptr<IPopupSideBarBlock>& block : std::exchange(_fading, {}))
            drop(block);
    }

    static void drop(const std::shared_ptr<IPopupSideBarBlock>& block) {
        if (DisplayObject* graphics = block->graphics())
            graphics->removeFromParent();
        block->dispose();
    }

    // Does not keep the bank alive, which is why each use tests it first.
    WeakRef<DisplayObject> _bank;
    double _bankX;
    std::shared_ptr<IPopupSideBarBlock> _shown;
    std::vector<std::shared_ptr<IPopupSideBarBlock>> _fading;
};

class BillingPopup : public ThemePopup<BillingPopupClip, BillingPopupMediator>,
                     public IEscClosable,
                     public IBillingPopup {
public:
    // Also the source that `action_buy` reports when the mediator has no window name of its own.
    static constexpr const char* WINDOW_NAME = "bank_gems";

    explicit BillingPopup(BillingPopupMediator* owner)
        : ThemePopup(owner, create_dialog_billing, WINDOW_NAME) {}

    void dispose() override {
        if (clip)
            clip->offer->destroy();
        // The call with `false` takes the listener back from each description that was waited for.
        // The descriptions are the player's, and a later readiness would otherwise reach a window
        // that is gone.
        for (const Ref<PlayerBillingDescription>& waiting : _waitingFor)
            waiting->ready().isReady({this, &BillingPopup::updateState}, false);
        _waitingFor.clear();
        if (_spinner)
            std::exchange(_spinner, nullptr)->dispose();
        if (_sideBar)
            std::exchange(_sideBar, nullptr)->dispose();
        ThemePopup::dispose();
    }

private:
    // Each subscription is followed by a direct call of its handler, since the signals tell only
    // of later changes. Order counts in two places: the side bar must exist before `updateSideBar`
    // uses it, and `updateState` may already fill the slots before the promotion strip is made,
    // which `arrangePromos` allows for.
    void build() override {
        clip->setTitle(translate("UI_DIALOG_BILLING_HEADER"));
        AccountSettingsClip& account = *clip->account_settings;
        account.graphics()->setVisible(false);
        account.tf_message->setText(translate("LIB_NOTIFICATION_UI_DIALOG_BILLING_NOGOOGLEACCOUNT_DESC"));
        account.button_setttings->initialize(
            translate("LIB_NOTIFICATION_UI_DIALOG_BILLING_NOGOOGLEACCOUNT_BUTTON"), {});
        // A desktop has no store account to add, so the button that would ask for one stays away.
        account.button_setttings->graphics()->setVisible(false);
        setupRaidPromo();
        setupPromoCodes();
        clip->button_benefits->initialize(translate("UI_DIALOG_BILLING_BENEFITS"),
                                          {mediator, &BillingPopupMediator::action_showVipBenefits});
        mediator->billingsAvailableToggledSignal.add(this, &BillingPopup::enableSlots);
        for (const Ref<BillingItemClip>& slot : clip->billings_item) {
            slot->signal_buy.add(mediator, &BillingPopupMediator::action_buy);
            slot->graphics()->setVisible(false);
        }
        BillingsModel& model = *core().billing->model();
        mediator->billingsUpdatedSignal.add(this, &BillingPopup::updateState);
        model.billingsAvailableUpdate.add(this, &BillingPopup::updateState);
        model.billingUpdate.add(this, &BillingPopup::updateState);
        updateState();
        mediator->signal_updateVip().add(this, &BillingPopup::updateVip);
        updateVip();
        _sideBar = make<BillingPopupSideBar>(*clip->graphics());
        addChild(_sideBar);
        mediator->sideBarUpdatedSignal.add(this, &BillingPopup::updateSideBar);
        updateSideBar();
        showVat();
        setUpOfferTable();
        buildPromoStrip();
    }

    /// The offer wall's banner, where the device's ad service has a wall and the rule lets the bank show it.
    void setUpOfferTable() {
        OfferTableClip& banner = *clip->offer;
        banner.setPlacement(OffersPlacement::BANK);
        banner.setStashParams(stashParams());
        if (core().offers->table->isEnabled())
            core().offers->table->logShow(OffersPlacement::BANK);
    }

    /// Two promotions fit side by side; a third scrolls in beside them.
    void buildPromoStrip() {
        DisplayObject* place = clip->promo_row->graphics();
        _promoStrip =
            make<ScrollContainer>(Layout::horizontal(PROMO_GAP).aligned(HAlign::Center, VAlign::Middle));
        _promoStrip->setScrollPolicy(ScrollPolicy::On, ScrollPolicy::Off);
        _promoStrip->setSize(place->width(), place->height());
        auto fade = make<AlphaGradientFilter>(Direction::Horizontal);
        // Both ends fade alike, over 32, twice the gap between promotions.
        fade->first = fade->second = {.width = PROMO_GAP * 2, .alpha = 0.3, .power = 4};
        _promoStrip->setFilter(fade);
        clip->promo_row->container()->addChild(_promoStrip);
        arrangePromos();
        // Promotions only ever go, as the player's VIP level rises: a strip without one at the start stays
        // empty.
        if (_promoStrip->viewPort().numChildren() == 0)
            foldAway(*clip, {clip->promo_row->graphics(), clip->raid_promo->graphics(),
                             clip->raid_promo2->graphics(), clip->offer->graphics()});
    }

    // Also runs from `fillSlots`, which can happen during `build` before the strip exists;
    // `buildPromoStrip` then calls it again.
    void arrangePromos() {
        if (!_promoStrip)
            return;
        // The codes come last: a newcomer sees what VIP brings and the free gems without scrolling.
        const std::pair<DisplayObject*, bool> promos[] = {
            {clip->raid_promo->graphics(), GameModel::player().vipLevel()->level == 0},
            {clip->offer->graphics(), core().offers->table->isEnabled()},
            {clip->raid_promo2->graphics(), core().config->lib().getRule("promocode")["enable"].asBool()}};
        // Every promotion is taken out and only the shown ones go back in, which keeps the listed
        // order whatever was there before. A VIP player with the offer wall off and the codes on
        // is left with the codes alone.
        for (const auto& [promo, shown] : promos) {
            promo->removeFromParent();
            promo->setVisible(shown);
            if (shown)
                _promoStrip->viewPort().addChild(Ref<DisplayObject>(promo));
        }
    }

    // Rebuilds the entries whenever the window becomes active, so what is shown follows the
    // player's current data.
    void onActivate() override { mediator->setupBillings(); }

    void updateSideBar() {
        BillingSideBarBlockValueObject* current = mediator->currentSideBarBlock();
        if (!current)
            return _sideBar->setBlock(nullptr);
        // The block is initialized on each update, even if it is the one already shown, and before
        // `setBlock` measures it.
        current->sideBarBlock().initialize(stashParams());
        _sideBar->setBlock(current->sharedSideBarBlock());
    }

    // Has three outcomes. Without billing the account panel replaces the slots; while an entry is
    // missing or not ready, the spinner does; only with all entries ready are the slots filled and
    // shown. It is safe to call repeatedly, which the several signals bound to it rely on.
    void updateState() {
        if (!core().billing->model()->billingsAvailable())
            return hideSlots(true);
        for (int position = 1; position <= static_cast<int>(clip->billings_item.size()); ++position) {
            BillingPopupValueObject* entry = mediator->getBillingBySlot(position);
            // It is all or nothing: `fillSlots` dereferences the entry of each slot, so a single
            // empty place keeps the whole set hidden.
            if (!entry)
                return hideSlots(false);
            const PlayerBillingDescription& desc = entry->desc();
            if (!desc.ready().isReady()) {
                // Each description is noted once, however often this runs, and stays noted until
                // `dispose` takes the listener back.
                if (std::ranges::none_of(_waitingFor,
                                         [&desc](const auto& held) { return held.get() == &desc; }))
                    _waitingFor.push_back(const_cast<PlayerBillingDescription*>(&desc));
                // Waits for the first unready description only. Its readiness runs this method
                // again, which then stops at the next unready one, if there is one.
                desc.ready().isReady({this, &BillingPopup::updateState});
                return hideSlots(false);
            }
        }
        fillSlots();
        clip->account_settings->graphics()->setVisible(false);
        removeSpinner();
        for (const Ref<BillingItemClip>& slot : clip->billings_item)
            slot->graphics()->setVisible(true);
    }

    // Shows either the account panel or the spinner, not both. A spinner that is already turning
    // is kept, so repeated calls do not stack a second one.
    void hideSlots(bool withAccountPanel) {
        clip->account_settings->graphics()->setVisible(withAccountPanel);
        if (withAccountPanel)
            removeSpinner();
        else if (!_spinner) {
            _spinner = SpinnerSprite::create();
            clip->spinner_place->container()->addChild(_spinner->graphics());
            _spinner->play();
        }
        for (const Ref<BillingItemClip>& slot : clip->billings_item)
            slot->graphics()->setVisible(false);
    }

    // Taken out before it is disposed: a disposed sprite stays drawn, and the spinner would stand still over
    // the slots that it waited for.
    void removeSpinner() {
        if (!_spinner)
            return;
        _spinner->graphics()->removeFromParent();
        std::exchange(_spinner, nullptr)->dispose();
    }

    // Works in two passes, because the shared width is known only after each price is measured.
    // Natural widths of 48, 61 and 55 give all three prices 61 and all plates 81.
    void fillSlots() {
        double priceWidth = 0;
        for (size_t index = 0; index < clip->billings_item.size(); ++index) {
            BillingItemClip& slot = *clip->billings_item[index];
            slot.setData(*mediator->getBillingBySlot(static_cast<int>(index) + 1));
            priceWidth = std::max(priceWidth, slot.naturalPriceWidth());
        }
        for (const Ref<BillingItemClip>& slot : clip->billings_item)
            slot->layoutPrice(priceWidth);
        // Lifts the lock that `action_buy` put on the slots, so any refill makes them clickable
        // again.
        enableSlots(true);
        arrangePromos();
    }

    /// Codes need no store: a game played without one redeems them all the same.
    void setupPromoCodes() {
        BillingPromoButtonClip& promo = *clip->raid_promo2;
        // The card and the button on it open the same window, so a click on either works.
        promo.tf_desc->setText(translate("UI_CASH_HEROCODES"));
        promo.button->initialize(translate("UI_HEROCODES_BUTTON"), {this, &BillingPopup::openPromoCodes});
        promo.signal_click.add(this, &BillingPopup::openPromoCodes);
    }

    void openPromoCodes() { view().navigator->navigateTo("promoCodes", stashClick("promo_codes")); }

    void enableSlots(bool enabled) {
        for (const Ref<BillingItemClip>& slot : clip->billings_item)
            slot->setEnabled(enabled);
    }

    void setupRaidPromo() {
        BillingPromoButtonClip& promo = *clip->raid_promo;
        promo.tf_desc->setText(translate("UI_DIALOG_BILLING_GRAID_PROMO"));
        promo.button->initialize(translate("UI_DIALOG_GRAND_LOG_DETAILS"),
                                 {this, &BillingPopup::openRaidPromo});
        promo.signal_click.add(this, &BillingPopup::openRaidPromo);
    }

    void openRaidPromo() {
        // Tested again at the click: the strip is rearranged only when the slots are filled, so
        // the promotion can still be on screen just after the level rose.
        if (GameModel::player().vipLevel()->level == 0)
            openPopup<GoldRaidTicketPromoPopup>(stashParams());
    }

    // Needs the points, the threshold and the level to come from the same moment, so it reads all
    // three anew. At level 0 the missing points are shown with the gem, above it with the VIP
    // word.
    void updateVip() {
        const int level = mediator->playerVipLevel();
        clip->vip_level->setVip(level);
        clip->points_needed_block->setShowGemIcon(level == 0);
        const int points = mediator->playerVipPoints();
        const int threshold = mediator->playerVipPointsNextLvl();
        double ratio = 1;
        if (mediator->hasNextVipLevel()) {
            clip->points_needed_block->setProgress(threshold - points, level + 1);
            clip->tf_progress_value->setText(NumberUtils::countOf(points, threshold));
            // A threshold of 0 counts as reached, which also avoids dividing by zero.
            ratio = threshold > 0 ? static_cast<double>(points) / threshold : 1;
        } else {
            clip->tf_progress_value->setText(NumberUtils::numberToString(points));
            clip->points_needed_block->setMax();
        }
        const double full = clip->layout_progress_bar->graphics()->width();
        // The bar keeps a width of at least 5 and is capped at the full one. With 25 of 100 points
        // and a place 205 wide, it gets 5 + 200 * 0.25 = 55.
        clip->progress_bar->graphics()->setWidth(std::trunc(5 + (full - 5) * std::min(1.0, ratio)));
    }

    void showVat() {
        // A rate of 0 stands for no tax line, whether the network or the country is the cause.
        if (const int vat = vatPercent())
            clip->tf_vat->setText(Translate::translateArgs("UI_BILLING_POPUP_VAT", vat));
        else
            // Its empty line would hold the bank's top up where the coins that fly in must pass above it.
            foldAway(*clip, {clip->tf_vat->graphics()});
    }

    static int vatPercent() {
        // Only this network has a country rule here; on others the country is not even looked up.
        if (core().context->networkIdent() != "facebook")
            return 0;
        // The country that the network told when it launched the game; nothing on this desktop.
        const std::string& countryCode = FBSocialFacadeHelper::instance().countryCode;
        return DataStorage::rule().fbVATRule->getForCountryCode(countryCode);
    }

    static constexpr double PROMO_GAP = 16;

    Ref<SpinnerSprite> _spinner;
    Ref<BillingPopupSideBar> _sideBar;
    Ref<ScrollContainer> _promoStrip;
    std::vector<Ref<PlayerBillingDescription>> _waitingFor;
};

} // namespace

/// Offers a VIP-0 player who left the bank after a failed purchase a better product at the same price.
class BillingPopupCloseController : public Object {
public:
    // For a player who already has a VIP level it subscribes to nothing and stays idle for the
    // life of the bank.
    explicit BillingPopupCloseController(BillingPopupMediator& bank) {
        if (GameModel::player().vipLevel()->level != 0)
            return;
        BillingsModel& model = *core().billing->model();
        model.billingSuccess.add(this, &BillingPopupCloseController::onSuccess);
        model.billingUserCancel.add(this, &BillingPopupCloseController::onCancel);
        bank.signal_dispose.add(this, &BillingPopupCloseController::onBankClosed);
    }

private:
    static bool stillVipZero() { return GameModel::player().vipLevel()->level == 0; }

    // Keeps the dearest product cancelled while the bank is open, and the later one among equals.
    // Cancelling at costs 5, 20 and then 10 leaves the product at 20 remembered. A product that
    // the catalogue does not know is ignored.
    void onCancel(const std::string& productId) {
        if (!stillVipZero())
            return;
        const PlayerBillingData& catalogue = *GameModel::player().billingData;
        const PlayerBillingDescription* cancelled = catalogue.getByProductId(productId);
        if (!cancelled)
            return;
        const PlayerBillingDescription* remembered =
            _remembered ? catalogue.getByProductId(*_remembered) : nullptr;
        if (cancelled->cost() >= (remembered ? remembered->cost() : 0))
            _remembered = productId;
    }

    // One purchase settles the matter: later cancellations are no longer heard, and the closing
    // bank finds nothing remembered.
    void onSuccess() {
        stopListening();
        _remembered.reset();
    }

    void onBankClosed() {
        // The memory is taken and the listening stopped before any test, so each way out leaves
        // the controller at rest. The level is tested again, as it may have risen while the bank
        // was open.
        const std::optional<std::string> remembered = std::exchange(_remembered, std::nullopt);
        stopListening();
        if (!remembered || !stillVipZero())
            return;
        // The rule maps the cancelled product's id to the id of its replacement. A product without
        // an entry yields no string, and no offer opens.
        const Json replacement = core().config->lib().getRule("billingReplaceVip0offer")[*remembered];
        if (replacement.isString())
            BillingClosePopup::open(ProductId::valueOf(replacement.asString()));
    }

    // The model belongs to the core and lives on after the bank, so the handlers have to be taken
    // off it.
    void stopListening() {
        BillingsModel& model = *core().billing->model();
        model.billingSuccess.remove(this, &BillingPopupCloseController::onSuccess);
        model.billingUserCancel.remove(this, &BillingPopupCloseController::onCancel);
    }

    std::optional<std::string> _remembered;
};

BillingPopupMediator::BillingPopupMediator(Player& owner) : PopupMediator(owner) {
    _closeController = make<BillingPopupCloseController>(*this);
    // Kept as a member because the same delegate is handed to several sources and has to be handed
    // to them again in `dispose` to be taken back.
    _rebuild = {this, &BillingPopupMediator::setupBillings};
    player.billingData->whenReady(_rebuild);
    player.billingData->signal_updated.add(this, &BillingPopupMediator::setupBillings);
    Application::instance().signal_activate.add(_rebuild);
}

Ref<PopupBase> BillingPopupMediator::createPopup() {
    return make<BillingPopup>(this);
}

Ref<ResourcePanelValueObjectGroup> BillingPopupMediator::resourcePanelList() {
    auto panels = make<ResourcePanelValueObjectGroup>(player);
    // The gems panel leads to the bank in other windows; here it is asked for with `false`.
    panels->require_starmoney(false);
    return panels;
}

void BillingPopupMediator::dispose() {
    // `setupBillings` may have left the delegate with either latch, depending on which one it
    // found closed, so it is withdrawn from both, besides the two sources that the constructor
    // chose.
    player.billingData->whenReady(_rebuild, false);
    player.billingData->ready().isReady(_rebuild, false);
    core().activity->available().isReady(_rebuild, false);
    Application::instance().signal_activate.remove(_rebuild);
    billingsUpdatedSignal.clear();
    billingsAvailableToggledSignal.clear();
    sideBarUpdatedSignal.clear();
    PopupMediator::dispose();
}

Signal<>& BillingPopupMediator::signal_updateVip() const {
    return player.signal_update.vip_points;
}

// Rebuilds everything from the player's data and may run at any time: on activation, on changed
// data or when a latch opens. Nothing is touched until both latches are open, so the old entries
// stay in use while it waits. It stops at the first closed latch, and the callback starts it from
// the top, where the other one is tested too.
void BillingPopupMediator::setupBillings() {
    if (disposed())
        return;
    // Called back once what it waits for is there.
    for (const IExpectant& latch : {core().activity->available(), player.billingData->ready()})
        if (!latch.isReady())
            return void(latch.isReady(_rebuild));
    _entries.clear();
    for (const Ref<PlayerBillingDescription>& desc : player.billingData->list()) {
        if (desc->isSubscription)
            _entries.push_back(make<BillingPopupSubscriptionValueObject>(*desc, player));
        else
            _entries.push_back(make<BillingPopupValueObject>(*desc, player));
    }
    PlayerSpecialOfferHooks& hooks = specialOfferHooks();
    // The offers may change the entries, so they get them before the slots are chosen and before
    // anyone is told.
    hooks.adjustBillings(_entries);
    _slots = chooseSlots(_entries, player.vipPoints() > 0);
    for (const Ref<BillingSideBarBlockValueObject>& block : _sideBar)
        block->dispose();
    _sideBar.clear();
    hooks.adjustBillingsSideBarValueObjects(_sideBar);
    // Both signals go out last, when entries, slots and side blocks belong together, because the
    // popup reads them back from here at once.
    billingsUpdatedSignal.dispatch();
    sideBarUpdatedSignal.dispatch();
}

PlayerSpecialOfferHooks& BillingPopupMediator::specialOfferHooks() const {
    return player.specialOffer->hooks;
}

// Works in three steps: the best entry for each slot number, then a cut to the number of places,
// then the order on screen. The result has exactly `SLOT_COUNT` places, of which the last ones may
// be empty.
BillingPopupMediator::Entries BillingPopupMediator::chooseSlots(const Entries& entries, bool hasVipPoints) {
    Entries slots(SLOT_COUNT);
    for (const Ref<BillingPopupValueObject>& entry : entries) {
        // A slot number of 0 or less keeps a product out of the bank.
        const int slot = entry->desc().slot;
        if (slot <= 0)
            continue;
        if (slot > static_cast<int>(slots.size()))
            slots.resize(slot);
        Ref<BillingPopupValueObject>& place = slots[slot - 1];
        // The lower number wins and the earlier entry stays on a tie: of three entries for one
        // slot with 5, 2 and 2, the second is kept.
        if (!place || place->desc().inSlotPriority > entry->desc().inSlotPriority)
            place = entry;
    }
    // Wraps a comparison so that empty places sort behind all others. Two empty places count as
    // equal, as the sort requires, and `less` is never given an empty one.
    const auto emptyLast = [](auto less) {
        return [less](const Ref<BillingPopupValueObject>& a, const Ref<BillingPopupValueObject>& b) {
            if (!a || !b)
                return a && !b;
            return less(a->desc(), b->desc());
        };
    };
    // With more slot numbers than places, the entries with the lowest `priority` numbers stay.
    // Empty places sort last and are cut first.
    if (slots.size() > SLOT_COUNT) {
        std::stable_sort(slots.begin(), slots.end(),
                         emptyLast([](const auto& a, const auto& b) { return a.priority < b.priority; }));
        slots.resize(SLOT_COUNT);
    }
    // Puts the entries back in slot order, which the sort by priority may have broken. Slots 1, 2,
    // 3 become 3, 2, 1 for a player with VIP points.
    std::stable_sort(slots.begin(), slots.end(), emptyLast([hasVipPoints](const auto& a, const auto& b) {
                         return hasVipPoints ? a.slot > b.slot : a.slot < b.slot;
                     }));
    return slots;
}

// Counts from 1 in the order on screen, which need not be the slot number in the description,
// because gaps are closed and the order may be reversed. Positions outside the list give null.
BillingPopupValueObject* BillingPopupMediator::getBillingBySlot(int position) const {
    if (position < 1 || position > static_cast<int>(_slots.size()))
        return nullptr;
    return _slots[position - 1].get();
}

BillingSideBarBlockValueObject* BillingPopupMediator::currentSideBarBlock() const {
    return BillingSideBarBlockValueObject::getMaxPriority(_sideBar);
}

int BillingPopupMediator::playerVipPoints() const {
    return player.vipPoints();
}

int BillingPopupMediator::playerVipLevel() const {
    return player.vipLevel()->level;
}

bool BillingPopupMediator::hasNextVipLevel() const {
    return player.vipLevel()->nextLevel != nullptr;
}

// At the top level it returns the player's own points, so there is a number even without a next
// level.
int BillingPopupMediator::playerVipPointsNextLvl() const {
    const VIPLevel* next = player.vipLevel()->nextLevel;
    return next ? next->exp : player.vipPoints();
}

// An entry that cannot be bought now starts no purchase; only a subscription explains why.
// Otherwise the slots are locked once the purchase has been started, so a second click cannot
// start another.
void BillingPopupMediator::action_buy(BillingPopupValueObject& entry) {
    if (!entry.available()) {
        if (entry.isSubscription())
            showSubscriptionMessage(entry);
        return;
    }
    const PopupStashEventParams own = stashParams();
    const Ref<BillingBuyCommandBase> command = BillingPurchaseSuccessPopupMediator::buy(
        &entry, own.windowName().empty() ? PopupStashEventParams(BillingPopup::WINDOW_NAME) : own);
    // Gives the slots back if the payment box fails to open the way for a purchase; in other cases
    // the next fill of the slots does it.
    command->signal_paymentBoxError.add(this, [this] { billingsAvailableToggledSignal.dispatch(true); });
    stashClick(concat("buy:", entry.desc().id));
    billingsAvailableToggledSignal.dispatch(false);
}

void BillingPopupMediator::showSubscriptionMessage(BillingPopupValueObject& entry) {
    // The cast is unchecked, so the caller must have made sure that the entry is a subscription,
    // as `action_buy` does.
    auto& subscription = static_cast<BillingPopupSubscriptionValueObject&>(entry);
    const auto message =
        make<MessagePopup>(Translate::translateArgs("UI_DIALOG_BILLING_SUBSCRIPTION_LEFT",
                                                    subscription.durationLeft(), subscription.toRewnewLeft()),
                           translate("UI_DIALOG_BILLING_SUBSCRIPTION_ALREADY"));
    GamePopupManager::instance().addPopUp(message, false);
}

void BillingPopupMediator::action_showVipBenefits() {
    make<VipBenefitPopupMediator>(GameModel::player())->open(stashClick("bonus"));
}

// Each navigation makes a new mediator, so no entries or remembered cancellations carry over from
// an earlier visit.
NavigateExecutor bankExecutor() {
    return [](const Navigation& request) {
        make<BillingPopupMediator>(GameModel::player())->open(request.source);
    };
}

} // namespace velmora
