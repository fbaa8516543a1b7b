/*
 * Stages a battle: it layers ground, figures, bars, fx and texts under one root sprite and moves
 * them frame by frame. For each wave prepareForBattle shifts the ground, starts the units' run and
 * sends the camera after them; the camera's travel signal then clears away the fallen and turns
 * hero tracking on. Living figures are held by description in a map, and the fallen move from
 * there to a list until the travel is over. In a frame the camera goes first, since the ground and
 * the containers take their place from it. An ultimate that stops time halts the camera and the
 * figures, while fx and shaking go on.
 */
#include "features/battles/ui/scene/battle_scene.h"

#include "battle/engine/hero.h"
#include "battle/engine/team.h"
#include "display/filters.h"
#include "features/battles/ui/scene/battle_asset.h"
#include "features/battles/ui/scene/battle_hero.h"
#include "features/battles/ui/scene/battle_sounds.h"
#include "features/battles/ui/scene/battle_texts.h"
#include "features/battles/ui/scene/battleground.h"
#include "features/battles/ui/scene/scene_camera.h"
#include "features/battles/ui/scene/ult_animation.h"
#include "game/server/stash.h"
#include "game/ui/screen_data.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

constexpr double FIELD_WIDTH = 1000;
constexpr double LOCK_AFTER_TRAVEL = 2;

} // namespace

/// Lets the units run to their places: newcomers from their own side, survivors from the last wave.
class BattleScene::HeroTeamTravelManager : public Object {
public:
    // Stays true until the first enterBattle; prepareForBattle reads it before that call to decide
    // whether the ground must move on.
    bool isFirstBattle = true;

    /// Gives the time that the run takes.
    double enterBattle(const std::vector<Ref<BattleHero>>& heroes, Point offset,
                       const battle::BattleConfig& config) {
        constexpr double HASTE = 2.2;
        constexpr double ENTRANCE = 480;
        constexpr double LONGEST = 4;
        const double way = std::max(ENTRANCE, offset.x);
        // All units share one time and so arrive together. At a defaultHeroSpeed of 100, the least
        // way of 480 takes 480 / 220, about 2.2 seconds; an offset of 1100 would take 5 and is cut
        // to 4.
        const double seconds = std::min(LONGEST, way / (config.defaultHeroSpeed * HASTE));

        isFirstBattle = false;
        _heroes = heroes;
        for (const Ref<BattleHero>& hero : heroes) {
            const Point outside = hero->battlePlace() - Point{hero->hero->team->direction * ENTRANCE, 0};
            // A survivor's previous place is in the last wave's coordinates, and subtracting the
            // offset turns it into this wave's. A newcomer starts 480 units behind its place: to
            // the left for direction 1, to the right for -1.
            hero->travelFrom(hero->previousPlace() ? *hero->previousPlace() - offset : outside, seconds);
        }
        return seconds;
    }

    void stopTravel() {
        // The list is emptied first, so a second call does nothing; both the end of the travel and
        // dispose come here.
        for (const Ref<BattleHero>& hero : std::exchange(_heroes, {}))
            hero->stopTravel();
    }

private:
    std::vector<Ref<BattleHero>> _heroes;
};

// The battleground controller can take the layers here because the header declares them before it,
// and members are built in that order.
BattleScene::BattleScene(BattleSoundConfig* soundConfig, bool center)
    : heroContainer(make<HeroViewContainer>()),
      camera(make<BattleSceneCameraController>()),
      battlegroundController(make<BattlegroundController>(layers.background, layers.foreground)),
      shakeController(make<BattleScreenShakeController>()),
      textController(make<BattleTextAnimationController>()),
      ultController(make<UltAnimationController>()),
      sounds(make<BattleSounds>()),
      _graphics(make<ZSortedSprite>()),
      _travel(make<HeroTeamTravelManager>()),
      _center(center) {
    sounds->setSoundConfig(soundConfig);
}

void BattleScene::construct() {
    sounds->listenForSoundsFromGraphics(*_graphics);
    // Inside the sorted container this part moves with the camera, while the controller's other
    // graphics go on the root and do not.
    sortedContainer()->addChild(ultController->back);
    sortedContainer()->setTouchable(false);
    sortedContainer()->setFilter(make<RegroupFilter>());
    _graphics->addChild(layers.background);
    _graphics->addChild(sortedContainer());
    _graphics->addChild(layers.statusContainer);
    _graphics->addChild(layers.foreground);
    _graphics->addChild(textController->container);
    _graphics->addChild(ultController->graphics);

    placeRoot();
    if (_center)
        screenData().resize.add(this, &BattleScene::placeRoot);
    camera->signal_travelComplete.add(this, &BattleScene::onTravelComplete);
    _fpsLog = make<FPSLog>("battle");
}

void BattleScene::placeRoot() {
    if (!_center)
        return _graphics->setPosition(0, Y_CENTER);
    const ScreenArea& area = screenData().appArea();
    // An area 1200 wide puts the field at x = 100; one 900 wide puts it at -50, cutting off the
    // same amount on either side.
    _graphics->setPosition((area.width - FIELD_WIDTH) / 2, Y_CENTER * area.scale);
}

void BattleScene::prepareForBattle(BattleAsset& asset, const std::vector<Ref<BattleHero>>& heroes) {
    const battle::BattleConfig& config = asset.battleConfig;
    sounds->updateSoundtrack(asset.getSoundtrack());
    battlegroundController->setBattlegroundAsset(asset.getSceneAsset());
    // Must come before the position and offset are read below, and before enterBattle clears the
    // flag.
    if (!_travel->isFirstBattle)
        battlegroundController->nextBattle();
    const double position = battlegroundController->battlePosition();
    const Point offset = battlegroundController->previousBattleOffset();
    camera->setCurrentBattlePosition(position, config.leftBattleBorder, config.rightBattleBorder);

    // Whoever does not go on, such as a summoned creature, stays behind with the fallen.
    std::vector<Ref<BattleHero>> entering;
    for (const Ref<BattleHero>& hero : heroes) {
        if (hero->isInCurrentWave())
            entering.push_back(hero);
        else if (getHeroView(hero->hero->desc) == hero->view.get())
            freeHeroView(hero->hero->desc);
    }
    const double seconds = _travel->enterBattle(entering, offset, config);

    // The fallen, including those just freed above, must shift by the same offset as the survivors
    // to keep their place on the ground.
    for (const Ref<HeroView>& view : _deadHeroes) {
        view->position.x -= offset.x;
        view->position.y -= offset.y;
        view->updatePosition();
        view->updateCurrentFrame();
    }
    textController->dispose();

    // The two shares add up to the time of the run: of 4 seconds, 1 is the lock and 3 are the
    // move.
    camera->lockForDuration(seconds * 0.25);
    camera->moveToPosition(position, seconds * 0.75);
}

void BattleScene::onTravelComplete() {
    removeDeadHeroes();
    _travel->stopTravel();
    camera->lockForDuration(LOCK_AFTER_TRAVEL);
    camera->doTrackHeroes = true;
}

void BattleScene::advanceTime(double seconds) {
    // Taken once, before the ultimate advances, so the camera, ground and figures use the same
    // step throughout the frame.
    const double battleSeconds = seconds * timeScale();
    camera->advanceTime(battleSeconds);
    battlegroundController->advanceTime(battleSeconds, *camera);
    applyCamera();

    shakeController->advanceTime(seconds);
    const Point shake = shakeController->offset();
    // Shaking uses the pivot, which leaves the position set by placeRoot untouched.
    _graphics->setPivot(shake.x, shake.y);
    ultController->advanceTime(seconds);
    const double overlayAlpha = ultController->timeStopped() ? 0.2 : 1;
    layers.statusContainer->setAlpha(overlayAlpha);
    textController->container->setAlpha(overlayAlpha);
    advanceFx(seconds);

    heroContainer->advanceHeroesTime(battleSeconds);
    textController->advanceTime(battleSeconds, seconds);
}

// Figures, bars and texts get the same matrix; otherwise the bars and texts would drift away from
// their units.
void BattleScene::applyCamera() {
    const Matrix transform = camera->cameraTransform();
    sortedContainer()->setTransformationMatrix(transform);
    layers.statusContainer->setTransformationMatrix(transform);
    textController->container->setTransformationMatrix(transform);
}

void BattleScene::advanceFx(double seconds) {
    // A copy, since an fx may start another as it ends.
    for (const Ref<BattleSceneObject>& fx : std::vector(_fx)) {
        // The copy's reference also keeps the fx alive while removeFxObject takes it off the list.
        // An fx added during the loop gets its first step in the next frame.
        fx->advanceTime(seconds);
        if (fx->completed())
            removeFxObject(*fx);
    }
}

double BattleScene::timeScale() const {
    return ultController->timeStopped() ? 0 : 1;
}

bool BattleScene::canBattle() const {
    return !camera->inMotion();
}

double BattleScene::cameraMotionTimeLeft() const {
    return camera->motionTimeLeft();
}

Signal<>& BattleScene::signal_travelComplete() const {
    return camera->signal_travelComplete;
}

void BattleScene::freezeScreen(double duration) {
    _freezeTime = std::max(_freezeTime, duration);
}

double BattleScene::getTimeDelta(double seconds) {
    // Uses up the freeze, so ask once per frame. With 0.05 frozen, a frame of 0.03 gives 0 and
    // leaves 0.02; the next gives 0.01.
    const double swallowed = std::min(seconds, _freezeTime);
    _freezeTime -= swallowed;
    return seconds - swallowed;
}

void BattleScene::addHeroView(const battle::BattleHeroDescription* desc, HeroView& view) {
    heroContainer->addHero(view);
    camera->addHeroToTracking(view);
    layers.statusContainer->addChild(view.statusBar->graphics());
    // Without a description the figure is shown and tracked, but getHeroView cannot find it.
    if (!desc)
        return;
    // A description may be summoned again while its last figure still stands.
    if (getHeroView(desc) != &view)
        freeHeroView(desc);
    _heroDescMapping[desc] = &view;
}

HeroView* BattleScene::getHeroView(const battle::BattleHeroDescription* desc) const {
    const auto found = _heroDescMapping.find(desc);
    return found == _heroDescMapping.end() ? nullptr : found->second.get();
}

void BattleScene::setHeroCameraTracking(HeroView& view, bool track) {
    if (track)
        camera->addHeroToTracking(view);
    else
        camera->removeHeroFromTracking(view);
}

void BattleScene::freeHeroView(const battle::BattleHeroDescription* desc) {
    HeroView* view = getHeroView(desc);
    if (!view)
        return;
    // Goes on the list before the map lets go, so that the figure stays referenced. It also stays
    // in heroContainer, where getTerrainHeight still counts it.
    _deadHeroes.emplace_back(view);
    camera->removeHeroFromTracking(*view);
    _heroDescMapping.erase(desc);
}

void BattleScene::removeHero(HeroView& view) {
    camera->removeHeroFromTracking(view);
    heroContainer->removeHero(view);
    view.dispose();
}

void BattleScene::removeDeadHeroes() {
    for (const Ref<HeroView>& view : std::exchange(_deadHeroes, {}))
        removeHero(*view);
}

double BattleScene::getTerrainHeight(double x, double y) const {
    double height = 0;
    for (const Ref<HeroView>& view : heroContainer->children()) {
        const HeroViewPositionValue& place = view->position;
        // A dying figure of size 30 raises a spot 20 away by 2 * 30 - 20 = 40, and has no effect
        // from 60 on. Overlapping mounds add up.
        if (view->isDying())
            height -= std::max(0.0, 2 * place.size - std::hypot(x - place.x, y - place.y));
    }
    return height;
}

void BattleScene::addFx(Ref<BattleSceneObject> fx) {
    sortedContainer()->addChild(fx->graphics());
    _fx.push_back(std::move(fx));
}

void BattleScene::removeFxObject(BattleSceneObject& fx) {
    // The list may hold the last reference, so the caller needs its own for the dispose that
    // follows.
    std::erase_if(_fx, [&](const Ref<BattleSceneObject>& each) { return each.get() == &fx; });
    fx.dispose();
}

void BattleScene::endBattle() {
    for (const Ref<BattleSceneObject>& fx : _fx)
        fx->endBattle();
}

void BattleScene::cleanUpBattle() {
    // Cuts the fx off at once, unlike endBattle, which leaves them running in the list.
    for (const Ref<BattleSceneObject>& fx : std::exchange(_fx, {}))
        fx->dispose();
}

void BattleScene::whenAllBattlesCompleted() {
    sounds->musicFadeAway();
}

void BattleScene::setBlur() {
    auto blur = make<BlurFilter>(1, 1, 0.5);
    // The blur spreads each point over six units each way, which hides a move of one: the camera's last
    // creeping and the clouds' drift would otherwise draw the whole field again on every frame.
    blur->steadyWithin = 1;
    _graphics->setFilter(blur);
}

void BattleScene::dispose() {
    sounds->dispose();
    cleanUpBattle();
    _travel->stopTravel();
    // The living go first, then the fallen, while heroContainer and the camera are still there to
    // let go of them.
    for (const auto& [desc, view] : std::exchange(_heroDescMapping, {}))
        removeHero(*view);
    removeDeadHeroes();
    battlegroundController->dispose();
    textController->dispose();
    ultController->dispose();
    _graphics->removeChildren(true);
    _graphics->removeFromParent(true);
    heroContainer->dispose();
    // The log exists from construct on, and clearing it here keeps a second dispose from
    // completing it again.
    if (_fpsLog)
        std::exchange(_fpsLog, nullptr)->complete();
}

} // namespace velmora
