#pragma once

#include "base/collections.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace velmora {

enum class Removal { MoveLastIntoGap, KeepOrder };

/// A map that iterates in insertion order. Do not change it while iterating: walk `keys()` or `values()`
/// then.
template <class K, class V, Removal removal>
class DenseMap {
public:
    using value_type = std::pair<K, V>;

    /// A present key keeps its place.
    V& put(const K& key, V value) {
        if (V* present = get(key))
            return *present = std::move(value);
        _positions.emplace(key, _entries.size());
        return _entries.emplace_back(key, std::move(value)).second;
    }
    V& operator[](const K& key) {
        V* present = get(key);
        return present ? *present : put(key, V());
    }

    /// Null when the key is absent.
    V* get(const K& key) {
        const size_t* position = findValue(_positions, key);
        return position ? &_entries[*position].second : nullptr;
    }
    const V* get(const K& key) const { return const_cast<DenseMap*>(this)->get(key); }
    V getOrDefault(const K& key, V fallback = V()) const {
        const V* present = get(key);
        return present ? *present : fallback;
    }
    bool contains(const K& key) const { return _positions.contains(key); }

    bool remove(const K& key) {
        auto found = _positions.find(key);
        if (found == _positions.end())
            return false;
        size_t gap = found->second;
        _positions.erase(found);
        if constexpr (removal == Removal::KeepOrder)
            _entries.erase(_entries.begin() + gap);
        else
            swapRemoveAt(_entries, gap);
        size_t lastMoved = removal == Removal::KeepOrder ? _entries.size() : gap + 1;
        for (size_t i = gap; i < std::min(lastMoved, _entries.size()); ++i)
            _positions[_entries[i].first] = i;
        return true;
    }
    void clear() {
        _positions.clear();
        _entries.clear();
    }

    std::vector<K> keys() const {
        return mapped(_entries, [](const value_type& entry) { return entry.first; });
    }
    std::vector<V> values() const {
        return mapped(_entries, [](const value_type& entry) { return entry.second; });
    }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::vector<value_type> _entries;
    std::unordered_map<K, size_t> _positions;
};

/// Removal takes constant time and moves the last entry into the gap: a, b, c, d without b is a, d, c.
template <class K, class V>
using HashMap = DenseMap<K, V, Removal::MoveLastIntoGap>;

/// Removal keeps the order of the other entries.
template <class K, class V>
using OrderedMap = DenseMap<K, V, Removal::KeepOrder>;

/// A set that iterates in the order of a `HashMap`.
template <class T>
class HashSet {
public:
    using value_type = T;

    HashSet() = default;
    HashSet(const std::vector<T>& elements) {
        for (const T& element : elements)
            add(element);
    }

    /// False when it was a member already.
    bool add(const T& element) {
        bool added = _positions.emplace(element, _elements.size()).second;
        if (added)
            _elements.push_back(element);
        return added;
    }
    bool remove(const T& element) {
        auto found = _positions.find(element);
        if (found == _positions.end())
            return false;
        size_t gap = found->second;
        _positions.erase(found);
        swapRemoveAt(_elements, gap);
        if (gap < _elements.size())
            _positions[_elements[gap]] = gap;
        return true;
    }
    bool contains(const T& element) const { return _positions.contains(element); }
    void clear() { *this = HashSet(); }

    /// This set's elements, then the new ones of the other.
    HashSet join(const HashSet& other) const {
        HashSet both = *this;
        for (const T& element : other)
            both.add(element);
        return both;
    }

    const std::vector<T>& values() const { return _elements; }
    size_t size() const { return _elements.size(); }
    bool empty() const { return _elements.empty(); }
    auto begin() const { return _elements.begin(); }
    auto end() const { return _elements.end(); }

private:
    std::vector<T> _elements;
    std::unordered_map<T, size_t> _positions;
};

} // namespace velmora
