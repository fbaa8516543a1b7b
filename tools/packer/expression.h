#pragma once

#include "base/json.h"

#include <stdexcept>
#include <string>

namespace velmora::packer {

struct ExpressionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The variables of a rule or a template, and those around it.
struct Scope {
    Json variables = Json::object();
    const Scope* outer = nullptr;

    Json find(std::string_view name) const;
};

/// The value of an expression of docs/content.md.
Json evaluate(std::string_view expression, const Scope& scope);
/// The text with each "${expression}" replaced by its value.
std::string interpolate(std::string_view text, const Scope& scope);

} // namespace velmora::packer
