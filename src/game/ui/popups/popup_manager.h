#pragma once

#include "base/scheduler.h"
#include "base/signal.h"

#include <deque>
#include <vector>

namespace velmora {

class DisplayObject;
class Image;
class PopupBase;
class PopupMediator;
class PopupResourcePanelMediator;
class Sprite;
struct KeyEvent;

/// The windows that open by themselves, which wait their turn until no other is shown.
class PopupQueueManager : public Object {
public:
    void queuePopup(Ref<PopupBase> popup, int delayMs);
    void delayedQueueStopTimer() { _timer.stop(); }
    void delayedQueueStartTimer();

private:
    struct PopupQueueEntry {
        Ref<PopupBase> popup;
        int delay;
    };

    void onTimer();
    void showNext();

    std::deque<PopupQueueEntry> _entries;
    Timer _timer;
};

/// Holds the open windows. Of the modal ones only the top is shown, over one overlay that takes all other
/// touches. While it is active, the back key goes to the topmost window, unless a sheet over them all has
/// taken it.
class GamePopupManager : public Object {
public:
    Signal<DisplayObject&> signal_popupAdded;
    Signal<DisplayObject&> signal_popupRemoved;

    static GamePopupManager& instance();
    /// Oldest first.
    static void closeAll();
    /// Closes the windows opened after that one, oldest first; all of them when it is null or not open.
    static void closeAllAbove(const DisplayObject* base);
    /// The top modal popup, or null.
    static DisplayObject* getTopPopup();
    /// Opens the mediator's window without a source.
    static void add(PopupMediator& mediator);
    static void queuePopup(Ref<PopupBase> popup, int delayMs = 1000);

    /// Windows go on that screen from now on. `show` is called for each new window and `hide` after the last;
    /// the screen answers with `activate` and `deactivate`. Until then windows go straight on the stage, and
    /// those opened there move onto the screen.
    void init(Ref<Sprite> screen, const Delegate<>& show, const Delegate<>& hide);
    void activate();
    void deactivate();

    /// Only a `PopupBase` can be centred. Another open popup of the same class is closed.
    void addPopUp(Ref<DisplayObject> popup, bool isModal = true, bool isCentered = true);
    /// Null for a popup that is not open.
    DisplayObject* removePopUp(DisplayObject* popup, bool dispose = false);
    bool isPopUp(const DisplayObject* popup) const;
    void centerPopUp(PopupBase& popup);
    void shiftModalPopupToBottom(DisplayObject* popup);
    void topMostPopupBackAction();
    /// A sheet over every window and screen, such as a store's, answers the back key in their place while it
    /// stands, whether a window is open or not. An empty delegate gives the key back.
    void setSheetBack(const Delegate<>& back) { _sheetBack = back; }

    /// Modal or not, oldest first.
    const std::vector<Ref<DisplayObject>>& popups() const { return _popups; }
    /// The one that the player sees on top, or null.
    DisplayObject* topMostPopup() const;
    int popupCount() const { return static_cast<int>(_popups.size()); }
    /// The open window of that class, or null.
    template <class T>
    T* find() const {
        for (const Ref<DisplayObject>& popup : _popups)
            if (T* found = as<T>(popup))
                return found;
        return nullptr;
    }

    PopupResourcePanelMediator& resourcePanel();
    void removeResourcePanel();

private:
    void construct() override;
    void useStage();
    void takeWindowsFrom(Sprite& early);
    void announce(DisplayObject& popup);
    void pushModal(DisplayObject& popup);
    void cover(DisplayObject& popup);
    void uncover(DisplayObject& popup);
    void display(DisplayObject& popup);
    void closeOthersOfClass(const PopupBase& popup);
    void unregister(DisplayObject& popup);
    void onOverlayTap();
    void onKeyDown(KeyEvent& event);
    void onResize();
    void showBackdrop();

    std::vector<Ref<DisplayObject>> _popups;
    std::vector<Ref<DisplayObject>> _modalStack;
    std::vector<Ref<PopupBase>> _centered;
    Ref<Sprite> _screen;
    Delegate<> _showScreen;
    Delegate<> _hideScreen;
    Delegate<> _sheetBack;
    Ref<Image> _overlay;
    Ref<PopupQueueManager> _queue;
    Ref<PopupResourcePanelMediator> _resourcePanel;
    bool _active = false;
};

} // namespace velmora
