#pragma once

namespace velmora {

class UnitDescription;
class UnitEntry;

/// The soul stones that summoning `unit` takes or, once it is owned as `entry`, its next star; 0 at the top
/// star.
int fragmentsForNextStar(const UnitDescription& unit, const UnitEntry* entry);

/// Where a tile stands in a hero or titan list, the highest first: a unit that can be summoned, then the
/// owned by their power, then the rest by the share of the stones they have. An owned unit keeps the power it
/// had when first asked, so that the list does not reshuffle under the player's finger.
class UnitListRank {
public:
    /// The share of `needed` stones that `have` make, out of `SHARE_SCALE`; each list rounds it its own way.
    using Share = int (*)(int have, int needed);
    static constexpr int SHARE_SCALE = 1000;

    explicit UnitListRank(Share share) : _share(share) {}

    /// `owned` is null for a unit that the player does not have.
    int of(const UnitEntry* owned, int have, int needed) const;

private:
    static constexpr int OWNED = SHARE_SCALE;
    static constexpr int SUMMONABLE = 1'000'000;

    Share _share;
    mutable int _power = 0;
};

} // namespace velmora
