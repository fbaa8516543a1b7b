#pragma once

#include "base/json.h"
#include "packer/source.h"

#include <map>
#include <string>
#include <vector>

namespace velmora::packer {

/// An XML element that remembers where it was written. Text is a child with no tag.
struct Element {
    std::string tag;
    std::map<std::string, std::string, std::less<>> attributes;
    std::vector<Element> children;
    std::string text;
    Location location;

    /// An empty attribute counts as left out, so that a template can pass on one that it was not given.
    bool has(std::string_view name) const { return !get(name).empty(); }
    std::string get(std::string_view name, std::string_view fallback = {}) const;
    std::string required(std::string_view name) const;
    bool flag(std::string_view name) const;
    double number(std::string_view name, double fallback = 0) const;
    /// Numbers separated by blanks.
    std::vector<double> numbers(std::string_view name) const;
    /// "#rrggbb".
    uint32_t color(std::string_view name, uint32_t fallback) const;

    std::string innerText() const;
    std::string toXml() const;
    [[noreturn]] void fail(const std::string& message) const;
};

/// Top, right, bottom and left, from one, two or four numbers.
struct Insets {
    double top = 0, right = 0, bottom = 0, left = 0;

    static Insets of(const Element& element, std::string_view attribute);
};

/// The children of the root element of each file, with templates, styles, loops and conditions expanded.
std::vector<Element> readLayoutSources(const std::vector<Path>& files, const Json& records = {});

} // namespace velmora::packer
