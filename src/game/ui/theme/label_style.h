#pragma once

#include "game/ui/text/game_label.h"

namespace velmora {

class DropShadowFilter;
struct ClipTextField;

/// Makes labels by size and colour, and text formats from the text fields of clips.
struct LabelStyle {
    using enum TextAlign;

    static Ref<GameLabel> createLabel(int size, Color color = VelmoraAssetFontColors::LIGHT_GREEN,
                                      TextAlign align = Left, bool wordWrap = false);
    /// The same, but it draws markup and has a shadow.
    static Ref<GameLabel> createSpecialLabel(int size, Color color = VelmoraAssetFontColors::LIGHT_GREEN,
                                             TextAlign align = Left, bool wordWrap = false);

    static Ref<GameLabel> label_size26_white_center() { return createLabel(26, 0xF9FFFF, Center); }
    static Ref<GameLabel> label_size26_white() { return createLabel(26, 0xF9FFFF); }
    static Ref<GameLabel> label_size24_header() { return createLabel(24, 0xFFCF84, Center); }
    static Ref<GameLabel> label_size22_center() { return createLabel(22, 0xFFE5B5, Center); }
    static Ref<GameLabel> label_size22() { return createLabel(22, 0xFFE5B5); }
    static Ref<GameLabel> label_size22_white() { return createLabel(22, 0xF7F7F4); }
    static Ref<GameLabel> label_size20_white_right() { return createLabel(20, 0xF7F7F4, Right); }
    static Ref<GameLabel> label_size18() { return createLabel(18, 0xFFE5B5); }
    static Ref<GameLabel> label_size18_center() { return createLabel(18, 0xFFE5B5, Center); }
    static Ref<GameLabel> label_size18_multiline() { return createLabel(18, 0xFFE5B5, Left, true); }
    static Ref<GameLabel> label_size16_multiline() { return createLabel(16, 0xFFE5B5, Left, true); }
    static Ref<GameLabel> buttonLabel_size18() { return createLabel(18, 0xE4FF4C, Center); }
    static Ref<GameLabel> buttonLabel_size18_vip() { return createLabel(18, 0xF3E74C, Center, true); }
    static Ref<GameLabel> buttonLabel_size18_skillUpgrade() {
        return createLabel(18, 0xF3E74C, Center, true);
    }
    static Ref<GameLabel> buttonLabel_size20_skillUpgrade() {
        return createLabel(20, 0xF3E74C, Center, true);
    }

    static Ref<DropShadowFilter> createDropShadowFilter();
    /// Serves both renderers: the game font of the field's size and line mode, or else the bold system font.
    static TextFormat fromClipTextField(const ClipTextField& entry);
    /// The bold system font of the field's size, colour and alignment, as the Asian locales draw it.
    static SystemTextFormat getNativeTextFormat(const ClipTextField& entry);
};

} // namespace velmora
