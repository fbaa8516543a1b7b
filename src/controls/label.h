#pragma once

#include "controls/control.h"
#include "display/text/text_format.h"

#include <string>

namespace velmora {

class BitmapText;
class SystemText;

/// How a label's text looks, in whichever renderer draws it.
struct TextFormat {
    /// For the bitmap renderers.
    Ref<BitmapFont> font;
    /// UNSET is the font's own size.
    double size = UNSET;
    Color color = COLOR_WHITE;
    TextAlign align = TextAlign::Left;
    /// For the system font.
    bool bold = false;

    BitmapTextFormat bitmapFormat() const;
    SystemTextFormat systemFormat() const;
};

/// The room that a text is laid out in.
struct TextBox {
    /// A fixed width aligns the lines; it, or else the maximum, wraps them or cuts a single line short.
    SizeLimit width;
    bool wordWrap = false;
};

/// Draws the text of a label.
class TextRenderer : public Sprite {
public:
    /// Returns the size of the text: the widest line by the height of all lines.
    virtual Point layOut(const std::string& text, const TextFormat& format, const TextBox& box) = 0;
    virtual double baseline() const = 0;
    virtual bool isTruncated() const = 0;
};

/// Plain text in a bitmap font, with a soft shadow below it if asked.
class BitmapFontTextRenderer : public TextRenderer {
public:
    explicit BitmapFontTextRenderer(bool shadow = false);

    Point layOut(const std::string& text, const TextFormat& format, const TextBox& box) override;
    double baseline() const override;
    bool isTruncated() const override;

private:
    Ref<BitmapText> _shadow;
    Ref<BitmapText> _text;
};

/// Text in the system font. With `colorTags`, `<font color>` tags and entities are read.
class SystemTextRenderer : public TextRenderer {
public:
    explicit SystemTextRenderer(bool colorTags = false);

    Point layOut(const std::string& text, const TextFormat& format, const TextBox& box) override;
    double baseline() const override;
    bool isTruncated() const override;

private:
    Ref<SystemText> _text;
};

/// A text that takes its own size, or wraps and aligns within the width that it is given.
class Label : public Control {
public:
    const std::string& text() const { return _text; }
    virtual void setText(std::string text) { change(_text, std::move(text), Invalid::Data); }

    const TextFormat& textFormat() const { return _format; }
    void setTextFormat(TextFormat format);
    Color textColor() const { return _format.color; }
    void setTextColor(Color color) { change(_format.color, color, Invalid::Styles); }
    void setTextAlign(TextAlign align) { change(_format.align, align, Invalid::Styles); }
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool wrap) { change(_wordWrap, wrap, Invalid::Styles); }

    // As of the last validation.
    /// The size of the text itself, which may differ from the label's.
    Point textSize() const { return _textSize; }
    double baseline() const { return _renderer ? _renderer->y() + _renderer->baseline() : 0; }
    bool isTruncated() const { return _renderer && _renderer->isTruncated(); }
    TextRenderer* textRenderer() const { return _renderer.get(); }

protected:
    void draw(Invalid what) override;
    DisplayObject* hitTestContent(Point point) override;

    /// By default the plain bitmap renderer when the format has a font, else the system font.
    virtual Ref<TextRenderer> createTextRenderer();
    /// What the renderer is given.
    virtual std::string rendererText() const { return _text; }
    /// Has `createTextRenderer` asked again at the next validation.
    void resetTextRenderer();
    /// The size of a text on unbounded lines, in the present format at another font size.
    Point measureText(const std::string& text, double fontSize);

private:
    TextRenderer& renderer();

    std::string _text;
    TextFormat _format;
    Ref<TextRenderer> _renderer;
    Point _textSize;
    bool _wordWrap = false;
};

} // namespace velmora
