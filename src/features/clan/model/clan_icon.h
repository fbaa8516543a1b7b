#pragma once

#include "base/json.h"
#include "game/data/image_data.h"

#include <map>
#include <optional>
#include <vector>

namespace velmora {

/// A border's id. Border 0 is a real one: the border of the clan-war victory flag.
using ClanBorderId = int;
constexpr ClanBorderId CLAN_WAR_WIN_BORDER_ID = 0;

/// A clan's flag, as ids of the clan icons asset. It is a value.
struct ClanIconValueObject {
    static ClanIconValueObject fromRawData(const Json& raw);
    /// The flag of somebody who has none.
    static ClanIconValueObject iconNull() { return {.flagColor1 = 0, .flagColor2 = 0}; }
    /// Independent picks from the ids that the static data offers; no cup and no border.
    static ClanIconValueObject random();

    /// Replaces the five ids and keeps the cup and the border.
    void setup(int color1, int color2, int shape, int symbolColor, int symbol);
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

struct ClanBorderDescription {
    ClanBorderId borderId;
    ImageDataRef icon;
};

/// The ids that a flag may be made of, and the borders.
class ClanIconStorage {
public:
    void initialize(const Json& data, const Json& borderData);

    /// The ids serve for all three colours of a flag.
    const std::vector<int>& colorIds() const { return _colorIds; }
    const std::vector<int>& flagShapeIds() const { return _flagShapeIds; }
    const std::vector<int>& iconShapeIds() const { return _iconShapeIds; }
    /// Each a fresh pick; 0 when the static data offers none.
    int randomColor() const { return pick(_colorIds); }
    int randomPattern() const { return pick(_flagShapeIds); }
    int randomIcon() const { return pick(_iconShapeIds); }

    /// Null for a border that the static data lacks.
    const ClanBorderDescription* getBorderById(ClanBorderId id) const;
    const std::map<ClanBorderId, ClanBorderDescription>& getItems() const { return _borders; }

private:
    static int pick(const std::vector<int>& ids);

    std::vector<int> _colorIds;
    std::vector<int> _flagShapeIds;
    std::vector<int> _iconShapeIds;
    std::map<ClanBorderId, ClanBorderDescription> _borders;
};

} // namespace velmora
