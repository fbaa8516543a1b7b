/*
 * Keeps a file of hero figures in step with the tower's active heroes and walks it sideways.
 * load() asks the mediator for the heroes' assets and requests them, and onLoaded() keeps the
 * figures that still match, drops the others and adds the missing ones. move() sets the targets
 * and the pace, and a timer ends the walk. The mediator joins the file to the animation clock,
 * which drives it until the mediator is disposed.
 */
#include "features/tower/ui/tower_heroes.h"

#include "base/collections.h"
#include "clip/display/z_sorted_sprite.h"
#include "display/tween.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/tower/model/player_tower.h"
#include "game/assets/asset_storage.h"
#include "game/assets/hero_assets.h"
#include "game/assets/loading/asset_loader.h"
#include "game/player/player.h"

namespace velmora {

namespace {

AssetLoader& loader() {
    return *AssetStorage::instance().globalLoader;
}

} // namespace

TowerScreenHero::TowerScreenHero(TowerScreenHeroMediator& mediator)
    : _mediator(&mediator), _graphics(make<ZSortedSprite>()) {
    _graphics->setTouchable(false);
}

void TowerScreenHero::load() {
    if (_disposed || !_mediator)
        return;
    _assets.clear();
    for (HeroRsxAsset* asset : _mediator->getHeroAsset()) {
        _assets.emplace_back(asset);
        loader().requestAsset(*asset);
    }
    // A second load before the first has finished is served by the same completion, with the latest list.
    if (_loading)
        return;
    // Set before the completion is asked for: if it came at once, onLoaded() would clear the flag
    // first, and setting it afterwards would block later loads.
    _loading = true;
    loader().tryComplete({this, [this](Thread*) { onLoaded(); }});
}

void TowerScreenHero::onLoaded() {
    _loading = false;
    if (_disposed)
        return;
    // Each asset is used up by one figure. With assets A, B and C and figures A and D, A stays, D
    // is disposed, and B and C are left to be made.
    std::vector<Ref<HeroRsxAsset>> left = _assets;
    std::erase_if(_figures, [&](const Ref<FreeTowerHero>& figure) {
        const auto match =
            std::ranges::find_if(left, [&](const auto& asset) { return figure->isSameAsset(asset); });
        if (match != left.end()) {
            left.erase(match);
            return false;
        }
        figure->dispose();
        return true;
    });
    for (const Ref<HeroRsxAsset>& asset : left) {
        // A hero whose asset has not arrived gets no figure now; a later load() tries again.
        if (!asset->completed())
            continue;
        const auto figure = make<FreeTowerHero>();
        figure->init(*asset);
        const int place = static_cast<int>(_figures.size());
        figure->setPosition(_start + SPACING * place, 0);
        figure->view->addToParent(*_graphics);
        _figures.push_back(figure);
    }
    // Dropped figures leave gaps, so the whole file gets new indexes and targets and closes up.
    for (size_t place = 0; place < _figures.size(); ++place) {
        _figures[place]->setTeamPositionIndex(static_cast<int>(place));
        _figures[place]->targetPosition(_target + SPACING * static_cast<double>(place), 0);
    }
}

void TowerScreenHero::advanceTime(double seconds) {
    if (_disposed)
        return;
    for (const Ref<FreeTowerHero>& figure : _figures) {
        figure->advanceTime(seconds * _speed);
        figure->view->advanceTime(seconds * _speed);
    }
    _graphics->resortChildren();
}

// With place the figures jump to the start first; without it they walk from where they stand. From
// -300 to 250, the third figure goes from -140 to 410.
void TowerScreenHero::move(double from, double to, bool place) {
    if (place)
        _start = from;
    _target = to;
    for (size_t index = 0; index < _figures.size(); ++index) {
        FreeTowerHero& figure = *_figures[index];
        const double offset = SPACING * static_cast<double>(index);
        figure.setTeamPositionIndex(static_cast<int>(index));
        if (place)
            figure.setPosition(from + offset, 0);
        figure.targetPosition(to + offset, 0);
    }
    _speed = walkSpeed;
    // The walk ends by time, whether or not the figures have arrived.
    _walk.start(WALK_PERIOD_MS, {this, &TowerScreenHero::onWalkOver});
}

void TowerScreenHero::onWalkOver() {
    // Reset before the signal, so a listener that starts the next walk keeps its faster pace.
    _speed = 1;
    signal_transitionComplete.dispatch();
}

void TowerScreenHero::dispose() {
    // Set first, since a completion that still arrives checks it and leaves.
    _disposed = true;
    _walk.stop();
    for (const Ref<FreeTowerHero>& figure : _figures)
        figure->dispose();
    _figures.clear();
    _assets.clear();
    signal_transitionComplete.clear();
    _graphics->removeFromParent();
    Object::dispose();
}

TowerScreenHeroMediator::TowerScreenHeroMediator(Player& player)
    : _player(player), _hero(make<TowerScreenHero>(*this)) {
    _hero->init();
    animationClock().join(_hero.get());
}

std::vector<HeroRsxAsset*> TowerScreenHeroMediator::getHeroAsset() const {
    std::vector<HeroRsxAsset*> assets;
    for (const UnitDescription* unit : _player.tower->getActiveHeroes())
        if (const PlayerHeroEntry* hero = _player.heroes->getById(unit->id))
            if (HeroRsxAsset* asset = AssetStorage::hero().getByHeroAndSkin(hero->id(), hero->currentSkin()))
                assets.push_back(asset);
    return assets;
}

void TowerScreenHeroMediator::dispose() {
    // Leaves the clock first, so no tick reaches a disposed file.
    animationClock().leave(_hero.get());
    _hero->dispose();
    Object::dispose();
}

} // namespace velmora
