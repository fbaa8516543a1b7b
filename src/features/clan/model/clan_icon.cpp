#include "features/clan/model/clan_icon.h"

namespace velmora {

ClanIconValueObject ClanIconValueObject::fromRawData(const Json& raw) {
    return {.flagColor1 = raw["flagColor1"].asInt(),
            .flagColor2 = raw["flagColor2"].asInt(),
            .flagShape = raw["flagShape"].asInt(),
            .iconColor = raw["iconColor"].asInt(),
            .iconShape = raw["iconShape"].asInt(),
            .cup = raw["cup"].asInt(),
            .borderId = raw["border"].hasValue() ? std::optional(raw["border"].asInt()) : std::nullopt};
}

Json ClanIconValueObject::serialize() const {
    return Json::object({{"flagColor1", flagColor1},
                         {"flagColor2", flagColor2},
                         {"flagShape", flagShape},
                         {"iconColor", iconColor},
                         {"iconShape", iconShape},
                         {"cup", cup},
                         {"border", borderId ? Json(*borderId) : Json(nullptr)}});
}

} // namespace velmora
