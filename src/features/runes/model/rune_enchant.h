#pragma once

#include "base/signal.h"

#include <vector>

namespace velmora {

class Player;
class PlayerHeroEntry;
struct HeroColor;
struct RuneTierDescription;
struct RuneTypeDescription;

/// One rune slot of one hero, read live from the hero.
class PlayerHeroRuneValueObject : public Object {
public:
    PlayerHeroRuneValueObject(PlayerHeroEntry& hero, int slot, const RuneTypeDescription* type);

    PlayerHeroEntry& hero() const { return *_hero; }
    /// The slot's index.
    int tier() const;
    const RuneTypeDescription* type() const { return _type; }
    /// The colour that opens the slot.
    const HeroColor* color() const;
    int level() const;
    int maxLevel() const;
    /// The highest level that the hero's level allows.
    int levelCap() const;
    bool locked() const;
    int currentValue() const;
    /// The points at which the next level begins; at the last level, those of that level.
    int nextLevelValue() const;
    int levelValue() const;
    /// The hero level that the next rune level needs. Asked only below the last level.
    int nextHeroLevel() const;

private:
    Ref<PlayerHeroEntry> _hero;
    const RuneTierDescription* _tier;
    const RuneTypeDescription* _type;
};

/// The five slots of the hero on show, and whether runes are open to the player at all.
class PlayerHeroRuneMediator : public Object {
public:
    using Runes = std::vector<Ref<PlayerHeroRuneValueObject>>;

    /// The slots or their points have changed.
    Signal<> signal_updated;

    explicit PlayerHeroRuneMediator(Player& player) : _player(player) {}

    /// Null empties every slot.
    void setHero(PlayerHeroEntry* hero);
    PlayerHeroEntry* hero() const { return _hero; }
    /// Index = slot.
    const Runes& runes() const { return _runes; }

    bool runesAvailable() const;
    bool runesEnabled() const;
    bool runesAvailableByTeamLevel() const;
    int availableFromTeamLevel() const;

    void dispose() override;

private:
    Player& _player;
    Ref<PlayerHeroEntry> _hero;
    Runes _runes;
    /// Owns the subscriptions to the hero.
    Ref<Object> _subscriber;
};

/// What an enchant would do: the points and level reached, held at the hero's cap, their prices, and the
/// texts that show them.
class HeroRuneEnchantProgress {
public:
    void setupValues(const PlayerHeroRuneValueObject& rune, int selectedEnchantment);

    int level() const { return _level; }
    int maxLevel() const;
    int levelToEnchant() const { return _levelToEnchant; }
    int currentValue() const { return _currentValue; }
    /// Those of the base level, and of the level after it.
    int levelValue() const;
    int nextLevelValue() const;
    /// The part of the selection that counts.
    int selectedValue() const { return _newValue - _currentValue; }
    bool canIncreaseLevel() const { return _level < _levelCap; }
    bool canIncrease() const { return !_capReached; }
    int goldCost() const { return _goldCost; }
    /// What the next level costs in gems.
    int gemCost() const { return _gemCost; }
    /// In levels: the share of the level reached, and the levels that the selection would cross.
    double currentLevelProgressValue() const;
    double nextLevelProgressValue() const;

    std::string statString() const;
    std::string enchantPointsString() const;
    std::string levelString() const;

private:
    const PlayerHeroRuneValueObject* _rune = nullptr;
    int _level = 0;
    int _levelCap = 0;
    int _baseLevel = 0;
    int _currentValue = 0;
    int _newValue = 0;
    int _levelToEnchant = 0;
    bool _capReached = false;
    int _goldCost = 0;
    int _gemCost = 0;
};

} // namespace velmora
