#pragma once

#include "features/heroes/model/hero_inventory.h"
#include "game/ui/popups/popup_effects.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

/// One gear slot of the hero window, which says what can be done about its item.
class HeroPopupInventoryItemRenderer : public ClipButton {
public:
    Ref<GuiClipImage> image_frame;
    Ref<GuiClipImage> image_item;
    Ref<GuiAnimation> image_plus;
    Ref<ClipSprite> image_plus_seek;
    Ref<ClipSprite> image_plus_yellow;
    Ref<GuiClipScale9Image> black_text_bg;
    Ref<ClipLabel> tf_action;
    Ref<ClipLabel> tf_level_red;
    Ref<SoundGuiAnimation> bang;

    void bind(ClipBinder& clip) override;
    void setNode(const Node& node) override;

    HeroInventorySlotValueObject* data() const { return _data; }
    /// Null hides it.
    void setData(HeroInventorySlotValueObject* slot);

private:
    void playClickSound() override;
    void refresh();
    void onStateChange();

    Ref<HeroInventorySlotValueObject> _data;
};

} // namespace velmora
