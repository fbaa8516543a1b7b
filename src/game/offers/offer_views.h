#pragma once

#include "clip/gui/gui_clip.h"
#include "clip/gui/gui_elements.h"
#include "game/offers/view_slots.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class PlayerSpecialOfferWithTimer;

/// The icon of an offer beside a window's button, with the time that the offer has left and an arrow. A click
/// on it leads where the offer leads.
class SpecialOfferInventoryIconWithTimerAndArrowClip : public ClipButton {
public:
    OptionalChild<ClipLabel> tf_title{this, "tf_title"};
    OptionalChild<ClipLabel> tf_time{this, "tf_time"};
};

/// The decoration of the view kind "SpecialOfferInventoryIconWithTimerAndArrow". Its clip is "assetClip" of
/// the popup theme; a clip that the theme lacks shows nothing.
class SpecialOfferInventoryIconWithTimerAndArrow : public ISpecialOfferViewSlotObject {
public:
    static constexpr std::string_view TYPE = "SpecialOfferInventoryIconWithTimerAndArrow";

    SpecialOfferInventoryIconWithTimerAndArrow(PlayerSpecialOfferWithTimer& offer,
                                               SpecialOfferViewSlotEntry& entry);

    Ref<GuiElementExternalStyle> externalStyle() override { return _style; }
    void dispose() override;

    static void registerKind();

private:
    void update();
    void open();

    WeakRef<PlayerSpecialOfferWithTimer> _offer;
    Ref<SpecialOfferInventoryIconWithTimerAndArrowClip> _clip;
    Ref<GuiElementExternalStyle> _style;
};

class PlayerSpecialOfferPaymentReplaceBilling;

/// The theme's glow behind the picture of a product that an offer makes better.
class SpecialOfferEnergySpentRewardBackground : public ClipSprite {
public:
    static constexpr const char* CLIP = "special_offer_energyspent_reward_background";

    /// Null when the theme lacks the clip. It lets touches through to the product beneath.
    static Ref<SpecialOfferEnergySpentRewardBackground> create();
};

class SpecialOfferPaymentRepeatOnBillingClip : public GuiClipNestedContainer {
public:
    OptionalChild<ClipLabel> tf_sale_value{this, "tf_sale_value"};
    OptionalChild<ClipLabel> tf_sale_label{this, "tf_sale_label"};
    OptionalChild<ClipLabel> tf_timer_label{this, "tf_timer_label"};
};

/// The overlay over a bank product that a payment-repeat offer has made better: the gain and the time left.
/// It goes with its offer, with the style that holds it, and with the tile that it decorates.
class SpecialOfferPaymentRepeatOnBillingViewWithTimer : public Object {
public:
    explicit SpecialOfferPaymentRepeatOnBillingViewWithTimer(PlayerSpecialOfferPaymentReplaceBilling& offer);

    /// A new style with this view as its overlay and the glow as its background; null when the theme lacks
    /// the offer's clip.
    static Ref<GuiElementExternalStyle> createStyle(PlayerSpecialOfferPaymentReplaceBilling& offer);
    DisplayObject* graphics() const { return _clip ? _clip->graphics() : nullptr; }
    void dispose() override;

private:
    void update();

    WeakRef<PlayerSpecialOfferPaymentReplaceBilling> _offer;
    Ref<SpecialOfferPaymentRepeatOnBillingClip> _clip;
    Ref<SpecialOfferEnergySpentRewardBackground> _background;
};

class SpecialOfferPaymentRepeatResourcePanelClip : public GuiClipNestedContainer {
public:
    /// Stretched to end as far beyond the text shown as it ends beyond the label in the clip.
    OptionalChild<GuiClipScale9Image> bg_panel{this, "bg_panel"};
    OptionalChild<ClipLabel> tf_sale_value{this, "tf_sale_value"};
    OptionalChild<ClipLabel> tf_sale_label{this, "tf_sale_label"};
    OptionalChild<ClipLabel> tf_timer_label{this, "tf_timer_label"};
    /// Its presence asks for the short form: the offer's title above the time.
    OptionalChild<GuiClipNestedContainer> layout_text_label_short{this, "layout_text_label_short"};
};

/// The badge under the gem amount of a resource panel while a payment-repeat offer runs: the gain and the
/// time left. It goes with its offer and with its style.
class SpecialOfferPaymentRepeatResourcePanelView : public Object {
public:
    explicit SpecialOfferPaymentRepeatResourcePanelView(PlayerSpecialOfferPaymentReplaceBilling& offer);

    /// Null when the theme lacks the offer's clip; the badge then shows nothing.
    GuiElementExternalStyle* displayStyle() const { return _style.get(); }
    bool disposed() const { return !_clip; }
    void dispose() override;

private:
    void update();
    /// The background ends its right part beyond the text of `shown`.
    void fitBackground(ClipLabel& shown);

    WeakRef<PlayerSpecialOfferPaymentReplaceBilling> _offer;
    Ref<SpecialOfferPaymentRepeatResourcePanelClip> _clip;
    Ref<GuiElementExternalStyle> _style;
    /// From the end of the label in the clip to the end of the background.
    int _backgroundRightPart = 0;
    /// The labels' width in the clip, which holds the longest time.
    double _labelWidth = 0;
};

class PlayerSpecialOfferCostReplaceTownChestPack;

class SpecialOfferCostReplaceTownChestPackChestIconClip : public GuiClipNestedContainer {
public:
    OptionalChild<ClipLabel> tf_text{this, "tf_text"};
    OptionalChild<SpecialClipLabel> tf_sale{this, "tf_sale"};
    /// With it the badge is the large one, which counts days in short.
    OptionalChild<ClipLabel> tf_sale_value{this, "tf_sale_value"};
    OptionalChild<ClipLabel> tf_time{this, "tf_time"};
};

/// A chest sale's badge: the sale, its discount and the time left. It goes with its offer and with its style.
class SpecialOfferCostReplaceTownChestPackChestIconView : public Object {
public:
    SpecialOfferCostReplaceTownChestPackChestIconView(PlayerSpecialOfferCostReplaceTownChestPack& offer,
                                                      std::string clipName);

    /// Looks the clip up; a clip that the theme lacks shows nothing.
    void init();
    /// Binds the clip and starts the time.
    void start();
    /// Null until started, and for a clip that the theme lacks.
    DisplayObject* graphics() const { return _clip ? _clip->graphics() : nullptr; }
    GuiElementExternalStyle* displayStyle() const { return _style.get(); }
    /// A style that somebody else applied with the badge in it, which goes with the badge.
    void holdStyle(Ref<GuiElementExternalStyle> style);
    bool disposed() const { return !_offer; }
    void dispose() override;

private:
    void update();

    WeakRef<PlayerSpecialOfferCostReplaceTownChestPack> _offer;
    std::string _clipName;
    bool _known = false;
    Ref<SpecialOfferCostReplaceTownChestPackChestIconClip> _clip;
    Ref<GuiElementExternalStyle> _style = make<GuiElementExternalStyle>();
    Ref<GuiElementExternalStyle> _heldStyle;
};

} // namespace velmora
