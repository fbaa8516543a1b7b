#pragma once

#include "base/expectant.h"
#include "display/sprite.h"

#include <deque>
#include <map>

namespace velmora {

class AnimationClock;

enum class GameScreenType { Home, Dialog };

/// One of the full views between which the screen manager switches.
class GameScreen : public Sprite {
public:
    GameScreenType type() const { return _type; }
    /// Whether the manager waits for the latches of `show` and `hide` before its next request.
    bool requiresComplete() const { return _requiresComplete; }
    /// Set by a return to this screen, but not by its first showing.
    bool active() const { return _active; }
    /// Runs only while the screen is current.
    AnimationClock& clock() const { return *_clock; }

protected:
    explicit GameScreen(GameScreenType type, bool requiresComplete = false);

    virtual IExpectant show() { return Expectant::COMPLETED; }
    virtual IExpectant hide() { return Expectant::COMPLETED; }
    /// The screen above has gone.
    virtual void onActivate() {}
    /// Another screen covers this one.
    virtual void onDeactivate() {}

private:
    friend class GameScreenManager;

    void activate();
    void deactivate();

    GameScreenType _type;
    bool _requiresComplete;
    bool _active = false;
    Ref<AnimationClock> _clock;
};

/// The screen on which all windows lie. While it is shown, the popup manager answers the back key.
class DialogScreen : public GameScreen {
public:
    DialogScreen() : GameScreen(GameScreenType::Dialog) {}

private:
    IExpectant show() override;
    IExpectant hide() override;
    void onActivate() override { show(); }
    void onDeactivate() override { hide(); }
};

/// Keeps the screens in a stack, of which only the top is displayed.
class GameScreenManager : public Object {
public:
    /// Carries the current screen, or null.
    Signal<GameScreen*> screenChangeSignal;

    /// Shows the home screen, and gives the dialog screen to the popup manager.
    void initialize(Ref<Sprite> container, Ref<GameScreen> home);

    // A request made during a change waits until that change is over.
    void addScreen(GameScreenType type) { request({type, true}); }
    void removeScreen(GameScreenType type) { request({type, false}); }

    GameScreen* getScreen(GameScreenType type) const { return _screens.at(type); }
    GameScreen* currentScreen() const { return _presented.empty() ? nullptr : _presented.back(); }
    bool isCurrent(GameScreenType type) const { return currentScreen() && currentScreen()->type() == type; }

    void advanceTime(double seconds);
    void dispose() override;

private:
    struct ScreenShowData {
        GameScreenType type;
        bool addScreen;
    };

    void request(ScreenShowData data);
    void next();
    void showScreen(GameScreen& screen);
    void hideScreen(GameScreen& screen);
    void completeHide(GameScreen& screen);

    Ref<Sprite> _container;
    std::map<GameScreenType, Ref<GameScreen>> _screens;
    std::vector<GameScreen*> _presented;
    std::deque<ScreenShowData> _queue;
    bool _isChanging = false;
};

} // namespace velmora
