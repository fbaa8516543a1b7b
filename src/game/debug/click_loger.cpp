/*
 * Keeps a list of touches and game events, and plays such a list back as injected taps.
 * Construction connects the touch, frame and loading signals and reads the record text into the
 * list through addRecord(). Events meet in trigger(), which stores them while recording and
 * otherwise compares them with the one the replay waits for. A match empties the tap queue and
 * lets replayNext() load the next group, while advanceTime() puts the queued taps in frame by
 * frame.
 */
#include "game/debug/click_loger.h"

#include "base/scheduler.h"
#include "base/strings.h"
#include "display/stage.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_loader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ranges>

namespace velmora {

namespace {

ClickLoger* current = nullptr;

bool isStateEvent(const std::string& event) {
    return event == "dialogOpen" || event == "guiState" || event == "tutorialCondition";
}

/// A number equals its decimal text.
bool looselyEqual(const Json& a, const Json& b) {
    return a.toString() == b.toString();
}

// Takes the field only when the whole of it is a decimal int: "120" gives 120, while "12a", an
// empty field or a number too large for int gives nothing.
std::optional<int> timeStampOf(std::string_view field) {
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

void trace(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

std::string RecordEvent::toString() const {
    std::vector<std::string> texts;
    for (const Json& param : params)
        texts.push_back(param.toString());
    return concat(time, ' ', event, ' ', join(texts, ","));
}

ClickLoger::ClickLoger(Stage& stage, std::string recordData)
    : _stage(stage), _recordData(std::move(recordData)) {}

// A later instance may have taken over `current`, so only a pointer to this one is cleared.
ClickLoger::~ClickLoger() {
    if (current == this)
        current = nullptr;
}

ClickLoger* ClickLoger::instance() {
    return current;
}

void ClickLoger::construct() {
    Object::construct();
    current = this;
    _stage.signal_touchInput.add(this, &ClickLoger::onTouch);
    _stage.signal_enterFrame.add(this, &ClickLoger::advanceTime);
    AssetStorage::instance().globalLoader->eventComplete.add(this, &ClickLoger::trigger_completeLoading);
    for (const std::string& line : split(_recordData, "\r\n")) {
        if (line.empty())
            continue;
        // "120 click 30,40" gives the fields "120", "click" and "30,40", and the last is split
        // again into two text parameters.
        const std::vector<std::string> fields = split(line, " ");
        std::vector<Json> params;
        if (fields.size() > 2)
            for (const std::string& param : split(fields[2], ","))
                params.emplace_back(param);
        addRecord(fields.size() > 1 ? fields[1] : "", std::move(params), timeStampOf(fields[0]));
    }
    _recording = false;
}

void ClickLoger::startRecording() {
    if (current)
        current->_recording = true;
}

void ClickLoger::stopRecording() {
    if (current)
        current->_recording = false;
}

void ClickLoger::startReplay() {
    if (!current)
        return;
    // Stored newest first, so that replayNext() takes the oldest record cheaply from the back. It
    // is a copy, so the same records can be replayed again.
    current->_replayQueue.assign(current->_records.rbegin(), current->_records.rend());
    current->replayNext();
}

void ClickLoger::trigger_guiState() {
    if (current)
        current->trigger("guiState");
}

void ClickLoger::trigger_tutorialCondition() {
    if (current)
        current->trigger("tutorialCondition");
}

void ClickLoger::trigger_completeLoading(Thread*) {
    if (current)
        current->trigger("completeLoading");
}

// Like the other state events, without the node's name: a replay waits for whichever window comes next.
void ClickLoger::trigger_dialogOpen(std::string_view) {
    if (current)
        current->trigger("dialogOpen");
}

// One touch is followed at a time, and recorded once, where it ends: a drag counts as a click there.
void ClickLoger::onTouch(const PointerInput& touch) {
    if (!_recording) {
        // -1 means that no touch is followed. A touch that began under recording is forgotten
        // here, so its end is not recorded later.
        _touchPointID = -1;
    } else if (_touchPointID >= 0) {
        if (touch.id == _touchPointID && touch.phase == TouchPhase::Ended) {
            addRecord("click", {touch.x, touch.y});
            _touchPointID = -1;
        }
    } else if (touch.phase == TouchPhase::Began) {
        _touchPointID = touch.id;
    }
}

void ClickLoger::addRecord(const std::string& event, std::vector<Json> params, std::optional<int> timeStamp) {
    RecordEvent record{.time = 20, .event = event, .params = std::move(params)};
    if (!timeStamp) {
        const int64_t now = Scheduler::instance().now();
        // -1 marks that no record has been timed by the clock yet, so the first one gets 0 and
        // each later one the gap since the one before.
        record.time = _lastEventTime == -1 ? 0 : static_cast<int>(now - _lastEventTime);
        _lastEventTime = now;
    }
    auto position = _records.end();
    if (event == "click" && !_records.empty() && record.time <= CAUSE_WINDOW_MS) {
        // Moves the click ahead of the state events it caused. After guiState (200 ms) and
        // dialogOpen (3 ms), a click at 5 ms steps over dialogOpen, then over guiState, whose long
        // gap marks the start of the burst, and lands before both. An event of another kind also
        // ends the walk.
        while (position != _records.begin() && isStateEvent(std::prev(position)->event)) {
            --position;
            if (position->time > CAUSE_WINDOW_MS)
                break;
        }
    }
    _records.insert(position, std::move(record));
}

// Queues clicks up to the next record of another kind, which becomes the event to wait for. Clicks
// at the end of the list have no such event, so `_replayUsedUp` tells advanceTime() to finish
// them.
void ClickLoger::replayNext() {
    while (!_replayQueue.empty()) {
        RecordEvent record = std::move(_replayQueue.back());
        _replayQueue.pop_back();
        if (record.event != "click") {
            trace("replay wait for " + record.toString());
            _eventToWait = std::move(record);
            _replayUsedUp = false;
            return;
        }
        const int x = static_cast<int>(record.params.at(0).asNumber());
        const int y = static_cast<int>(record.params.at(1).asNumber());
        trace(concat("replay click ", x, " ", y));
        _queue.push_back({double(x), double(y), CLICK_DELAY});
    }
    _replayUsedUp = true;
}

void ClickLoger::trigger(const std::string& event, const std::vector<Json>& params) {
    if (_recording) {
        addRecord(event, params);
        return;
    }
    if (!_eventToWait || _eventToWait->event != event)
        return;
    if (!std::ranges::equal(_eventToWait->params, params, looselyEqual))
        return;
    // Both are cleared before replayNext(), which appends the next group's taps and sets a new
    // event only if one is left. Clearing afterwards would lose them.
    _queue.clear();
    _eventToWait.reset();
    replayNext();
}

void ClickLoger::advanceTime(double seconds) {
    for (size_t i = 0; i < _queue.size(); ++i) {
        DelayedClick& click = _queue[i];
        click.delay -= seconds;
        if (click.delay >= 0)
            continue;
        // Fingers count from 1 here; 0 is the mouse.
        const int finger = static_cast<int>(i) + 1;
        const Point point{click.x, click.y};
        _stage.injectTouch(finger, TouchPhase::Began, point);
        _stage.injectTouch(finger, TouchPhase::Ended, point);
        // Taps repeat until the queue is cleared, further apart the later they stand in it: the
        // first every 0.15 s, the second every 0.30 s.
        click.delay = CLICK_DELAY * static_cast<double>(i + 1);
        click.injected = true;
    }
    // The last group of a replay has no event to release it: its taps go in once, and then the queue goes.
    if (_replayUsedUp && std::ranges::all_of(_queue, &DelayedClick::injected)) {
        _queue.clear();
        _replayUsedUp = false;
    }
}

} // namespace velmora
