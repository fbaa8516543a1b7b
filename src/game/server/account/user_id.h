#pragma once

#include "base/json.h"

#include <compare>

namespace velmora {

/// An id from the server, where a number and its decimal text are the same. A default-made one is nobody's.
template <class Tag>
class TextId {
public:
    TextId() = default;
    static TextId valueOf(const Json& id) {
        TextId result;
        result._text = id.asString();
        return result;
    }

    const std::string& alias() const { return _text; }
    const std::string& toString() const { return _text; }
    explicit operator bool() const { return !_text.empty(); }
    auto operator<=>(const TextId&) const = default;

private:
    std::string _text;
};

/// One game character of an account, on one game server.
using UserId = TextId<struct UserIdTag>;
using ServerId = TextId<struct ServerIdTag>;

} // namespace velmora

template <class Tag>
struct std::hash<velmora::TextId<Tag>> {
    size_t operator()(const velmora::TextId<Tag>& id) const { return std::hash<std::string>()(id.alias()); }
};
