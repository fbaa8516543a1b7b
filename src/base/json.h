#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velmora {

struct JsonMember;

/// Text that is not JSON, or a change to a value of the wrong kind.
struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A lenient handle to a JSON value. Reading never throws: a missing member is absent, which is not null.
///
/// Copies of a handle share their array or object; `clone` makes a separate one. Keys keep the order of
/// insertion. Handles are not safe to share between threads.
class Json {
public:
    enum class Type : uint8_t { Absent, Null, Bool, Number, String, Array, Object };

    Json() = default;
    Json(std::nullptr_t) : _type(Type::Null) {}
    template <class T>
        requires std::is_arithmetic_v<T>
    Json(T value)
        : _type(std::is_same_v<T, bool> ? Type::Bool : Type::Number), _payload{static_cast<double>(value)} {}
    Json(std::string_view text);
    Json(const char* text) : Json(std::string_view(text)) {}
    Json(const std::string& text) : Json(std::string_view(text)) {}
    template <class T>
    Json(const std::vector<T>& elements) : Json(array()) {
        for (const T& element : elements)
            push(Json(element));
    }

    Json(const Json& other) noexcept;
    Json(Json&& other) noexcept : _type(other._type), _payload(other._payload) { other._type = Type::Absent; }
    /// Only on named handles, since `json["key"] = 1` would change nothing. Use `set`.
    Json& operator=(Json other) & noexcept;
    ~Json() {
        if (_type >= Type::String)
            releaseNode();
    }

    static Json object();
    /// `Json::object({{"id", 3}, {"name", "Ada"}})`. Absent values are left out.
    static Json object(std::initializer_list<JsonMember> members);
    static Json array(std::initializer_list<Json> elements = {});

    /// Throws `JsonError`.
    static Json parse(std::string_view text);
    /// Compact text, or indented by that many spaces. Absent, NaN and infinity are written as null.
    std::string dump(int indent = 0) const;

    Type type() const { return _type; }
    bool isAbsent() const { return _type == Type::Absent; }
    bool isNull() const { return _type == Type::Null; }
    /// Neither absent nor null.
    bool hasValue() const { return _type > Type::Null; }
    bool isBool() const { return _type == Type::Bool; }
    bool isNumber() const { return _type == Type::Number; }
    bool isString() const { return _type == Type::String; }
    bool isArray() const { return _type == Type::Array; }
    bool isObject() const { return _type == Type::Object; }

    /// False for absent, null, false, 0, NaN and the empty text; true for every array and object.
    explicit operator bool() const;

    // The fallback stands in for absent and null only. Numbers may arrive as text or as Booleans.
    bool asBool(bool fallback = false) const;
    /// NaN for a text that spells no number, an array or an object.
    double asNumber(double fallback = 0) const;
    int asInt(int fallback = 0) const;
    uint32_t asUint(uint32_t fallback = 0) const;
    int64_t asInt64(int64_t fallback = 0) const;
    /// A text as it is; any other value as it is written.
    std::string asString(std::string_view fallback = {}) const;
    std::vector<int> asInts() const;
    std::vector<double> asNumbers() const;
    std::vector<std::string> asStrings() const;
    /// For logs: as `asString`, with "null" for no value.
    std::string toString() const { return asString("null"); }

    /// A member of an object. On an array, a key of digits is an index.
    Json operator[](std::string_view key) const;
    /// An element of an array. On an object, the member whose key is that number.
    Json operator[](int64_t index) const;
    bool has(std::string_view key) const { return !(*this)[key].isAbsent(); }
    /// The number of elements or members; 0 for anything else.
    size_t size() const;
    bool empty() const { return size() == 0; }

    // Snapshots, so the value may change while one is walked. Lists may arrive as objects, and the reverse.
    std::vector<Json> items() const;
    std::vector<JsonMember> members() const;
    std::vector<std::string> keys() const;
    /// Calls `visit(key, value)` for each member of an object in order, without a snapshot: the visit must
    /// not change the object. Nothing for other values.
    template <class Visit>
    void forEachMember(Visit visit) const;

    /// Sets a member, or removes it when the value is absent. A handle with no value becomes an object.
    Json& set(std::string_view key, Json value);
    /// Sets an element of an array (filling a gap with nulls), or the member of an object with that number.
    Json& set(int64_t index, Json value);
    /// Appends an element. A handle with no value becomes an array.
    Json& push(Json value);
    bool remove(std::string_view key);
    bool remove(int64_t index);

    /// The object under a key, made if there is none: `player.objectAt("inventory").set("gold", 5)`.
    Json objectAt(std::string_view key);
    Json objectAt(int64_t key);
    Json arrayAt(std::string_view key);

    /// Takes over another object's members, replacing those of the same key.
    Json& merge(const Json& other);
    /// As `merge`, but where both hold an object under a key, those two are merged in the same way.
    Json& mergeDeep(const Json& other);
    Json clone() const;

    /// Deep equality, whatever the order of keys.
    bool operator==(const Json& other) const;

private:
    friend class JsonBuilder;
    friend class JsonWriter;
    friend bool changedSince(const Json& value, uint32_t mark);
    struct Node;
    struct StringNode;
    struct ArrayNode;
    struct ObjectNode;

    Json(Type type, Node* node);
    void releaseNode() noexcept;
    const std::string& text() const;
    std::vector<Json>& elements() const;
    ObjectNode& objectNode() const;
    const std::vector<JsonMember>& memberList() const;

    Type _type = Type::Absent;
    union {
        double number;
        Node* node;
    } _payload{};
};

struct JsonMember {
    std::string key;
    Json value;
};

template <class Visit>
void Json::forEachMember(Visit visit) const {
    if (isObject())
        for (const JsonMember& member : memberList())
            visit(std::string_view(member.key), member.value);
}

// Tells whether a value has changed without writing it out, for whoever keeps values and their stored texts
// side by side.

/// A point in the history of changes to arrays and objects, for `changedSince`.
uint32_t jsonChangeMark();

/// Whether a member or element of the value, or of any array or object within it, has been set, pushed or
/// removed since the mark, or the value was made after it. A change that was undone still counts.
bool changedSince(const Json& value, uint32_t mark);

} // namespace velmora
