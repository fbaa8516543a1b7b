/*
 * Collects, holds and releases the files that the waves of a battle need, and readies the battle's
 * data to run. On prepare a wave lets its subsystems make their requests, finds a figure for the
 * units of both teams and hands the whole list to the provider. On completion the skills are bound
 * to their scripts, after which an engine can be created and the scene can look up figures. Usages
 * taken on the background and the figures on the way are given back in dispose.
 */
#include "features/battles/ui/scene/battle_asset.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "battle/core/context.h"
#include "battle/core/random_sequence.h"
#include "battle/data/backward_compatibility.h"
#include "battle/data/battle_data.h"
#include "battle/engine/battle_engine.h"
#include "battle/scripts/code_classes.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/assets/asset_storage.h"
#include "game/assets/hero_assets.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/sound_player.h"
#include "game/assets/typed_assets.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {

BattlePlayerTeamIconDescription::BattlePlayerTeamIconDescription(const Json& rawTeam) {
    // The keys of the raw team are ids written as text, so "12" becomes unit 12.
    for (const auto& [id, record] : rawTeam.members())
        setUnit(toInt32(parseNumber(id)), UnitUtils::createEntryValueObjectFromRawData(record));
}

UnitEntryValueObject* BattlePlayerTeamIconDescription::getHeroById(int id) const {
    const auto found = _units.find(id);
    return found == _units.end() ? nullptr : found->second.get();
}

// The name may come with or without its extension: "soundtrack_titans" becomes
// "soundtrack_titans.rsx". A missing file leaves _asset null, which complete takes as no music.
SoundtrackAsset::SoundtrackAsset(const std::string& assetName, std::string musicIdent)
    : _musicIdent(std::move(musicIdent)) {
    // Without its file a battle has the usual music.
    const std::string fileName = assetName.ends_with(".rsx") ? assetName : assetName + ".rsx";
    if (AssetStorage::instance().findAssetFile(fileName))
        _asset = AssetStorage::rsx().getByName(fileName);
}

void SoundtrackAsset::prepare(AssetProvider& provider) {
    provider.request(*this, {_asset});
}

void SoundtrackAsset::complete() {
    // The asset counts as completed even when the file or the sound in it is missing, so absent
    // music does not hold up the battle.
    _completed = true;
    if (ClipSound* sound = _asset ? _asset->getSound(_musicIdent) : nullptr)
        _music = make<MusicSource>(sound, true);
}

BattleCodeAsset::BattleCodeAsset(std::shared_ptr<battle::BattleContext> context,
                                 std::shared_ptr<battle::BattleData> data)
    : context(std::move(context)), battleData(std::move(data)) {}

void BattleCodeAsset::prepare(AssetProvider& provider) {
    provider.request(*this, collectAssets());
}

void BattleCodeAsset::doComplete() {
    // The scope must be open before any battle code runs, as that code finds its context through
    // it and not through an argument.
    const battle::BattleScope scope(*context);
    // The version is set before the teams are initialized, so that the skills created here can
    // already go by it.
    context->version = battleData->v;
    battleData->attackers->initialize(battle::CodeClasses::skillFactory);
    battleData->defenders->initialize(battle::CodeClasses::skillFactory);
    _completed = true;
}

battle::BattleEngine& BattleCodeAsset::createBattleEngine(const battle::BattleConfig& config,
                                                          battle::ISceneProxy* scene) const {
    const battle::BattleScope scope(*context);
    auto& random = battle::Context::make<battle::RandomSequence>();
    // Seeding comes before load, so any number drawn while loading already belongs to the battle's
    // own sequence. The same seed gives the same sequence again.
    random.setSeed(battleData->seed);
    auto& engine = battle::Context::make<battle::BattleEngine>(scene);
    // The engine's callback refers to the random sequence after this method has returned. That
    // holds because the sequence was made in the context, not on the stack.
    engine.load(*battleData, config, battle::CodeClasses::effectFactory,
                [&random](int min, int max) { return random.generateInt(min, max); });
    return engine;
}

BattleAsset::BattleAsset(std::shared_ptr<battle::BattleContext> context,
                         std::shared_ptr<battle::BattleData> data, BattlegroundAsset* sceneAsset,
                         const battle::BattleConfig& config)
    : BattleCodeAsset(std::move(context), std::move(data)),
      battleConfig(config),
      _sceneAsset(sceneAsset ? sceneAsset : AssetStorage::battleground().defaultAsset()) {
    // The usage starts at construction and ends in dispose. Even the default background may be
    // absent, hence the check.
    if (_sceneAsset)
        _sceneAsset->addUsage(this);
    requestCommonFxAsset(AssetStorage::rsx().getByName(COMMON_FX_ASSET));
    requestOptionalFx("common_fx_mobile.rsx");
}

battle::BattleTeamDescription& BattleAsset::playerBattleTeam() const {
    return playerIsAttacker ? *battleData->attackers : *battleData->defenders;
}

battle::BattleTeamDescription& BattleAsset::enemyBattleTeam() const {
    return playerIsAttacker ? *battleData->defenders : *battleData->attackers;
}

AssetList BattleAsset::heroAssets() const {
    AssetList assets;
    for (const Figure& figure : _figures)
        assets.emplace_back(figure.asset);
    return assets;
}

void BattleAsset::requestCommonFxAsset(RsxGameAsset* asset) {
    // Null and repeated requests are ignored, so several subsystems may ask for the same file.
    if (asset && std::ranges::count(_commonAssets, asset, &Ref<RsxGameAsset>::get) == 0)
        _commonAssets.emplace_back(asset);
}

void BattleAsset::requestOptionalFx(const std::string& fileName) {
    if (AssetStorage::instance().findAssetFile(fileName))
        requestCommonFxAsset(AssetStorage::rsx().getByName(fileName));
}

void BattleAsset::requestResampledHeroAsset(int heroId) {
    // The figure has the skin 0, and a second request for the same id changes nothing. Unlike the
    // figures of fighting units, it takes no usage, which is why dispose treats it differently.
    if (HeroRsxAsset* asset = AssetStorage::hero().getByHeroAndSkin(heroId, 0))
        _crowd.try_emplace(heroId, asset);
}

void BattleAsset::requestHero(battle::BattleHeroDescription& hero, bool isDefender) {
    // Units are told apart by the address of their description. Collecting twice therefore adds no
    // second usage, while two units with the same hero id still get an entry each.
    if (std::ranges::count(_figures, &hero, &Figure::hero) > 0)
        return;
    // The fix may alter the description, so it has to come before the lookup by id and skin.
    battle::BackwardCompatibility::fixHeroAsset(hero, battleData->v);
    if (HeroRsxAsset* asset = AssetStorage::hero().getByHeroAndSkin(hero.heroId, hero.skin)) {
        asset->addUsage(this);
        _figures.push_back({&hero, asset, isDefender});
    }
    // This runs even if no figure was found, as the artifact's effects do not depend on one.
    if (hero.element && hero.element->elementSpiritPower > 0)
        for (const std::string& fileName : titanArtifactAssets(hero.element->element))
            requestOptionalFx(fileName);
}

std::vector<std::string> BattleAsset::titanArtifactAssets(std::string_view element) {
    std::vector<std::string> files{COMMON_ARTIFACT_TITAN_ASSET};
    if (element == "fire")
        files.emplace_back(COMMON_ARTIFACT_TITAN_FIRE_ASSET);
    else if (element == "water")
        files.emplace_back(COMMON_ARTIFACT_TITAN_WATER_ASSET);
    else if (element == "earth")
        files.emplace_back(COMMON_ARTIFACT_TITAN_EARTH_ASSET);
    return files;
}

AssetList BattleAsset::collectAssets() {
    // Subsystems go first because their requests fill _commonAssets and _crowd, which are copied
    // into the list below.
    for (const Ref<IBattleSubsystem>& subsystem : _subsystems)
        if (subsystem)
            subsystem->requestAssets(*this);
    for (const bool isDefender : {false, true}) {
        const auto& heroes = (isDefender ? battleData->defenders : battleData->attackers)->heroes;
        // The order decides ties in bestFigure, which takes the first of equals: attackers come
        // before defenders, and within a team the last unit comes first.
        for (auto hero = heroes.rbegin(); hero != heroes.rend(); ++hero)
            requestHero(**hero, isDefender);
    }

    AssetList assets = heroAssets();
    assets.emplace_back(_sceneAsset);
    assets.emplace_back(_soundtrack);
    assets.insert(assets.end(), _commonAssets.begin(), _commonAssets.end());
    for (const auto& [id, asset] : _crowd)
        assets.emplace_back(asset);
    return assets;
}

const BattleAsset::Figure& BattleAsset::bestFigure(const battle::BattleHeroDescription& hero) const {
    if (_figures.empty())
        throw std::logic_error("Retrieving hero that was not loaded");
    // The unit's own figure ranks 3, a matching look 2, the same hero in another skin 1. A nonzero
    // skin matches by itself, even under another hero id, but skin 0 needs the same id too. For
    // hero 5 with skin 0, a figure of hero 5 with skin 3 scores 1 and one of hero 7 with skin 0
    // scores 0. If nothing matches, the first figure is returned.
    return *std::ranges::max_element(_figures, {}, [&](const Figure& figure) {
        const bool sameKind = figure.hero->heroId == hero.heroId;
        const bool sameLook = figure.hero->skin == hero.skin && (hero.skin != 0 || sameKind);
        return figure.hero == &hero ? 3 : sameLook ? 2 : sameKind ? 1 : 0;
    });
}

HeroClipAssetDataProvider* BattleAsset::getHeroAssetClipProvider(const battle::BattleHeroDescription& hero,
                                                                 double scale,
                                                                 const std::string& prefix) const {
    const Figure& best = bestFigure(hero);
    const auto isTwin = [&](const Figure& other) { return !other.isDefender && other.asset == best.asset; };
    // Only a defender with a figure of its own is marked, and only if an attacker uses the same
    // asset, so the mark never falls on both sides. A unit that borrows a figure is not marked.
    const bool meetsTwin = best.hero == &hero && best.isDefender && std::ranges::any_of(_figures, isTwin);
    return best.asset->completed() ? best.asset->getHeroData(scale, prefix, meetsTwin) : nullptr;
}

HeroClipAssetDataProvider* BattleAsset::getResampledHeroAsset(int heroId, double scale,
                                                              const std::string& prefix) const {
    const auto found = _crowd.find(heroId);
    return found != _crowd.end() && found->second->completed() ? found->second->getHeroData(scale, prefix)
                                                               : nullptr;
}

void BattleAsset::dispose() {
    // The crowd's figures hold no usage and are disposed of outright; the background and the
    // units' figures only lose the usage of this wave.
    for (const auto& [id, asset] : _crowd)
        asset->dispose();
    if (_sceneAsset)
        _sceneAsset->dropUsage(this);
    for (const Figure& figure : _figures)
        figure.asset->dropUsage(this);
}

void MultiBattleAsset::prepare(AssetProvider& provider) {
    // The waves are requested as assets in their own right, so this class lists no files itself.
    provider.request(*this, _battles);
}

} // namespace velmora
