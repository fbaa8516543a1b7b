#pragma once

#include "game/ui/theme/theme.h"

namespace velmora {

class TextInput;

/// The label of the game's windows. It draws in the bitmap font, and turns to the system font by itself for
/// characters that the bitmap font lacks, in the Asian locales, and while no font has loaded.
class GameLabel : public Label {
public:
    /// How the bitmap font is drawn. Without `markup`, markers show as they are written.
    struct Drawing {
        bool markup = false;
        bool shadow = false;
    };

    /// The flag keeps the bitmap font in the Asian locales, for labels that show only numbers.
    explicit GameLabel(bool useBmTextRendererAnyway = false)
        : _useBmTextRendererAnyway(useBmTextRendererAnyway) {}

    static Ref<GameLabel> label(const LabelLook& style = VelmoraThemeBase::STYLE_DEFAULT_FONT,
                                std::string text = {}, bool useBmTextRendererAnyway = false);
    static Ref<GameLabel> size16(std::string text = {});
    static Ref<GameLabel> size20(std::string text = {});
    static Ref<GameLabel> size24(std::string text = {});
    /// These three draw markup and have a shadow; the last is the look of a window's header.
    static Ref<GameLabel> special16();
    static Ref<GameLabel> special20();
    static Ref<GameLabel> special24();
    static Ref<TextInput> input(double width, double height, bool setFocus = false,
                                std::string defaultText = {},
                                const SystemTextFormat& style = VelmoraThemeBase::STYLE_INPUT_GAME);

    void setDrawing(Drawing drawing);
    /// Lets a text that holds "<html/>" bring its own font tags. Never for a text that a player wrote.
    void setAllowsHtml(bool allows) { change(_allowsHtml, allows, Invalid::Data); }

    bool useBmTextRendererAnyway() const { return _useBmTextRendererAnyway; }
    /// Whether the present text is drawn in the system font.
    bool useTextFieldTextRenderer() const;

protected:
    void draw(Invalid what) override;
    Ref<TextRenderer> createTextRenderer() override;
    std::string rendererText() const override;

private:
    Drawing _drawing;
    bool _useBmTextRendererAnyway;
    bool _allowsHtml = false;
    bool _hasSystemRenderer = false;
};

} // namespace velmora
