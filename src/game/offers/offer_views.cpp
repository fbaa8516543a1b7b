/*
 * Builds the decorations that offers hang on other windows: a countdown icon, an overlay with a
 * glow for a bank tile, a badge for a resource panel and a badge for a chest. Each view looks its
 * clip up in the popup theme and shows nothing when the name is empty or unknown. With a clip it
 * fills in the fixed texts once and rewrites the countdown whenever the offer's update signal
 * fires. Disposal lets go of the offer and the styles, then drops the graphics and clears the
 * clip. The chest badge needs init() before start(), while the others are complete after
 * construction.
 */
#include "game/offers/offer_views.h"

#include "base/translate.h"
#include "game/assets/popup_theme.h"
#include "game/offers/offer_entries.h"
#include "game/offers/offer_library.h"
#include "game/offers/player_offers.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"

#include <cmath>

namespace velmora {

namespace {

/// A view's own display objects leave their place and go with it.
void dropGraphics(DisplayObject* graphics) {
    if (!graphics)
        return;
    graphics->removeFromParent();
    graphics->dispose();
}

/// What a view lets go of first as it goes: the offer stops telling it of changes, and then each style that
/// placed it forgets it. Both are cleared before a style can call back.
template <class Offer>
void letGo(const Object* view, WeakRef<Offer>& offer,
           std::initializer_list<Ref<GuiElementExternalStyle>*> styles) {
    // A second dispose() finds null here and unsubscribes nothing.
    if (const Offer* held = std::exchange(offer, nullptr).get())
        held->unsubscribe(view);
    // The local reference keeps the style alive while disposeFor() runs, although the member no
    // longer holds it. A view that owns no style passes an empty list.
    for (Ref<GuiElementExternalStyle>* style : styles)
        if (const Ref<GuiElementExternalStyle> placed = std::exchange(*style, nullptr))
            placed->disposeFor(view);
}

} // namespace

SpecialOfferInventoryIconWithTimerAndArrow::SpecialOfferInventoryIconWithTimerAndArrow(
    PlayerSpecialOfferWithTimer& offer, SpecialOfferViewSlotEntry& entry)
    : _offer(&offer) {
    // Only the theme's clips are shown: an offer record cannot name an asset that the client does not ship.
    const std::string clipName = entry.assetClip();
    // Leaving here keeps the style null and subscribes to nothing, so externalStyle() gives null
    // and no update ever arrives.
    if (clipName.empty() || !popupTheme().getClip(clipName))
        return;
    _clip = popupTheme().create<SpecialOfferInventoryIconWithTimerAndArrowClip>(clipName);
    _clip->graphics()->setName(clipName);
    // A bare countdown over a building does not say what ends.
    if (_clip->tf_title && !offer.localeTitleKey().empty())
        _clip->tf_title->setText(Translate::translate(offer.localeTitleKey()));
    _clip->signal_click.add(this, &SpecialOfferInventoryIconWithTimerAndArrow::open);
    _style = make<GuiElementExternalStyle>();
    _style->setNextAbove(_clip->graphics(), entry.createAlignment());
    // A window that goes first takes the icon with it; the icon then stops writing to it.
    _style->tie(this);
    // The offer fires this from its own dispose(), before its base is disposed of, so the icon can
    // still unsubscribe from it.
    offer.signal_removed.add(this, [this] { dispose(); });
    offer.signal_updated().add(this, &SpecialOfferInventoryIconWithTimerAndArrow::update);
    // The update signal of a timed offer ticks once a second; without this call the label would
    // show the clip's own text until the next tick.
    update();
}

void SpecialOfferInventoryIconWithTimerAndArrow::update() {
    if (_offer && _clip && _clip->tf_time)
        _clip->tf_time->setText(_offer->timerStringConstrainedShort());
}

/// The countdown names its offer, so a click on it leads where the offer does, as the offer's icon in the
/// side bar would: a key that the navigator lacks opens nothing.
void SpecialOfferInventoryIconWithTimerAndArrow::open() {
    PlayerSpecialOfferWithTimer* offer = _offer.get();
    // The library item is null when the offer started without a manager or without a description
    // there. Such an offer, like one with an empty redirect, ignores the click.
    if (!offer || !offer->libItem() || offer->libItem()->redirectWindow().empty())
        return;
    view().navigator->navigateFromData(offer->libItem()->redirectWindow(),
                                       Stash::click(concat("specialOffer:", offer->id())),
                                       WeakRef<PlayerSpecialOfferEntry>(offer));
}

void SpecialOfferInventoryIconWithTimerAndArrow::dispose() {
    // Each member is null after the first run, so a repeated call has nothing left to release and
    // goes straight on to the base.
    letGo(this, _offer, {&_style});
    dropGraphics(_clip ? _clip->graphics() : nullptr);
    _clip = nullptr;
    ISpecialOfferViewSlotObject::dispose();
}

void SpecialOfferInventoryIconWithTimerAndArrow::registerKind() {
    SpecialOfferViewSlotEntry::registerKind(
        std::string(TYPE), [](PlayerSpecialOfferEntry& offer, SpecialOfferViewSlotEntry& entry) {
            // The registry hands over offers of the base type. One without a timer has no
            // countdown to show, so it gets null instead of an icon.
            auto* timed = dynamic_cast<PlayerSpecialOfferWithTimer*>(&offer);
            return timed ? Ref<ISpecialOfferViewSlotObject>(
                               make<SpecialOfferInventoryIconWithTimerAndArrow>(*timed, entry))
                         : nullptr;
        });
}

Ref<SpecialOfferEnergySpentRewardBackground> SpecialOfferEnergySpentRewardBackground::create() {
    if (!popupTheme().getClip(CLIP))
        return nullptr;
    auto background = popupTheme().create<SpecialOfferEnergySpentRewardBackground>(CLIP);
    background->graphics()->setName(CLIP);
    background->graphics()->setTouchable(false);
    return background;
}

SpecialOfferPaymentRepeatOnBillingViewWithTimer::SpecialOfferPaymentRepeatOnBillingViewWithTimer(
    PlayerSpecialOfferPaymentReplaceBilling& offer)
    : _offer(&offer) {
    const std::string clipName = offer.assetClipOnBilling();
    if (clipName.empty() || !popupTheme().getClip(clipName))
        return;
    _clip = popupTheme().create<SpecialOfferPaymentRepeatOnBillingClip>(clipName);
    _clip->graphics()->setTouchable(false);
    // May be null when the theme lacks the glow; the overlay is then shown without it, and
    // createStyle() sets no background.
    _background = SpecialOfferEnergySpentRewardBackground::create();
    if (_clip->tf_sale_value)
        _clip->tf_sale_value->setText(offer.saleValueString());
    offer.signal_removed.add(this, [this] { dispose(); });
    offer.signal_updated().add(this, &SpecialOfferPaymentRepeatOnBillingViewWithTimer::update);
    update();
}

Ref<GuiElementExternalStyle>
SpecialOfferPaymentRepeatOnBillingViewWithTimer::createStyle(PlayerSpecialOfferPaymentReplaceBilling& offer) {
    auto view = make<SpecialOfferPaymentRepeatOnBillingViewWithTimer>(offer);
    // Without a clip the constructor returned before it subscribed, so the view can simply be let
    // go here.
    if (!view->graphics())
        return nullptr;
    auto style = make<GuiElementExternalStyle>();
    style->setOverlay(view->graphics(),
                      RelativeAlignment{.alignHorizontal = "center", .alignVertical = "top"});
    if (view->_background)
        style->setBackground(view->_background->graphics(), RelativeAlignment{});
    // Only the style holds the overlay, which goes with it; the bank's tile may go first, and the overlay
    // then stops writing to it.
    style->keep(view);
    return style;
}

void SpecialOfferPaymentRepeatOnBillingViewWithTimer::update() {
    const PlayerSpecialOfferPaymentReplaceBilling* offer = _offer.get();
    if (!offer || !_clip)
        return;
    // One label is visible at a time: tf_sale_label while days are left, tf_timer_label after
    // that. Both get the text, so the one that appears at the switch is already current.
    const bool days = offer->someDaysLeft();
    if (_clip->tf_sale_label) {
        _clip->tf_sale_label->graphics()->setVisible(days);
        _clip->tf_sale_label->setText(offer->timerString());
    }
    if (_clip->tf_timer_label) {
        _clip->tf_timer_label->graphics()->setVisible(!days);
        _clip->tf_timer_label->setText(offer->timerString());
    }
}

void SpecialOfferPaymentRepeatOnBillingViewWithTimer::dispose() {
    letGo(this, _offer, {});
    // graphics() reads the clip, so this has to come before the clip is cleared.
    dropGraphics(graphics());
    dropGraphics(_background ? _background->graphics() : nullptr);
    _clip = nullptr;
    _background = nullptr;
    Object::dispose();
}

SpecialOfferPaymentRepeatResourcePanelView::SpecialOfferPaymentRepeatResourcePanelView(
    PlayerSpecialOfferPaymentReplaceBilling& offer)
    : _offer(&offer) {
    const std::string clipName = offer.assetClipOnResourcePanel();
    if (clipName.empty() || !popupTheme().getClip(clipName))
        return;
    _clip = popupTheme().create<SpecialOfferPaymentRepeatResourcePanelClip>(clipName);
    _clip->graphics()->setName(clipName);
    _clip->graphics()->setTouchable(false);
    if (_clip->tf_sale_value)
        _clip->tf_sale_value->setText(offer.saleValueString());
    // Measured before the first update(), which narrows the labels and stretches the background.
    // With a background at 10 that is 100 wide and a label at 20 that is 70 wide, the right part
    // is 110 - 90 = 20.
    if (_clip->bg_panel && _clip->tf_sale_label) {
        const DisplayObject& background = *_clip->bg_panel->graphics();
        const ClipLabel& label = *_clip->tf_sale_label;
        _backgroundRightPart =
            static_cast<int>(background.x() + background.width() - (label.x() + label.width()));
        _labelWidth = label.width();
    }
    // Made before update() is first called, because fitBackground() realigns the badge through it.
    _style = make<GuiElementExternalStyle>();
    _style->setOverlay(_clip->graphics(), RelativeAlignment{.alignHorizontal = "center",
                                                            .alignVertical = "bottom",
                                                            .internalAlignment = false});
    _style->tie(this);
    offer.signal_removed.add(this, [this] { dispose(); });
    offer.signal_updated().add(this, &SpecialOfferPaymentRepeatResourcePanelView::update);
    update();
}

void SpecialOfferPaymentRepeatResourcePanelView::update() {
    const PlayerSpecialOfferPaymentReplaceBilling* offer = _offer.get();
    if (!offer || !_clip)
        return;
    const auto show = [](OptionalChild<ClipLabel>& label, bool shown, const std::string& text) {
        if (!label)
            return;
        label->setVisible(shown);
        label->setText(text);
    };
    const bool days = offer->someDaysLeft();
    // In the short form both labels stay visible, one for the title and one for the time. It
    // returns before fitBackground(), so the background keeps its size from the clip.
    if (_clip->layout_text_label_short) {
        show(_clip->tf_sale_label, true, Translate::translate(offer->localeTitleKey()));
        show(_clip->tf_timer_label, true, days ? offer->timerStringConstrainedShort() : offer->timerString());
        return;
    }
    show(_clip->tf_sale_label, days, offer->timerString());
    show(_clip->tf_timer_label, !days, offer->timerString());
    // The background follows the label that is visible now, not the hidden one; if the clip lacks
    // that label, the size stays as it is.
    if (OptionalChild<ClipLabel>& shown = days ? _clip->tf_sale_label : _clip->tf_timer_label)
        fitBackground(*shown);
}

// The labels take the width of their text, so that the badge, which is centred by its bounds, is as wide as
// its background.
void SpecialOfferPaymentRepeatResourcePanelView::fitBackground(ClipLabel& shown) {
    if (!_clip->bg_panel)
        return;
    // Each label first gets its full width back, so that the text is measured without the narrower
    // width left by the previous tick; a text that has grown would otherwise be measured too
    // tightly. The width is then rounded up, so a text of 41.2 gets 42. The first validate() has
    // to precede textSize(), which is to reflect the restored width.
    for (OptionalChild<ClipLabel>* label : {&_clip->tf_sale_label, &_clip->tf_timer_label}) {
        if (!*label)
            continue;
        (*label)->setWidth(_labelWidth);
        (*label)->validate();
        (*label)->setWidth(std::ceil((*label)->textSize().x));
        (*label)->validate();
    }
    DisplayObject& background = *_clip->bg_panel->graphics();
    // With the background at 10, the label at 20 and 42 wide, and a right part of 20, this gives
    // 10 + 42 + 20 = 72.
    const double width = shown.x() - background.x() + shown.width() + _backgroundRightPart;
    // Updates come each second, but the width often stays the same; the realignment is then
    // spared.
    if (width == background.width())
        return;
    background.setWidth(width);
    // Centred under the amount again, at its new size.
    if (_style)
        _style->align();
}

void SpecialOfferPaymentRepeatResourcePanelView::dispose() {
    letGo(this, _offer, {&_style});
    dropGraphics(_clip ? _clip->graphics() : nullptr);
    // disposed() reads the clip, so clearing it is what marks the badge as gone. A badge whose
    // clip was not found counts as disposed from the start.
    _clip = nullptr;
    Object::dispose();
}

SpecialOfferCostReplaceTownChestPackChestIconView::SpecialOfferCostReplaceTownChestPackChestIconView(
    PlayerSpecialOfferCostReplaceTownChestPack& offer, std::string clipName)
    : _offer(&offer), _clipName(std::move(clipName)) {
    // Subscribed before the clip is looked up, unlike in the other views: the style exists from
    // construction on, so the offer's removal must release a badge that was never started too.
    offer.signal_removed.add(this, [this] { dispose(); });
    // A window that goes first takes the badge with it; the badge then stops writing to it.
    _style->tie(this);
}

// The style must not be null, since it is used at once. The badge did not place it, so it listens
// for the end of the style's target and goes with it.
void SpecialOfferCostReplaceTownChestPackChestIconView::holdStyle(Ref<GuiElementExternalStyle> style) {
    _heldStyle = std::move(style);
    _heldStyle->signal_target_disposed.add(this, [this] { dispose(); });
}

void SpecialOfferCostReplaceTownChestPackChestIconView::init() {
    // Keeps only whether the theme has the clip; the clip itself is made in start(). Without this
    // call start() does nothing.
    _known = !_clipName.empty() && popupTheme().getClip(_clipName);
}

void SpecialOfferCostReplaceTownChestPackChestIconView::start() {
    PlayerSpecialOfferCostReplaceTownChestPack* offer = _offer.get();
    // A clip that is already there means that the badge has started; going on would replace it and
    // subscribe update() a second time.
    if (!offer || !_known || _clip)
        return;
    _clip = popupTheme().create<SpecialOfferCostReplaceTownChestPackChestIconClip>(_clipName);
    _clip->graphics()->setName(_clipName);
    _clip->graphics()->setTouchable(false);
    if (_clip->tf_text)
        _clip->tf_text->setText(Translate::translate(offer->localeTitleKey()));
    if (_clip->tf_sale)
        _clip->tf_sale->setText(offer->localeSale());
    if (_clip->tf_sale_value) {
        // The discount may be a translation key or finished text. A string that the translations
        // do not have is shown as it stands.
        const std::string discount = offer->saleDiscountString();
        _clip->tf_sale_value->setText(Translate::has(discount) ? Translate::translate(discount) : discount);
    }
    offer->signal_updated().add(this, &SpecialOfferCostReplaceTownChestPackChestIconView::update);
    update();
}

void SpecialOfferCostReplaceTownChestPackChestIconView::update() {
    const PlayerSpecialOfferCostReplaceTownChestPack* offer = _offer.get();
    // The label for the time is optional; without it the ticks change nothing.
    if (!offer || !_clip || !_clip->tf_time)
        return;
    // The large badge changes from days to hours as the end nears, by the offer's someDaysLeft().
    // The small one uses the one typical format throughout.
    _clip->tf_time->setText(_clip->tf_sale_value ? offer->timerStringConstrainedShort()
                                                 : offer->timerString());
}

void SpecialOfferCostReplaceTownChestPackChestIconView::dispose() {
    // Both styles are released, the badge's own and the one handed to holdStyle(). Here it is the
    // cleared offer that makes disposed() true, not the clip.
    letGo(this, _offer, {&_style, &_heldStyle});
    dropGraphics(_clip ? _clip->graphics() : nullptr);
    _clip = nullptr;
    Object::dispose();
}

} // namespace velmora
