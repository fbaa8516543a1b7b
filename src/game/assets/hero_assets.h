#pragma once

#include "game/assets/asset_storage.h"
#include "game/assets/rsx_game_asset.h"

#include <tuple>

namespace velmora {

class ClipSkin;
class EffectGraphicsProvider;
class UnitDescription;

/// One look of a hero's clips, through which its views find animations, skins and sounds.
class HeroClipAssetDataProvider : public Object, public IUsedItem {
public:
    /// Clip names are tried with this in front first.
    const std::string prefix;
    const double defaultScale;
    /// The clips face the other way.
    const bool mirrored;
    /// Skins show what tells a defender from the same hero among the attackers.
    const bool tryAlterDefenderLook;

    HeroClipAssetDataProvider(RsxGameAsset& asset, double scale, std::string prefix,
                              bool tryAlterDefenderLook);

    const std::string& name() const;
    ClipAssetDataProvider* frameProvider() const { return _clips; }
    ClipAsset* soundAsset() const;
    const Clip* getClipByName(std::string_view name) const;
    /// A new one each time.
    Ref<EffectGraphicsProvider> getEffectProvider(std::string name);
    Ref<ClipSkin> createSkin() const;

    void addUsage(AssetOwner owner) override;
    void dropUsage(AssetOwner owner) override;

private:
    WeakRef<RsxGameAsset> _asset;
    Ref<ClipAssetDataProvider> _clips;
};

/// The graphics of one effect that a hero's own clips draw, found by the effect's name as the hero's
/// animations are, its look's prefix first.
class EffectGraphicsProvider : public Object {
public:
    EffectGraphicsProvider(HeroClipAssetDataProvider& hero, std::string name)
        : _hero(&hero), _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    /// Null when the hero's clips have no such effect.
    const Clip* clip() const { return _hero->getClipByName(_name); }

private:
    Ref<HeroClipAssetDataProvider> _hero;
    std::string _name;
};

/// The packed clips that draw a hero, a titan or one of their skins.
class HeroRsxAsset : public RsxGameAsset {
public:
    explicit HeroRsxAsset(const Json& raw);

    int heroId() const;
    bool mirrored() const override { return _mirrored; }
    /// Made once for each set of arguments. The asset must be loaded.
    HeroClipAssetDataProvider* getHeroData(double scale = 1, const std::string& prefix = {},
                                           bool tryAlterDefenderLook = false);
    void dispose() override { dropData(); }

protected:
    void doDropData() override;

private:
    bool _mirrored;
    std::map<std::tuple<double, std::string, bool>, Ref<HeroClipAssetDataProvider>> _providers;
};

/// The assets of the "hero" section. Every lookup answers null for what it lacks.
class HeroAssetStorage : public AssetTypeStorage {
public:
    /// By the "asset" of a hero's or titan's description.
    HeroRsxAsset* getByKey(std::string_view key) const { return entry<HeroRsxAsset>(key); }
    /// By the name of the file, which is the "asset" of a skin's description.
    HeroRsxAsset* getByString(std::string_view fileName) const;
    HeroRsxAsset* getById(int unitId) const;
    HeroRsxAsset* getByEntry(const UnitDescription& unit) const;
    /// Skin 0 and a default skin are the hero's own look.
    HeroRsxAsset* getByHeroAndSkin(int heroId, int skinId) const;

    /// Frees the data of every hero that nobody uses.
    void clear();

protected:
    Ref<RequestableAsset> createEntry(const std::string& key, const Json& raw) override;

private:
    std::map<std::string, Ref<HeroRsxAsset>, std::less<>> _heroesByString;
};

} // namespace velmora
