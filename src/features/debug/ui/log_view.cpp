#include "features/debug/ui/log_view.h"

#include "base/scheduler.h"
#include "base/strings.h"
#include "controls/button.h"
#include "controls/scroller.h"
#include "controls/text_input.h"
#include "display/events.h"
#include "display/image.h"
#include "display/stage.h"
#include "features/debug/model/console_commands_provider.h"
#include "features/debug/model/log_aggregator.h"
#include "features/debug/ui/console_commands.h"
#include "game/core/game_core.h"
#include "game/server/command_manager.h"
#include "platform/input.h"

#include <algorithm>
#include <array>
#include <limits>
#include <ranges>

namespace velmora {

namespace {

constexpr Color PANEL_COLOR = 0x101418;
constexpr double PANEL_ALPHA = 0.85;
constexpr double LINE_HEIGHT = 15;
constexpr double FONT_SIZE = 12;

TextFormat format(Color color) {
    TextFormat text;
    text.size = FONT_SIZE;
    text.color = color;
    return text;
}

Ref<ScrollContainer> scroller(double x, double y, double width, double height) {
    Ref<ScrollContainer> container = make<ScrollContainer>();
    container->setPosition(x, y);
    container->setWidth(width);
    container->setHeight(height);
    container->setClipContent(true);
    return container;
}

/// A text is drawn sharp in a picture of up to `SystemText::MAX_PICTURE_SIDE` a side, and a larger one blurs:
/// wrapped to the list's width, a hundred lines or 16,000 characters take fewer rows of 15 than that.
constexpr size_t LINES_A_LABEL = 100;
constexpr size_t CHARACTERS_A_LABEL = 16'000;

/// Where a line cut before `limit` bytes leaves no character in halves.
size_t cutBefore(std::string_view line, size_t limit) {
    if (line.size() <= limit)
        return line.size();
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

/// The lines in the parts that the labels of the list show, one under another; a longer line goes on in the
/// next part. A record of many lines, as a battle's listing is, counts each of them.
std::vector<std::string> labelTexts(const std::vector<std::string>& entries) {
    std::vector<std::string> texts;
    size_t linesInLast = 0;
    for (const std::string& entry : entries) {
        for (std::string_view line : splitLines(entry)) {
            do {
                const std::string_view piece = line.substr(0, cutBefore(line, CHARACTERS_A_LABEL));
                line.remove_prefix(piece.size());
                if (texts.empty() || linesInLast == LINES_A_LABEL ||
                    texts.back().size() + piece.size() >= CHARACTERS_A_LABEL) {
                    texts.emplace_back(piece);
                    linesInLast = 1;
                } else {
                    texts.back() += concat("\n", piece);
                    ++linesInLast;
                }
            } while (!line.empty());
        }
    }
    return texts;
}

} // namespace

/// The console's look, which every part of it shares.
class LogStyleFactory {
public:
    static const LogStyleFactory& instance() {
        static const LogStyleFactory factory;
        return factory;
    }

    const Color fontColor = 0x9FD8FF;
    const Color disabledColor = 0x8A8A8A;
    const TextFormat monospaceFontFormat = format(fontColor);
    const TextFormat monospaceFontFormatDisabled = format(disabledColor);

    /// Gives a check box the console's boxes and its two formats; other controls keep their look.
    void applyStyles(DisplayObject& control) const {
        auto* check = as<Check>(&control);
        if (!check)
            return;
        check->setIcons(box(false), box(true));
        check->setLabelFormats(monospaceFontFormatDisabled, monospaceFontFormat);
        check->setGap(3);
    }

private:
    /// A light frame of 7 pixels, with a dot of 3 inside when ticked.
    Ref<Sprite> box(bool ticked) const {
        Ref<Sprite> icon = make<Sprite>();
        for (const auto& [x, y, width, height] :
             {std::array{0, 0, 7, 1}, {0, 6, 7, 1}, {0, 1, 1, 5}, {6, 1, 1, 5}})
            icon->add<Quad>(width, height, fontColor)->setPosition(x, y);
        if (ticked)
            icon->add<Quad>(3, 3, fontColor)->setPosition(2, 2);
        return icon;
    }
};

/// The box of one class's log, which counts its records.
class LogView::LogCheck : public Check {
public:
    LogCheck(Log& log, LogGroupView& view) : log(log), _view(view) {}

    void construct() override;
    /// The log's name, and how many records it keeps.
    void updateLabel() {
        const size_t count = log.getRecords().size();
        setLabel(count ? concat(log.name, " (", count, ")") : log.name);
    }

    Log& log;

private:
    LogGroupView& _view;
};

/// The check boxes of one package and of each of its classes.
class LogView::LogGroupView : public Sprite {
public:
    /// A box was ticked or unticked, once for each of the player's taps.
    Signal<LogGroupView&> onSelectionChanged;
    /// A record of a ticked log.
    Signal<const LogRecord&> onRecordAdded;
    /// A box was added, so the views below move down.
    Signal<> onResized;

    explicit LogGroupView(LogGroup& group) : _group(group) {}

    void construct() override {
        Sprite::construct();
        _groupCheck = make<Check>();
        _groupCheck->setName("log_group_" + _group.name);
        LogStyleFactory::instance().applyStyles(*_groupCheck);
        _groupCheck->setLabel(_group.name);
        addChild(_groupCheck);
        _groupCheck->signal_change.add(this, &LogGroupView::onGroupTicked);
        _group.onLogAdded.add(this, &LogGroupView::addLog);
        // The newest first; one that comes later goes at the end.
        for (const Ref<Log>& log : _group.getLogs() | std::views::reverse)
            addLog(*log);
    }

    const std::vector<Ref<LogCheck>>& logChecks() const { return _logChecks; }
    double viewHeight() const { return LINE_HEIGHT * (_logChecks.size() + 1); }

    /// The records of the ticked logs.
    void collect(std::vector<const LogRecord*>& records) const {
        for (const Ref<LogCheck>& check : _logChecks)
            if (check->isSelected())
                for (const Ref<LogRecord>& record : check->log.getRecords())
                    records.push_back(record.get());
    }

    /// How many records the ticked logs keep.
    size_t tickedCount() const {
        size_t count = 0;
        for (const Ref<LogCheck>& check : _logChecks)
            if (check->isSelected())
                count += check->log.getRecords().size();
        return count;
    }

    /// Keeps the group's box ticked exactly while all of its classes are.
    void onLogTicked() {
        if (_setting)
            return;
        _setting = true;
        _groupCheck->setSelected(std::ranges::all_of(_logChecks, &LogCheck::isSelected));
        _setting = false;
        onSelectionChanged.dispatch(*this);
    }

private:
    void addLog(Log& log) {
        Ref<LogCheck> check = make<LogCheck>(log, *this);
        check->setName(concat("log_", _group.name, "_", log.name));
        check->setX(20);
        check->setY(LINE_HEIGHT * (_logChecks.size() + 1));
        addChild(check);
        _logChecks.push_back(check);
        onResized.dispatch();
    }

    void onGroupTicked() {
        if (_setting)
            return;
        _setting = true;
        for (const Ref<LogCheck>& check : _logChecks)
            check->setSelected(_groupCheck->isSelected());
        _setting = false;
        onSelectionChanged.dispatch(*this);
    }

    LogGroup& _group;
    Ref<Check> _groupCheck;
    std::vector<Ref<LogCheck>> _logChecks;
    bool _setting = false;
};

void LogView::LogCheck::construct() {
    Check::construct();
    LogStyleFactory::instance().applyStyles(*this);
    updateLabel();
    signal_change.add(this, [this] { _view.onLogTicked(); });
    log.onRecordAdded.add(this, [this](LogRecord& record) {
        updateLabel();
        if (isSelected())
            _view.onRecordAdded.dispatch(record);
    });
}

LogView::LogView(Stage& stage) : _stage(stage) {}

LogView::~LogView() = default;

void LogView::construct() {
    Object::construct();
    _width = _stage.stageWidth() - 6;
    _height = static_cast<int>(_stage.stageHeight() * 0.35);

    _provider = std::make_unique<ConsoleCommandsProvider>();
    _provider->addCommands(consoleCommands());
    _provider->output();

    _panel = make<Sprite>();
    _panel->setName("log_console");
    _panel->setX(3);
    _panel->setY(3);
    Quad* background = _panel->add<Quad>(_width, _height, PANEL_COLOR);
    background->setAlpha(PANEL_ALPHA);

    addLogLists();
    addCommandLine();
    _panel->signal_touch.add(this, &LogView::onPanelTouched);

    LogAggregator::instance().onGroupAdded.add(this, &LogView::addGroupView);
    for (const Ref<LogGroup>& group : LogAggregator::instance().getLogs() | std::views::reverse)
        addGroupView(*group);
    _stage.signal_keyDown.add(this, &LogView::onKeyDown);
    collectRecords();
}

/// The names of the logs on the right, which tick them, and the lines of the ticked logs beside them.
void LogView::addLogLists() {
    _groupList = scroller(_width - LOG_NAMES_WIDTH, textPadding, LOG_NAMES_WIDTH, _height - 22);
    _groupList->setName("log_groups");
    _panel->addChild(_groupList);

    _logScroller = scroller(textPadding, textPadding, _width - LOG_NAMES_WIDTH - textPadding, _height - 23);
    _panel->addChild(_logScroller);
    _logList = make<Sprite>();
    _logList->setName("log_list");
    _logScroller->viewPort().addChild(_logList);
    _logScroller->signal_scroll.add(this, &LogView::showLabelsInSight);
}

/// The prompt and the input under the lines, in which a command is typed.
void LogView::addCommandLine() {
    const LogStyleFactory& style = LogStyleFactory::instance();
    Label* prompt = _panel->add<Label>();
    prompt->setTextFormat(style.monospaceFontFormat);
    prompt->setText(">");
    prompt->setX(textPadding);
    prompt->setY(_height - 21);

    _input = make<TextInput>();
    _input->setName("console_input");
    _input->setTextFormat({.size = FONT_SIZE, .color = style.fontColor});
    _input->setX(14);
    _input->setY(_height - 21);
    // It ends where the log names begin, whose last line lies level with it: a long command would run under
    // them.
    _input->setWidth(_width - LOG_NAMES_WIDTH - textPadding - _input->x());
    _input->setHeight(20);
    _panel->addChild(_input);
}

void LogView::dispose() {
    stopWatching();
    _panel->dispose();
    Object::dispose();
}

void LogView::onKeyDown(KeyEvent& event) {
    if (event.consumed)
        return;
    if (event.key == Key::Backquote) {
        event.consume();
        toggle();
        watchTheBackquote();
        return;
    }
    stopWatching();
    // The command line may have taken the key already; the console, above everything, acts on it too.
    if (_hidden)
        return;
    switch (event.key) {
    case Key::Enter: {
        event.consume();
        const std::string result = run(_input->text());
        _input->setText("");
        if (result.empty())
            hide();
        else
            showAnswer(result);
        break;
    }
    case Key::Up: putInInput(_provider->askPreviousCommand()), event.consume(); break;
    case Key::Down: putInInput(_provider->askNextCommand()), event.consume(); break;
    case Key::Tab: putInInput(_provider->askSimilarCommand(_input->text())), event.consume(); break;
    default: break;
    }
}

/// A line that fails answers why, each time, and stays in the input; its error goes on to the handler of
/// uncaught errors, which reports it. A server refusal of what it sends comes later, and answers likewise.
std::string LogView::run(const std::string& line) {
    const auto refused = [this, line](RPCCommandBase& command) {
        show();
        showAnswer(concat("the server refused ", command.errorTitle(), ": ", command.error()->message));
        // The developer may have typed on meanwhile.
        if (_input->text().empty())
            putInInput(line);
    };
    std::string result;
    try {
        core().commandManager->sendByHand({this, refused}, [&] { result = _provider->execute(line); });
    } catch (...) {
        showAnswer(messageOf(std::current_exception()));
        throw;
    }
    return result;
}

void LogView::showAnswer(const std::string& answer) {
    _lines = splitLines(answer);
    _answerLines = _lines.size();
    showLines();
    scrollToEnd();
}

void LogView::watchTheBackquote() {
    stopWatching();
    _typedInto = TextInput::focused();
    if (!_typedInto)
        return;
    _savedText = _typedInto->text();
    _typedInto->signal_change.add(this, &LogView::onInputChanged);
}

void LogView::stopWatching() {
    if (_typedInto)
        _typedInto->signal_change.remove(this, &LogView::onInputChanged);
    _typedInto.reset();
    _savedText.reset();
}

/// The backquote that toggles the console may also type itself into the field that then has the keyboard:
/// that is undone.
void LogView::onInputChanged() {
    const WeakRef<TextInput> input = _typedInto;
    const std::string saved = std::move(_savedText).value_or("");
    stopWatching();
    const std::string& text = input->text();
    if (text.size() == saved.size() + 1 &&
        std::ranges::count(text, '`') == std::ranges::count(saved, '`') + 1) {
        // The character went in where the caret stood, which moved one on: it goes back there.
        const int caret = input->caretIndex() - 1;
        input->setText(saved);
        input->setCaretIndex(caret);
    }
}

/// A click on a tick box or on the lines would take the focus from the command line, as any click beside a
/// text field does: the keys would type nowhere, Enter would run an empty line, and the field the line took
/// the keyboard from would not get it back when the console hides. The click stops short of the stage.
void LogView::onPanelTouched(TouchEvent& event) {
    if (event.getTouch(_panel.get(), TouchPhase::Began))
        event.stopPropagation();
    if (event.getTouch(_panel.get(), TouchPhase::Ended))
        _input->setFocus();
}

void LogView::putInInput(const std::optional<std::string>& line) {
    if (!line)
        return;
    _input->setText(*line);
    // The text may be the one typed already, which leaves the caret where it stood.
    _input->setCaretIndex(static_cast<int>(line->size()));
}

void LogView::toggle() {
    if (_hidden)
        show();
    else
        hide();
}

void LogView::show() {
    _stage.addChild(_panel);
    _hidden = false;
    _input->setFocus();
}

void LogView::hide() {
    _input->clearFocus();
    _hidden = true;
    _stage.removeChild(_panel.get());
}

void LogView::addGroupView(LogGroup& group) {
    Ref<LogGroupView> view = make<LogGroupView>(group);
    view->setX(4);
    view->onSelectionChanged.add(this, [this](LogGroupView&) { collectRecords(); });
    view->onRecordAdded.add(this, &LogView::appendRecord);
    view->onResized.add(this, &LogView::showLines);
    _groupList->viewPort().addChild(view);
    _groups.push_back(view);
    showLines();
}

void LogView::collectRecords() {
    std::vector<const LogRecord*> records;
    for (const Ref<LogGroupView>& group : _groups)
        group->collect(records);
    std::ranges::stable_sort(records, [](const LogRecord* a, const LogRecord* b) {
        return LogRecord::compareFunction(*a, *b) < 0;
    });
    _lines.clear();
    _answerLines = 0;
    for (const LogRecord* record : records)
        _lines.push_back(record->toString());
    if (_panel->parent())
        _stage.addChild(_panel);
    showLines();
    scrollToEnd();
}

void LogView::appendRecord(const LogRecord& record) {
    // A developer who has scrolled up to read stays where they are.
    const bool atEnd = _logScroller->verticalScrollPosition() >= _logScroller->maxVerticalScrollPosition();
    _lines.push_back(record.toString());
    // The ticked logs drop their oldest lines, and so does the list: an answer above them goes once more
    // lines than they keep have come after it.
    size_t kept = _answerLines;
    for (const Ref<LogGroupView>& group : _groups)
        kept += group->tickedCount();
    if (_lines.size() > kept) {
        const size_t dropped = _lines.size() - kept;
        _lines.erase(_lines.begin(), _lines.begin() + static_cast<std::ptrdiff_t>(dropped));
        _answerLines -= std::min(_answerLines, dropped);
    }
    showLines();
    if (atEnd)
        scrollToEnd();
}

/// Lays the group views out one under another, and the lines in labels one under another.
void LogView::showLines() {
    double y = 0;
    for (const Ref<LogGroupView>& group : _groups) {
        group->setY(y);
        y += group->viewHeight();
    }
    const std::vector<std::string> texts = labelTexts(_lines);
    while (_logLabels.size() > texts.size()) {
        _logList->removeChild(_logLabels.back().get(), true);
        _logLabels.pop_back();
    }
    while (_logLabels.size() < texts.size()) {
        Label* label = _logList->add<Label>();
        label->setTextFormat(LogStyleFactory::instance().monospaceFontFormat);
        label->setWordWrap(true);
        label->setWidth(_logScroller->width());
        _logLabels.emplace_back(label);
    }
    double top = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        Label& label = *_logLabels[i];
        label.setText(texts[i]);
        label.setY(top);
        label.validate();
        top += label.height();
    }
    announceResize(*_logList);
    showLabelsInSight();
}

/// A label is a picture of its text, drawn when it is first shown: a ticked class of battle listings holds
/// thousands of rows, and the pictures of all of them would take seconds and hundreds of megabytes.
void LogView::showLabelsInSight() {
    const double top = _logScroller->verticalScrollPosition();
    const double bottom = top + _logScroller->height();
    for (const Ref<Label>& label : _logLabels)
        label->setVisible(label->y() < bottom && label->y() + label->height() > top);
}

void LogView::scrollToEnd() {
    _logScroller->scrollToPosition(UNSET, std::numeric_limits<double>::max());
}

} // namespace velmora
