/*
 * Gives the battle modes what sets them apart from the common battle thread: background, presets,
 * music, extra subsystems, HUD and the handling of time limits and retreats. Most overrides add a
 * step before or after the base method of the same name, and that order matters. Threads that work
 * from a stored battle read it in prepare before the base prepares. The dungeon threads also hang
 * a crystal on the asset of a wave, which lives through the wave as a subsystem.
 */
#include "features/battles/model/mode_threads.h"

#include "battle/data/battle_data.h"
#include "battle/log/log_report.h"
#include "clip/gui/gui_animation.h"
#include "display/tween.h"
#include "features/arena/model/arena_description.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/battle_wave.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/battles/ui/scene/battle_asset.h"
#include "features/battles/ui/scene/battle_mediator_objects.h"
#include "features/battles/ui/scene/battle_scene.h"
#include "features/boss/model/boss_description.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/dungeon/model/dungeon_description.h"
#include "features/tower/model/tower_description.h"
#include "game/assets/battle_gui_asset.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/screen_data.h"

namespace velmora {
namespace {

/// The crystal that a dungeon's defenders guard. It shatters when they fall.
class DungeonBattleShard : public IBattleSubsystem {
public:
    DungeonBattleShard(Point place, std::string clipName) : _place(place), _clipName(std::move(clipName)) {}

    void startBattle(BattleWaveContext& context) override {
        // endBattle receives no context, so the wave is remembered here for its outcome. The
        // reference is weak, so the crystal does not keep the battle alive.
        _wave = &context.parent;
        _crystal = AssetStorage::rsx().battle_interface()->create<GuiAnimation>(_clipName);
        _crystal->graphics()->setPosition(_place);
        // Depth in the sorted container follows the height on the ground, so z takes the same
        // value as y.
        _crystal->graphics()->z = _place.y;
        _crystal->show(context.scene.sortedContainer());
    }

    void endBattle() override {
        // The crystal grows to 1.6 times its size and fades out within a quarter of a second, but
        // only if the attackers won. After any other outcome it stays as it is until dispose.
        if (_wave->attackersWon())
            tween(_crystal->graphics(), 0.25, Ease::OutQuad)->scaleTo(1.6)->fadeTo(0);
    }

    void dispose() override {
        // There is no crystal if the wave was never started.
        if (_crystal)
            _crystal->graphics()->removeFromParent(true);
    }

private:
    Point _place;
    std::string _clipName;
    WeakRef<Battle> _wave;
    Ref<GuiAnimation> _crystal;
};

/// A place on the dungeon's backdrop, which is enlarged to cover the screen.
Point onDungeonBackdrop(double x, double xPerScale, double y) {
    // The scale is the larger of two, so a backdrop twice as wide as baseHeight still spans a wide
    // screen. The last term of y is half of the height by which the enlarged backdrop exceeds the
    // screen, and it is zero when the two are equal. At scale 1 on a screen of baseHeight, the
    // arguments (500, 394, -30) give x = 500 + 394 = 894 and y = -30.
    const ScreenArea& screen = screenData().appArea();
    const double scale = std::max(screen.width / (2.0 * ScreenData::baseHeight), screen.scale);
    return {x + xPerScale * scale, y * scale + (ScreenData::baseHeight * scale - screen.height) / 2};
}

// showBothTeams counts for a replay alone; a live battle ignores it.
BattlePresets liveOrReplay(bool isReplay, const battle::BattleConfig& config, bool showBothTeams = false) {
    return isReplay ? BattlePresets::replay(config, showBothTeams) : BattlePresets::manual(config);
}

// Callers connect this before the base prepare, so the tutorial already listens to any progress
// reported while that runs.
void reportTimingToTutorial(BattleController& controller) {
    controller.progressInfo.signal_progress.add(&Tutorial::events(),
                                                &TutorialEvents::triggerEvent_battleTiming);
}

const RuleStorage& rules() {
    return DataStorage::rule();
}

} // namespace

Ref<BattleAsset> MissionBattleThread::createBattleAsset(std::shared_ptr<battle::BattleData> data,
                                                        int waveIndex) {
    // The base asset comes first, and the wave's own track replaces its music only if the scenery
    // has a filled entry at this index. Otherwise the asset keeps what the base gave it.
    Ref<BattleAsset> asset = BattleThread::createBattleAsset(std::move(data), waveIndex);
    if (const Json* music = entryAt(_scenery.soundtracks, waveIndex); music && music->hasValue())
        asset->setSoundtrack(
            make<SoundtrackAsset>((*music)["asset"].asString(), (*music)["ident"].asString()));
    return asset;
}

void TutorialMissionBattleThread::prepare() {
    reportTimingToTutorial(*controller());
    MissionBattleThread::prepare();
}

void TutorialMissionBattleThread::setHeroesTint(const std::vector<BattleHeroTintData>& tints) {
    // Tints that arrive while there is no current battle are dropped, not kept for the next wave.
    if (currentBattle())
        currentBattle()->setHeroesTint(tints);
}

int BossBattleThread::battlegroundId() const {
    return _boss->battlegroundAsset;
}

void RaidBossBattleThread::prepare() {
    reportTimingToTutorial(*controller());
    BossBattleThread::prepare();
}

void RaidBossBattleThread::enterLocation(BattleAsset& asset) {
    BossBattleThread::enterLocation(asset);
    // The first defender is taken for the boss, so the defending team must not be empty. If the
    // scene has no object for it, the health bar is left out, but the time limit below still
    // applies.
    if (BattleHero* boss = objects()->getHeroByDescription(asset.battleData->defenders->heroes.front()))
        currentBattle()->addHpBar(*boss);
    retreatAtEndTime();
}

Ref<BattleGuiMediator> RaidBossBattleThread::createBattleGuiMediator(BattleGuiViewBase& view) {
    return make<BattleGuiClanWarMediator>(view, *controller());
}

int TowerBattleThread::battlegroundId() const {
    return rules().towerRule->battlegroundAsset;
}

BattleHudKind ClanWarHeroBattleThread::hudKind() const {
    return isReplay() ? BattleHudKind::Replay : BattleHudKind::Standard;
}

BattlePresets ClanWarHeroBattleThread::createBattlePresets(const battle::BattleConfig& config) {
    // Progress in the stored record marks a battle that was already fought: it is replayed with
    // both teams shown. Without progress the battle is live.
    return liveOrReplay(record()["progress"].hasValue(), config, true);
}

void ClanWarHeroBattleThread::prepare() {
    // The record is read before the base prepares, so that the base finds the stored battle in
    // place.
    readStoredBattle();
    BattleThread::prepare();
}

int ClanWarHeroBattleThread::battlegroundId() const {
    return rules().clanWarRule->heroBattlegroundAsset;
}

void ClanWarHeroBattleThread::enterLocation(BattleAsset& asset) {
    BattleThread::enterLocation(asset);
    showUsers();
    // Only a live battle is given up when its time ends; a replay is exempt.
    if (!isReplay())
        retreatAtEndTime();
}

Ref<BattleGuiMediator> ClanWarHeroBattleThread::createBattleGuiMediator(BattleGuiViewBase& view) {
    if (isReplay())
        return BattleThread::createBattleGuiMediator(view);
    return make<BattleGuiClanWarMediator>(view, *controller());
}

void ClanWarHeroBattleThread::onBattleLogAvailable(const std::string& log) {
    // The log of a replay is printed and goes no further, while that of a live battle takes the
    // base's usual way.
    isReplay() ? battle::ReplayPrinter::print(log) : BattleThread::onBattleLogAvailable(log);
}

void ClanWarHeroBattleThread::onRetreatListener() {
    // A replay or a battle already completed is left to the base. In a live one the flag must be
    // set before finishEarly, so that whatever runs while finishing can tell a retreat from an
    // ordinary end.
    if (isReplay() || completed())
        return BattleThread::onRetreatListener();
    _completedWithRetreat = true;
    finishEarly();
}

int ClanWarTitanBattleThread::battlegroundId() const {
    return rules().clanWarRule->titanBattlegroundAsset;
}

BattlePresets DungeonHeroBattleThread::createBattlePresets(const battle::BattleConfig& config) {
    return liveOrReplay(record()["progress"].hasValue(), config);
}

void DungeonHeroBattleThread::prepare() {
    readStoredBattle();
    BattleThread::prepare();
}

int DungeonHeroBattleThread::battlegroundId() const {
    return rules().dungeonRule->heroBattlegroundAsset;
}

Ref<BattleAsset> DungeonHeroBattleThread::createBattleAsset(std::shared_ptr<battle::BattleData> data,
                                                            int waveIndex) {
    Ref<BattleAsset> asset = BattleThread::createBattleAsset(std::move(data), waveIndex);
    // Every wave's asset gets a crystal of its own, since this method runs per wave index.
    asset->addSubsystem(make<DungeonBattleShard>(onDungeonBackdrop(500, 394, -30), "dungeon_hero_crystal"));
    return asset;
}

void TitanBattleThread::createSpawner(BattleAsset& asset) {
    // The negative factor moves the crystal left as the backdrop grows: x is 1200 - 246 = 954 at
    // scale 1 and 1200 - 369 = 831 at scale 1.5.
    asset.addSubsystem(make<DungeonBattleShard>(onDungeonBackdrop(1200, -246, -78), "dungeon_crystal"));
}

BattlePresets TitanBattleThread::createBattlePresets(const battle::BattleConfig& config) {
    return liveOrReplay(_isReplay, config);
}

void TitanBattleThread::prepare() {
    // Here the flag _isReplay decides, not the record's progress: a live titan battle has no
    // stored battle read for it.
    if (_isReplay)
        readStoredBattle();
    BattleThread::prepare();
}

int TitanBattleThread::battlegroundId() const {
    return rules().dungeonRule->titanBattlegroundAsset;
}

Ref<BattleAsset> TitanBattleThread::createBattleAsset(std::shared_ptr<battle::BattleData> data,
                                                      int waveIndex) {
    Ref<BattleAsset> asset = BattleThread::createBattleAsset(std::move(data), waveIndex);
    // The titan music is set for any wave index, over whatever the base chose.
    asset->setSoundtrack(make<SoundtrackAsset>("soundtrack_titans", "soundtrack_titans"));
    createSpawner(*asset);
    return asset;
}

void TitanBattleThread::onBattleLogAvailable(const std::string& log) {
    _isReplay ? battle::ReplayPrinter::print(log) : BattleThread::onBattleLogAvailable(log);
}

BattlePresets TitanChallengeBattleThread::createBattlePresets(const battle::BattleConfig& config) {
    // This mode has no live branch: its battles are played back, with both teams shown.
    return BattlePresets::replay(config, true);
}

int TitanChallengeBattleThread::battlegroundId() const {
    return rules().arenaRule->grandBattlegroundAsset;
}

void TitanChallengeBattleThread::enterLocation(BattleAsset& asset) {
    BattleThread::enterLocation(asset);
    showUsers();
}

void TitanArenaBattleThread::prepare() {
    readStoredBattle();
    BattleThread::prepare();
}

BattlePresets ReplayMissionBattleThread::createBattlePresets(const battle::BattleConfig& config) {
    return BattlePresets::replay(config, false);
}

void ReplayMissionBattleThread::prepare() {
    readStoredBattle();
    BattleThread::prepare();
}

int ReplayTowerBattleThread::battlegroundId() const {
    // Records of clan dungeon battles come through this thread too and need the dungeon's
    // background; any other type gets the tower's.
    return record()["type"] == "clan_dungeon" ? rules().dungeonRule->heroBattlegroundAsset
                                              : rules().towerRule->battlegroundAsset;
}

} // namespace velmora
