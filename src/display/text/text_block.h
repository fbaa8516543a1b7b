#pragma once

#include "display/display_object.h"
#include "display/text/system_font.h"
#include "display/text/text_format.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace velmora {

class QuadBatch;
class Texture;
struct Glyph;

/// Lines of UTF-8 text, laid out whenever they are next measured or drawn. Labels are built on these.
class TextBlock : public DisplayObject {
public:
    static constexpr double UNLIMITED = std::numeric_limits<double>::infinity();

    const std::string& text() const { return _text; }
    void setText(std::string text) { change(_text, std::move(text)); }
    /// Breaks lines at spaces; a word that is too long for a line of its own is broken too.
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool wrap) { change(_wordWrap, wrap); }
    /// The width to wrap or truncate at.
    double maxWidth() const { return _maxWidth; }
    void setMaxWidth(double width) { change(_maxWidth, width); }
    /// A fixed width, which also limits the text and within which lines are aligned. While it is UNLIMITED
    /// the block is as wide as its widest line.
    double boxWidth() const { return _boxWidth; }
    void setBoxWidth(double width) { change(_boxWidth, width); }
    /// Ends a single unwrapped line that is too long; when empty, the default, the line overflows.
    void setTruncationText(std::string text) { change(_truncationText, std::move(text)); }

    /// The widest line by the height of all lines; 0 by 0 for no text.
    Point textSize() const;
    bool isTruncated() const;
    virtual double lineHeight() const = 0;
    /// From the top of a line.
    virtual double baseline() const = 0;

    /// The top of a caret that stands before the character of that index (counted in code points).
    Point caretPosition(int index) const;
    /// The caret index nearest to a point.
    int caretIndexAt(Point point) const;
    /// Where the characters from one index up to another are drawn, a box a line high for each stretch that
    /// stands together: a stretch written from the right within a line from the left takes one of its own.
    std::vector<Rect> rangeBounds(int from, int to) const;

    Rect localBounds() const override;

protected:
    struct Line {
        std::size_t begin;
        std::size_t end;
        double x;
        double width;
    };
    /// How a text's characters move the pen, as its font measures them.
    struct Measures {
        /// A symbol drawn from several characters has its whole advance on the first.
        std::vector<double> advances;
        /// From each character to the next, within a line; empty where there is none.
        std::vector<double> kernings;
        /// The bidirectional embedding level of each character, odd where it is written from the right; empty
        /// where every character is written from the left.
        std::vector<std::uint8_t> levels;
        /// Whether each character continues the symbol before it, where no line may break; empty where none
        /// does.
        std::vector<bool> continuesSymbol;
    };
    struct Layout {
        std::u32string characters;
        Measures measures;
        /// Where each character's left side stands, from the start of its line.
        std::vector<double> offsets;
        std::vector<Line> lines;
        Point size;
        bool truncated = false;
    };

    const Layout& layout() const;
    void invalidate() { _layoutStale = _pictureStale = true; }
    /// True once after every change.
    bool takePictureStale() { return std::exchange(_pictureStale, false); }

    virtual std::u32string characters() const;
    virtual Measures measure(std::u32string_view characters) const = 0;
    virtual TextAlign align() const = 0;

    template <class T>
    void change(T& field, T value) {
        if (field != value) {
            field = std::move(value);
            invalidate();
        }
    }

private:
    /// Where a line's characters end and where the next line's begin.
    struct LineBreak {
        std::size_t end;
        std::size_t next;
    };

    /// From the start of one character to the start of the next, in a line that ends at `end`.
    double stepOf(std::size_t index, std::size_t end) const;
    /// Of a whole text, by its measures.
    static double widthOf(const Measures& measures);
    LineBreak findLineBreak(std::size_t begin, double limit) const;
    /// Places a line's characters from the left, in the order in which they are read: a stretch written from
    /// the right is turned round. Gives its width.
    double placeLine(std::size_t begin, std::size_t end) const;
    /// A caret stands on the side of a character that is read first; at a line's end, after its last.
    double caretX(const Line& line, std::size_t index) const;
    void truncate(double limit) const;
    /// Breaks the lines at the limit, so that a last word does not stand alone on a line of its own.
    void breakLines(double limit) const;
    /// Breaks the lines at the limit; those from the line `wideFrom` on at `wide`.
    void breakLinesAt(double limit, std::size_t wideFrom = std::numeric_limits<std::size_t>::max(),
                      double wide = UNLIMITED) const;
    /// Whether the last line is a single word that the line before wrapped down to it.
    bool endsWithLoneWord() const;
    /// How many lines end inside a word too long for them.
    std::size_t wordsBroken() const;

    std::string _text;
    std::string _truncationText;
    double _maxWidth = UNLIMITED;
    double _boxWidth = UNLIMITED;
    bool _wordWrap = false;
    bool _pictureStale = true;
    mutable bool _layoutStale = true;
    mutable Layout _layout;
};

/// Plain text in a bitmap font. Characters that the font lacks are skipped.
class BitmapText : public TextBlock {
public:
    explicit BitmapText(BitmapTextFormat format = {}, std::string text = {});

    const BitmapTextFormat& format() const { return _format; }
    void setFormat(BitmapTextFormat format);

    double lineHeight() const override;
    double baseline() const override;
    void render(Painter& painter) override;

private:
    Measures measure(std::u32string_view characters) const override;
    TextAlign align() const override { return _format.align; }
    const Glyph* glyphOf(char32_t character) const;
    void placeGlyphs();

    BitmapTextFormat _format;
    Ref<QuadBatch> _glyphs;
};

/// Text in the system's fonts, for any script, drawn sharp at whatever scale it is shown.
class SystemText : public TextBlock {
public:
    /// The longest side of the picture that a text is drawn in; a larger text is drawn smaller, and blurs.
    static constexpr double MAX_PICTURE_SIDE = 4096;

    explicit SystemText(const SystemTextFormat& format = {}, std::string text = {});

    const SystemTextFormat& format() const { return _format; }
    void setFormat(const SystemTextFormat& format) { change(_format, format); }
    /// Whether `<font color="#RRGGBB">` and `</font>` colour the text. No other tag means anything;
    /// `&lt;`, `&gt;` and `&amp;` stand for their characters.
    bool colorTags() const { return _colorTags; }
    void setColorTags(bool enabled) { change(_colorTags, enabled); }

    double lineHeight() const override;
    double baseline() const override;
    void render(Painter& painter) override;

private:
    std::u32string characters() const override;
    Measures measure(std::u32string_view characters) const override;
    TextAlign align() const override { return _format.align; }
    /// The characters in the glyphs of the text's font, shaped again only when they or the font change.
    const SystemFont::ShapedText& shaped(std::u32string_view characters) const;
    void rasterize(double density);

    SystemTextFormat _format;
    mutable std::u32string _shapedCharacters;
    mutable const SystemFont* _shapedFont = nullptr;
    mutable SystemFont::ShapedText _shaped;
    Ref<Texture> _picture;
    Point _pictureOrigin;
    double _density = 0;
    bool _colorTags = false;
};

} // namespace velmora
