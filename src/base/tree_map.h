#pragma once

#include <map>
#include <optional>

namespace velmora {

/// A sorted map that finds the neighbours of a key.
template <class K, class V>
class TreeMap : public std::map<K, V> {
    using Position = typename std::map<K, V>::const_iterator;

public:
    using std::map<K, V>::map;

    std::optional<K> firstKey() const { return keyAt(this->begin()); }
    std::optional<K> lastKey() const { return keyBefore(this->end()); }
    /// The greatest key that is not above the given one.
    std::optional<K> floorKey(const K& key) const { return keyBefore(this->upper_bound(key)); }
    std::optional<K> lowerKey(const K& key) const { return keyBefore(this->lower_bound(key)); }
    /// The least key that is not below the given one.
    std::optional<K> ceilingKey(const K& key) const { return keyAt(this->lower_bound(key)); }
    std::optional<K> higherKey(const K& key) const { return keyAt(this->upper_bound(key)); }

private:
    std::optional<K> keyAt(Position position) const {
        return position == this->end() ? std::nullopt : std::optional(position->first);
    }
    std::optional<K> keyBefore(Position position) const {
        return position == this->begin() ? std::nullopt : keyAt(--position);
    }
};

} // namespace velmora
