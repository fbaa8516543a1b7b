#pragma once

#include "display/tween.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup_base.h"

namespace velmora {

class BattleGuiViewBase;
class BattleMediatorObjects;
class BattleScene;
class BattleThread;

/// The one full-screen window on which every battle is shown. A window over it pauses the battle.
class BattleScreen : public PopupBase, public ITutorialNodePresenter {
public:
    /// Made at first need, and anew after each closing.
    static BattleScreen& instance();

    void open() override;
    /// Builds the scene and the HUD for the thread, in place of any earlier ones.
    void start(BattleThread& thread);
    /// Disposes the thread and frees its assets.
    void close() override;
    void advanceTime(double seconds) { _juggler->advanceTime(seconds); }

    // These four are null while no battle is shown.
    BattleThread* thread() const { return _thread; }
    BattleScene* scene() const { return _scene; }
    BattleGuiViewBase* gui() const { return _gui; }
    BattleMediatorObjects* objects() const;
    /// The clock of the battle's objects, which runs while the screen is open.
    AnimationClock& juggler() const { return *_juggler; }

    TutorialNode tutorialNode() const override { return TutorialNavigator::BATTLE_SCREEN; }
    /// The scene and the HUD place themselves.
    void onScreenResize() override {}
    /// Once its battleground is in: the town and the windows beneath are then not drawn.
    bool hidesStage() const override;

private:
    template <class T, class... Args>
    friend Ref<T> make(Args&&...);

    BattleScreen() = default;
    void clear();
    void onActivate() override;
    void onDeactivate() override;
    void onBackAction() override;

    const Ref<AnimationClock> _juggler = make<AnimationClock>();
    Ref<BattleThread> _thread;
    Ref<BattleScene> _scene;
    Ref<BattleGuiViewBase> _gui;
};

/// The battle screen while it shows a battle's scene and controls, over which a window can stand; else null.
BattleScreen* battleWithScene();
/// Puts the window over the battle, whose controls are locked and hidden and whose scene is blurred.
void showOverBattle(BattleScreen& screen, PopupBase& window);

} // namespace velmora
