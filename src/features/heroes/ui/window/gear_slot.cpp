/*
 * Turns the state of one gear slot into what the player sees: which plus sign shows, which
 * caption, and whether the item looks disabled. setData subscribes to the slot's state signal, and
 * a signal reruns the same refresh that the binding ran, so the picture depends on the current
 * state alone. The burst is the exception: it plays when a signal finds the slot full, not when a
 * full slot is bound.
 */
#include "features/heroes/ui/window/gear_slot.h"

#include "base/translate.h"
#include "features/gear/model/gear_description.h"
#include "game/assets/popup_theme.h"
#include "game/ui/images/game_image.h"
#include "game/ui/tooltips/tooltip.h"

namespace velmora {

using enum HeroInventorySlotState;

namespace {

std::string captionOf(const HeroInventorySlotValueObject& slot) {
    switch (slot.slotState()) {
    case FILL: return Translate::translate("UI_DIALOG_HERO_INVENTORY_SLOT_INSERT");
    case CRAFT:
    case CRAFT_GOLD_NEEDED: return Translate::translate("UI_DIALOG_HERO_INVENTORY_SLOT_CRAFT");
    case SEEK:
    case SEEK_FRAGMENTS: return Translate::translate("UI_DIALOG_HERO_INVENTORY_SLOT_SEEK");
    case LEVEL_NEEDED:
        return Translate::translateArgs("UI_DIALOG_HERO_INVENTORY_SLOT_NEED_LVL", slot.requiredLevel());
    default: return {};
    }
}

} // namespace

HeroPopupInventoryItemRenderer::HeroPopupInventoryItemRenderer() = default;

void HeroPopupInventoryItemRenderer::setNode(const Node& node) {
    ClipButton::setNode(node);
    // With touch off, the burst can't take clicks meant for the slot under it.
    bang->graphics()->setTouchable(false);
    bang->stop();
    bang->hide();
}

void HeroPopupInventoryItemRenderer::setData(HeroInventorySlotValueObject* slot) {
    // The old slot has to be let go before the pointer is overwritten. Otherwise it would keep
    // refreshing a renderer that now shows another slot.
    if (_data)
        _data->signal_updateSlotState.removeAll(this);
    _data = slot;
    graphics()->setVisible(slot);
    if (!slot)
        return;
    slot->signal_updateSlotState.add(this, &HeroPopupInventoryItemRenderer::onStateChange);
    image_frame->image()->setTexture(slot->qualityFrame());
    GameImage::from(image_item).setImage(slot->item()->icon);
    TooltipHelper::setTooltip(graphics(), TooltipVO::text(slot->name()));
    refresh();
}

// Needs a bound slot, since _data is read without a test. For LEVEL_NEEDED only heldUp is true:
// the yellow plus, the background and the red label with the required level show, and tf_action is
// hidden.
void HeroPopupInventoryItemRenderer::refresh() {
    const HeroInventorySlotState state = _data->slotState();
    const bool ready = state == FILL || state == CRAFT;
    const bool sought = state == SEEK || state == SEEK_FRAGMENTS;
    const bool heldUp = state == CRAFT_GOLD_NEEDED || state == LEVEL_NEEDED;

    image_plus->graphics()->setVisible(ready);
    image_plus_seek->graphics()->setVisible(sought);
    image_plus_yellow->graphics()->setVisible(heldUp);
    black_text_bg->graphics()->setVisible(ready || sought || heldUp);
    tf_action->setVisible(ready || sought);
    tf_level_red->setVisible(heldUp);
    (heldUp ? tf_level_red : tf_action)->setText(captionOf(*_data));
    // FULL sets none of the three flags, so a worn item shows without plus, caption or filter.
    RsxPopupTheme::setDisabledFilter(image_item->graphics(), state != FULL);
}

void HeroPopupInventoryItemRenderer::onStateChange() {
    refresh();
    if (_data->slotState() != FULL)
        return;
    bang->show(container());
    bang->playOnceAndHide();
}

void HeroPopupInventoryItemRenderer::playClickSound() {
    // Putting the item on has a sound of its own.
    if (!_data || _data->slotState() != FILL)
        ClipButton::playClickSound();
}

} // namespace velmora
