#pragma once

#include <vector>

namespace velmora {
class Json;
}

namespace velmora::battle {

/// One thing that the player did, stamped so that a replay can do it between the same two events.
struct InputEventDescription {
    /// An `unknown` event is never written and does nothing when it is replayed.
    enum class Act { cast, custom, teamCustom, autoToggled, unknown };

    double time = 0;
    Act act = Act::unknown;
    /// The acting unit's id, for `cast` and `custom`.
    int hero = 0;
    /// How many events the timeline had run.
    int i = 0;
    /// The action's id, for `custom` and `teamCustom`.
    int id = 0;

    Json toJSON() const;

    bool operator==(const InputEventDescription&) const = default;
};

using InputEventList = std::vector<InputEventDescription>;

/// Converts recorded input to and from the flat array that results carry.
struct InputParser {
    static Json encode(const InputEventList& list);
    /// Appends the events of the flat form, or of the older list of objects. False when it is neither.
    static bool parse(const Json& raw, InputEventList& list);
};

} // namespace velmora::battle
