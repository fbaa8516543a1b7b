#pragma once

// The records that a window keeps of its opening and its clicks; stash.h is the event log that sends them.

#include "base/json.h"

#include <string>

namespace velmora {

/// The payload of one event. It starts with "playTime", and its copies share their keys.
class StashEventParams {
public:
    StashEventParams();

    /// Takes over every key of the value.
    StashEventParams& setPayload(const Json& value);
    const Json& serialize() const { return _data; }

protected:
    Json _data;
};

/// The statistics record of a window, or of the click that led to one. A nameless one stands for no source.
class PopupStashEventParams : public StashEventParams {
public:
    PopupStashEventParams() = default;
    explicit PopupStashEventParams(const std::string& windowName) { setWindowName(windowName); }

    std::string windowName() const { return _data["windowName"].asString(); }
    std::string buttonName() const { return _data["buttonName"].asString(); }
    std::string actionType() const { return _data["actionType"].asString(); }
    void setWindowName(const std::string& name) { _data.set("windowName", name); }
    void setButtonName(const std::string& name) { _data.set("buttonName", name); }
    void setActionType(const std::string& type) { _data.set("actionType", type); }
    /// Notes the window, button and action that led here.
    void setPrevious(const PopupStashEventParams& source);
};

/// A click outside any window.
class TutorialStashEventParams : public StashEventParams {
public:
    explicit TutorialStashEventParams(const std::string& name) { _data.set("buttonName", name); }
};

} // namespace velmora
