#pragma once

#include "features/battles/ui/scene/hero_view.h"

#include <map>

namespace velmora {

class BattleAsset;
class BattlegroundController;
class BattleHero;
class BattleSceneCameraController;
class BattleScreenShakeController;
class BattleSoundConfig;
class BattleSounds;
class BattleTextAnimationController;
class FPSLog;
class UltAnimationController;

/// An effect that a scene runs among its figures until it is `completed`, or its wave is cleaned up.
class BattleSceneObject : public DisposableAnimation {
public:
    virtual ZSortedSprite* graphics() const = 0;
    /// The wave has ended: what would last for ever should fade now.
    virtual void endBattle() {}
};

struct BattleSceneLayers {
    Ref<Sprite> background = make<Sprite>();
    /// The figures' bars and speech.
    Ref<Sprite> statusContainer = make<Sprite>();
    Ref<Sprite> foreground = make<Sprite>();
};

/// The picture of a battle, through all its waves: the ground, the figures, the fx and the camera.
///
/// Its origin is where the battle line has its 0, at the feet of the upper row.
class BattleScene : public Object {
public:
    static constexpr double Y_CENTER = 400;

    const Ref<HeroViewContainer> heroContainer;
    const BattleSceneLayers layers;
    const Ref<BattleSceneCameraController> camera;
    const Ref<BattlegroundController> battlegroundController;
    const Ref<BattleScreenShakeController> shakeController;
    const Ref<BattleTextAnimationController> textController;
    const Ref<UltAnimationController> ultController;
    const Ref<BattleSounds> sounds;

    /// A scene that is not centred stays at the left edge, as a plain stage for figures.
    explicit BattleScene(BattleSoundConfig* soundConfig = nullptr, bool center = true);

    ZSortedSprite* graphics() const { return _graphics; }
    ZSortedSprite* sortedContainer() const { return heroContainer->graphics(); }

    /// After the wave's engine has loaded: lets the units walk in, and sends the camera along.
    void prepareForBattle(BattleAsset& asset, const std::vector<Ref<BattleHero>>& heroes);
    void advanceTime(double seconds);
    /// 0 while an ultimate stops time, else 1.
    double timeScale() const;
    /// False while the camera travels.
    bool canBattle() const;
    double cameraMotionTimeLeft() const;
    Signal<>& signal_travelComplete() const;

    /// Freezes do not add up.
    void freezeScreen(double duration);
    /// The part of a frame's time that no freeze swallows.
    double getTimeDelta(double seconds);

    /// The description may be null.
    void addHeroView(const battle::BattleHeroDescription* desc, HeroView& view);
    void addHero(HeroView& view) { heroContainer->addHero(view); }
    /// Null unless the unit is alive.
    HeroView* getHeroView(const battle::BattleHeroDescription* desc) const;
    void setHeroCameraTracking(HeroView& view, bool track);
    /// Leaves a fallen unit lying until the camera has reached the next wave.
    void freeHeroView(const battle::BattleHeroDescription* desc);
    void removeHero(HeroView& view);
    /// The fallen make mounds; a negative height is further up the screen.
    double getTerrainHeight(double x, double y) const;

    void addFx(Ref<BattleSceneObject> fx);
    void removeFxObject(BattleSceneObject& fx);
    int numFx() const { return static_cast<int>(_fx.size()); }
    const std::vector<Ref<BattleSceneObject>>& fx() const { return _fx; }

    void endBattle();
    void cleanUpBattle();
    void whenAllBattlesCompleted();
    void setBlur();
    void dispose() override;

protected:
    void construct() override;

private:
    void placeRoot();
    void applyCamera();
    void advanceFx(double seconds);
    void onTravelComplete();
    void removeDeadHeroes();

    class HeroTeamTravelManager;

    Ref<ZSortedSprite> _graphics;
    Ref<HeroTeamTravelManager> _travel;
    Ref<FPSLog> _fpsLog;
    std::map<const battle::BattleHeroDescription*, Ref<HeroView>> _heroDescMapping;
    std::vector<Ref<HeroView>> _deadHeroes;
    std::vector<Ref<BattleSceneObject>> _fx;
    double _freezeTime = 0;
    bool _center;
};

} // namespace velmora
