#pragma once

#include "display/sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class ConsoleCommandsProvider;
class Label;
class ScrollContainer;
class LogGroup;
struct LogRecord;
class Stage;
class TextInput;
struct KeyEvent;
struct TouchEvent;

/// The developer's console: the log lines of the ticked classes across the top of the screen, and a command
/// line below them. Backquote shows and hides it.
class LogView : public Object {
public:
    static constexpr int textPadding = 4;
    static constexpr int inputHeight = 18;
    static constexpr int LOG_NAMES_WIDTH = 230;

    explicit LogView(Stage& stage);
    ~LogView() override;
    void dispose() override;

    bool isShown() const { return !_hidden; }
    Sprite& graphics() const { return *_panel; }
    TextInput& input() const { return *_input; }
    /// What the log list shows, one line each.
    const std::vector<std::string>& lines() const { return _lines; }

protected:
    void construct() override;

private:
    class LogCheck;
    class LogGroupView;

    void addLogLists();
    void addCommandLine();
    void onKeyDown(KeyEvent& event);
    /// The typed line's answer.
    std::string run(const std::string& line);
    /// In place of the log, until the ticked logs' lines replace it.
    void showAnswer(const std::string& answer);
    void toggle();
    void show();
    void hide();
    void watchTheBackquote();
    void stopWatching();
    void onInputChanged();
    void onPanelTouched(TouchEvent& event);
    void putInInput(const std::optional<std::string>& line);
    void addGroupView(LogGroup& group);
    void collectRecords();
    void appendRecord(const LogRecord& record);
    void showLines();
    void showLabelsInSight();
    void scrollToEnd();

    Stage& _stage;
    std::unique_ptr<ConsoleCommandsProvider> _provider;
    Ref<Sprite> _panel;
    Ref<ScrollContainer> _groupList;
    Ref<ScrollContainer> _logScroller;
    /// The lines, in labels of a few hundred rows at most, so that each is drawn sharp.
    Ref<Sprite> _logList;
    std::vector<Ref<Label>> _logLabels;
    Ref<TextInput> _input;
    std::vector<Ref<LogGroupView>> _groups;
    std::vector<std::string> _lines;
    /// The lines of the command's answer that the list shows first, until the ticked logs' lines replace it.
    size_t _answerLines = 0;
    int _width = 0;
    int _height = 0;
    bool _hidden = true;
    /// The field that has the keyboard after the backquote: the command line shown, or the one that gets the
    /// keyboard back when the console hides. The key may type itself into it.
    WeakRef<TextInput> _typedInto;
    /// Its text before the backquote.
    std::optional<std::string> _savedText;
};

} // namespace velmora
