/*
 * Reads XML layout files into Element trees and expands their templates, styles, loops and
 * conditions into plain elements. readLayoutSources first goes through all the files, collecting
 * definitions and setting the other elements aside, and expands those afterwards; a template may
 * therefore be used before the place where it is defined. Expansion carries a Context of
 * variables, slot content and depth down the tree and appends its results to an output list. The
 * Element accessors then check attribute values as they are read, and errors carry the location of
 * the element at fault.
 */
#include "packer/element.h"

#include "base/collections.h"
#include "base/strings.h"
#include "packer/expression.h"

#include <cmath>
#include <pugixml.hpp>

namespace velmora::packer {
namespace {

std::string escaped(std::string_view text) {
    // The ampersand must go first, or the ones that the other replacements bring in would be
    // escaped again.
    return replaceAll(replaceAll(replaceAll(text, "&", "&amp;"), "<", "&lt;"), "\"", "&quot;");
}

/// Reads one file. Nodes come in the order of the text, so lines are counted in one pass.
class XmlReader {
public:
    explicit XmlReader(const Path& file) : _text(readFile(file)), _location{file, 1} {}

    Element read() {
        pugi::xml_document document;
        if (auto result = document.load_buffer(_text.data(), _text.size()); !result)
            throw SourceError(locate(result.offset), result.description());
        return convert(document.document_element());
    }

private:
    // A text node has an empty name, so it becomes an element without a tag that holds just text.
    // The location is taken before the children are converted, which keeps the offsets rising as
    // locate needs.
    Element convert(pugi::xml_node node) {
        Element element{.tag = node.name(), .text = node.value(), .location = locate(node.offset_debug())};
        for (pugi::xml_attribute attribute : node.attributes())
            element.attributes[attribute.name()] = attribute.value();
        for (pugi::xml_node child : node.children())
            element.children.push_back(convert(child));
        return element;
    }

    // Goes on counting newlines from where the last call stopped: with three of them before the
    // offset, the line is 4. It cannot step back, so a smaller offset gets the line already
    // reached.
    Location locate(ptrdiff_t offset) {
        for (; _counted < std::min(offset, std::ssize(_text)); ++_counted)
            _location.line += _text[_counted] == '\n';
        return _location;
    }

    std::string _text;
    Location _location;
    ptrdiff_t _counted = 0;
};

/// Replaces templates, styles, loops and conditions by what they stand for.
class Expander {
public:
    /// What a template's body sees: its parameters, and the children that go into its `<slot/>`.
    struct Context {
        // Held by reference: the scope lives on the caller's stack and must outlast the expansion
        // that uses it.
        const Scope& scope;
        const std::vector<Element>* slot = nullptr;
        int depth = 0;
    };

    /// False for an element that defines no template, style or constants.
    bool define(const Element& element) {
        if (element.tag == "constants") {
            for (const auto& [name, value] : element.attributes)
                constants.variables.set(name, value);
            return true;
        }
        if (element.tag != "template" && element.tag != "style")
            return false;
        auto& definitions = element.tag == "style" ? _styles : _templates;
        // A style is known by its name attribute, a template by the tag that calls it.
        std::string name = element.required(element.tag == "style" ? "name" : "tag");
        if (auto [first, isNew] = definitions.emplace(name, element); !isNew)
            reportDuplicate(element.location, name, first->second.location);
        return true;
    }

    void expand(const Element& source, const Context& context, std::vector<Element>& out) const {
        try {
            // Nested elements pass through here as well, so an expression error is pinned to the
            // innermost element around it. It leaves as a SourceError, which the outer calls let
            // through.
            expandUnguarded(source, context, out);
        } catch (const ExpressionError& error) {
            source.fail(error.what());
        }
    }

    Scope constants;

private:
    void expandUnguarded(const Element& source, const Context& context, std::vector<Element>& out) const {
        // The brackets make the negation cover the whole condition; without them "a || b" would be
        // read as "(!a) || b". This runs before the other attributes are evaluated, so a condition
        // can guard expressions that would otherwise fail.
        if (source.has("if") && evaluate(concat("!(", source.get("if"), ")"), context.scope))
            return;
        Element element{
            .tag = source.tag, .text = interpolate(source.text, context.scope), .location = source.location};
        for (const auto& [name, value] : source.attributes)
            if (name != "if")
                element.attributes[name] = interpolate(value, context.scope);
        // Styles are applied before the tag is looked at, so a style can also supply a template's
        // parameters.
        if (const Element* style = findValue(_styles, element.get("style")))
            applyStyle(*style, element);

        if (element.tag == "slot") {
            // The slot's elements were expanded in the scope of the template's user. They are
            // copied as they are, so a body may place them more than once.
            if (context.slot)
                out.insert(out.end(), context.slot->begin(), context.slot->end());
        } else if (element.tag == "for") {
            repeat(element, source, context, out);
        } else if (element.tag == "let") {
            // The values were interpolated in the outer scope, so one variable of a let cannot
            // refer to another of the same let.
            Scope scope{Json::object(), &context.scope};
            for (const auto& [name, value] : element.attributes)
                scope.variables.set(name, value);
            expandChildren(source, {scope, context.slot, context.depth}, out);
        } else if (const Element* definition = findValue(_templates, element.tag)) {
            // The children given to a template are expanded here, with the user's variables,
            // before its body is.
            expandChildren(source, context, element.children);
            instantiate(*definition, element, context.depth, out);
        } else {
            expandChildren(source, context, element.children);
            out.push_back(std::move(element));
        }
    }

    void expandChildren(const Element& source, const Context& context, std::vector<Element>& out) const {
        for (const Element& child : source.children)
            expand(child, context, out);
    }

    void applyStyle(const Element& style, Element& element) const {
        element.attributes.erase("style");
        // The element's own attributes win over the style's. Style values see just the constants,
        // not the variables around the element.
        for (const auto& [name, value] : style.attributes)
            if (name != "name" && !element.has(name))
                element.attributes[name] = interpolate(value, constants);
    }

    void repeat(const Element& loop, const Element& source, const Context& context,
                std::vector<Element>& out) const {
        std::vector<Json> items;
        if (loop.has("in"))
            items = evaluate(loop.get("in"), context.scope).items();
        else
            for (double n = loop.number("from", 1); n <= parseNumber(loop.required("to")); ++n)
                items.emplace_back(n);
        std::string name = loop.required("each");
        for (size_t index = 0; index < items.size(); ++index) {
            // With each="i" the body sees i and i_index, which counts from 0 even when the range
            // starts elsewhere.
            Scope scope{Json::object({{name, items[index]}, {name + "_index", index}}), &context.scope};
            expandChildren(source, {scope, context.slot, context.depth}, out);
        }
    }

    void instantiate(const Element& definition, const Element& use, int depth,
                     std::vector<Element>& out) const {
        // Depth grows by one for each template body inside another, so endless recursion ends in
        // an error and not in a stack overflow.
        if (depth > 30)
            use.fail("the template uses itself");
        // The parent scope is the constants and not the user's scope, so a body depends on its
        // parameters alone and not on where it is used.
        Scope scope{Json::object(), &constants};
        for (const auto& [name, fallback] : definition.attributes)
            scope.variables.set(name, use.has(name) ? use.get(name) : interpolate(fallback, constants));
        size_t first = out.size();
        try {
            expandChildren(definition, {scope, &use.children, depth + 1}, out);
        } catch (const SourceError& error) {
            // Each enclosing template adds its own use in front, so the message leads from the
            // outermost use to the failing element.
            use.fail(concat("in this template:\n", error.what()));
        }
        // A body whose conditions all fail may add nothing, and then out[first] would not exist.
        if (first == out.size())
            return;
        // What is no parameter goes to the template's first element, so that any use can be named and placed.
        out[first].location = use.location;
        // If a template has the parameter label, a use with label and name sets the variable label
        // and puts name on the first element, over any name that the body gave it.
        for (const auto& [name, value] : use.attributes)
            if (!definition.attributes.contains(name) && !value.empty())
                out[first].attributes[name] = value;
    }

    std::map<std::string, Element> _templates;
    std::map<std::string, Element> _styles;
};

} // namespace

// An empty attribute counts as missing and yields the fallback.
std::string Element::get(std::string_view name, std::string_view fallback) const {
    const std::string* value = findValue(attributes, name);
    return std::string(value && !value->empty() ? *value : fallback);
}

std::string Element::required(std::string_view name) const {
    if (!has(name))
        fail(concat("needs the attribute '", name, "'"));
    return get(name);
}

bool Element::flag(std::string_view name) const {
    // Any other text turns the flag on, "no" included.
    return has(name) && get(name) != "0" && get(name) != "false";
}

double Element::number(std::string_view name, double fallback) const {
    std::string text = get(name);
    double value = text.empty() ? fallback : parseNumber(text);
    // The fallback is returned unchecked; infinite and unreadable values in the text are refused.
    if (!text.empty() && !std::isfinite(value))
        fail(concat(name, "=\"", text, "\" is not a number"));
    return value;
}

std::vector<double> Element::numbers(std::string_view name) const {
    std::vector<double> values;
    for (const std::string& word : split(get(name), " ")) {
        if (!std::isfinite(parseNumber(word)))
            fail(concat(name, "=\"", get(name), "\" is not a list of numbers"));
        if (!word.empty())
            values.push_back(parseNumber(word));
    }
    return values;
}

uint32_t Element::color(std::string_view name, uint32_t fallback) const {
    std::string text = get(name);
    if (text.empty())
        return fallback;
    // "#ff8000" is parsed as "0xff8000". The length check below refuses short forms such as
    // "#fff".
    double value = parseNumber("0x" + text.substr(1));
    if (text.size() != 7 || text[0] != '#' || std::isnan(value))
        fail(concat(name, "=\"", text, "\" is not a colour like #rrggbb"));
    return toUint32(value);
}

std::string Element::innerText() const {
    std::string result = text;
    for (const Element& child : children)
        result += child.innerText();
    return trim(result);
}

// Serves as a cache key as well as text. Locations are left out, so moving an element within its
// file changes no key, and empty attributes are dropped because get treats them as missing.
std::string Element::toXml() const {
    if (tag.empty())
        return escaped(text);
    std::string xml = "<" + tag;
    for (const auto& [name, value] : attributes)
        if (!value.empty())
            xml += concat(' ', name, "=\"", escaped(value), '"');
    xml += '>';
    for (const Element& child : children)
        xml += child.toXml();
    return xml + "</" + tag + ">";
}

void Element::fail(const std::string& message) const {
    throw SourceError(location, concat('<', tag, "> ", message));
}

Insets Insets::of(const Element& element, std::string_view attribute) {
    std::vector<double> n = element.numbers(attribute);
    switch (n.size()) {
    case 0: return {};
    case 1: return {n[0], n[0], n[0], n[0]};
    // "4 8" gives 4, 8, 4, 8: opposite edges are equal.
    case 2: return {n[0], n[1], n[0], n[1]};
    case 4: return {n[0], n[1], n[2], n[3]};
    default: element.fail(concat(attribute, " takes one, two or four numbers"));
    }
}

std::vector<Element> readLayoutSources(const std::vector<Path>& files, const Json& records) {
    Expander expander;
    expander.constants.variables.set("records", records);
    std::vector<Element> sources;
    for (const Path& file : files)
        for (Element& element : XmlReader(file).read().children)
            if (!expander.define(element))
                sources.push_back(std::move(element));
    std::vector<Element> expanded;
    for (const Element& source : sources)
        expander.expand(source, {expander.constants}, expanded);
    return expanded;
}

} // namespace velmora::packer
