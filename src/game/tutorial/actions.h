#pragma once

#include "base/object.h"
#include "game/tutorial/target.h"
#include "game/ui/widgets/tutorial_button.h"

namespace velmora {

/// A screen or a window that the tutorial can lead to. The popup manager registers windows by itself.
class ITutorialNodePresenter {
public:
    virtual TutorialNode tutorialNode() const = 0;

protected:
    ~ITutorialNodePresenter() = default;
};

/// A button whose highlight is not its plain bounds. All three are in screen pixels.
class ITutorialButtonBoundsProvider {
public:
    virtual double tutorialButtonOffsetX() const = 0;
    virtual double tutorialButtonOffsetY() const = 0;
    virtual double tutorialButtonRadius() const = 0;

protected:
    ~ITutorialButtonBoundsProvider() = default;
};

/// One button, the node that it leads to and, where several lead there, the object that it acts on.
struct TutorialActiveAction {
    TutorialNode node;
    WeakRef<ITutorialButton> button;
    TutorialKey key;
};

/// The buttons that one view offers to the tutorial. It is a value, and its additions chain.
class TutorialActionsHolder {
public:
    /// The buttons count while this object is visible and on the stage.
    static TutorialActionsHolder create(DisplayObject* displayObject);

    TutorialActionsHolder& addButton(TutorialNode node, ITutorialButton* button) {
        return addButtonWithKey(node, button, {});
    }
    TutorialActionsHolder& addButtonWithKey(TutorialNode node, ITutorialButton* button, TutorialKey key);
    TutorialActionsHolder& addCloseButton(ITutorialButton* button) {
        return addButton(TutorialNodes::ACTION_CLOSE, button);
    }

    bool isActive() const;
    const std::vector<TutorialActiveAction>& actions() const { return _actions; }

private:
    WeakRef<DisplayObject> _displayObject;
    std::vector<TutorialActiveAction> _actions;
};

/// A view with tutorial buttons. Implementers are `Object`s, and are held weakly.
class ITutorialActionProvider {
public:
    /// Asked only while a task runs. The view may also get ready for it, as by scrolling to the target.
    virtual TutorialActionsHolder registerTutorial(const TutorialTarget& target) = 0;

protected:
    ~ITutorialActionProvider() = default;
};

} // namespace velmora
