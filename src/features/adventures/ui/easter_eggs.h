#pragma once

#include "features/adventures/model/adventures_service.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/popup_clip_base.h"

#include <map>

namespace velmora {

class AdventureAction;
class AdventureModel;
class GuiAnimation;
class RsxGameAsset;
class Tween;

/// A find: it waits with one animation and, once collected, plays another. With its loop flag the waiting
/// animation repeats; with its break flag the collected find breaks and goes, else it keeps its last look.
class AnimatedButton : public ClipButton {
public:
    Signal<> complete;

    AnimatedButton();

    OptionalChild<GuiAnimation> idle{this, "idle"};
    OptionalChild<GuiAnimation> collected{this, "collected"};

    void reset();
    void setLoopAnim(bool loop) { _loop = loop; }
    void setBreakAnim(bool breaks) { _breaks = breaks; }
    void stop();
    /// Its hit zone, whose bounds place its tweens and start the reward's flight.
    DisplayObject* getHit() { return hit->graphics(); }
    void forceComplete();
    void play();

protected:
    void setNode(const Node& node) override;

private:
    void onCollected();

    bool _loop = true;
    bool _breaks = false;
};

/// The finds of one placer, shown one at a time.
class AdventureEasterEggsPlacerController : public Object {
public:
    explicit AdventureEasterEggsPlacerController(std::string placer) : _placer(std::move(placer)) {}

    /// The action's asset, or null when it names none.
    RsxGameAsset* addAction(AdventureAction& action);
    void start(RewardAnimations* rewardAnimations);
    void update();
    void reset();
    void dispose() override;

private:
    void onTap();
    void onFarmed();
    void tryToShrink();
    void onShrunk();
    void onCompleted();
    /// The find goes back to waiting: the server took nothing.
    void onRefused();
    void cleanUp();
    /// Moves the button so that it grows about the middle of its hit area.
    void scaleAboutHit(Tween& tween, double scale);

    const std::string _placer;
    bool _unlocked = false;
    bool _started = false;
    std::vector<Ref<AdventureAction>> _actions;
    std::map<const AdventureAction*, RsxGameAsset*> _assets;
    WeakRef<Sprite> _container;
    Ref<AdventureAction> _current;
    std::string _assetName;
    std::string _clipName;
    Ref<AnimatedButton> _button;
    WeakRef<RewardAnimations> _rewardAnimations;
    Ref<RPCCommandBase> _farm;
    bool _scaledUp = false;
    RewardData _reward;
};

/// The finds that an adventure hides in one window, by placer.
class AdventureEasterEggsController : public Object, public IWindowController {
public:
    /// One for each window, as `WindowControllerFactory` makes them.
    static Ref<IWindowController> create();

    std::vector<Ref<RequestableAsset>> init(const std::string& windowName) override;
    void start(RewardAnimations* rewardAnimations) override;
    void reset() override;
    void dispose() override;

private:
    void onActionState(AdventureAction& action);
    void onModelState(AdventureModel& model);

    std::string _windowName;
    WeakRef<AdventureModel> _model;
    std::map<std::string, Ref<AdventureEasterEggsPlacerController>> _placers;
};

} // namespace velmora
