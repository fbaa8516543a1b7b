/*
 * Reads JSON tables in a stable order and keeps the descriptions made from them. `init` passes
 * each row to the storage's `parseItem`, which can hand its result to `own`; `find` and
 * `applyLocale` then work on what is owned.
 */
#include "game/data/description.h"

#include "base/strings.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace velmora {

namespace {

/// Sorts integer keys by value and every other key after them.
long long keyRank(const std::string& key) {
    long long number = 0;
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
    // The whole key must be a number that fits: "12" gives 12, while "12a", an empty key and an
    // overflowing one rank last.
    return error == std::errc() && end == key.data() + key.size() ? number : LLONG_MAX;
}

} // namespace

const LibParseError LibParseError::ERROR_NOT_IMPLEMENTED("ERROR_NOT_IMPLEMENTED");

Json requiredSection(const Json& parent, std::string_view key) {
    Json section = parent[key];
    if (!section.hasValue())
        throw LibParseError(concat("the static data lacks the table \"", key, "\""));
    return section;
}

std::vector<JsonMember> tableEntries(const Json& table) {
    std::vector<JsonMember> entries = table.members();
    auto byKey = [](const JsonMember& a, const JsonMember& b) { return keyRank(a.key) < keyRank(b.key); };
    // Keys "10", "x", "9" come out as "9", "10", "x". The sort is stable, so keys of equal rank
    // keep their order.
    if (!std::is_sorted(entries.begin(), entries.end(), byKey))
        std::stable_sort(entries.begin(), entries.end(), byKey);
    return entries;
}

std::vector<Json> tableRows(const Json& table) {
    if (!table.isObject())
        return table.items();
    std::vector<Json> rows;
    for (JsonMember& entry : tableEntries(table))
        rows.push_back(std::move(entry.value));
    return rows;
}

std::vector<JsonMember> numberedEntries(const Json& section, std::string_view name) {
    std::vector<JsonMember> entries = tableEntries(section[name]);
    for (const auto& [key, value] : entries)
        if (keyRank(key) == LLONG_MAX || !value.isObject())
            throw LibParseError(
                concat("the entry \"", key, "\" of the table \"", name, "\" is not a numbered record"));
    return entries;
}

void DescriptionStorageBase::init(const Json& data) {
    for (const Json& row : tableRows(data))
        parseItem(row);
}

void DescriptionStorageBase::parseItem(const Json&) {
    // A storage that keeps this version can take only an empty table, as the first row throws.
    throw LibParseError::ERROR_NOT_IMPLEMENTED;
}

void DescriptionStorageBase::applyLocale() {
    for (const auto& description : _owned)
        description->applyLocale();
}

const DescriptionBase* DescriptionStorageBase::find(int id) const {
    auto found = _byId.find(id);
    return found == _byId.end() ? nullptr : found->second;
}

void DescriptionStorageBase::own(std::unique_ptr<DescriptionBase> description) {
    // The pointer is stored before the move empties `description`. With a repeated id the later
    // row wins in `find`, but the earlier one stays owned, so pointers to it remain valid.
    _byId[description->id] = description.get();
    _owned.push_back(std::move(description));
}

} // namespace velmora
