#pragma once

#include "base/json.h"

#include <optional>

namespace velmora {

using ClanBorderId = int;

/// A clan's flag, as ids of the clan icons asset. It is a value.
// TODO(clan): random(), with the ClanIconStorage
struct ClanIconValueObject {
    static ClanIconValueObject fromRawData(const Json& raw);
    /// The flag of somebody who has none.
    static ClanIconValueObject iconNull() { return {.flagColor1 = 0, .flagColor2 = 0}; }

    Json serialize() const;
    bool operator==(const ClanIconValueObject&) const = default;

    int flagColor1 = 2;
    int flagColor2 = 4;
    int flagShape = 0;
    int iconColor = 0;
    int iconShape = 0;
    /// 0 for none.
    int cup = 0;
    std::optional<ClanBorderId> borderId = {};
};

} // namespace velmora
