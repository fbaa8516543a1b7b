#pragma once

#include "base/json.h"

#include <string>

namespace velmora {

/// What a task says to the player, read from the "view" of its row.
struct TutorialMessageEntry {
    static constexpr int DIRECTION_LEFT = 0;
    static constexpr int DIRECTION_RIGHT = 1;
    static constexpr int DIRECTION_AUTO = -1;

    /// Without a view, every field keeps its default.
    explicit TutorialMessageEntry(const Json& view = {}, bool hidePanel = false);

    int id = 0;
    std::string text;
    std::string icon;
    /// "top right", "center", "30%,60%"; may also hold "directionLeft" or "directionRight".
    std::string position;
    bool needButton = false;
    /// The text stands without its speech panel.
    bool hidePanel = false;
    int direction = DIRECTION_AUTO;
};

} // namespace velmora
