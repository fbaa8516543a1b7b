#pragma once

#include "base/object.h"

#include <string_view>

namespace velmora {

/// Where the kinds of side-bar buttons stand: the rule "sideBarPriority" of the static data, lowest first.
class SideBarUtil : public Object {
public:
    /// 0 for a kind that the rule does not name.
    int getPriority(std::string_view type) const;
};

} // namespace velmora
