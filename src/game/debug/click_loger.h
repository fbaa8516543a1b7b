#pragma once

#include "base/json.h"
#include "base/object.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Stage;
class Thread;
struct PointerInput;

/// One recorded tap or game event.
struct RecordEvent {
    /// Milliseconds since the record before it.
    int time = 0;
    /// "click", "guiState", "tutorialCondition", "completeLoading" or "dialogOpen".
    std::string event;
    /// A click's stage coordinates; empty for the others.
    std::vector<Json> params;

    std::string toString() const;
};

/// Records taps with the game events that follow them, and replays them: the taps of each group are put in
/// again until the event that followed them comes back, so a replay goes at the game's own pace.
class ClickLoger : public Object {
public:
    struct DelayedClick {
        double x = 0;
        double y = 0;
        /// Seconds until the tap goes in.
        double delay = 0;
        bool injected = false;
    };

    static constexpr double CLICK_DELAY = 0.15;
    /// A click this close to the state events before it came before them: they are what it caused.
    static constexpr int CAUSE_WINDOW_MS = 15;

    explicit ClickLoger(Stage& stage, std::string recordData = {});
    ~ClickLoger() override;

    /// Null while there is none.
    static ClickLoger* instance();

    static void startRecording();
    static void stopRecording();
    static void startReplay();
    static void trigger_guiState();
    static void trigger_tutorialCondition();
    static void trigger_completeLoading(Thread* loader);
    static void trigger_dialogOpen(std::string_view nodeName);

    const std::vector<RecordEvent>& records() const { return _records; }
    const std::vector<DelayedClick>& queue() const { return _queue; }
    void advanceTime(double seconds);

    void addRecord(const std::string& event, std::vector<Json> params, std::optional<int> timeStamp = {});
    void trigger(const std::string& event, const std::vector<Json>& params = {});

protected:
    void construct() override;

private:
    void onTouch(const PointerInput& touch);
    void replayNext();

    Stage& _stage;
    std::string _recordData;
    std::vector<RecordEvent> _replayQueue;
    std::optional<RecordEvent> _eventToWait;
    int64_t _lastEventTime = -1;
    bool _recording = false;
    int _touchPointID = -1;
    std::vector<DelayedClick> _queue;
    std::vector<RecordEvent> _records;
    /// The replay has queued its last taps, which no event will clear.
    bool _replayUsedUp = false;
};

} // namespace velmora
