#pragma once

#include "base/json.h"

#include <concepts>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velmora {

/// What a type shows of its public members, its own and those it inherits, so that they can be asked for
/// and copied by name. A type takes part by giving `static const MemberTable& memberTable()`.
struct MemberTable {
    enum class Kind { Data, Constant, ReadWrite, ReadOnly, WriteOnly, Method };

    struct Member {
        std::string name;
        Kind kind = Kind::Data;
        /// The declared type's qualified name; a vector's is "Vector.<" its element's ">", "Vector.<*>" when
        /// its elements are untyped.
        std::string type;
        bool isStatic = false;
        /// For the members whose value can be read, and written.
        std::function<Json(const void* object)> get;
        std::function<void(void* object, const Json& value)> set;
    };

    /// A data member of `T`, read and written as JSON.
    template <class T, class V>
    static Member data(std::string name, std::string type, V T::* field) {
        return {std::move(name),
                Kind::Data,
                std::move(type),
                false,
                [field](const void* object) { return Json(static_cast<const T*>(object)->*field); },
                [field](void* object, const Json& value) { static_cast<T*>(object)->*field = as<V>(value); }};
    }
    /// A member that names only its kind and type, such as a constant or a method.
    static Member declared(std::string name, Kind kind, std::string type = {}, bool isStatic = false) {
        return {std::move(name), kind, std::move(type), isStatic, {}, {}};
    }

    /// The dotted package path, "::" and the type's name.
    std::string qualifiedName;
    std::vector<Member> members;
    /// Every interface that the type implements, directly, through a base or through another interface.
    std::vector<std::string> interfaces;

    const Member* find(std::string_view name) const;

private:
    template <class V>
    static V as(const Json& value) {
        if constexpr (std::is_same_v<V, bool>)
            return value.asBool();
        else if constexpr (std::is_integral_v<V>)
            return static_cast<V>(value.asInt64());
        else if constexpr (std::is_floating_point_v<V>)
            return static_cast<V>(value.asNumber());
        else if constexpr (std::is_same_v<V, std::string>)
            return value.asString();
        else
            return value;
    }
};

/// A typed object of the routines below.
template <class T>
concept Described = requires {
    { T::memberTable() } -> std::same_as<const MemberTable&>;
};

/// Answers questions about a type's public members by name, and copies values between objects by member
/// name. An object is either typed, with its type's member table, or a plain record (a JSON object). Every
/// list and map is made once per type and kept.
class PropertyMapManager {
public:
    using Names = std::vector<std::string>;
    using TypeMap = std::map<std::string, std::string>;

    /// The readable-and-writable properties, then the data members; none for an absent type.
    static const Names& getMap(const MemberTable* type);
    /// The same, of the members declared exactly as `memberType`.
    static const Names& getMapOfType(const MemberTable* type, const std::string& memberType);
    static const MemberTable* describeTypeXml(const MemberTable* type) { return type; }
    /// Name to declared type, of the readable-and-writable properties, the data members and, when asked, the
    /// constants.
    static const TypeMap& getTypeMap(const MemberTable* type, bool withConstants = false);
    /// A type's static constants.
    static Names getConstants(const MemberTable& type);
    /// The static readable-and-writable properties, then the static data members.
    static Names getStaticMap(const MemberTable& type);
    static Names getMethods(const MemberTable& type, bool isStatic = false);
    static bool implementsInterface(const MemberTable& type, std::string_view interfaceName);

    template <Described T>
    static const Names& getMap(const T&) {
        return getMap(&T::memberTable());
    }
    /// A plain record's own keys; a typed object's `getMap`. An absent record is no object, and throws.
    static Names getMapForInstance(const Json& record);
    template <Described T>
    static Names getMapForInstance(const T&) {
        return getMap(&T::memberTable());
    }

    /// Copies the source's values, by name, into the members of the target that have that name; the others
    /// are skipped, and the target keeps what the source lacks.
    template <class Source, class Target>
    static void apply(const Source& source, Target& target) {
        for (const std::string& name : getMapForInstance(source))
            if (accepts(target, name))
                assign(target, name, valueOf(source, name));
    }

    /// A new plain record of every object's values; a later object's value wins.
    template <class... Objects>
    static Json merge(const Objects&... objects) {
        Json record = Json::object();
        (mergeInto(record, objects), ...);
        return record;
    }

private:
    template <class Source>
    static void mergeInto(Json& record, const Source& source) {
        for (const std::string& name : getMapForInstance(source))
            record.set(name, valueOf(source, name));
    }

    static Json valueOf(const Json& record, const std::string& name) { return record[name]; }
    template <class T>
    static Json valueOf(const T& object, const std::string& name) {
        return T::memberTable().find(name)->get(&object);
    }

    static bool accepts(const Json& record, const std::string& name) { return record.has(name); }
    template <class T>
    static bool accepts(const T&, const std::string& name) {
        const MemberTable::Member* member = T::memberTable().find(name);
        return member && !member->isStatic && member->set &&
               (member->kind == MemberTable::Kind::Data || member->kind == MemberTable::Kind::ReadWrite);
    }

    static void assign(Json& record, const std::string& name, const Json& value) { record.set(name, value); }
    template <class T>
    static void assign(T& object, const std::string& name, const Json& value) {
        T::memberTable().find(name)->set(&object, value);
    }
};

} // namespace velmora
