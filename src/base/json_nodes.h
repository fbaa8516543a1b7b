#pragma once

#include "base/json.h"

namespace velmora {

// The storage behind `Json`, shared by its reader, writer and accessors.

struct Json::Node {
    int holders = 1;
    /// The `jsonChangeMark` of the latest change to this array or object, or of its making.
    uint32_t changed = jsonChangeMark();
};

struct Json::StringNode : Node {
    std::string text;
};

struct Json::ArrayNode : Node {
    std::vector<Json> elements;
};

struct Json::ObjectNode : Node {
    std::vector<JsonMember> members;
    /// An open-addressed table of positions plus one. Small objects have none and are searched in order.
    std::vector<uint32_t> slots;

    JsonMember* find(std::string_view key);
    void put(std::string_view key, Json value);
    /// For a key that `find` has not found.
    void add(std::string_view key, Json value);

private:
    uint32_t& slotOf(std::string_view key);
    void rebuildSlots();
};

} // namespace velmora
