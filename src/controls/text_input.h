#pragma once

#include "controls/label.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace velmora {

class Quad;

/// A field that the player types into. At most one has the keyboard at a time.
class TextInput : public Control {
public:
    /// The text changed, by typing or by code.
    Signal<> signal_change;
    Signal<> signal_focusIn;
    Signal<> signal_focusOut;
    /// Enter was pressed; a field of several lines takes it as a line break instead.
    Signal<> signal_enter;

    /// The input that has the keyboard, or null.
    static TextInput* focused();

    void dispose() override;

    const std::string& text() const { return _text; }
    /// Is not held to the limits below, and puts the caret at the end.
    void setText(std::string text);
    /// Where the caret stands, in code points from the start. It stands only between symbols: the caret, the
    /// arrows, Backspace and Delete step over a letter with its accents or an emoji with its modifiers at
    /// once.
    int caretIndex() const { return _caretIndex; }
    /// Kept within the text, at the start of the symbol that the index falls in; ends a selection.
    void setCaretIndex(int index) { moveCaret(index); }
    /// The selected characters, from the first to the one after the last, in code points; as wide as the
    /// caret's place when nothing is selected. Typing, a paste, Backspace and Delete replace them.
    std::pair<int, int> selection() const { return std::minmax(_anchorIndex, _caretIndex); }
    /// From the anchor to the caret, which stands at the second end; both kept to bounds between symbols.
    void select(int anchor, int caret);
    std::string selectedText() const;
    const SystemTextFormat& textFormat() const { return _format; }
    void setTextFormat(const SystemTextFormat& format) { change(_format, format, Invalid::Styles); }
    void setMultiline(bool multiline) { change(_isMultiline, multiline, Invalid::Styles); }
    /// Off: a field of several lines holds one paragraph, wrapped over its lines. Enter then reports itself
    /// as in a field of one line, and a pasted line break becomes a space.
    void setLineBreaks(bool allowed) { _lineBreaks = allowed; }

    /// Shown while the field is empty and has no focus.
    const std::string& prompt() const { return _prompt->text(); }
    void setPrompt(std::string prompt);
    Label& promptLabel() const { return *_prompt; }

    /// In code points, as the server counts a text; typing stops short of a symbol that would not fit whole.
    /// 0 is no limit.
    void setMaxChars(int count) { _maxChars = count; }
    /// The characters that may be typed, as in "0-9a-f". A caret switches between allowing and forbidding
    /// what follows it, and at the start allows everything else; a backslash escapes. Empty allows all.
    void setRestrict(std::string pattern) { _restrict = std::move(pattern); }
    bool isEditable() const { return _isEditable; }
    void setEditable(bool editable);

    /// The field takes touches over at least this much, about its middle.
    void setMinTouchSize(double width, double height) {
        _minTouchWidth = width;
        _minTouchHeight = height;
    }
    /// The box the field is drawn on: a click anywhere on it, margin and all, is one on the field.
    void setBox(DisplayObject* box) { _box = box; }
    DisplayObject* box() const { return _box; }

    bool hasFocus() const { return focused() == this; }
    /// Off the stage, the input takes the focus when it gets there. Taken from another input, the focus goes
    /// back to that one when this one lets it go without the player leaving it, as when the console hides.
    /// An input taken off the stage with the focus takes it again when it comes back, if no other has it.
    void setFocus();
    void clearFocus() { releaseFocus(true); }
    /// The player leaves the field, by a click beside it or the back key: no field has the focus after.
    void leaveFocus() {
        _focusBefore.reset();
        releaseFocus(false);
    }

protected:
    void construct() override;
    void draw(Invalid what) override;
    DisplayObject* hitTestContent(Point point) override;
    void onAddedToStage() override;
    void onRemovedFromStage() override;

    virtual Ref<Label> createPrompt();
    /// Runs whenever it is decided anew whether the prompt should show.
    virtual void showPrompt(bool visible) { _prompt->setVisible(visible); }

private:
    void takeFocus();
    /// Without giving back, the input keeps the one before for when the focus comes back to it.
    void releaseFocus(bool giveBack);
    bool canTakeFocusBack() const;
    void placeCaret();
    void blink(double seconds);
    void onTouch(TouchEvent& event);
    void onDoubleClick(Point point);
    void onStageTouch(TouchEvent& event);
    void onKeyDown(KeyEvent& event);
    void onTyped(const std::string& typed);
    /// Copies the selection to the clipboard; a cut takes it out of the text too.
    void copy(bool cut);
    void moveCaret(int index);
    /// Moves the caret and, unless the selection is extended, the anchor with it.
    void moveCaret(int index, bool extend);
    /// The caret index of the symbol bound nearest to a point on the field.
    int caretIndexAt(Point point) const;
    void placeSelection();
    /// The start of the symbol that the index falls in, within the text.
    int symbolAt(int index) const;
    /// The nearest bound between symbols after (1) or before (-1) the index.
    int symbolAway(int index, int direction) const;
    void replace(int from, int to, const std::u32string& inserted);
    void replaceSelection(const std::u32string& inserted);

    std::string _text;
    std::string _restrict;
    SystemTextFormat _format;
    Ref<Sprite> _field;
    Ref<SystemText> _editor;
    Ref<Quad> _caret;
    /// Boxes behind the selected symbols.
    Ref<Sprite> _selection;
    Ref<Label> _prompt;
    WeakRef<DisplayObject> _box;
    /// The input that had the focus when this one took it.
    WeakRef<TextInput> _focusBefore;
    double _blinkTime = 0;
    /// In code points, always at a symbol's start.
    int _caretIndex = 0;
    /// Where the selection began; the caret's own place when nothing is selected.
    int _anchorIndex = 0;
    /// The selection before the press that is being dragged, to go back to if the press is cancelled.
    std::optional<std::pair<int, int>> _beforePress;
    int _maxChars = 0;
    double _minTouchWidth = 0;
    double _minTouchHeight = 0;
    bool _isMultiline = false;
    bool _lineBreaks = true;
    bool _isEditable = true;
    bool _wantsFocus = false;
    /// Taken off the stage with the focus, as under a window that opened over it.
    bool _focusOnReturn = false;
};

} // namespace velmora
