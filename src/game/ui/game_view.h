#pragma once

#include "base/expectant.h"
#include "base/object.h"

namespace velmora {

class DialogManager;
class GraphicsiItemsLinker;
class KeyNavigator;
class LockScreen;
class MemoryManager;
class ScreenData;
class Sprite;
class Stage;
class StartupDialogsViewManager;

/// The one holder of the view services. A new one adds a line here and one in app/view_wiring.cpp.
class GameView : public Object {
public:
    // In the order of creation: a constructor may use the services above its own.
    Ref<Stage> stage;
    Ref<GraphicsiItemsLinker> graphicsLinker;
    Ref<StartupDialogsViewManager> startupDialogs;
    Ref<class SideBarUtil> sideBar;
    Ref<ScreenData> screenData;
    Ref<LockScreen> lockScreen;
    Ref<KeyNavigator> navigator;
    Ref<class NotificationsPopupControler> pushNotifications;
    Ref<DialogManager> dialogManager;
    Ref<MemoryManager> memory;
    Ref<class EventsViewManager> events;
    /// The root of everything shown, for what must cover the whole game. Null until `init`.
    Ref<Sprite> container;

    /// The preloader has gone and consent is settled: the player can see dialogs.
    IExpectant viewReady() const { return _viewReady; }
    /// Ready while in the foreground. Each deactivation makes a new latch, so ask anew at every use.
    IExpectant available() const;

    // The steps of the start-up, each called once and in this order.
    void createServices(Stage& stage);
    void init(Sprite& container);
    void onPreloaderHide();

private:
    /// Holds a controller that acts on its own for as long as the client runs.
    template <class T, class... Args>
    void start(Args&&... args) {
        _controllers.push_back(make<T>(std::forward<Args>(args)...));
    }
    void onFirstLogin();

    std::vector<Ref<Object>> _controllers;
    Expectant _viewReady;
};

GameView& view();

} // namespace velmora
