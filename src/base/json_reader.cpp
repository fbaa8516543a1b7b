#include "base/json_nodes.h"

#include <simdjson.h>

namespace velmora {

class JsonBuilder {
public:
    static Json build(simdjson::dom::element element) {
        using Type = simdjson::dom::element_type;
        switch (element.type()) {
        case Type::ARRAY: return buildArray(element.get_array().value_unsafe());
        case Type::OBJECT: return buildObject(element.get_object().value_unsafe());
        case Type::STRING: return element.get_string().value_unsafe();
        case Type::BOOL: return element.get_bool().value_unsafe();
        case Type::NULL_VALUE: return nullptr;
        default: return element.get_double().value_unsafe();
        }
    }

private:
    static Json buildArray(simdjson::dom::array source) {
        Json result = Json::array();
        std::vector<Json>& elements = result.elements();
        elements.reserve(source.size());
        for (simdjson::dom::element element : source)
            elements.push_back(build(element));
        return result;
    }

    static Json buildObject(simdjson::dom::object source) {
        Json result = Json::object();
        Json::ObjectNode& node = result.objectNode();
        node.members.reserve(source.size());
        for (auto [key, value] : source)
            node.put(key, build(value));
        return result;
    }
};

Json Json::parse(std::string_view text) {
    // Everything that walks a value recurses, so the depth is bounded here.
    constexpr size_t MAX_DEPTH = 200;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    auto error = text.empty() ? simdjson::EMPTY : parser.allocate(text.size(), MAX_DEPTH);
    if (!error)
        error = parser.parse(text.data(), text.size()).get(root);
    if (error)
        throw JsonError(std::string("Invalid JSON: ") + simdjson::error_message(error));
    return JsonBuilder::build(root);
}

} // namespace velmora
