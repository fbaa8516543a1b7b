#pragma once

#include "base/numbers.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace velmora {

/// The position of the first equal element, or -1.
template <class List, class T>
int indexOf(const List& list, const T& element) {
    int index = 0;
    for (const auto& candidate : list) {
        if (candidate == element)
            return index;
        ++index;
    }
    return -1;
}

template <class List, class T>
bool contains(const List& list, const T& element) {
    return indexOf(list, element) >= 0;
}

/// Removes the first equal element and keeps the order of the others.
template <class T, class U>
bool removeFirst(std::vector<T>& list, const U& element) {
    int index = indexOf(list, element);
    if (index >= 0)
        list.erase(list.begin() + index);
    return index >= 0;
}

/// Removes an element by moving the last one into its place.
template <class T>
void swapRemoveAt(std::vector<T>& list, size_t index) {
    if (index + 1 < list.size())
        list[index] = std::move(list.back());
    list.pop_back();
}

/// The elements that pass a test, in order.
template <class List, class Test>
auto filtered(const List& list, Test passes) {
    std::vector<typename List::value_type> result;
    for (const auto& element : list)
        if (passes(element))
            result.push_back(element);
    return result;
}

/// What a function makes of each element, in order.
template <class List, class F>
auto mapped(const List& list, F function) {
    std::vector<std::decay_t<decltype(function(*list.begin()))>> result;
    // Descriptions keep what this makes for as long as the game runs, so it is not left to grow by doubling.
    if constexpr (requires { std::size(list); })
        result.reserve(std::size(list));
    for (const auto& element : list)
        result.push_back(function(element));
    return result;
}

/// The value under a key of any standard map, or null.
template <class Map, class Key>
auto* findValue(Map& map, const Key& key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

/// Shuffles so that no element keeps its place.
template <class T>
void shuffleVector(std::vector<T>& list) {
    for (size_t i = list.size(); i-- > 1;)
        std::swap(list[i], list[static_cast<size_t>(randomUnit() * i)]);
}

/// A shuffled copy, in which an element may keep its place.
template <class T>
std::vector<T> shuffleArray(std::vector<T> list) {
    for (T& element : list)
        std::swap(element, list[static_cast<size_t>(randomUnit() * list.size())]);
    return list;
}

} // namespace velmora
