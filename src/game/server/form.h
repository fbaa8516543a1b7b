#pragma once

#include "base/codecs.h"
#include "base/json.h"

namespace velmora {

/// The server is told null, where the client keeps an unknown text as empty.
inline Json textOrNull(const std::string& text) {
    return text.empty() ? Json(nullptr) : Json(text);
}

/// An object's members as a query string or the body of a form.
inline std::string encodeForm(const Json& fields) {
    std::string form;
    for (const auto& [name, value] : fields.members())
        form += (form.empty() ? "" : "&") + urlEncode(name) + "=" + urlEncode(value.toString());
    return form;
}

} // namespace velmora
