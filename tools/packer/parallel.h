#pragma once

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace velmora::packer {

/// `build` of each item, on every core, in the items' order: assets, their atlas pages and pictures are each
/// drawn apart from the others, and one after another the drawing took most of a build's minute of packing.
/// The first item's error in that order is thrown, as one thread would, and the items after it are left.
template <class Item, class Build>
auto eachBuilt(const std::vector<Item>& items, const Build& build) {
    std::vector<decltype(build(items.front()))> results(items.size());
    std::vector<std::exception_ptr> errors(items.size());
    std::atomic<size_t> next = 0;
    std::atomic<bool> failed = false;
    // Items are taken in their order and each one taken is built: once one fails, those before it are all
    // under way.
    auto work = [&] {
        while (!failed) {
            const size_t i = next++;
            if (i >= items.size())
                return;
            try {
                results[i] = build(items[i]);
            } catch (...) {
                errors[i] = std::current_exception();
                failed = true;
            }
        }
    };
    {
        const size_t cores = std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::jthread> helpers(std::min(cores, items.size()));
        for (std::jthread& helper : helpers)
            helper = std::jthread(work);
    }
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
    return results;
}

} // namespace velmora::packer
