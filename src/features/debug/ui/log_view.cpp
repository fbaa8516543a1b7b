#include "features/debug/ui/log_view.h"

#include "base/strings.h"
#include "controls/button.h"
#include "controls/scroller.h"
#include "controls/text_input.h"
#include "display/image.h"
#include "display/stage.h"
#include "features/debug/model/console_commands_provider.h"
#include "features/debug/model/log_aggregator.h"
#include "features/debug/ui/console_commands.h"
#include "platform/input.h"

#include <algorithm>
#include <array>
#include <limits>
#include <ranges>

namespace velmora {

namespace {

constexpr Color FONT_COLOR = 0x9FD8FF;
constexpr Color DISABLED_COLOR = 0x8A8A8A;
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

/// A light frame of 7 pixels, with a dot of 3 inside when ticked.
Ref<Sprite> box(bool ticked) {
    Ref<Sprite> icon = make<Sprite>();
    for (const auto& [x, y, width, height] :
         {std::array{0, 0, 7, 1}, {0, 6, 7, 1}, {0, 1, 1, 5}, {6, 1, 1, 5}})
        icon->add<Quad>(width, height, FONT_COLOR)->setPosition(x, y);
    if (ticked)
        icon->add<Quad>(3, 3, FONT_COLOR)->setPosition(2, 2);
    return icon;
}

Ref<ScrollContainer> scroller(double x, double y, double width, double height) {
    Ref<ScrollContainer> container = make<ScrollContainer>();
    container->setPosition(x, y);
    container->setWidth(width);
    container->setHeight(height);
    container->setClipContent(true);
    return container;
}

Ref<Check> makeCheck(const std::string& name) {
    Ref<Check> check = make<Check>();
    check->setName(name);
    check->setIcons(box(false), box(true));
    check->setLabelFormats(format(DISABLED_COLOR), format(FONT_COLOR));
    check->setGap(3);
    return check;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

/// The check boxes of one package and of each of its classes.
class LogView::LogGroupView : public Sprite {
public:
    LogGroupView(LogView& owner, LogGroup& group) : _owner(owner), _group(group) {}

    void construct() override {
        Sprite::construct();
        _groupCheck = makeCheck("log_group_" + _group.name);
        _groupCheck->setLabel(_group.name);
        addChild(_groupCheck);
        _groupCheck->signal_change.add(this, &LogGroupView::onGroupTicked);
        _group.onLogAdded.add(this, &LogGroupView::addLog);
        // The newest first; one that comes later goes at the end.
        for (const Ref<Log>& log : _group.getLogs() | std::views::reverse)
            addLog(*log);
    }

    double viewHeight() const { return LINE_HEIGHT * (_checks.size() + 1); }

    /// The records of the ticked logs.
    void collect(std::vector<const LogRecord*>& records) const {
        for (const auto& [log, check] : _checks)
            if (check->isSelected())
                for (const Ref<LogRecord>& record : log->getRecords())
                    records.push_back(record.get());
    }

    /// How many records the ticked logs keep.
    size_t tickedCount() const {
        size_t count = 0;
        for (const auto& [log, check] : _checks)
            if (check->isSelected())
                count += log->getRecords().size();
        return count;
    }

private:
    void addLog(Log& log) {
        Ref<Check> check = makeCheck(concat("log_", _group.name, "_", log.name));
        check->setX(20);
        check->setY(LINE_HEIGHT * (_checks.size() + 1));
        addChild(check);
        _checks.emplace_back(&log, check);
        label(log, *check);
        check->signal_change.add(this, [this] { onLogTicked(); });
        log.onRecordAdded.add(this, [this, &log, box = check.get()](LogRecord& record) {
            label(log, *box);
            if (box->isSelected())
                _owner.appendRecord(record);
        });
        _owner.showLines();
    }

    static void label(const Log& log, Check& check) {
        const size_t count = log.getRecords().size();
        check.setLabel(count ? concat(log.name, " (", count, ")") : log.name);
    }

    void onGroupTicked() {
        if (_setting)
            return;
        _setting = true;
        for (auto& [log, check] : _checks)
            check->setSelected(_groupCheck->isSelected());
        _setting = false;
        _owner.collectRecords();
    }

    void onLogTicked() {
        if (_setting)
            return;
        _setting = true;
        _groupCheck->setSelected(
            std::ranges::all_of(_checks, [](const auto& entry) { return entry.second->isSelected(); }));
        _setting = false;
        _owner.collectRecords();
    }

    LogView& _owner;
    LogGroup& _group;
    Ref<Check> _groupCheck;
    std::vector<std::pair<Log*, Ref<Check>>> _checks;
    bool _setting = false;
};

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

    _groupList = scroller(_width - LOG_NAMES_WIDTH, textPadding, LOG_NAMES_WIDTH, _height - 22);
    _panel->addChild(_groupList);

    _logScroller = scroller(textPadding, textPadding, _width - LOG_NAMES_WIDTH - textPadding, _height - 23);
    _panel->addChild(_logScroller);
    _logList = make<Label>();
    _logList->setName("log_list");
    _logList->setTextFormat(format(FONT_COLOR));
    _logScroller->viewPort().addChild(_logList);

    Label* prompt = _panel->add<Label>();
    prompt->setTextFormat(format(FONT_COLOR));
    prompt->setText(">");
    prompt->setX(textPadding);
    prompt->setY(_height - 21);

    _input = make<TextInput>();
    _input->setName("console_input");
    _input->setTextFormat({.size = FONT_SIZE, .color = FONT_COLOR});
    _input->setX(14);
    _input->setY(_height - 21);
    _input->setWidth(_width - 20);
    _input->setHeight(20);
    _panel->addChild(_input);
    _input->signal_change.add(this, &LogView::onInputChanged);

    LogAggregator::instance().onGroupAdded.add(this, &LogView::addGroupView);
    for (const Ref<LogGroup>& group : LogAggregator::instance().getLogs() | std::views::reverse)
        addGroupView(*group);
    _stage.signal_keyDown.add(this, &LogView::onKeyDown);
    collectRecords();
}

void LogView::dispose() {
    _panel->dispose();
    Object::dispose();
}

void LogView::onKeyDown(KeyEvent& event) {
    if (event.consumed)
        return;
    if (event.key == Key::Backquote) {
        _savedText = _input->text();
        event.consume();
        toggle();
        return;
    }
    _savedText.reset();
    // The command line may have taken the key already; the console, above everything, acts on it too.
    if (_hidden)
        return;
    switch (event.key) {
    case Key::Enter: {
        const std::string result = _provider->execute(_input->text());
        _input->setText("");
        event.consume();
        if (result.empty()) {
            hide();
        } else {
            _lines = splitLines(result);
            _answerLines = _lines.size();
            showLines();
            scrollToEnd();
        }
        break;
    }
    case Key::Up: putInInput(_provider->askPreviousCommand()), event.consume(); break;
    case Key::Down: putInInput(_provider->askNextCommand()), event.consume(); break;
    case Key::Tab: putInInput(_provider->askSimilarCommand(_input->text())), event.consume(); break;
    default: break;
    }
}

/// The backquote that toggles the console may also type itself into the command line: that is undone.
void LogView::onInputChanged() {
    if (!_savedText)
        return;
    const std::string saved = std::move(*_savedText);
    _savedText.reset();
    const std::string& text = _input->text();
    if (text.size() == saved.size() + 1 &&
        std::ranges::count(text, '`') == std::ranges::count(saved, '`') + 1)
        _input->setText(saved);
}

void LogView::putInInput(const std::optional<std::string>& line) {
    if (line)
        _input->setText(*line);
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
    Ref<LogGroupView> view = make<LogGroupView>(*this, group);
    view->setX(4);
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

/// Lays the group views out one under another and shows the newest lines that fit.
void LogView::showLines() {
    double y = 0;
    for (const Ref<LogGroupView>& group : _groups) {
        group->setY(y);
        y += group->viewHeight();
    }
    std::string text;
    for (size_t i = 0; i < _lines.size(); ++i)
        text += concat(i ? "\n" : "", _lines[i]);
    _logList->setText(text);
}

void LogView::scrollToEnd() {
    _logScroller->scrollToPosition(UNSET, std::numeric_limits<double>::max());
}

} // namespace velmora
