/*
 * Loads a figure's asset on request, shows it and plays animations on it. loadHero() marks the
 * asset as used and asks the loader for it; the callback dresses the view, plays a waiting request
 * and reports through `_assetLoaded`. Until then a former figure stays in the view, its asset held
 * by a usage in the view's name, while the requested one is held in the preview's.
 * HeroPreviewWithSpinner wraps this and shows a spinner in place of the figure until it is there.
 */
#include "features/battles/ui/scene/hero_preview.h"

#include "base/logger.h"
#include "base/numbers.h"
#include "features/heroes/model/unit_description.h"
#include "game/assets/asset_storage.h"
#include "game/assets/hero_assets.h"
#include "game/assets/loading/asset_loader.h"
#include "game/ui/images/spinner.h"

namespace velmora {

void HeroPreview::construct() {
    graphics()->signal_enterFrame.add(this, &HeroPreview::onFrame);
}

void HeroPreview::loadHero(const UnitDescription& hero, int skinId, const std::string& prefix) {
    _prefix = prefix;
    HeroRsxAsset* asset = AssetStorage::hero().getByHeroAndSkin(hero.id, skinId);
    ensure(asset, "the content has no figure for the unit");
    if (asset == _requested.get())
        return;

    if (_requested)
        _requested->dropUsage(this);
    // Those who ask from now on wait for the new figure. One that is not ready yet is kept, along
    // with whoever waits on it.
    if (_assetLoaded.isReady())
        _assetLoaded = Expectant();
    _requested = asset;
    _loaded = false;
    asset->addUsage(this);
    AssetStorage::instance().globalLoader->requestAssetWithCallback(*asset,
                                                                    {this, &HeroPreview::onAssetLoaded});
}

void HeroPreview::onAssetLoaded(RequestableAsset& asset) {
    // Another figure has been asked for since, or dispose() has left `_requested` null.
    if (&asset != _requested.get()) {
        asset.droppable()->dropData();
        return;
    }
    if (!_view) {
        _view = make<HeroView>();
        addHero(*_view);
    }
    _view->applyAsset(*_requested->getHeroData(1 / battle::ASSET_SCALE, _prefix));
    _view->pose();
    if (!_scheduled.empty()) {
        _view->setAnimation(_scheduled.front().first, _scheduled.front().second);
        _scheduled.pop_front();
    }
    _loaded = true;

    // The figure on display stays in use until the next one has come.
    _requested->addUsage(_view.get());
    // The inequality covers the same asset arriving again, which must keep the usage it has just
    // been given.
    if (const Ref<HeroRsxAsset> previous = std::exchange(_applied, _requested);
        previous && previous != _applied)
        previous->dropUsage(_view.get());
    _assetLoaded.setReady();
}

// `_loaded` is false while a next figure is on its way, so a request made then waits for it
// instead of playing on the former one.
void HeroPreview::scheduleAnimation(const AnimationIdent& ident, std::string clipName) {
    if (_loaded)
        _view->setAnimation(ident, clipName);
    else
        _scheduled.emplace_back(ident, std::move(clipName));
}

void HeroPreview::stay() {
    if (_view)
        _view->pose();
}

void HeroPreview::attack() {
    if (_view)
        _view->attack(0);
}

void HeroPreview::strafe() {
    if (!_view)
        return;
    // During an action the controller only notes a new movement, so an action that stands in the
    // way is ended first.
    if (!_view->canStrafe())
        _view->stopAny();
    _view->setIsMoving(HeroAnimationController::MOVING_Y);
}

void HeroPreview::hit() {
    if (_view)
        _view->setAnimation(AnimationIdent::HURT);
}

int HeroPreview::win() {
    if (!_view)
        return 1;
    _view->win();
    return toInt32(_view->getAnimationDuration(AnimationIdent::WIN));
}

// Without a figure it returns 1, and `onDeath` is neither kept nor called. The death has to start
// before the disabling, after which the controller ignores requests.
int HeroPreview::die(const Delegate<>& onDeath) {
    if (!_view)
        return 1;
    _view->die();
    _view->disableAndStopWhenCompleted();
    if (onDeath)
        _view->onDeath.add(onDeath);
    return toInt32(_view->getAnimationDuration(AnimationIdent::DIE));
}

void HeroPreview::playRandomAnimation() {
    constexpr int STAND = 4, RUN = 5;
    if (!_view)
        return;
    // Six outcomes: 0 to 3 are attacks, 4 stands still and 5 runs. A random 0.7 gives 4.2 and so
    // 4.
    const int choice = toInt32(randomUnit() * (RUN + 1));
    if (choice < STAND)
        _view->attack(choice);
    else
        _view->setIsMoving(choice == RUN ? HeroAnimationController::MOVING_X
                                         : HeroAnimationController::MOVING_NONE);
}

void HeroPreview::onFrame(double seconds) {
    if (isPlaying)
        advanceTime(seconds);
}

void HeroPreview::dispose() {
    if (_requested)
        std::exchange(_requested, nullptr)->dropUsage(this);
    if (_view) {
        _view->dispose();
        // The usage was added under the view's address, so it is dropped before the view is
        // released. `_applied` is set whenever there is a view, as onAssetLoaded() fills both.
        std::exchange(_applied, nullptr)->dropUsage(_view.get());
        _view.reset();
    }
    _loaded = false;
    _assetLoaded.destroy();
    HeroViewContainer::dispose();
}

void HeroPreviewWithSpinner::construct() {
    Sprite::construct();
    _preview = make<HeroPreview>();
    updateSpinner();
}

void HeroPreviewWithSpinner::loadHero(const UnitDescription& hero, int skinId, const std::string& prefix) {
    _preview->loadHero(hero, skinId, prefix);
    // Hidden before updateSpinner(), since showFigure() makes it visible again.
    _preview->graphics()->setVisible(false);
    updateSpinner();
}

void HeroPreviewWithSpinner::updateSpinner() {
    // isReady() comes first, so that showFigure() is handed over even if a spinner is already
    // turning.
    if (_preview->assetLoaded().isReady(this, &HeroPreviewWithSpinner::showFigure) || _spinner)
        return;
    _spinner = SpinnerSprite::create();
    _spinner->graphics()->setPosition(0, -95);
    addChild(_spinner->graphics());
    _spinner->play();
}

void HeroPreviewWithSpinner::removeSpinner() {
    if (!_spinner)
        return;
    _spinner->graphics()->removeFromParent();
    std::exchange(_spinner, nullptr)->dispose();
}

void HeroPreviewWithSpinner::showFigure() {
    removeSpinner();
    addChild(_preview->graphics());
    _preview->graphics()->setVisible(true);
    _loaded.setReady();
}

void HeroPreviewWithSpinner::dispose() {
    removeSpinner();
    _preview->dispose();
    _loaded.destroy();
    Sprite::dispose();
}

} // namespace velmora
