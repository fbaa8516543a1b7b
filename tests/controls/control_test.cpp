#include "base/strings.h"
#include "controls/layout.h"
#include "controls/layout_group.h"
#include "controls/text_input.h"
#include "display/image.h"
#include "display/stage.h"
#include "display/text/text_block.h"
#include "platform/application.h"
#include "support/display/stage_fixture.h"

#include <variant>

namespace velmora {
namespace {

using ControlTest = test::StageTest;

/// The text as the field draws it, under its clip.
TextBlock* shownText(const TextInput* input) {
    const auto* field = static_cast<Sprite*>(input->getChildAt(0));
    for (int i = 0; i < field->numChildren(); ++i)
        if (auto* text = dynamic_cast<TextBlock*>(field->getChildAt(i)))
            return text;
    return nullptr;
}

TEST_F(ControlTest, ValidatesOffTheStageAndMeasuresUnlessSized) {
    const auto group = make<LayoutGroup>(Layout::horizontal(10));
    int resizes = 0;
    group->signal_resize.add(group, [&] { ++resizes; });
    group->setBackgroundSkin(make<Quad>(500, 500));
    group->add<Quad>(30, 20);
    Quad* centred = group->add<Quad>(40, 20);
    centred->alignPivot();
    group->add<LayoutGroup>()->setIncludeInLayout(false);

    group->validate();
    EXPECT_EQ(centred->bounds(), (Rect{40, 0, 40, 20}));
    EXPECT_EQ(group->backgroundSkin()->bounds(), (Rect{0, 0, 80, 20}));
    EXPECT_EQ(resizes, 1);

    group->setScale(2);
    group->setWidth(100);
    EXPECT_EQ(group->width(), 200);
    group->setWidth(UNSET);
    group->setMaxWidth(60);
    group->validate();
    EXPECT_EQ(group->actualWidth(), 60);
}

TEST_F(ControlTest, AResizeReachesEveryOuterGroupWithinTheFrame) {
    LayoutGroup* outer = stage().add<LayoutGroup>(Layout::vertical());
    Quad* leaf = outer->add<LayoutGroup>(Layout::vertical())->add<LayoutGroup>()->add<Quad>(10, 10);
    Quad* below = outer->add<Quad>(10, 10);
    frames();

    leaf->setHeight(70);
    announceResize(*leaf);
    frames();

    EXPECT_EQ(below->y(), 70);
}

TEST_F(ControlTest, AnInputEditsWithinItsLimits) {
    TextInput* input = stage().add<TextInput>();
    input->setSize(200, 40);
    input->setPrompt("Name");
    input->setMaxChars(5);
    input->setRestrict("a-zа-я^x");
    frames();
    typeText("early");
    EXPECT_TRUE(input->promptLabel().visible());

    tap({20, 20});
    EXPECT_FALSE(input->promptLabel().visible());
    typeText("aXxжb1");
    pressKey(Key::Left);
    pressKey(Key::Backspace);
    Application::instance().setClipboardText("я\nyzw");
    pressKey({.key = keyOf('V'), .control = true});
    EXPECT_EQ(input->text(), "aяyzb");

    tap({500, 20});
    EXPECT_FALSE(input->hasFocus());
    EXPECT_FALSE(pressKey(Key::Backspace));

    input->setFocus();
    input->removeFromParent();
    EXPECT_EQ(TextInput::focused(), nullptr);
}

// The console's command line took the keyboard from the chat's field, and when it hid the chat's field was
// left without it: typing went nowhere until it was clicked.
TEST_F(ControlTest, AFieldThatTookTheFocusGivesItBackWhenItGoes) {
    TextInput* chat = stage().add<TextInput>();
    chat->setSize(200, 40);
    TextInput* console = stage().add<TextInput>();
    console->setSize(200, 40);
    console->setY(100);
    TextInput* search = stage().add<TextInput>();
    search->setSize(200, 40);
    search->setY(200);
    frames();

    // A chain unwinds, one field at a time, whether the one on top is hidden by code or taken off the stage.
    chat->setFocus();
    console->setFocus();
    search->setFocus();
    search->removeFromParent();
    EXPECT_TRUE(console->hasFocus());
    console->clearFocus();
    EXPECT_TRUE(chat->hasFocus());
    typeText("hi");
    EXPECT_EQ(chat->text(), "hi");

    // The field before can no longer be typed in, or is hidden: nobody gets the focus.
    for (const bool locked : {true, false}) {
        console->setFocus();
        chat->setEditable(!locked);
        chat->setVisible(locked);
        console->clearFocus();
        EXPECT_EQ(TextInput::focused(), nullptr) << locked;
        chat->setEditable(true);
        chat->setVisible(true);
        chat->setFocus();
    }

    // The player leaving the field, by a click beside it or the back key, leaves no field with the focus.
    for (const bool byClick : {true, false}) {
        chat->setFocus();
        console->setFocus();
        if (byClick)
            tap({500, 20});
        else
            pressKey(Key::Back);
        EXPECT_EQ(TextInput::focused(), nullptr) << byClick;
        console->setFocus();
        console->clearFocus();
        EXPECT_EQ(TextInput::focused(), nullptr) << byClick;
    }
}

// A field drawn on a box takes a click anywhere on the box, as far as its corners, and no further.
TEST_F(ControlTest, AnInputTakesClicksOnTheBoxItIsDrawnOn) {
    Sprite* plate = stage().add<Sprite>();
    plate->setPosition(100, 100);
    plate->setScale(2);
    Quad* box = plate->add<Quad>(150, 30);
    TextInput* input = plate->add<TextInput>();
    input->setSize(120, 14);
    input->setPosition(14, 8);
    input->setBox(box);
    frames();

    for (const Point corner : {Point{102, 102}, {398, 158}}) {
        tap(corner);
        EXPECT_TRUE(input->hasFocus()) << corner.x;
        tap({600, 600});
        EXPECT_FALSE(input->hasFocus()) << corner.x;
    }
    tap({404, 130});
    EXPECT_FALSE(input->hasFocus());

    box->removeFromParent(true);
    tap({102, 102});
    EXPECT_FALSE(input->hasFocus());
    tap(input);
    EXPECT_TRUE(input->hasFocus());
}

// A saved role name longer than its field opened showing its end, "f the Lanterns"; clicked at its left edge
// the caret went into the middle of it.
TEST_F(ControlTest, AnInputLongerThanItsFieldShowsItsStartUntilItIsClicked) {
    TextInput* input = stage().add<TextInput>();
    input->setSize(60, 40);
    input->setText("Lord of the Lanterns");
    frames();
    tap({1, 20});
    EXPECT_EQ(input->caretIndex(), 0);

    pressKey(Key::End);
    tap({500, 20});
    frames();
    EXPECT_FALSE(input->hasFocus());
    tap({1, 20});
    EXPECT_EQ(input->caretIndex(), 0);
}

// Left alone, the role name "Keeper of the Lanterns" showed a sliver of its next letter at the field's edge.
TEST_F(ControlTest, AnInputLongerThanItsFieldEndsAtItsLastWholeLetterUntilItIsClicked) {
    TextInput* input = stage().add<TextInput>();
    input->setSize(60, 40);
    input->setText("Keeper of the Lanterns");
    frames();
    const auto* field = static_cast<Sprite*>(input->getChildAt(0));
    const TextBlock* text = shownText(input);
    const auto shownTo = [&] { return field->clipRect().value().right(); };
    int whole = 0;
    while (text->caretPosition(whole + 1).x <= 60)
        ++whole;
    EXPECT_EQ(shownTo(), text->caretPosition(whole).x);

    tap({1, 20});
    frames();
    EXPECT_EQ(shownTo(), 60);
}

// A clan's description written to its end and saved stayed scrolled there, its first line cut in half at the
// field's top edge, and read from the middle on.
TEST_F(ControlTest, AFieldOfSeveralLinesShowsItsFirstLineWhenLeft) {
    TextInput* input = stage().add<TextInput>();
    input->setSize(200, 50);
    input->setMultiline(true);
    input->setText("one\ntwo\nthree\nfour\nfive");
    frames();
    const TextBlock* text = shownText(input);

    input->setFocus();
    input->setCaretIndex(static_cast<int>(input->text().size()));
    frames();
    EXPECT_LT(text->y(), 0);

    tap({500, 300});
    frames();
    EXPECT_FALSE(input->hasFocus());
    EXPECT_EQ(text->y(), 0);
}

// Home and End in the clan's description went to the start and the end of the whole text.
TEST_F(ControlTest, HomeAndEndKeepToTheCaretsLineInAFieldOfSeveralLines) {
    TextInput* input = stage().add<TextInput>();
    input->setSize(200, 120);
    input->setMultiline(true);
    input->setText("one\ntwo\nthree");
    frames();
    input->setFocus();
    input->setCaretIndex(5);
    pressKey(Key::Home);
    EXPECT_EQ(input->caretIndex(), 4);
    pressKey(Key::End);
    EXPECT_EQ(input->caretIndex(), 7);

    input->setMultiline(false);
    input->setText("one two");
    input->setCaretIndex(4);
    pressKey(Key::Home);
    EXPECT_EQ(input->caretIndex(), 0);
    pressKey(Key::End);
    EXPECT_EQ(input->caretIndex(), 7);
}

TEST_F(ControlTest, PastedLinesAndTabsKeepTheirWordsApart) {
    TextInput* input = stage().add<TextInput>();
    input->setSize(200, 40);
    frames();
    input->setFocus();
    for (const auto& [multiline, pasted, kept] : std::vector<std::tuple<bool, std::string, std::string>>{
             {false, "one\ntwo\r\nthree\rfour\tfive", "one two three four five"},
             {true, "one\ntwo\r\nthree\rfour\tfive", "one\ntwo\nthree\nfour five"},
             {false, "bell\a and null\x01", "bell and null"},
             {false, "delete\x7F and next line\u0085 go", "delete and next line go"}}) {
        input->setText({});
        input->setMultiline(multiline);
        Application::instance().setClipboardText(pasted);
        pressKey({.key = keyOf('V'), .control = true});
        EXPECT_EQ(input->text(), kept) << pasted;
    }
}

// The rate-us opinion, wrapped over its box, took Enter as a line break: at its limit Enter did nothing and
// the editing never ended, and a pasted line break joined the words on either side once it was taken out.
TEST_F(ControlTest, AFieldOfOneParagraphWrapsItAndTakesEnterAsTheEnd) {
    TextInput* input = stage().add<TextInput>();
    input->setSize(120, 120);
    input->setMultiline(true);
    input->setLineBreaks(false);
    input->setMaxChars(39);
    int enters = 0;
    input->signal_enter.add(input, [&enters] { ++enters; });
    frames();
    input->setFocus();
    Application::instance().setClipboardText("one\ntwo\r\nthree four five six seven eight nine");
    pressKey({.key = keyOf('V'), .control = true});
    EXPECT_EQ(input->text(), "one two three four five six seven eight") << "at its limit";
    frames();
    const TextBlock* text = shownText(input);
    EXPECT_GT(text->height(), 40) << "wrapped over several lines";
    pressKey(Key::Enter);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(input->text(), "one two three four five six seven eight");
}

// A skin tone, a joined family or a flag took a press for each of its code points, and a press between them
// left half a symbol in the text, which was then sent.
TEST_F(ControlTest, AnInputStepsOverWholeSymbols) {
    TextInput* input = stage().add<TextInput>();
    input->setSize(400, 40);
    frames();
    input->setFocus();
    for (const std::string symbol : {"👍🏽", "❤️", "🇫🇷", "👨‍👩‍👧", "e\u0301", "b", "ж"}) {
        const int length = static_cast<int>(utf8Length(symbol));
        const std::string text = "x" + symbol + "y";
        input->setText(text);
        pressKey(Key::Left);
        pressKey(Key::Left);
        EXPECT_EQ(input->caretIndex(), 1) << symbol;
        pressKey(Key::Right);
        EXPECT_EQ(input->caretIndex(), 1 + length) << symbol;
        pressKey(Key::Backspace);
        EXPECT_EQ(input->text(), "xy") << symbol;

        input->setText(text);
        input->setCaretIndex(length);
        EXPECT_EQ(input->caretIndex(), length > 1 ? 1 : length) << symbol;
        input->setCaretIndex(1);
        pressKey(Key::Delete);
        EXPECT_EQ(input->text(), "xy") << symbol;

        // A click past the middle of the symbol's last glyph puts the caret after it, one before it before.
        input->setText(text);
        const auto laidOut = make<SystemText>();
        laidOut->setFormat(input->textFormat());
        laidOut->setText(text);
        const double last = laidOut->caretPosition(length).x;
        const double end = laidOut->caretPosition(length + 1).x;
        tap({(last + end) / 2 + 1, 10});
        EXPECT_EQ(input->caretIndex(), 1 + length) << symbol;
        tap({(last + end) / 2 - 1, 10});
        EXPECT_EQ(input->caretIndex(), length > 1 ? 1 + length : 1) << symbol;

        // The limit counts code points, as the server does, and takes no part of a symbol.
        input->setText({});
        input->setMaxChars(length);
        typeText("x" + symbol);
        EXPECT_EQ(input->text(), "x") << symbol;
        input->setMaxChars(0);
    }
}

TEST_F(ControlTest, WhatIsTypedBeforeASymbolThatJoinsItLeavesTheCaretAfterThem) {
    TextInput* input = stage().add<TextInput>();
    input->setSize(400, 40);
    frames();
    input->setFocus();
    struct Case {
        std::string text, typed;
        int caret;
        std::string thenX;
    };
    // A lone accent at the start takes the letter typed before it, and a flag's letter the one before it.
    for (const Case& joining :
         {Case{"\u0301y", "e", 2, "e\u0301xy"},
          Case{"\U0001F1EB\U0001F1F7", "\U0001F1E9", 2, "\U0001F1E9\U0001F1EBx\U0001F1F7"}}) {
        input->setText(joining.text);
        input->setCaretIndex(0);
        typeText(joining.typed);
        EXPECT_EQ(input->caretIndex(), joining.caret) << joining.thenX;
        typeText("x");
        EXPECT_EQ(input->text(), joining.thenX);
    }
}

// Ctrl+A and then typing appended to the clan's news: the field had a caret but no selection.
TEST_F(ControlTest, ASelectionIsMadeByKeysAndReplacedWithinTheFieldsLimits) {
    TextInput* input = stage().add<TextInput>();
    input->setSize(400, 40);
    frames();
    input->setFocus();
    const auto control = [](char letter) { return KeyEvent{.key = keyOf(letter), .control = true}; };
    const auto shift = [](Key key) { return KeyEvent{.key = key, .shift = true}; };
    using Step = std::variant<KeyEvent, std::string>;
    struct Case {
        std::string text;
        int caret;
        std::vector<Step> steps;
        std::string edited;
        std::pair<int, int> selected;
        std::string clipboard = "pasted";
        int maxChars = 0;
        std::string restrict = {};
    };
    for (const Case& edit : std::vector<Case>{
             {"clan news", 9, {control('A'), "x"}, "x", {1, 1}},
             {"hi you", 6, {shift(Key::Left), shift(Key::Left)}, "hi you", {4, 6}},
             {"hi you", 6, {shift(Key::Left), shift(Key::Left), KeyEvent{Key::Backspace}}, "hi y", {4, 4}},
             {"hello world", 0, {shift(Key::End), KeyEvent{Key::Delete}}, "", {0, 0}},
             {"one two", 4, {shift(Key::Home), "1"}, "1two", {1, 1}},
             {"one two", 4, {shift(Key::Home), shift(Key::Right)}, "one two", {1, 4}},
             {"abc", 3, {control('A'), KeyEvent{Key::Left}}, "abc", {0, 0}},
             {"abc", 0, {control('A'), KeyEvent{Key::Right}}, "abc", {3, 3}},
             {"hello world", 0, {control('A'), control('C')}, "hello world", {0, 11}, "hello world"},
             {"ab👍🏽cd", 2, {shift(Key::Right), control('X')}, "abcd", {2, 2}, "👍🏽"},
             {"abc", 1, {control('X'), control('C')}, "abc", {1, 1}},
             {"old", 3, {control('A'), control('V')}, "pasted", {6, 6}},
             {"abcde", 5, {control('A'), "xyz123"}, "xyz12", {5, 5}, "pasted", 5},
             {"abcde", 5, {shift(Key::Left), "fg"}, "abcdf", {5, 5}, "pasted", 5},
             {"abcde", 5, {control('A'), "1"}, "abcde", {0, 5}, "pasted", 0, "a-z"},
         }) {
        input->setMaxChars(edit.maxChars);
        input->setRestrict(edit.restrict);
        input->setText(edit.text);
        input->setCaretIndex(edit.caret);
        Application::instance().setClipboardText("pasted");
        for (const Step& step : edit.steps) {
            if (const auto* key = std::get_if<KeyEvent>(&step))
                pressKey(*key);
            else
                typeText(std::get<std::string>(step));
        }
        EXPECT_EQ(input->text(), edit.edited) << edit.text << " " << edit.edited;
        EXPECT_EQ(input->selection(), edit.selected) << edit.text << " " << edit.edited;
        EXPECT_EQ(Application::instance().clipboardText(), edit.clipboard) << edit.text << " " << edit.edited;
    }

    // A paste over a selection in a field of one line keeps to one line.
    input->setMaxChars(0);
    input->setRestrict({});
    input->setText("a line");
    Application::instance().setClipboardText("two\nlines");
    pressKey(control('A'));
    pressKey(control('V'));
    EXPECT_EQ(input->text(), "two lines");
}

TEST_F(ControlTest, ADragOrADoubleClickSelects) {
    TextInput* input = stage().add<TextInput>();
    input->setSize(300, 40);
    input->setText("hello wide world");
    frames();
    const TextBlock* text = shownText(input);
    const auto at = [&](int index) { return Point{text->caretPosition(index).x, 20}; };

    press(at(1));
    moveTo(at(4));
    release(at(4));
    EXPECT_TRUE(input->hasFocus());
    EXPECT_EQ(input->selection(), (std::pair{1, 4}));
    EXPECT_EQ(input->selectedText(), "ell");

    // A drag that leaves the field selects to its end, and takes the keyboard where it is let go.
    input->leaveFocus();
    press(at(2));
    moveTo({600, 20});
    release({600, 20});
    EXPECT_TRUE(input->hasFocus());
    EXPECT_EQ(input->selectedText(), "llo wide world");

    // A double click on either side of a letter selects its word; a click after puts the caret back.
    const double middleOfW = (at(6).x + at(7).x) / 2;
    for (const double x : {middleOfW - 1, middleOfW + 1}) {
        doubleClick({x, 20});
        EXPECT_EQ(input->selectedText(), "wide") << x;
    }
    tap({middleOfW - 1, 20});
    EXPECT_EQ(input->selection(), (std::pair{6, 6}));
    doubleClick(at(16) + Point{20, 0});
    EXPECT_EQ(input->selectedText(), "world") << "past the end, the last word";

    // Beside the field the double click leaves it, and the selection is kept but no longer drawn.
    const auto* selection = static_cast<Sprite*>(static_cast<Sprite*>(input->getChildAt(0))->getChildAt(0));
    frames();
    EXPECT_EQ(selection->numChildren(), 1);
    doubleClick({400, 20});
    EXPECT_FALSE(input->hasFocus());
    EXPECT_EQ(input->selectedText(), "world");
    frames();
    EXPECT_EQ(selection->numChildren(), 0);
}

} // namespace
} // namespace velmora
