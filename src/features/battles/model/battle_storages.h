#pragma once

#include "battle/core/config.h"
#include "game/data/description.h"

#include <map>

namespace velmora {

namespace battle {
class BattleData;
}

/// The engine's configuration for each kind of battle. A kind that the static data lacks gives null.
class BattleConfigStorage {
public:
    using Config = const battle::BattleConfig*;

    void init(const Json& section);

    Config getByName(std::string_view name) const;
    /// Throws instead.
    const battle::BattleConfig& require(std::string_view name) const;
    /// What a stored battle is fought again under to be shown: the configuration that the server fought it
    /// under, which its record names, as one type may be fought under several, such as a league's attack and
    /// its instant battle. `mode`'s own for a record that names none this client knows; throws without it.
    const battle::BattleConfig& ofRecord(const Json& record, std::string_view mode) const;

    Config core() const { return getByName("core"); }
    Config test() const { return getByName("test"); }
    Config pvp() const { return getByName("pvp"); }
    Config balancer() const { return pvp(); }
    Config pvpManual() const { return getByName("pvp_manual"); }
    Config pve() const { return getByName("pve"); }
    Config tower() const { return getByName("tower"); }
    Config adventure() const { return getByName("adventure"); }
    Config boss() const { return getByName("boss"); }
    Config titan() const { return getByName("titan_tower"); }
    Config clanPvp() const { return getByName("clan_pvp"); }
    Config titanClanPvp() const { return getByName("titan_clan_pvp"); }
    Config globalClanPvp() const { return getByName("global_clan_pvp"); }
    Config globalTitanClanPvp() const { return getByName("global_titan_clan_pvp"); }
    Config titanPvp() const { return getByName("titan_pvp"); }
    Config titanPvpManual() const { return getByName("titan_pvp_manual"); }

private:
    std::map<std::string, battle::BattleConfig, std::less<>> _configs;
};

/// A prepared battle between fixed teams.
class BattleDescription : public DescriptionBase {
public:
    explicit BattleDescription(const Json& data);

    /// The first two teams under a fresh seed; null when there are fewer.
    std::shared_ptr<battle::BattleData> createBattleData() const;

private:
    /// Each holds unit records by battle id, as the server's teams do.
    std::vector<Json> _teams;
};

class BattlePrototypeStorrage : public DescriptionStorage<BattleDescription> {
public:
    int count() const { return static_cast<int>(getList().size()); }
    const BattleDescription* getByIndex(int index) const;
    /// The last of that name.
    const BattleDescription* getByName(std::string_view name) const;
};

/// A particle effect: its definition, and where its texture is. A figure's art is named by its file, such as
/// "hero_4010", and shows the effect.
struct ParticleDataEntry {
    std::string ident;
    /// How the particles are emitted and move; see `BattleAnimationParticleEmitter`.
    Json pex;
    std::string textureName;
    std::string textureRsxAsset;
};

class ParticleDataStorage {
public:
    void init(const Json& section);
    const ParticleDataEntry* getByIdent(std::string_view ident) const;

private:
    std::map<std::string, ParticleDataEntry, std::less<>> _entries;
};

} // namespace velmora
