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

constexpr double CARET_WIDTH = 2;
constexpr double BLINK_PERIOD = 1;

struct Focus {
    WeakRef<TextInput> input;
};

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
    _editor = _field->add<SystemText>();
    _caret = _field->add<Quad>(CARET_WIDTH, 1);
    _caret->setVisible(false);
    _prompt = createPrompt();
    _prompt->setVisible(false);
    addChild(_prompt);
    signal_touch.add(this, &TextInput::onTouch);
}

void TextInput::dispose() {
    for (Signal<>* signal : {&signal_change, &signal_focusIn, &signal_focusOut, &signal_enter})
        signal->clear();
    clearFocus();
    Control::dispose();
}

void TextInput::setText(std::string text) {
    if (text == _text)
        return;
    _text = std::move(text);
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
    _focusBefore = other;
    takeFocus();
}

void TextInput::takeFocus() {
    global<Focus>().input = this;
    stage()->signal_touch.add(this, &TextInput::onStageTouch);
    stage()->signal_keyDown.add(this, &TextInput::onKeyDown);
    stage()->signal_textInput.add(this, &TextInput::onTyped);
    signal_enterFrame.add(this, &TextInput::blink);
    moveCaret(_caretIndex);
    invalidate(Invalid::State);
    signal_focusIn.dispatch();
}

void TextInput::releaseFocus(bool giveBack) {
    _wantsFocus = false;
    if (!hasFocus())
        return;
    const WeakRef<TextInput> before = giveBack ? std::exchange(_focusBefore, nullptr) : nullptr;
    global<Focus>().input = nullptr;
    if (stage()) {
        stage()->signal_touch.remove(this, &TextInput::onStageTouch);
        stage()->signal_keyDown.remove(this, &TextInput::onKeyDown);
        stage()->signal_textInput.remove(this, &TextInput::onTyped);
    }
    signal_enterFrame.remove(this, &TextInput::blink);
    _caret->setVisible(false);
    invalidate(Invalid::State);
    signal_focusOut.dispatch();
    if (giveBack && before && before->canTakeFocusBack() && !focused())
        before->takeFocus();
}

/// Still there to be typed in: on the stage, and neither hidden, locked nor disabled.
bool TextInput::canTakeFocusBack() const {
    if (!stage() || !_isEditable || !isEnabled())
        return false;
    for (const DisplayObject* object = this; object; object = object->parent())
        if (!object->visible())
            return false;
    return true;
}

void TextInput::draw(Invalid what) {
    if (!isEnabled())
        clearFocus();

    const double width = explicitWidth();
    _editor->setFormat(_format);
    _editor->setText(_text);
    _editor->setWordWrap(_isMultiline);
    _editor->setBoxWidth(_isMultiline && !std::isnan(width) ? width : TextBlock::UNLIMITED);
    _prompt->setWordWrap(_isMultiline);
    _prompt->setWidth(width);
    _prompt->setEnabled(isEnabled());
    _prompt->validate();

    const Point text = _editor->textSize();
    setMeasuredSize(std::max(text.x + CARET_WIDTH, _prompt->width()),
                    std::max(text.y, _editor->lineHeight()));
    placeCaret();
    if (what & (Invalid::Data | Invalid::Styles | Invalid::State))
        showPrompt(!prompt().empty() && _text.empty() && !hasFocus());
}

DisplayObject* TextInput::hitTestContent(Point point) {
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
    if (_wantsFocus || (hadFocus && !focused() && canTakeFocusBack()))
        setFocus();
}

void TextInput::onRemovedFromStage() {
    Control::onRemovedFromStage();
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
        const double share = _format.align == TextAlign::Center ? 0.5 : _format.align == TextAlign::Right;
        _editor->setX(std::round(spare * share));
    } else if (!hasFocus()) {
        // Left alone, a text longer than its field reads from its start, not from where the caret last was,
        // and stops after its last whole letter: a sliver of the next one at the edge reads as a stray mark.
        _editor->setX(0);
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
}

void TextInput::blink(double seconds) {
    _blinkTime = std::fmod(_blinkTime + seconds, BLINK_PERIOD);
    _caret->setVisible(_blinkTime < BLINK_PERIOD / 2);
}

void TextInput::onTouch(TouchEvent& event) {
    if (const Touch* touch = event.getTouch(this, TouchPhase::Ended); touch && isTouchOver(*touch, *this)) {
        // A click inside a symbol drawn in several glyphs puts the caret on its nearer side.
        const Point at = touch->location(_editor);
        const int index = _editor->caretIndexAt(at);
        moveCaret(index);
        const int after = symbolAway(_caretIndex, 1);
        const auto distance = [&](int caret) { return std::abs(_editor->caretPosition(caret).x - at.x); };
        if (index != _caretIndex && distance(after) < distance(_caretIndex))
            moveCaret(after);
        setFocus();
    }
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
    validate();
    if (event.key == Key::Left || event.key == Key::Right)
        moveCaret(symbolAway(_caretIndex, event.key == Key::Left ? -1 : 1));
    else if (_isMultiline && (event.key == Key::Up || event.key == Key::Down))
        moveCaret(lineAway(event.key == Key::Up ? -1 : 1));
    else if (event.key == Key::Home || event.key == Key::End)
        moveCaret(lineEdge(event.key == Key::End));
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
    else if (event.key == keyOf('V') && event.control)
        onTyped(Application::instance().clipboardText());
    else
        return;
    event.consume();
}

void TextInput::onTyped(const std::string& typed) {
    const std::u32string pattern = decodeUtf8(_restrict);
    std::u32string accepted;
    // Pasted lines and tabs keep the words apart: a line break stays one only where the field has lines.
    char32_t previous = 0;
    for (const char32_t character : decodeUtf8(typed)) {
        if (character == U'\r' || (character == U'\n' && previous != U'\r'))
            accepted += U'\n';
        else if (character != U'\n')
            accepted += character == U'\t' ? U' ' : character;
        previous = character;
    }
    if (!_isMultiline || !_lineBreaks)
        std::replace(accepted.begin(), accepted.end(), U'\n', U' ');
    std::erase_if(accepted, [&](char32_t character) {
        return character != U'\n' && (isControlCharacter(character) || !isAllowed(character, pattern));
    });
    if (_maxChars > 0) {
        const int room = std::max(0, _maxChars - static_cast<int>(utf8Length(_text)));
        if (std::cmp_greater(accepted.size(), room)) {
            const std::vector<int> bounds = symbolBounds(accepted);
            accepted.resize(*std::prev(std::ranges::upper_bound(bounds, room)));
        }
    }
    replace(_caretIndex, _caretIndex, accepted);
}

void TextInput::moveCaret(int index) {
    const std::vector<int> bounds = symbolBounds(decodeUtf8(_text));
    _caretIndex = *std::prev(std::ranges::upper_bound(bounds, std::max(index, 0)));
    _blinkTime = 0;
    invalidate(Invalid::Scroll);
}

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
    moveCaret(inserted.empty() ? after : symbolAway(after - 1, 1));
    invalidate(Invalid::Data);
    signal_change.dispatch();
}

} // namespace velmora
