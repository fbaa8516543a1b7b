/*
 * Declares the gear slot button: setData binds it to a slot, and the private methods redraw its
 * named children from that slot's state.
 */
#pragma once

#include "features/heroes/model/hero_inventory.h"
#include "game/ui/popups/popup_effects.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

/// One gear slot of the hero window, which says what can be done about its item.
class HeroPopupInventoryItemRenderer : public ClipButton {
public:
    HeroPopupInventoryItemRenderer();

    Child<GuiClipImage> image_frame{this, "image_frame"};
    Child<GuiClipImage> image_item{this, "image_item"};
    Child<GuiAnimation> image_plus{this, "image_plus"};
    Child<ClipSprite> image_plus_seek{this, "image_plus_seek"};
    Child<ClipSprite> image_plus_yellow{this, "image_plus_yellow"};
    Child<GuiClipScale9Image> black_text_bg{this, "black_text_bg"};
    Child<ClipLabel> tf_action{this, "tf_action"};
    Child<ClipLabel> tf_level_red{this, "tf_level_red"};
    Child<SoundGuiAnimation> bang{this, "bang"};

    void setNode(const Node& node) override;

    // Null until a slot is bound and again after setData(nullptr), so code that walks over the
    // slots has to test it.
    HeroInventorySlotValueObject* data() const { return _data; }
    /// Null hides it.
    void setData(HeroInventorySlotValueObject* slot);

private:
    void playClickSound() override;
    void refresh();
    void onStateChange();

    // The slot whose state signal this button listens to. Pointer and subscription change
    // together, in setData alone.
    Ref<HeroInventorySlotValueObject> _data;
};

} // namespace velmora
