#pragma once

#include "controls/label.h"

namespace velmora {

class Check;

/// One of the theme's looks for a label. It names its font instead of holding one, so that it can be used
/// before any font is loaded.
struct LabelLook {
    enum class Font { Text, Monospace, NumbersMedium, NumbersLarge };

    /// 0 is the font's own size.
    int size = 0;
    Color color = COLOR_WHITE;
    TextAlign align = TextAlign::Left;
    Font font = Font::Text;

    TextFormat textFormat() const;
};

/// The looks and measures that all windows share.
struct VelmoraThemeBase {
    static constexpr Color FONT_COLOR_LIGHT_BROWN = 0xEDC29A;
    static constexpr Color FONT_COLOR_LIGHT_BROWN_NUMBER = 0xF4D1B1;
    static constexpr Color FONT_COLOR_GRAY = 0x999999;
    static constexpr Color FONT_COLOR_BRIGHT_GREEN = 0x26D100;
    static constexpr Color FONT_COLOR_GREEN = 0x77FF00;

    static constexpr LabelLook STYLE_DEFAULT_FONT{20};
    static constexpr LabelLook STYLE_DEFAULT_FONT_16{16};
    static constexpr LabelLook STYLE_DEFAULT_FONT_24{24};
    static constexpr LabelLook STYLE_LABEL_DIALOG_HEADER{24, 0xFFCF84, TextAlign::Center};
    static constexpr LabelLook STYLE_LABEL_BRIGHT_GREEN{26, FONT_COLOR_BRIGHT_GREEN};
    static constexpr LabelLook STYLE_LABEL_LIGHT_BROWN{20, FONT_COLOR_LIGHT_BROWN};
    static constexpr LabelLook STYLE_LABEL_LIGHT_BROWN_NUMBERS{20, FONT_COLOR_LIGHT_BROWN_NUMBER};
    static constexpr LabelLook STYLE_LABEL_LIGHT_BROWN_NUMBERS_CENTERED{20, FONT_COLOR_LIGHT_BROWN_NUMBER,
                                                                        TextAlign::Center};
    static constexpr LabelLook STYLE_LABEL_GRAY{20, FONT_COLOR_GRAY};
    static constexpr LabelLook STYLE_LABEL_GREEN_TEXT{0, FONT_COLOR_GREEN, TextAlign::Center};
    static constexpr LabelLook STYLE_LABEL_GREEN_NUMBERS{0, FONT_COLOR_GREEN, TextAlign::Center,
                                                         LabelLook::Font::NumbersMedium};
    static constexpr LabelLook STYLE_LABEL_RED_NUMBERS{0, 0xFF3300, TextAlign::Center,
                                                       LabelLook::Font::NumbersMedium};
    static constexpr LabelLook STYLE_LABEL_RED_BIG_NUMBERS{0, 0xFF3300, TextAlign::Center,
                                                           LabelLook::Font::NumbersLarge};

    static constexpr SystemTextFormat STYLE_INPUT_GAME{24, COLOR_WHITE};
    static constexpr SystemTextFormat STYLE_INPUT_CONSOLE{12, 0xEEAA22};

    static constexpr double OFFSET_POPUP_TITLE_Y = -29;
    static constexpr double OFFSET_POPUP_CLOSE_X = 6;
    static constexpr double OFFSET_POPUP_CLOSE_Y = -8;
    static constexpr double OFFSET_POPUP_CLOSE_INNER_X = 16;
    static constexpr double OFFSET_POPUP_CLOSE_INNER_Y = 5;
    static constexpr double PADDING_POPUP_HORIZONTAL = 0;
    static constexpr double PADDING_POPUP_VERTICAL = 0;
    static constexpr double PADDING_POPUP_LIST = 10;
    static constexpr double PADDING_POPUP_TITLE_INNER_Y_TOP = 8;
    static constexpr double PADDING_POPUP_TITLE_INNER_X = 60;
    static constexpr double GAP_POPUP_LIST = 5;
    static constexpr double GAP_POPUP = 10;

    /// Has the clip binder make labels of text fields that no member claims. Every clip asset sees to it.
    static void install();
    static void checkConsoleStyle(Check& check);
};

/// The font colours of the clip art.
struct VelmoraAssetFontColors {
    static constexpr Color YELLOW_GREEN = 0xF2E84A;
    static constexpr Color BROWN = 0xFCD085;
    static constexpr Color LIGHT_GREEN = 0xE4FF4C;
    static constexpr Color LIGHT_BROWN = 0xFCE5B7;
    static constexpr Color BROWN_WHITE = 0xF9F6E3;
    static constexpr Color WHITE = 0xFDFDFA;
    static constexpr Color PURPLE = 0xA92FFF;
    static constexpr Color GREEN = 0x86E94E;
    static constexpr Color RED = 0xAB3534;
    static constexpr Color BLUE = 0x6A92EC;
    /// The layouts' "warning" look, which a price that the player cannot pay takes.
    static constexpr Color TOO_DEAR = 0xFF7D6B;
};

/// The dimmed look of an unavailable icon: what its images are multiplied with, and the alpha of its texts.
struct IconDisabledTint {
    static constexpr Color TINT = 0x777777;
    static constexpr Color NO_TINT = 0xFFFFFF;
    static constexpr Color WEAK_TINT = 0xBBBBBB;
    static constexpr double TEXT_ALPHA = 0.5;
    static constexpr double TEXT_NORMAL = 1;
    static constexpr double TEXT_WEAK = 0.75;
};

} // namespace velmora
