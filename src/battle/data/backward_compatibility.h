#pragma once

namespace velmora::battle {

class BattleHeroDescription;
class Hero;

/// What battles of older versions need in order to run and look as they did.
struct BackwardCompatibility {
    /// Gives a unit of an old battle the skin that now holds the art it had then.
    static void fixHeroAsset(BattleHeroDescription& hero, int battleVersion);
    /// Completes the scale, and the element of the titans that old descriptions list without one.
    static void fixHeroDescription(BattleHeroDescription& desc);
    /// The decision to walk or stand of versions below 143.
    static void heroAdjustToTarget(Hero& hero);
};

} // namespace velmora::battle
