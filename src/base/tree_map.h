#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ranges>
#include <utility>

namespace velmora {

/// Orders numbers by their difference cut toward zero to 32 bits, as the times of the stages and phases are
/// compared: keys less than one apart are one key. Meant for whole numbers, whose differences stay in range.
struct NumComparator {
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return compare(a, b) < 0;
    }

    template <class A, class B>
    static int32_t compare(const A& a, const B& b) {
        const double difference = static_cast<double>(a) - static_cast<double>(b);
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(difference)));
    }
};

/// A sorted map that finds the neighbours of a key, hands out its ends and walks a range of keys.
template <class K, class V, class Compare = std::less<K>>
class TreeMap : public std::map<K, V, Compare> {
    using Base = std::map<K, V, Compare>;
    using Position = typename Base::const_iterator;

public:
    /// A copy of an entry, which stays as it is when the map changes.
    using MapEntry = std::pair<K, V>;

    using Base::Base;

    std::optional<K> firstKey() const { return keyAt(this->begin()); }
    std::optional<K> lastKey() const { return keyBefore(this->end()); }
    /// The greatest key that is not above the given one.
    std::optional<K> floorKey(const K& key) const { return keyBefore(this->upper_bound(key)); }
    std::optional<K> lowerKey(const K& key) const { return keyBefore(this->lower_bound(key)); }
    /// The least key that is not below the given one.
    std::optional<K> ceilingKey(const K& key) const { return keyAt(this->lower_bound(key)); }
    std::optional<K> higherKey(const K& key) const { return keyAt(this->upper_bound(key)); }

    std::optional<V> floorValue(const K& key) const { return valueBefore(this->upper_bound(key)); }
    std::optional<V> lowerValue(const K& key) const { return valueBefore(this->lower_bound(key)); }
    std::optional<V> ceilingValue(const K& key) const { return valueAt(this->lower_bound(key)); }
    std::optional<V> higherValue(const K& key) const { return valueAt(this->upper_bound(key)); }

    V getOrDefault(const K& key, V fallback = {}) const {
        const auto found = this->find(key);
        return found == this->end() ? std::move(fallback) : found->second;
    }

    /// Takes the entry of the least key out of the map; none when it is empty.
    std::optional<MapEntry> pollFirstEntry() { return takeAt(this->begin()); }
    std::optional<MapEntry> pollLastEntry() {
        return this->empty() ? std::nullopt : takeAt(std::prev(this->end()));
    }

    /// The entries whose keys lie between the bounds, both included; a bound left out leaves its side open.
    auto getRange(const std::optional<K>& keyFrom, const std::optional<K>& keyTo) const {
        const Position first = keyFrom ? this->lower_bound(*keyFrom) : this->begin();
        Position last = keyTo ? this->upper_bound(*keyTo) : this->end();
        // A range whose lower bound lies above its upper one holds nothing.
        if (keyFrom && keyTo && this->key_comp()(*keyTo, *keyFrom))
            last = first;
        return std::ranges::subrange(first, last);
    }
    auto getRangeKeys(const std::optional<K>& keyFrom, const std::optional<K>& keyTo) const {
        return getRange(keyFrom, keyTo) | std::views::keys;
    }
    auto getRangeValues(const std::optional<K>& keyFrom, const std::optional<K>& keyTo) const {
        return getRange(keyFrom, keyTo) | std::views::values;
    }

private:
    std::optional<K> keyAt(Position position) const {
        return position == this->end() ? std::nullopt : std::optional(position->first);
    }
    std::optional<K> keyBefore(Position position) const {
        return position == this->begin() ? std::nullopt : keyAt(std::prev(position));
    }
    std::optional<V> valueAt(Position position) const {
        return position == this->end() ? std::nullopt : std::optional(position->second);
    }
    std::optional<V> valueBefore(Position position) const {
        return position == this->begin() ? std::nullopt : valueAt(std::prev(position));
    }
    std::optional<MapEntry> takeAt(Position position) {
        if (position == this->end())
            return std::nullopt;
        MapEntry entry(position->first, position->second);
        this->erase(position);
        return entry;
    }
};

} // namespace velmora
