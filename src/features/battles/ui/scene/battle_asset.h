#pragma once

#include "battle/core/config.h"
#include "game/assets/loading/requestable_asset.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class BattleAsset;
class BattlegroundAsset;
class HeroClipAssetDataProvider;
class HeroRsxAsset;
class Json;
class MusicSource;
class RsxGameAsset;
class UnitEntryValueObject;
struct BattleWaveContext;

namespace battle {
class BattleContext;
class BattleData;
class BattleEngine;
class BattleHeroDescription;
class BattleTeamDescription;
class ISceneProxy;
} // namespace battle

/// View logic that a game mode adds to one wave. The operations stand in the order of their use.
class IBattleSubsystem : public Object {
public:
    virtual void requestAssets(BattleAsset&) {}
    virtual void startBattle(BattleWaveContext&) {}
    virtual void advanceTime(double) {}
    virtual void endBattle() {}
    virtual void cleanUpBattle() {}
};

/// The units of one team as portraits show them, by their ids in the battle.
class BattlePlayerTeamIconDescription : public Object {
public:
    explicit BattlePlayerTeamIconDescription(const Json& rawTeam);

    /// Null for an id that the team lacks.
    UnitEntryValueObject* getHeroById(int id) const;
    void setUnit(int id, Ref<UnitEntryValueObject> unit) { _units[id] = std::move(unit); }

private:
    std::map<int, Ref<UnitEntryValueObject>> _units;
};

/// A piece of music in a packed file of its own.
class SoundtrackAsset : public RequestableAsset {
public:
    SoundtrackAsset(const std::string& assetName, std::string musicIdent);

    /// Null until loaded, and when the content lacks it.
    MusicSource* music() const { return _music; }

    void prepare(AssetProvider& provider) override;
    bool completed() const override { return _completed; }
    void complete() override;

private:
    Ref<RsxGameAsset> _asset;
    std::string _musicIdent;
    Ref<MusicSource> _music;
    bool _completed = false;
};

/// What a battle needs to run at all: once it is complete, both teams' skills are bound to their scripts.
class BattleCodeAsset : public FileDependentAsset {
public:
    /// Owns the scripts. The waves of a battle share it.
    const std::shared_ptr<battle::BattleContext> context;
    const std::shared_ptr<battle::BattleData> battleData;

    BattleCodeAsset(std::shared_ptr<battle::BattleContext> context, std::shared_ptr<battle::BattleData> data);

    /// A seeded engine with the battle loaded; the context owns it. Without a scene it runs headless.
    battle::BattleEngine& createBattleEngine(const battle::BattleConfig& config,
                                             battle::ISceneProxy* scene) const;

    void prepare(AssetProvider& provider) override;
    bool completed() const override { return _completed; }

protected:
    virtual AssetList collectAssets() { return {}; }
    void doComplete() override;
    void doDropData() override {}

private:
    bool _completed = false;
};

/// Everything that one wave needs in order to be shown.
class BattleAsset : public BattleCodeAsset {
public:
    static constexpr const char* COMMON_FX_ASSET = "common_fx.rsx";
    static constexpr const char* COMMON_ARTIFACT_TITAN_ASSET = "common_artifact_titan.rsx";
    static constexpr const char* COMMON_ARTIFACT_TITAN_FIRE_ASSET = "common_artifact_titan_fire.rsx";
    static constexpr const char* COMMON_ARTIFACT_TITAN_WATER_ASSET = "common_artifact_titan_water.rsx";
    static constexpr const char* COMMON_ARTIFACT_TITAN_EARTH_ASSET = "common_artifact_titan_earth.rsx";

    /// The fx files that a titan with a spirit artifact of this element needs; only the three elements
    /// that have their own look add a second file.
    static std::vector<std::string> titanArtifactAssets(std::string_view element);

    const battle::BattleConfig battleConfig;
    bool playerIsAttacker = true;
    Ref<BattlePlayerTeamIconDescription> attackerIconDescription;
    Ref<BattlePlayerTeamIconDescription> defenderIconDescription;

    BattleAsset(std::shared_ptr<battle::BattleContext> context, std::shared_ptr<battle::BattleData> data,
                BattlegroundAsset* sceneAsset, const battle::BattleConfig& config);

    battle::BattleTeamDescription& playerBattleTeam() const;
    battle::BattleTeamDescription& enemyBattleTeam() const;

    void addSubsystem(Ref<IBattleSubsystem> subsystem) { _subsystems.push_back(std::move(subsystem)); }
    std::vector<Ref<IBattleSubsystem>> getSubsystems() const { return _subsystems; }

    BattlegroundAsset* getSceneAsset() const { return _sceneAsset; }
    /// One entry for each unit, once prepared.
    AssetList heroAssets() const;
    const std::vector<Ref<RsxGameAsset>>& commonAssets() const { return _commonAssets; }
    MusicSource* getSoundtrack() const { return _soundtrack ? _soundtrack->music() : nullptr; }
    void setSoundtrack(Ref<SoundtrackAsset> soundtrack) { _soundtrack = std::move(soundtrack); }

    void requestCommonFxAsset(RsxGameAsset* asset);
    /// Loads the figure of a unit that does not fight, for a subsystem to show.
    void requestResampledHeroAsset(int heroId);

    /// The figure that best suits the unit, which may have joined in mid-battle. Null until it is loaded.
    HeroClipAssetDataProvider* getHeroAssetClipProvider(const battle::BattleHeroDescription& hero,
                                                        double scale = 1,
                                                        const std::string& prefix = {}) const;
    HeroClipAssetDataProvider* getResampledHeroAsset(int heroId, double scale = 1,
                                                     const std::string& prefix = {}) const;

    void dispose() override;

protected:
    AssetList collectAssets() override;

private:
    struct Figure {
        const battle::BattleHeroDescription* hero;
        Ref<HeroRsxAsset> asset;
        bool isDefender;
    };

    void requestHero(battle::BattleHeroDescription& hero, bool isDefender);
    void requestOptionalFx(const std::string& fileName);
    const Figure& bestFigure(const battle::BattleHeroDescription& hero) const;

    Ref<BattlegroundAsset> _sceneAsset;
    std::vector<Figure> _figures;
    std::map<int, Ref<HeroRsxAsset>> _crowd;
    Ref<SoundtrackAsset> _soundtrack;
    std::vector<Ref<RsxGameAsset>> _commonAssets;
    std::vector<Ref<IBattleSubsystem>> _subsystems;
};

/// The waves of a battle, loaded as one.
class MultiBattleAsset : public FileDependentAsset {
public:
    void addBattle(Ref<BattleAsset> battle) { _battles.push_back(std::move(battle)); }

    void prepare(AssetProvider& provider) override;
    bool completed() const override { return _completed; }

protected:
    void doComplete() override { _completed = true; }
    void doDropData() override {}

private:
    AssetList _battles;
    bool _completed = false;
};

} // namespace velmora
