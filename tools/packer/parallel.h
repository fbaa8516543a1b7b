#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

namespace velmora::packer {

/// The cores that the process may run on: those of its affinity, which `taskset` and a container's set of
/// cores narrow, rather than all that the machine has.
size_t usableCores();

/// Calls `build(i)` for each `i` below `count`, in order, on the calling thread and on the builders that are
/// free, until one returns false, after which no more are taken. The builders are as many as the usable cores
/// less one, and a call made within an item of another shares them, adding no thread.
void buildEach(size_t count, const std::function<bool(size_t)>& build);

/// `build` of each item, on every usable core, in the items' order: assets, their atlas pages and pictures
/// are each drawn apart from the others, and one after another the drawing took most of a build's minute of
/// packing. The first item's error in that order is thrown, as one thread would, and the items after it are
/// left: items are taken in their order and each one taken is built, so once one fails, those before it are
/// all under way.
template <class Item, class Build>
auto eachBuilt(const std::vector<Item>& items, const Build& build) {
    std::vector<decltype(build(items.front()))> results(items.size());
    std::vector<std::exception_ptr> errors(items.size());
    buildEach(items.size(), [&](size_t i) {
        try {
            results[i] = build(items[i]);
            return true;
        } catch (...) {
            errors[i] = std::current_exception();
            return false;
        }
    });
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
    return results;
}

} // namespace velmora::packer
