#pragma once

#include "clip/gui/gui_clip.h"
#include "game/offers/view_slots.h"
#include "game/ui/text/clip_label.h"

namespace velmora {

class PlayerSpecialOfferWithTimer;

/// The icon of an offer beside a window's button, with the time that the offer has left and an arrow.
class SpecialOfferInventoryIconWithTimerAndArrowClip : public GuiClipNestedContainer {
public:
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

    WeakRef<PlayerSpecialOfferWithTimer> _offer;
    Ref<SpecialOfferInventoryIconWithTimerAndArrowClip> _clip;
    Ref<GuiElementExternalStyle> _style;
};

} // namespace velmora
