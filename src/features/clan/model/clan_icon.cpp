/*
 * Turns a clan's flag into JSON and back, and holds the ids that a flag can be made of. The
 * storage sorts rows of static data into lists of colours, flag shapes and icon shapes, and keeps
 * the borders by id. A random flag reads those lists through DataStorage, so the storage has to be
 * initialized first; until then each pick gives 0.
 */
#include "features/clan/model/clan_icon.h"

#include "base/numbers.h"
#include "game/data/data_storage.h"
#include "game/data/description.h"

namespace velmora {

// Since 0 is a real border, the lack of one is an empty optional and not a number; `serialize`
// writes it as null.
ClanIconValueObject ClanIconValueObject::fromRawData(const Json& raw) {
    return {.flagColor1 = raw["flagColor1"].asInt(),
            .flagColor2 = raw["flagColor2"].asInt(),
            .flagShape = raw["flagShape"].asInt(),
            .iconColor = raw["iconColor"].asInt(),
            .iconShape = raw["iconShape"].asInt(),
            .cup = raw["cup"].asInt(),
            .borderId = raw["border"].hasValue() ? std::optional(raw["border"].asInt()) : std::nullopt};
}

// One pick after another, in the order of the fields.
ClanIconValueObject ClanIconValueObject::random() {
    const ClanIconStorage& ids = DataStorage::clanIcon();
    ClanIconValueObject icon;
    icon.flagColor1 = ids.randomColor();
    icon.flagColor2 = ids.randomColor();
    icon.flagShape = ids.randomPattern();
    icon.iconColor = ids.randomColor();
    icon.iconShape = ids.randomIcon();
    return icon;
}

void ClanIconValueObject::setup(int color1, int color2, int shape, int symbolColor, int symbol) {
    flagColor1 = color1;
    flagColor2 = color2;
    flagShape = shape;
    iconColor = symbolColor;
    iconShape = symbol;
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

void ClanIconStorage::initialize(const Json& data, const Json& borderData) {
    for (const Json& entry : tableRows(data)) {
        const std::string type = entry["type"].asString();
        // One table mixes the three kinds of id, and a row of another type is skipped. The lists
        // are appended to, so a second call would add the ids again.
        std::vector<int>* ids = type == "iconColor"   ? &_colorIds
                                : type == "flagShape" ? &_flagShapeIds
                                : type == "iconShape" ? &_iconShapeIds
                                                      : nullptr;
        if (ids)
            ids->push_back(entry["value"].asInt());
    }
    for (const Json& entry : tableRows(borderData)) {
        const ClanBorderId id = entry["id"].asInt();
        // When two rows share an id, the later one wins.
        _borders.insert_or_assign(id, ClanBorderDescription{id, ImageData::data(entry["icon"])});
    }
}

const ClanBorderDescription* ClanIconStorage::getBorderById(ClanBorderId id) const {
    const auto found = _borders.find(id);
    return found == _borders.end() ? nullptr : &found->second;
}

int ClanIconStorage::pick(const std::vector<int>& ids) {
    if (ids.empty())
        return 0;
    // Relies on `randomUnit()` staying below 1. With 3 ids, 0.99 gives 2.97, which is cut to index
    // 2, while 1.0 would give index 3, past the end.
    return ids[static_cast<size_t>(randomUnit() * static_cast<double>(ids.size()))];
}

} // namespace velmora
