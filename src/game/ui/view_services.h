#pragma once

#include "base/object.h"
#include "base/signal.h"

#include <functional>
#include <map>
#include <string>

namespace velmora {

class DisplayObject;
class PopupBase;

/// The base of the controllers that are initialised together, in the order of their creation.
class ViewController : public Object {
protected:
    ViewController();

    /// Runs once, when the command manager exists: the place to subscribe.
    virtual void init() {}

private:
    friend class GameView;
    static void initAll();
};

/// Lets a view that is about to build something heavy ask all others to free what they can.
class MemoryManager : public Object {
public:
    /// Carries the owner that needs the memory, which ignores its own call.
    Signal<const Object*> outOfMemory;

    void dispatchOutOfMemory(const Object* owner) { outOfMemory.dispatch(owner); }
};

/// Display objects by alias, for events and offers whose data says where their graphics go.
class GraphicsiItemsLinker : public Object {
public:
    /// Null removes the alias.
    void link(const std::string& alias, DisplayObject* value);
    void unlink(const std::string& alias) { _items.erase(alias); }
    DisplayObject* getItem(const std::string& alias) const;

private:
    std::map<std::string, WeakRef<DisplayObject>> _items;
};

/// Tells of windows opening and closing, and shows the platform's own alerts.
class DialogManager : public Object {
public:
    struct NativeButton {
        std::string label;
        std::function<void()> action;
    };

    Signal<PopupBase&> popupOpen;
    Signal<PopupBase&> popupClose;

    void nativeWindow(const std::string& title, const std::string& message,
                      const std::vector<NativeButton>& buttons = {{"OK", nullptr}});
};

} // namespace velmora
