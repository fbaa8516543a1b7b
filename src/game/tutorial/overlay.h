#pragma once

#include "display/sprite.h"
#include "game/tutorial/message_entry.h"
#include "game/ui/widgets/tutorial_button.h"

#include <optional>

namespace velmora {

class ClipToggleButton;
class TutorialDarknessFragmentCircle;
class TutorialMessageLayer;
class TutorialTask;

/// Lets only the allowed buttons react, darkens the rest of the screen with a clear circle round the first of
/// them, and swallows every touch while a message waits for its OK. A touch that it takes while buttons are
/// allowed is a miss, which the tutorial hears of ("tutorialMissClick").
class TutorialLockOverlay : public Sprite {
public:
    static constexpr double DARKNESS_ALPHA = 0.65;
    /// Room around a button that has no circle of its own.
    static constexpr double CIRCLE_MARGIN = 10;

    /// After the allowed buttons change, and whenever their place does.
    Signal<> targetUpdated;

    TutorialLockOverlay();

    bool inputIsBlocked() const { return _lockAll || !_targets.empty(); }
    void setTargets(const std::vector<WeakRef<ITutorialButton>>& buttons);
    void lockAll();
    void unlockAll();
    /// The first allowed button's rectangle in the parent's space, if there is one.
    std::optional<Rect> getTargetBounds() const;

    Rect localBounds() const override;

protected:
    DisplayObject* hitTestContent(Point point) override;

private:
    void onFrame();
    void onTouch(TouchEvent& touch);
    void refresh();
    std::vector<Rect> targetRects() const;
    /// Whether a touch at a point of the lock's space would reach the button.
    bool takesTouch(DisplayObject& button, Point point) const;

    std::vector<WeakRef<ITutorialButton>> _targets;
    std::vector<Rect> _lastRects;
    /// It lies just below the lock, which takes the touches.
    const Ref<TutorialDarknessFragmentCircle> _darkness;
    /// The stage that the darkness was last sized to.
    Rect _covered;
    bool _lockAll = false;
};

/// The tutorial's own layer above the game: the input lock, the message of the running task, and a sound
/// button in the scripted battles, where the battle's own pause button is still hidden.
class TutorialOverlay : public Object {
public:
    /// `pointers` holds the arrows that point at the buttons, which the messages keep clear of as well.
    void initialize(Sprite* container, Sprite* pointers);

    bool inputIsBlocked() const { return _locker && _locker->inputIsBlocked(); }
    void setActiveButtons(const std::vector<WeakRef<ITutorialButton>>& buttons);
    /// Hides the message while a reward, greeting or level-up window stands, which the tour waits for.
    void standAside(bool aside);
    void lockAll();
    void unlockAll();
    void showMessageFromTask(TutorialTask& task);
    void setupSoundButton();
    void removeSoundButton();

    TutorialLockOverlay* locker() const { return _locker; }

private:
    void showMessage(const TutorialMessageEntry& message);
    void onHideMessage(TutorialTask& task);
    /// Shows the message unless the navigator has put it aside, or another window covers the one that it
    /// speaks of.
    void showMessageUnlessAside();
    void makeSoundButton();
    void onSoundPressed();
    void onStageResize();

    WeakRef<Sprite> _container;
    Ref<TutorialLockOverlay> _locker;
    Ref<TutorialMessageLayer> _messages;
    Ref<Sprite> _soundGroup;
    Ref<ClipToggleButton> _soundButton;
    WeakRef<TutorialTask> _currentTask;
    WeakRef<DisplayObject> _shownOver;
    bool _asideForTheNavigator = false;
    std::optional<TutorialMessageEntry> _deferred;
};

} // namespace velmora
