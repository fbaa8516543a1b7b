#pragma once

#include "base/expectant.h"
#include "features/battles/ui/scene/hero_view.h"

#include <deque>

namespace velmora {

class HeroRsxAsset;
class RequestableAsset;
class SpinnerSprite;
class UnitDescription;

/// The living figure of a hero or titan in a window, loaded in the background.
///
/// It stands on the origin of `graphics`, about 190 units tall, and plays while that is on the stage.
class HeroPreview : public HeroViewContainer {
public:
    bool isPlaying = true;

    /// Asking for another unit after one has loaded replaces this latch.
    IExpectant assetLoaded() const { return _assetLoaded; }
    void loadHero(const UnitDescription& hero, int skinId = 0, const std::string& prefix = {});
    /// Plays the clip now, or else when the figure has loaded.
    void scheduleAnimation(const AnimationIdent& ident, std::string clipName);
    bool isBusy() const { return !_view || !_view->canStrafe(); }

    // These do nothing before there is a figure.
    void stay();
    void attack();
    void strafe();
    void hit();
    /// These two give the animation's length in whole seconds.
    int win();
    int die(const Delegate<>& onDeath = {});
    void playRandomAnimation();
    void advanceTime(double seconds) { advanceHeroesTime(seconds); }

    void dispose() override;

protected:
    void construct() override;

private:
    void onAssetLoaded(RequestableAsset& asset);
    void onFrame(double seconds);

    Expectant _assetLoaded;
    Ref<HeroRsxAsset> _requested;
    Ref<HeroRsxAsset> _applied;
    Ref<HeroView> _view;
    std::string _prefix;
    std::deque<std::pair<AnimationIdent, std::string>> _scheduled;
    bool _loaded = false;
};

/// A `HeroPreview` that shows a spinner while its figure loads.
class HeroPreviewWithSpinner : public Sprite {
public:
    HeroPreview& preview() const { return *_preview; }
    /// Ready from the first time that a figure is shown.
    IExpectant loaded() const { return _loaded; }

    void loadHero(const UnitDescription& hero, int skinId = 0, const std::string& prefix = {});
    void updateSpinner();

    void dispose() override;

protected:
    void construct() override;

private:
    void showFigure();
    void removeSpinner();

    Ref<HeroPreview> _preview;
    Ref<SpinnerSprite> _spinner;
    Expectant _loaded;
};

} // namespace velmora
