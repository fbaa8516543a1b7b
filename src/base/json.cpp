#include "base/json.h"

#include "base/collections.h"
#include "base/json_nodes.h"
#include "base/numbers.h"

#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>

namespace velmora {
namespace {

constexpr size_t MOST_UNINDEXED_MEMBERS = 16;

/// Counts the changes to arrays and objects, from every thread.
std::atomic<uint32_t> changes = 0;

uint32_t nextChange() {
    return changes.fetch_add(1, std::memory_order_relaxed) + 1;
}

int64_t indexFromKey(std::string_view key) {
    int64_t index = -1;
    const char* end = key.data() + key.size();
    return std::from_chars(key.data(), end, index).ptr == end ? index : -1;
}

} // namespace

uint32_t& Json::ObjectNode::slotOf(std::string_view key) {
    size_t mask = slots.size() - 1;
    size_t slot = std::hash<std::string_view>()(key) & mask;
    while (slots[slot] && members[slots[slot] - 1].key != key)
        slot = (slot + 1) & mask;
    return slots[slot];
}

void Json::ObjectNode::rebuildSlots() {
    slots.assign(std::bit_ceil(members.capacity() * 2 + 2), 0);
    for (uint32_t i = 0; i < members.size(); ++i)
        slotOf(members[i].key) = i + 1;
}

JsonMember* Json::ObjectNode::find(std::string_view key) {
    if (slots.empty() && members.size() <= MOST_UNINDEXED_MEMBERS) {
        // Most keys that differ differ in length or in their first letter, which spares a comparison call.
        for (JsonMember& member : members)
            if (member.key.size() == key.size() && (key.empty() || member.key.front() == key.front()) &&
                member.key == key)
                return &member;
        return nullptr;
    }
    if (slots.size() <= members.size() * 2)
        rebuildSlots();
    uint32_t position = slotOf(key);
    return position ? &members[position - 1] : nullptr;
}

void Json::ObjectNode::put(std::string_view key, Json value) {
    if (slots.empty() && members.size() <= MOST_UNINDEXED_MEMBERS) {
        if (JsonMember* member = find(key))
            member->value = std::move(value);
        else
            members.emplace_back(std::string(key), std::move(value));
        return;
    }
    // One probe finds the member or the slot that a new one takes.
    if (slots.size() <= members.size() * 2)
        rebuildSlots();
    uint32_t& slot = slotOf(key);
    if (slot) {
        members[slot - 1].value = std::move(value);
        return;
    }
    members.emplace_back(std::string(key), std::move(value));
    slot = static_cast<uint32_t>(members.size());
}

void Json::ObjectNode::add(std::string_view key, Json value) {
    if (!slots.empty())
        slotOf(key) = static_cast<uint32_t>(members.size() + 1);
    members.emplace_back(std::string(key), std::move(value));
}

Json::Json(Type type, Node* node) : _type(type) {
    _payload.node = node;
}

Json::Json(std::string_view text) : Json(Type::String, new StringNode{{}, std::string(text)}) {}

Json::Json(const Json& other) noexcept : _type(other._type), _payload(other._payload) {
    if (_type >= Type::String)
        ++_payload.node->holders;
}

Json& Json::operator=(Json other) & noexcept {
    std::swap(_type, other._type);
    std::swap(_payload, other._payload);
    return *this;
}

void Json::releaseNode() noexcept {
    if (--_payload.node->holders > 0)
        return;
    if (isString())
        delete static_cast<StringNode*>(_payload.node);
    else if (isArray())
        delete static_cast<ArrayNode*>(_payload.node);
    else
        delete static_cast<ObjectNode*>(_payload.node);
}

const std::string& Json::text() const {
    return static_cast<StringNode*>(_payload.node)->text;
}

std::vector<Json>& Json::elements() const {
    if (!isArray())
        throw JsonError("Expected a JSON array but found " + dump().substr(0, 60));
    return static_cast<ArrayNode*>(_payload.node)->elements;
}

Json::ObjectNode& Json::objectNode() const {
    if (!isObject())
        throw JsonError("Expected a JSON object but found " + dump().substr(0, 60));
    return *static_cast<ObjectNode*>(_payload.node);
}

const std::vector<JsonMember>& Json::memberList() const {
    return objectNode().members;
}

Json Json::object() {
    return {Type::Object, new ObjectNode};
}

Json Json::object(std::initializer_list<JsonMember> members) {
    Json result = object();
    for (const JsonMember& member : members)
        result.set(member.key, member.value);
    return result;
}

Json Json::array(std::initializer_list<Json> elements) {
    return {Type::Array, new ArrayNode{{}, elements}};
}

Json::operator bool() const {
    if (isBool() || isNumber())
        return _payload.number != 0 && !std::isnan(_payload.number);
    return isString() ? !text().empty() : hasValue();
}

bool Json::asBool(bool fallback) const {
    return hasValue() ? bool(*this) : fallback;
}

double Json::asNumber(double fallback) const {
    if (isBool() || isNumber())
        return _payload.number;
    return isString() ? parseNumber(text()) : hasValue() ? NaN : fallback;
}

int Json::asInt(int fallback) const {
    return toInt32(asNumber(fallback));
}

uint32_t Json::asUint(uint32_t fallback) const {
    return toUint32(asNumber(fallback));
}

int64_t Json::asInt64(int64_t fallback) const {
    return hasValue() ? toInt64(asNumber()) : fallback;
}

std::string Json::asString(std::string_view fallback) const {
    if (!hasValue())
        return std::string(fallback);
    return isString() ? text() : isNumber() ? numberText(_payload.number) : dump();
}

std::vector<int> Json::asInts() const {
    return mapped(items(), [](const Json& item) { return item.asInt(); });
}

std::vector<double> Json::asNumbers() const {
    return mapped(items(), [](const Json& item) { return item.asNumber(); });
}

std::vector<std::string> Json::asStrings() const {
    return mapped(items(), [](const Json& item) { return item.asString(); });
}

Json Json::operator[](std::string_view key) const {
    if (isArray())
        return (*this)[indexFromKey(key)];
    const JsonMember* member = isObject() ? static_cast<ObjectNode*>(_payload.node)->find(key) : nullptr;
    return member ? member->value : Json();
}

Json Json::operator[](int64_t index) const {
    if (isObject())
        return (*this)[std::to_string(index)];
    return static_cast<size_t>(index) < size() ? elements()[index] : Json();
}

size_t Json::size() const {
    return isArray() ? elements().size() : isObject() ? objectNode().members.size() : 0;
}

std::vector<Json> Json::items() const {
    if (isObject())
        return mapped(objectNode().members, [](const JsonMember& member) { return member.value; });
    return isArray() ? elements() : std::vector<Json>();
}

std::vector<JsonMember> Json::members() const {
    if (isObject())
        return objectNode().members;
    std::vector<JsonMember> numbered;
    for (size_t i = 0; i < size(); ++i)
        numbered.push_back({std::to_string(i), elements()[i]});
    return numbered;
}

std::vector<std::string> Json::keys() const {
    return mapped(members(), [](const JsonMember& member) { return member.key; });
}

Json& Json::set(std::string_view key, Json value) {
    if (!hasValue())
        *this = object();
    if (value.isAbsent()) {
        remove(key);
        return *this;
    }
    ObjectNode& node = objectNode();
    JsonMember* member = node.find(key);
    if (!member) {
        node.add(key, std::move(value));
    } else {
        // Setting what a member holds already changes nothing, which those that keep stored texts rely on.
        const Json& present = member->value;
        if (present._type == value._type &&
            (value._type < Type::String ? std::bit_cast<uint64_t>(present._payload.number) ==
                                              std::bit_cast<uint64_t>(value._payload.number)
             : value.isString() ? present.text() == value.text()
                                : present._payload.node == value._payload.node))
            return *this;
        member->value = std::move(value);
    }
    _payload.node->changed = nextChange();
    return *this;
}

Json& Json::set(int64_t index, Json value) {
    if (!isArray())
        return set(std::to_string(index), std::move(value));
    if (index < 0)
        throw JsonError("Negative index " + std::to_string(index) + " into a JSON array");
    elements().resize(std::max<size_t>(size(), index + 1), nullptr);
    elements()[index] = std::move(value);
    _payload.node->changed = nextChange();
    return *this;
}

Json& Json::push(Json value) {
    if (!hasValue())
        *this = array();
    elements().push_back(std::move(value));
    _payload.node->changed = nextChange();
    return *this;
}

bool Json::remove(std::string_view key) {
    JsonMember* member = isObject() ? objectNode().find(key) : nullptr;
    if (!member)
        return false;
    ObjectNode& node = objectNode();
    node.members.erase(node.members.begin() + (member - node.members.data()));
    node.slots.clear();
    _payload.node->changed = nextChange();
    return true;
}

bool Json::remove(int64_t index) {
    if (!isArray())
        return remove(std::to_string(index));
    if (static_cast<size_t>(index) >= size())
        return false;
    elements().erase(elements().begin() + index);
    _payload.node->changed = nextChange();
    return true;
}

Json Json::objectAt(std::string_view key) {
    if (Json present = (*this)[key]; !present.hasValue() || (present.isArray() && present.empty()))
        set(key, object());
    return (*this)[key];
}

Json Json::objectAt(int64_t key) {
    return objectAt(std::to_string(key));
}

Json Json::arrayAt(std::string_view key) {
    if (!(*this)[key].hasValue())
        set(key, array());
    return (*this)[key];
}

Json& Json::merge(const Json& other) {
    for (const auto& [key, value] : other.members())
        set(key, value);
    return *this;
}

Json& Json::mergeDeep(const Json& other) {
    for (const auto& [key, value] : other.members()) {
        if (Json present = (*this)[key]; present.isObject() && value.isObject())
            present.mergeDeep(value);
        else
            set(key, value.clone());
    }
    return *this;
}

Json Json::clone() const {
    if (isArray())
        return mapped(elements(), [](const Json& element) { return element.clone(); });
    if (!isObject())
        return *this;
    Json copy = object();
    copy.objectNode().members = mapped(objectNode().members, [](const JsonMember& member) {
        return JsonMember{member.key, member.value.clone()};
    });
    return copy;
}

bool Json::operator==(const Json& other) const {
    if (_type != other._type || size() != other.size())
        return false;
    switch (_type) {
    case Type::Absent:
    case Type::Null: return true;
    case Type::Bool:
    case Type::Number: return _payload.number == other._payload.number;
    case Type::String: return text() == other.text();
    case Type::Array: return elements() == other.elements();
    case Type::Object: break;
    }
    return std::ranges::all_of(objectNode().members,
                               [&](const JsonMember& member) { return other[member.key] == member.value; });
}

uint32_t jsonChangeMark() {
    return changes.load(std::memory_order_relaxed);
}

bool changedSince(const Json& value, uint32_t mark) {
    if (!value.isArray() && !value.isObject())
        return false;
    // The count wraps around: a stamp less than half its range ahead of the mark is later.
    if (static_cast<int32_t>(value._payload.node->changed - mark) > 0)
        return true;
    if (value.isArray())
        return std::ranges::any_of(value.elements(),
                                   [&](const Json& element) { return changedSince(element, mark); });
    return std::ranges::any_of(value.objectNode().members,
                               [&](const JsonMember& member) { return changedSince(member.value, mark); });
}

} // namespace velmora
