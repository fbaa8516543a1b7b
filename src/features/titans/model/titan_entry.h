#pragma once

#include "base/signal.h"
#include "features/heroes/model/hero_entry.h"
#include "features/heroes/model/player_skills.h"
#include "features/titans/model/titan_description.h"

namespace velmora {

/// The server's record of any titan, owned or not.
struct TitanEntrySourceData : UnitEntrySourceData {
    TitanEntrySourceData() = default;
    explicit TitanEntrySourceData(const Json& raw);

    battle::ElementStats element;
};

/// The server's record of an owned titan. Its level and its experience agree.
struct PlayerTitanEntrySourceData : TitanEntrySourceData {
    PlayerTitanEntrySourceData() = default;
    explicit PlayerTitanEntrySourceData(const Json& raw);

    /// A titan that has just been obtained.
    static PlayerTitanEntrySourceData createEmpty(const TitanDescription& titan);

    void setLevel(int newLevel);
    void setXp(int newXp);

    int xp = 0;
    Json skills;
};

/// A titan with a level and a star, and the power that the server gave for it.
class TitanEntry : public UnitEntry {
public:
    /// Without a description, the titan is the one of the record's id.
    TitanEntry(const TitanDescription* titan, const TitanEntrySourceData& source);

    const TitanDescription* titan() const { return static_cast<const TitanDescription*>(unit()); }
    const TitanEntrySourceData& raw() const { return _raw; }
    /// The last row of the level table.
    const HeroLevel* levelMax() const;

    battle::BattleStats getBasicBattleStats() const override { return statsAt(_level, _star); }
    /// Nothing at the top.
    std::optional<battle::BattleStats> getBasicBattleStatsNextStar() const;
    std::optional<battle::BattleStats> getBasicBattleStatsNextLevel() const;

    int getPower() const override { return _raw.power; }
    /// The computed power one level up, or else one star up; at the top, as it is.
    virtual int getPowerNext(bool nextLevel = false, bool nextStar = false) const;
    /// What the stats at a level and a star are worth.
    int powerAt(const HeroLevel* row, const TitanStarEvolutionData* grade) const;

private:
    battle::BattleStats statsAt(const HeroLevel* row, const TitanStarEvolutionData* grade) const;

    TitanEntrySourceData _raw;
};

/// A titan that the player owns. Only `PlayerTitanData` changes it.
class PlayerTitanEntry : public TitanEntry {
public:
    PlayerTitanEntry(const TitanDescription* titan, const PlayerTitanEntrySourceData& source);

    int experience() const { return _experience; }
    const PlayerHeroSkillData& skillData() const { return _skillData; }
    battle::BattleStats battleStats() const override { return _battleStats; }
    /// Leaves the skills out, which `getPowerNext` counts.
    int getPower() const override { return powerAt(_level, _star); }
    int getPowerNext(bool nextLevel = false, bool nextStar = false) const override;

    void dispose() override;

    Signal<PlayerTitanEntry&> signal_updateExp;
    Signal<PlayerTitanEntry&> signal_levelUp;
    /// With the change of `battleStats`.
    Signal<PlayerTitanEntry&, const battle::BattleStats&> signal_updateBattleStats;
    Signal<PlayerTitanEntry&> signal_evolve;

private:
    friend class PlayerTitanData;

    void addExp(int amount);
    void evolveStar();
    void updateBattleStats();

    int _experience = 0;
    battle::BattleStats _battleStats;
    PlayerHeroSkillData _skillData;
};

using PlayerTitanList = std::vector<Ref<PlayerTitanEntry>>;

} // namespace velmora
