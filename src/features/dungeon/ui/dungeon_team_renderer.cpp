/*
 * Draws the dungeon party on the current row and moves it from room to room. Starting puts the
 * scene into the row, requests an asset for each unit and joins the clock; loaded units then
 * become walkers with a place in the line, or riders on a free titan. The state's signals drive
 * the rest: a travel sets new targets, a teleport moves the line into the room's row, and a
 * battle's end rebuilds the party. The spawn position, set on start and on each travel, anchors
 * the places, so a travel must come before the teleport that relies on it.
 */
#include "features/dungeon/ui/dungeon_team_renderer.h"

#include "battle/core/config.h"
#include "clip/display/z_sorted_sprite.h"
#include "display/filters.h"
#include "display/tween.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/assets/asset_storage.h"
#include "game/assets/hero_assets.h"
#include "game/assets/loading/asset_loader.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_background.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

using Config = DungeonScreenConfig;
using Renderer = DungeonFloorTeamRenderer;

constexpr double TITAN_VIEW_SIZE = 80;
constexpr double HERO_VIEW_SIZE = 35;
constexpr double SPACING = 60;
constexpr double TITAN_DEPTH = 40;
constexpr double HERO_DEPTH = 17;
/// A passage whose longest walk is longer than this speeds the figures up.
constexpr double CATCH_UP_SECONDS = 3;
/// How far back into the room left a line starts its walk, and how far past the room a stairs arrival.
constexpr double WALK_BACK = 320;
constexpr double STAIRS_ARRIVAL = Config::RENDERER_WIDTH * 0.6;
// How far past its place in the new column a walker heads when the party leaves its row by the
// stairs.
constexpr double STAIRS_DEPARTURE = 600;
/// Lets running effects finish, so that they are released before a jump.
constexpr double SETTLE_SECONDS = 3;

AssetLoader& loader() {
    return *AssetStorage::instance().globalLoader;
}

// The ground of a row with its exit on the right. Heights grow downwards, so the line comes down
// from -440 on the left, crosses level ground at 0 and leaves down to 360 on the right. The points
// must stay in ascending x, because the height lookup searches them by halves.
std::vector<Point> rightProfile() {
    const double l = Renderer::LEFT_END, r = Renderer::RIGHT_END;
    return {{l - 500, -440}, {l - 100, -40}, {l - 40, -40},  {l, 0},
            {r, 0},          {r + 40, -40},  {r + 120, -40}, {r + 520, 360}};
}

// The mirror image, for a row that is entered from the right and left on the left.
std::vector<Point> leftProfile() {
    const double l = Renderer::LEFT_END, r = Renderer::RIGHT_END;
    return {{l - 520, 360}, {l - 120, -40}, {l - 40, -40},  {l, 0},
            {r, 0},         {r + 40, -40},  {r + 100, -40}, {r + 500, -440}};
}

} // namespace

double DungeonHeroTerrainHeight::getHeight(double x, double) const {
    if (mapPoints.empty())
        return 0;
    if (x <= mapPoints.front().x)
        return mapPoints.front().y;
    if (x >= mapPoints.back().x)
        return mapPoints.back().y;
    // The two checks above leave x strictly between the ends, so a point exists on either side and
    // b.x is greater than a.x. On the slope from (l - 40, -40) to (l, 0), x = l - 10 gives -40 +
    // 40 * 30 / 40 = -10.
    const auto after = std::ranges::upper_bound(mapPoints, x, {}, &Point::x);
    const Point& b = *after;
    const Point& a = *(after - 1);
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

void FreeDungeonHero::construct() {
    FreeHero::construct();
    // Titans and heroes keep one pace, so that the line stays together.
    speed = battle::BattleConfig().defaultHeroSpeed * HERO_SCALE * 0.75;
}

void FreeDungeonHero::advanceTime(double seconds) {
    constexpr double CHEER_CHANCE = 0.002;
    walk(seconds);
    // The chance is taken per call, not per second: a standing figure cheers once in about 500
    // frames.
    if (!isMoving() && view->canStrafe() && randomUnit() < CHEER_CHANCE)
        view->win();
    HeroViewPositionValue& shown = view->position;
    shown.x = position.x;
    // The terrain only lifts the drawn figure; its own position stays on flat ground. A rider has
    // no terrain and so stays at its saddle's origin.
    shown.y = position.y + (terrain ? terrain->getHeight(position.x, position.y) : 0);
    shown.z = position.y;
    shown.movement = _movement;
    shown.isMoveable = true;
    view->updatePosition();
}

DungeonFloorTeamRenderer::DungeonFloorTeamRenderer(DungeonScreenState& state, AnimationClock& clock,
                                                   Player& player)
    : terrainRight(rightProfile()),
      terrainLeft(leftProfile()),
      _state(state),
      _clock(&clock),
      _player(player),
      _scene(make<ZSortedSprite>()) {
    _scene->setTouchable(false);
    // The figures' ground line lies this far below the top of the row.
    _scene->setY(400);
    state.signal_startHeroTravel.add(this, &Renderer::startTransition);
    state.signal_cheatTeleportHeroes.add(this, &Renderer::teleportHeroes);
    state.signal_prepareHeroesToMovement.add(this, &Renderer::prepareHeroesToMovement);
    state.signal_battleEnd.add(this, &Renderer::rebuild);
}

// Without a room the party faces right.
int DungeonFloorTeamRenderer::direction() const {
    return _state.itemVo && !_state.itemVo->rightExit ? -1 : 1;
}

const DungeonHeroTerrainHeight& DungeonFloorTeamRenderer::terrainOfCurrentRow() const {
    return direction() > 0 ? terrainRight : terrainLeft;
}

// The line grows towards the exit. Facing right, walker 0 stands 300 left of the room's centre and
// walker 5 at the centre itself; facing left this is mirrored. Even and odd places alternate in
// depth, by -20 and 20 for titans and by -8.5 and 8.5 for heroes.
Point DungeonFloorTeamRenderer::getHeroTargetPosition(int index, bool isTitan) const {
    const int d = direction();
    return {_spawn + Config::RENDERER_WIDTH / 2.0 - 150 * d + (index - 2.5) * SPACING * d,
            (index % 2 - 0.5) * (isTitan ? TITAN_DEPTH : HERO_DEPTH)};
}

// Riders are left out because their mounts carry them: moving them as well would pull them out of
// the saddle.
std::vector<FreeDungeonHero*> DungeonFloorTeamRenderer::walkers() const {
    std::vector<FreeDungeonHero*> line;
    for (const Ref<FreeDungeonHero>& hero : _heroes)
        if (!hero->isRider)
            line.push_back(hero);
    return line;
}

void DungeonFloorTeamRenderer::start() {
    _spawn = getPositionByColumn(_state.columnIndex);
    _state.addHeroes(_state.rowVo, *_scene);
    setupHeroes();
    if (_clock)
        _clock->join(this);
}

void DungeonFloorTeamRenderer::setupHeroes() {
    // Titans are requested first, so that they head the queue and can be mounted by the heroes
    // behind them. A hero missing from the player's own list is skipped, as its skin is read from
    // there.
    for (const UnitDescription* titan : _player.dungeon->getActiveTitans(_player))
        request(AssetStorage::hero().getByHeroAndSkin(titan->id, 0), true);
    for (const UnitDescription* hero : _player.dungeon->getActiveHeroes(_player))
        if (const PlayerHeroEntry* entry = _player.heroes->getById(hero->id))
            request(AssetStorage::hero().getByHeroAndSkin(hero->id, entry->currentSkin()), false);
}

void DungeonFloorTeamRenderer::request(HeroRsxAsset* asset, bool isTitan) {
    if (!asset)
        return;
    _assets.emplace_back(asset);
    // During a rebuild this takes an asset that is needed again off the list of those to drop.
    std::erase(casheAssets, Ref<HeroRsxAsset>(asset));
    asset->addUsage(this);
    // Queued before the load is requested, so that a callback arriving during that call already
    // finds its entry.
    _arriving.push_back({asset, isTitan});
    loader().requestAssetWithCallback(*asset, {this, &Renderer::onLoaded});
}

/// The figures join in the order asked for, whichever asset comes in first: a titan still loading keeps the
/// heroes after it waiting, so that they find it free to ride rather than walking ahead of it.
void DungeonFloorTeamRenderer::onLoaded(RequestableAsset& asset) {
    for (Arriving& arriving : _arriving)
        if (arriving.asset.get() == &asset)
            arriving.loaded = true;
    // With titans A and B and hero C queued, C loading first adds no one. A then joins alone, and
    // B's arrival lets in both B and C.
    while (!_arriving.empty() && _arriving.front().loaded) {
        // Copied, because the erase below destroys the entry.
        const Arriving next = _arriving.front();
        _arriving.erase(_arriving.begin());
        addUnit(*next.asset, next.isTitan);
    }
}

void DungeonFloorTeamRenderer::addUnit(RequestableAsset& loaded, bool isTitan) {
    auto* asset = dynamic_cast<HeroRsxAsset*>(&loaded);
    // A unit whose asset is not complete is passed over, and the queue goes on with the next.
    if (!asset || !asset->completed())
        return;
    const auto hero = make<FreeDungeonHero>(isTitan);
    hero->view->position.size = isTitan ? TITAN_VIEW_SIZE : HERO_VIEW_SIZE;
    FreeDungeonHero* mount = nullptr;
    // The first unmounted titan in joining order is taken. With two titans and three heroes, the
    // first two heroes ride and the third walks in place 2.
    if (!isTitan)
        for (const Ref<FreeDungeonHero>& titan : _heroes)
            if (titan->isTitan && !titan->isBusy) {
                mount = titan;
                break;
            }
    if (mount)
        seatRider(*hero, *asset, *mount);
    else
        placeWalker(*hero, *asset, isTitan);
    // A step of zero seconds moves nothing but brings the view to the figure's position.
    hero->advanceTime(0);
    _heroes.push_back(hero);
}

void DungeonFloorTeamRenderer::seatRider(FreeDungeonHero& hero, HeroRsxAsset& asset, FreeDungeonHero& mount) {
    mount.isBusy = true;
    hero.isRider = true;
    // The rider is drawn inside the titan's view, so the titan's scale of 0.825 is offset by its
    // inverse, about 1.21.
    hero.init(asset, 1 / FreeDungeonHero::TITAN_SCALE);
    hero.setPosition(0, 0);
    hero.view->position.direction = mount.view->assetIsMirrored() ? -1 : 1;
    hero.view->addToParent(*_scene);
    // A black outline keeps the rider apart from the titan under it.
    const auto saddle = make<ZSortedSprite>();
    ridersContainers.push_back(saddle);
    saddle->setFilter(make<GlowFilter>(COLOR_BLACK, 1.2, 2, 1));
    // This comes after the view was added to the scene, so that the saddle ends up as the parent
    // of the graphics.
    saddle->addChild(hero.view->graphics());
    mount.view->setMarker("MARKER_CONTENT", saddle);
}

void DungeonFloorTeamRenderer::placeWalker(FreeDungeonHero& hero, HeroRsxAsset& asset, bool isTitan) {
    hero.init(asset);
    // Only walkers use up a place, so riders leave no gaps in the line.
    hero.teamIndex = teamIndexCounter++;
    const Point place = getHeroTargetPosition(hero.teamIndex, isTitan);
    hero.setPosition(place.x, place.y);
    hero.view->position.direction = direction();
    hero.terrain = &terrainOfCurrentRow();
    hero.view->updatePosition();
    hero.view->tweenShadowAlpha(0);
    hero.view->addToParent(*_scene);
    // The target equals the position, so the figure stands still, and later shifts find a valid
    // target to return to.
    hero.targetPosition(place.x, place.y);
}

void DungeonFloorTeamRenderer::advanceTime(double seconds) {
    if (!_scene->stage())
        return;
    const std::vector<FreeDungeonHero*> line = walkers();
    // The longest remaining walk sets the pace for the whole line. A walker 400 from its target at
    // speed 100 needs 4 seconds, which is over the limit of 3. Figures without speed are skipped
    // to avoid dividing by zero.
    if (_transitionIsProgress) {
        double longest = 0;
        for (const FreeDungeonHero* walker : line)
            if (walker->speed > 0)
                longest =
                    std::max(longest, std::abs(walker->view->position.x - walker->xTarget) / walker->speed);
        // Builds up from 0 over the frames as 0.01, 0.0199 and so on towards 1, and fades by 5
        // percent a frame once the walk left is short, so the pace changes without a jerk.
        _transitionSpeed =
            longest > CATCH_UP_SECONDS ? _transitionSpeed * 0.99 + 0.01 : _transitionSpeed * 0.95;
    } else {
        _transitionSpeed = 0;
    }
    // The factor runs from 1 at rest to the square root of 3, about 1.73, at full catch-up. Walk
    // and animation both take this step, so the legs keep up with the ground covered.
    const double step = seconds * std::sqrt(1 + 2 * _transitionSpeed);
    bool moved = false;
    // Backwards, a rider is advanced before its mount, since it joined after it.
    for (auto hero = _heroes.rbegin(); hero != _heroes.rend(); ++hero) {
        FreeDungeonHero& figure = **hero;
        figure.advanceTime(step);
        moved = moved || figure.isMoving();
        if (!figure.isRider) {
            figure.view->position.visible =
                figure.position.x > leftStairsBorder && figure.position.x < rightStairsBorder;
            figure.view->updatePosition();
        }
    }
    advanceScene(step);
    // Once no figure moves, the next frame sets the catch-up back to 0.
    _transitionIsProgress = moved;
}

void DungeonFloorTeamRenderer::advanceScene(double seconds) {
    for (const Ref<FreeDungeonHero>& hero : _heroes)
        hero->view->advanceTime(seconds);
    _scene->resortChildren();
}

/// Each walker goes back to where it stood in the room being left, as if it had walked on.
void DungeonFloorTeamRenderer::prepareHeroesToMovement() {
    const DungeonFloorValueObject* floor = _state.itemVo;
    // A row with a right exit shifts the line by +320 except in its leftmost room, one with a left
    // exit only in its rightmost. Without a room the shift is -320.
    const bool forward = floor && (floor->rightExit ? !floor->isLeftmost : floor->isRightmost);
    const double shift = forward ? WALK_BACK : -WALK_BACK;
    for (FreeDungeonHero* walker : walkers()) {
        const double x = walker->xTarget, y = walker->yTarget;
        walker->setPosition(x + shift, walker->position.y);
        walker->targetPosition(x, y);
    }
    advanceScene(SETTLE_SECONDS);
}

void DungeonFloorTeamRenderer::startTransition() {
    _transitionIsProgress = true;
    const DungeonFloorValueObject* floor = _state.itemVo;
    double offset = 0;
    // A room at the entry end of its row is reached by stairs. The line then walks on past its
    // place, off the end of the row, instead of stopping in the column.
    if (floor && floor->rightExit && floor->isLeftmost)
        offset = -STAIRS_DEPARTURE;
    else if (floor && !floor->rightExit && floor->isRightmost)
        offset = STAIRS_DEPARTURE;
    _spawn = getPositionByColumn(_state.columnIndex);
    for (FreeDungeonHero* walker : walkers()) {
        const Point place = getHeroTargetPosition(walker->teamIndex, walker->isTitan);
        walker->targetPosition(place.x + offset, place.y);
    }
}

void DungeonFloorTeamRenderer::teleportHeroes() {
    advanceScene(SETTLE_SECONDS);
    _state.addHeroes(_state.rowVo, *_scene);
    const DungeonFloorValueObject* floor = _state.itemVo;
    // Without a room the scene still moves to the row, but the figures keep their positions.
    if (!floor)
        return;
    const bool stairsFromRight = !floor->rightExit && floor->isRightmost;
    const bool stairsFromLeft = floor->rightExit && floor->isLeftmost;
    if (stairsFromRight || stairsFromLeft)
        arriveDownStairs(stairsFromRight);
    else
        arriveFromBehind();
}

void DungeonFloorTeamRenderer::arriveDownStairs(bool fromRight) {
    const double shift = fromRight ? STAIRS_ARRIVAL : -STAIRS_ARRIVAL;
    // The whole line is set back by the same distance, so it keeps its spacing while it walks to
    // its places.
    for (FreeDungeonHero* walker : walkers()) {
        const Point place = getHeroTargetPosition(walker->teamIndex, walker->isTitan);
        walker->setPosition(place.x + shift, place.y);
        walker->targetPosition(place.x, place.y);
        walker->advanceTime(0);
        walker->terrain = fromRight ? &terrainLeft : &terrainRight;
    }
    advanceScene(0);
}

void DungeonFloorTeamRenderer::arriveFromBehind() {
    const int d = direction();
    const double appWidth = FullScreenPopupParams().localAppWidth;
    // The screen's edge behind the party, taking the room as centred. Facing right with a screen
    // 200 wider than the room, it lies 100 left of the spawn position; facing left, 100 beyond the
    // room's right side.
    const double edge =
        _spawn + Config::RENDERER_WIDTH * (0.5 - 0.5 * d) - (appWidth - Config::RENDERER_WIDTH) / 2 * d;
    double least = std::numeric_limits<double>::infinity();
    double greatest = -least;
    const std::vector<FreeDungeonHero*> line = walkers();
    for (const FreeDungeonHero* walker : line) {
        const HeroViewPositionValue& shown = walker->view->position;
        least = std::min(least, shown.x - shown.size * shown.scale);
        greatest = std::max(greatest, shown.x + shown.size * shown.scale);
    }
    // Without walkers the bounds are still infinite and no shift can be worked out.
    if (line.empty())
        return;
    // The foremost figure's outer side lands on the edge. Facing right, a line spanning 300 to 700
    // with the edge at 100 shifts by -600 and then spans -300 to 100.
    const double shift = d > 0 ? edge - greatest : edge - least;
    for (FreeDungeonHero* walker : line) {
        // Only the position changes; the target stays, and the line walks in towards it.
        walker->position.x += shift;
        walker->advanceTime(0);
    }
}

/// After a battle the party is who stands now: the fallen leave it, and saved teams may have changed.
void DungeonFloorTeamRenderer::rebuild() {
    // The copy keeps the assets referenced while the figures are cleared. Setting up again strikes
    // out those still needed, and what remains is dropped.
    casheAssets = _assets;
    clearHeroes();
    // Must come before the new setup, or it would cancel the new requests and empty their queue.
    cancelCallbacks();
    setupHeroes();
    std::vector<Ref<RequestableAsset>> unused(casheAssets.begin(), casheAssets.end());
    casheAssets.clear();
    AssetStorage::dropUnusedAssets(unused);
}

void DungeonFloorTeamRenderer::clearHeroes() {
    for (const Ref<FreeDungeonHero>& hero : _heroes)
        hero->dispose();
    _heroes.clear();
    for (const Ref<ZSortedSprite>& saddle : ridersContainers) {
        saddle->removeFromParent();
        saddle->dispose();
    }
    ridersContainers.clear();
    // One usage is dropped for each entry, matching the one added with each request.
    for (const Ref<HeroRsxAsset>& asset : _assets)
        asset->dropUsage(this);
    _assets.clear();
    // The next party fills the line from place 0 again.
    teamIndexCounter = 0;
}

void DungeonFloorTeamRenderer::cancelCallbacks() {
    loader().cancelCallback({this, &Renderer::onLoaded});
    _arriving.clear();
}

void DungeonFloorTeamRenderer::dispose() {
    if (_clock)
        _clock->leave(this);
    // Copied first, because clearing the figures empties the list. The drop comes after it, once
    // this renderer no longer counts as a user.
    const std::vector<Ref<RequestableAsset>> used(_assets.begin(), _assets.end());
    clearHeroes();
    _scene->removeFromParent();
    _scene->dispose();
    AssetStorage::dropUnusedAssets(used);
    cancelCallbacks();
    // The state is only referenced here and may outlive the renderer, so its signals must not keep
    // calling it.
    for (Signal<>* signal : {&_state.signal_startHeroTravel, &_state.signal_cheatTeleportHeroes,
                             &_state.signal_prepareHeroesToMovement, &_state.signal_battleEnd})
        signal->removeAll(this);
    Object::dispose();
}

} // namespace velmora
