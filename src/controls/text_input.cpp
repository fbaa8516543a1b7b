/*
 * Lets the player edit text that is kept as UTF-8, while carets and selections count code points.
 * Keys, typed text, pastes and cuts change it through replace, which stores the text, moves the
 * caret, invalidates and then dispatches signal_change. Caret moves snap to symbol bounds and ask
 * for a redraw, in which draw lays the text out and placeCaret slides it, clips it and rebuilds
 * the selection boxes. All inputs share one global slot for the focus, and a chain of _focusBefore
 * links leads back to the fields that had it earlier. Stage and frame handlers are connected in
 * takeFocus and disconnected in releaseFocus.
 */
#include "controls/text_input.h"

#include "base/blanks.h"
#include "base/global.h"
#include "base/strings.h"
#include "display/image.h"
#include "display/stage.h"
#include "display/text/symbol_bounds.h"
#include "display/text/text_block.h"
#include "platform/application.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace velmora {
namespace {

// Also set aside beside the text when the field is measured and scrolled, so that the caret fits
// after the last letter.
constexpr double CARET_WIDTH = 2;
// In seconds: the caret shows for the first half and hides for the second.
constexpr double BLINK_PERIOD = 1;
/// The selection is the text's own colour, faint enough for the text to read over it.
constexpr double SELECTION_ALPHA = 0.3;

struct Focus {
    WeakRef<TextInput> input;
};

// Reads the pattern from left to right, and the last range that holds the character decides. With
// "a-z^m", "m" is first allowed by a-z and then forbidden, while "k" stays allowed. A hyphen at
// the very end has no upper bound after it, so it counts as a plain character.
bool isAllowed(char32_t character, std::u32string_view pattern) {
    bool allowed = pattern.empty() || pattern.front() == U'^';
    bool allowing = true;
    size_t at = 0;
    const auto nextLiteral = [&] {
        if (pattern[at] == U'\\' && at + 1 < pattern.size())
            ++at;
        return pattern[at++];
    };
    while (at < pattern.size()) {
        if (pattern[at] == U'^') {
            allowing = !allowing;
            ++at;
            continue;
        }
        const char32_t first = nextLiteral();
        char32_t last = first;
        if (at + 1 < pattern.size() && pattern[at] == U'-') {
            ++at;
            last = nextLiteral();
        }
        if (character >= first && character <= last)
            allowed = allowing;
    }
    return allowed;
}

} // namespace

TextInput* TextInput::focused() {
    return global<Focus>().input;
}

void TextInput::construct() {
    Control::construct();
    _field = add<Sprite>();
    // Added before the text, so that the boxes lie behind the letters. The prompt goes on the
    // control itself instead, outside the clipping of the field.
    _selection = _field->add<Sprite>();
    _editor = _field->add<SystemText>();
    _caret = _field->add<Quad>(CARET_WIDTH, 1);
    _caret->setVisible(false);
    _prompt = createPrompt();
    _prompt->setVisible(false);
    addChild(_prompt);
    signal_touch.add(this, &TextInput::onTouch);
}

void TextInput::dispose() {
    // Cleared first, so that giving up the focus below no longer reaches the listeners of
    // signal_focusOut.
    for (Signal<>* signal : {&signal_change, &signal_focusIn, &signal_focusOut, &signal_enter})
        signal->clear();
    clearFocus();
    Control::dispose();
}

void TextInput::setText(std::string text) {
    if (text == _text)
        return;
    _text = std::move(text);
    // The size in bytes is never less than the count of code points, and symbolAt cuts it down to
    // the end. The new text must be in place already, since the bounds are read from it.
    moveCaret(static_cast<int>(_text.size()));
    invalidate(Invalid::Data);
    signal_change.dispatch();
}

void TextInput::setPrompt(std::string prompt) {
    _prompt->setText(std::move(prompt));
    invalidate(Invalid::Styles);
}

void TextInput::setEditable(bool editable) {
    change(_isEditable, editable, Invalid::State);
    if (!editable)
        clearFocus();
}

void TextInput::setFocus() {
    if (hasFocus() || !_isEditable || !isEnabled())
        return;
    // Off the stage only the wish is noted; onAddedToStage calls again once there is a stage to
    // listen to.
    _wantsFocus = !stage();
    if (_wantsFocus)
        return;
    TextInput* other = focused();
    if (other)
        other->releaseFocus(false);
    // A field further down that had taken the focus from this one would hand it back to it in a circle.
    for (TextInput* below = other; below; below = below->_focusBefore)
        if (below->_focusBefore == this)
            below->_focusBefore.reset();
    // If B took the focus from A and A now takes it again, B's link to A has just been cut, so the
    // chain runs from A to B and ends there.
    _focusBefore = other;
    takeFocus();
}

// Needs a stage, which both callers check. It leaves _focusBefore alone, so a field that gets the
// focus back still knows the one before it.
void TextInput::takeFocus() {
    global<Focus>().input = this;
    stage()->signal_touch.add(this, &TextInput::onStageTouch);
    stage()->signal_keyDown.add(this, &TextInput::onKeyDown);
    stage()->signal_textInput.add(this, &TextInput::onTyped);
    stage()->signal_doubleClick.add(this, &TextInput::onDoubleClick);
    signal_enterFrame.add(this, &TextInput::blink);
    // Extending to its own place keeps the anchor, and so the selection, and restarts the
    // blinking.
    moveCaret(_caretIndex, true);
    invalidate(Invalid::State);
    signal_focusIn.dispatch();
}

void TextInput::releaseFocus(bool giveBack) {
    // Dropped even without the focus, so that clearing it off the stage also cancels a pending
    // request.
    _wantsFocus = false;
    if (!hasFocus())
        return;
    // Taken out before any listener runs, since a listener may set the focus and so write a new
    // link.
    const WeakRef<TextInput> before = giveBack ? std::exchange(_focusBefore, nullptr) : nullptr;
    global<Focus>().input = nullptr;
    if (stage()) {
        stage()->signal_touch.remove(this, &TextInput::onStageTouch);
        stage()->signal_keyDown.remove(this, &TextInput::onKeyDown);
        stage()->signal_textInput.remove(this, &TextInput::onTyped);
        stage()->signal_doubleClick.remove(this, &TextInput::onDoubleClick);
    }
    signal_enterFrame.remove(this, &TextInput::blink);
    _caret->setVisible(false);
    invalidate(Invalid::State);
    signal_focusOut.dispatch();
    // A listener of signal_focusOut may have given the focus to some field; that choice wins over
    // handing it back.
    if (giveBack && before && before->canTakeFocusBack() && !focused())
        before->takeFocus();
}

/// Still there to be typed in: on the stage, and neither hidden, locked nor disabled.
bool TextInput::canTakeFocusBack() const {
    if (!stage() || !_isEditable || !isEnabled())
        return false;
    // One hidden ancestor is enough to refuse, so the walk goes up to the root.
    for (const DisplayObject* object = this; object; object = object->parent())
        if (!object->visible())
            return false;
    return true;
}

void TextInput::draw(Invalid what) {
    // Comes before the layout, as the caret, the selection and the prompt below all depend on who
    // has the focus.
    if (!isEnabled())
        clearFocus();

    const double width = explicitWidth();
    _editor->setFormat(_format);
    _editor->setText(_text);
    _editor->setWordWrap(_isMultiline);
    // Without an explicit width, which reads as NaN, even a field of several lines has nothing to
    // wrap at.
    _editor->setBoxWidth(_isMultiline && !std::isnan(width) ? width : TextBlock::UNLIMITED);
    _prompt->setWordWrap(_isMultiline);
    _prompt->setWidth(width);
    _prompt->setEnabled(isEnabled());
    _prompt->validate();

    const Point text = _editor->textSize();
    setMeasuredSize(std::max(text.x + CARET_WIDTH, _prompt->width()),
                    std::max(text.y, _editor->lineHeight()));
    // Has to follow the measuring, because it scrolls and aligns within the actual size.
    placeCaret();
    if (what & (Invalid::Data | Invalid::Styles | Invalid::State))
        showPrompt(!prompt().empty() && _text.empty() && !hasFocus());
}

DisplayObject* TextInput::hitTestContent(Point point) {
    // Grows the bounds evenly about their middle and never shrinks them: a field 20 high with a
    // least height of 44 takes touches from 12 above to 12 below.
    Rect area = localBounds();
    const double width = std::max(area.width, _minTouchWidth);
    const double height = std::max(area.height, _minTouchHeight);
    area = {area.x - (width - area.width) / 2, area.y - (height - area.height) / 2, width, height};
    if (area.contains(point))
        return this;
    const DisplayObject* box = _box;
    const bool onBox = box && box->stage() && box->stage() == stage() &&
                       box->localBounds().contains(matrixTo(box).transform(point));
    return onBox ? this : nullptr;
}

void TextInput::onAddedToStage() {
    Control::onAddedToStage();
    // Back from under a window that came by itself, the field has the keyboard again unless another took it.
    const bool hadFocus = std::exchange(_focusOnReturn, false);
    // A pending request takes the focus even from another field, while a mere return yields to
    // whoever has it.
    if (_wantsFocus || (hadFocus && !focused() && canTakeFocusBack()))
        setFocus();
}

void TextInput::onRemovedFromStage() {
    Control::onRemovedFromStage();
    // Read before clearFocus, after which it would be false every time.
    const bool hadFocus = hasFocus();
    clearFocus();
    _focusOnReturn = hadFocus;
}

Ref<Label> TextInput::createPrompt() {
    return make<Label>();
}

/// Slides the text under the field so that the caret is in view.
void TextInput::placeCaret() {
    const Point caret = _editor->caretPosition(_caretIndex);
    const Point text = _editor->textSize();
    const double lineHeight = _editor->lineHeight();
    // Moves the offset just far enough to show the caret, then keeps the content from leaving a
    // gap at either end. With a view of 100, content of 300 and a caret 2 wide at 150, an offset
    // of 0 becomes -52, which puts the caret at 98.
    const auto slide = [](double offset, double start, double size, double view, double content) {
        offset = std::max(-start, std::min(offset, view - start - size));
        return std::min(0.0, std::max(offset, view - content));
    };

    const double spare = actualWidth() - text.x - CARET_WIDTH;
    Rect view = localBounds();
    if (_isMultiline) {
        // Left alone, it reads from its first line, not from where the caret last was, a line cut in half.
        const double height = std::max(text.y, caret.y + lineHeight);
        const double top = slide(_editor->y(), caret.y, lineHeight, actualHeight(), height);
        _editor->setPosition(0, hasFocus() ? top : 0);
    } else if (spare >= 0) {
        // The comparison gives 1 for right and 0 otherwise: 40 spare pixels shift the text by 20
        // when centred and by 40 when aligned right.
        const double share = _format.align == TextAlign::Center ? 0.5 : _format.align == TextAlign::Right;
        _editor->setX(std::round(spare * share));
    } else if (!hasFocus()) {
        // Left alone, a text longer than its field reads from its start, not from where the caret last was,
        // and stops after its last whole letter: a sliver of the next one at the edge reads as a stray mark.
        _editor->setX(0);
        // The index found may lie past the edge. With letters 10 wide in a field of 57, index 6 at
        // 60 is stepped back to 5, and the view is cut at 50.
        int fits = _editor->caretIndexAt({actualWidth(), 0});
        if (fits > 0 && _editor->caretPosition(fits).x > actualWidth())
            --fits;
        view.width = _editor->caretPosition(fits).x;
    } else {
        _editor->setX(slide(_editor->x(), caret.x, CARET_WIDTH, actualWidth(), text.x + CARET_WIDTH));
    }
    _field->setClipRect(view);
    _caret->setPosition(_editor->position() + caret);
    _caret->setHeight(lineHeight);
    _caret->setColor(_format.color);
    placeSelection();
}

/// Drawn only while the field has the keyboard, as the caret is; the caret hides while there is one.
void TextInput::placeSelection() {
    _selection->removeChildren(true);
    // The boxes come in the text's own coordinates, so the layer takes over its scroll offset.
    _selection->setPosition(_editor->position());
    const auto [first, last] = selection();
    if (!hasFocus() || first == last)
        return;
    _caret->setVisible(false);
    for (const Rect& box : _editor->rangeBounds(first, last)) {
        Quad* quad = _selection->add<Quad>(box.width, box.height, _format.color);
        quad->setPosition(box.x, box.y);
        quad->setAlpha(SELECTION_ALPHA);
    }
}

void TextInput::blink(double seconds) {
    _blinkTime = std::fmod(_blinkTime + seconds, BLINK_PERIOD);
    // A caret move sets the time to 0, so the caret stays visible while the player types or steps
    // along.
    _caret->setVisible(_blinkTime < BLINK_PERIOD / 2 && _anchorIndex == _caretIndex);
}

void TextInput::onTouch(TouchEvent& event) {
    if (const Touch* press = event.getTouch(this, TouchPhase::Began)) {
        // Saved before moveCaret collapses the selection. Its presence also marks a press that
        // began here, without which drags and releases are ignored.
        _beforePress = {_anchorIndex, _caretIndex};
        moveCaret(caretIndexAt(press->location(_editor)));
    } else if (const Touch* drag = event.getTouch(this, TouchPhase::Moved); drag && _beforePress) {
        moveCaret(caretIndexAt(drag->location(_editor)), true);
    } else if (event.getTouch(this, TouchPhase::Cancelled) && _beforePress) {
        select(_beforePress->first, _beforePress->second);
        _beforePress.reset();
    } else if (const Touch* touch = event.getTouch(this, TouchPhase::Ended); touch && _beforePress) {
        _beforePress.reset();
        // A drag that selected takes the keyboard wherever it ends.
        if (isTouchOver(*touch, *this) || _anchorIndex != _caretIndex)
            setFocus();
    }
}

/// The first click gave the field the keyboard; the second selects the word under it.
void TextInput::onDoubleClick(Point point) {
    // The signal comes from the whole stage, so the hit object must be this field or lie inside
    // it.
    const DisplayObject* hit = stage()->hitTest(point);
    while (hit && hit != this)
        hit = hit->parent();
    if (!hit)
        return;
    const Point at = _editor->globalToLocal(point);
    // The word of the character under the point, whichever of its sides is nearer.
    int character = _editor->caretIndexAt(at);
    const std::vector<Rect> before = _editor->rangeBounds(character - 1, character);
    if (!before.empty() && at.x >= before.front().x && at.x < before.front().right())
        --character;
    // With bounds 0, 3, 4 and 7, character 2 selects 0 to 3. Character 7, past the last letter,
    // has no bound after it and takes the last word, 4 to 7.
    const std::vector<int> words = wordBounds(decodeUtf8(_text));
    const auto end = std::ranges::upper_bound(words, character);
    if (end == words.end())
        select(words.size() > 1 ? words[words.size() - 2] : 0, words.back());
    else
        select(*std::prev(end), *end);
}

/// A point inside a symbol drawn in several glyphs falls to its nearer side.
int TextInput::caretIndexAt(Point point) const {
    // For a symbol over indices 2 to 4, an index of 3 becomes 2 or 4, whichever is nearer. An
    // index already on a bound is kept.
    const int index = _editor->caretIndexAt(point);
    const int start = symbolAt(index);
    const int after = symbolAway(start, 1);
    const auto distance = [&](int caret) { return std::abs(_editor->caretPosition(caret).x - point.x); };
    return index != start && distance(after) < distance(start) ? after : start;
}

void TextInput::onStageTouch(TouchEvent& event) {
    const Touch* touch = event.getTouch(stage(), TouchPhase::Began);
    if (touch && !touch->isTouching(this))
        leaveFocus();
}

void TextInput::onKeyDown(KeyEvent& event) {
    if (event.consumed)
        return;
    const auto lineAway = [this](int lines) {
        const double down = (lines + 0.5) * _editor->lineHeight();
        return _editor->caretIndexAt(_editor->caretPosition(_caretIndex) + Point{0, down});
    };
    // In a field of several lines, Home and End keep to the caret's line, as in any editor.
    const auto lineEdge = [this](bool end) {
        if (!_isMultiline)
            return end ? static_cast<int>(utf8Length(_text)) : 0;
        const double middle = _editor->caretPosition(_caretIndex).y + 0.5 * _editor->lineHeight();
        return _editor->caretIndexAt({end ? std::numeric_limits<double>::max() : 0.0, middle});
    };
    // Brings the layout up to date, since an earlier key may have changed the text and the
    // positions below are read from it.
    validate();
    const auto [first, last] = selection();
    const bool selected = first != last;
    const bool toLeft = event.key == Key::Left;
    if ((toLeft || event.key == Key::Right) && selected && !event.shift)
        moveCaret(toLeft ? first : last);
    else if (toLeft || event.key == Key::Right)
        moveCaret(symbolAway(_caretIndex, toLeft ? -1 : 1), event.shift);
    else if (_isMultiline && (event.key == Key::Up || event.key == Key::Down))
        moveCaret(lineAway(event.key == Key::Up ? -1 : 1), event.shift);
    else if (event.key == Key::Home || event.key == Key::End)
        moveCaret(lineEdge(event.key == Key::End), event.shift);
    else if ((event.key == Key::Backspace || event.key == Key::Delete) && selected)
        replaceSelection({});
    else if (event.key == Key::Backspace)
        replace(symbolAway(_caretIndex, -1), _caretIndex, {});
    else if (event.key == Key::Delete)
        replace(_caretIndex, symbolAway(_caretIndex, 1), {});
    else if (event.key == Key::Enter && _isMultiline && _lineBreaks)
        onTyped("\n");
    else if (event.key == Key::Enter)
        signal_enter.dispatch();
    else if (event.key == Key::Back)
        leaveFocus();
    else if (event.key == keyOf('A') && event.control)
        select(0, static_cast<int>(utf8Length(_text)));
    else if ((event.key == keyOf('C') || event.key == keyOf('X')) && event.control)
        copy(event.key == keyOf('X'));
    else if (event.key == keyOf('V') && event.control)
        onTyped(Application::instance().clipboardText());
    else
        return;
    // Reached only by keys that the field handled; others return above and stay unconsumed.
    event.consume();
}

void TextInput::onTyped(const std::string& typed) {
    const std::u32string pattern = decodeUtf8(_restrict);
    std::u32string accepted;
    // Pasted lines and tabs keep the words apart: a line break stays one only where the field has lines.
    char32_t previous = 0;
    // A carriage return becomes a line break and a line feed right after it is dropped, so
    // "a\r\nb" gives one break, not two.
    for (const char32_t character : decodeUtf8(typed)) {
        if (character == U'\r' || (character == U'\n' && previous != U'\r'))
            accepted += U'\n';
        else if (character != U'\n')
            accepted += character == U'\t' ? U' ' : character;
        previous = character;
    }
    if (!_isMultiline || !_lineBreaks)
        std::replace(accepted.begin(), accepted.end(), U'\n', U' ');
    // Line breaks that are left pass whatever the pattern says; the spaces made from breaks and
    // tabs must be allowed by it.
    std::erase_if(accepted, [&](char32_t character) {
        return character != U'\n' && (isControlCharacter(character) || !isAllowed(character, pattern));
    });
    const auto [first, last] = selection();
    if (_maxChars > 0) {
        // The selection is about to go, so it frees room: with a limit of 10, 8 characters and 3
        // of them selected, 5 more fit.
        const int kept = static_cast<int>(utf8Length(_text)) - (last - first);
        const int room = std::max(0, _maxChars - kept);
        if (std::cmp_greater(accepted.size(), room)) {
            // With bounds 0, 1 and 3 and room for 2, only 1 character is kept, as the next symbol
            // would be split.
            const std::vector<int> bounds = symbolBounds(accepted);
            accepted.resize(*std::prev(std::ranges::upper_bound(bounds, room)));
        }
    }
    // What the field does not take leaves the selection as it was.
    if (!accepted.empty())
        replaceSelection(accepted);
}

void TextInput::copy(bool cut) {
    const auto [first, last] = selection();
    if (first == last)
        return;
    Application::instance().setClipboardText(selectedText());
    if (cut)
        replaceSelection({});
}

void TextInput::select(int anchor, int caret) {
    // The first move sets both ends to the anchor, the second takes only the caret onward.
    moveCaret(anchor);
    moveCaret(caret, true);
}

std::string TextInput::selectedText() const {
    const auto [first, last] = selection();
    // Decoded first, because the indices count code points and would cut UTF-8 in the wrong
    // places.
    return encodeUtf8(decodeUtf8(_text).substr(first, last - first));
}

void TextInput::moveCaret(int index) {
    moveCaret(index, false);
}

void TextInput::moveCaret(int index, bool extend) {
    _caretIndex = symbolAt(index);
    if (!extend)
        _anchorIndex = _caretIndex;
    _blinkTime = 0;
    invalidate(Invalid::Scroll);
}

int TextInput::symbolAt(int index) const {
    const std::vector<int> bounds = symbolBounds(decodeUtf8(_text));
    // With bounds 0, 1 and 3, index 2 gives 1, 9 gives 3 and -4 gives 0. Raising negatives to 0
    // keeps the search past the first bound, so there is one to step back to.
    return *std::prev(std::ranges::upper_bound(bounds, std::max(index, 0)));
}

// Stays put at either end of the text, so Backspace at the start asks for an empty range, which
// replace ignores.
int TextInput::symbolAway(int index, int direction) const {
    const std::vector<int> bounds = symbolBounds(decodeUtf8(_text));
    if (direction < 0) {
        const auto at = std::ranges::lower_bound(bounds, index);
        return at == bounds.begin() ? 0 : *std::prev(at);
    }
    const auto after = std::ranges::upper_bound(bounds, index);
    return after == bounds.end() ? bounds.back() : *after;
}

void TextInput::replace(int from, int to, const std::u32string& inserted) {
    std::u32string characters = decodeUtf8(_text);
    if (from < 0 || to > static_cast<int>(characters.size()) || (from == to && inserted.empty()))
        return;
    _text = encodeUtf8(characters.replace(from, to - from, inserted));
    // What was typed may join the symbol after it, as a letter before a lone accent does: the caret goes
    // after the joined symbol, not back before what was typed.
    const int after = from + static_cast<int>(inserted.size());
    // For an "e" typed at 0 before a lone accent, the bounds become 0 and 2, and the caret goes to
    // 2.
    moveCaret(inserted.empty() ? after : symbolAway(after - 1, 1));
    invalidate(Invalid::Data);
    // Dispatched last, so that listeners find the text and the caret in step.
    signal_change.dispatch();
}

void TextInput::replaceSelection(const std::u32string& inserted) {
    // With nothing selected both ends are the caret, and the replacement is a plain insertion
    // there.
    const auto [first, last] = selection();
    replace(first, last, inserted);
}

} // namespace velmora
