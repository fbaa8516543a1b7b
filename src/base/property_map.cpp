/*
 * Answers questions about a class's members from its member table: which values, constants and
 * methods it has, and of which types. The lookups that take a table pointer build their answer
 * once, keep it in a static cache keyed by the table's address and return a reference to it. A
 * table must therefore stay unchanged at its address once it has been asked about. The other
 * lookups build a new list on each call.
 */
#include "base/property_map.h"

#include <algorithm>

namespace velmora {
namespace {

using Kind = MemberTable::Kind;
using Names = PropertyMapManager::Names;

bool isInstanceValue(const MemberTable::Member& member) {
    return !member.isStatic && (member.kind == Kind::ReadWrite || member.kind == Kind::Data);
}

/// The readable-and-writable properties first, then the data members, each in table order.
template <class Keep>
Names valueNames(const MemberTable& type, Keep keep) {
    Names names;
    // The kinds form the outer loop, so a data member listed before a property in the table still
    // comes after it in the result.
    for (const Kind kind : {Kind::ReadWrite, Kind::Data})
        for (const MemberTable::Member& member : type.members)
            if (member.kind == kind && keep(member))
                names.push_back(member.name);
    return names;
}

Names namesOf(const MemberTable& type, Kind kind, bool isStatic) {
    Names names;
    for (const MemberTable::Member& member : type.members)
        if (member.kind == kind && member.isStatic == isStatic)
            names.push_back(member.name);
    return names;
}

} // namespace

// Takes the first member with that name, static or not, and gives null when there is none. The
// pointer leads into the table's own list and lasts only as long as that list is left alone.
const MemberTable::Member* MemberTable::find(std::string_view name) const {
    const auto found = std::ranges::find(members, name, &Member::name);
    return found == members.end() ? nullptr : &*found;
}

const Names& PropertyMapManager::getMap(const MemberTable* type) {
    static const Names none;
    // Map entries keep their place as others are added, so references returned earlier stay valid.
    static std::map<const MemberTable*, Names> cache;
    if (!type)
        return none;
    // The entry is made empty and filled only when new, so a class without values is also looked
    // through just once.
    auto [entry, made] = cache.try_emplace(type);
    if (made)
        entry->second = valueNames(*type, [](const MemberTable::Member& member) { return !member.isStatic; });
    return entry->second;
}

const Names& PropertyMapManager::getMapOfType(const MemberTable* type, const std::string& memberType) {
    static const Names none;
    static std::map<std::pair<const MemberTable*, std::string>, Names> cache;
    if (!type)
        return none;
    // The wanted type is part of the key, so each class has a separate list for every type asked
    // for.
    auto [entry, made] = cache.try_emplace({type, memberType});
    if (made)
        entry->second = valueNames(*type, [&memberType](const MemberTable::Member& member) {
            // Type names are compared as exact text, with no regard to conversions or base
            // classes.
            return !member.isStatic && member.type == memberType;
        });
    return entry->second;
}

const PropertyMapManager::TypeMap& PropertyMapManager::getTypeMap(const MemberTable* type,
                                                                  bool withConstants) {
    static const TypeMap none;
    static std::map<std::pair<const MemberTable*, bool>, TypeMap> cache;
    if (!type)
        return none;
    // The answers with and without constants are cached apart, since the same table gives
    // different maps.
    auto [entry, made] = cache.try_emplace({type, withConstants});
    if (made)
        for (const MemberTable::Member& member : type->members)
            if (isInstanceValue(member) || (withConstants && member.kind == Kind::Constant))
                entry->second.emplace(member.name, member.type);
    return entry->second;
}

Names PropertyMapManager::getConstants(const MemberTable& type) {
    return namesOf(type, Kind::Constant, true);
}

// Covers static properties and static data; constants have a kind of their own and are left out.
Names PropertyMapManager::getStaticMap(const MemberTable& type) {
    return valueNames(type, [](const MemberTable::Member& member) { return member.isStatic; });
}

Names PropertyMapManager::getMethods(const MemberTable& type, bool isStatic) {
    return namesOf(type, Kind::Method, isStatic);
}

// Looks only at the names listed in this table, so an inherited interface is found only if it is
// listed here too.
bool PropertyMapManager::implementsInterface(const MemberTable& type, std::string_view interfaceName) {
    return std::ranges::find(type.interfaces, interfaceName) != type.interfaces.end();
}

Names PropertyMapManager::getMapForInstance(const Json& record) {
    // An absent record is an error, but a present one that is not an object, such as a number,
    // just has no names.
    if (!record.hasValue())
        throw std::invalid_argument("an absent object has no members");
    return record.isObject() ? record.keys() : Names();
}

} // namespace velmora
