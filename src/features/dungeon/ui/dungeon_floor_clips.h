#pragma once

#include "clip/gui/gui_animation.h"
#include "clip/gui/gui_clip.h"
#include "clip/gui/gui_elements.h"
#include "features/dungeon/ui/dungeon_floor_groups.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_list.h"

namespace velmora {

/// The picture of one room: its frame, its number, and the bridge that is laid to the next room once the
/// floor is passed.
class DungeonFloorClipBase : public GuiClipNestedContainer {
public:
    static constexpr int BRIDGE_LAID_FRAME = 69;
    static constexpr Point BRIDGE_RIGHT{1019, 306};
    static constexpr Point BRIDGE_LEFT{-289, 306};

    Child<GuiClipNestedContainer> frame{this, "frame"};
    Child<ClipLabel> floor_number{this, "floor_number"};

    /// Null until a bridge was first shown.
    GuiAnimation* bridge() const { return _bridge; }
    void action_playBridgeAnimation(bool rightSide);
    void action_showBridge(bool rightSide);
    void action_hideBridge();

    void setNode(const Node& node) override;
    void dispose() override;

private:
    GuiAnimation& placeBridge(bool rightSide);

    Ref<GuiAnimation> _bridge;
};

/// A save entrance: its gate lights up when the lever above it is pulled, and stays lit once captured.
class DungeonEntranceFloorClip : public DungeonFloorClipBase {
public:
    Child<GuiAnimation> animation_save{this, "animation_save"};
    Child<ClipSprite> flag_captured{this, "flag_captured"};

    static constexpr double ANIMATION_DURATION = 2;

    double animationDuration() const { return ANIMATION_DURATION; }
    /// `timeToSkip` seconds of it are already over.
    void animateSave(double timeToSkip = 0);
    void action_setSaveIsCaptured(bool value);

    void setNode(const Node& node) override;
    void dispose() override;
};

/// The display through which the player starts a floor's battle: its look follows the battle's state.
class DungeonBattleButtonDisplayBase : public GuiClipNestedContainer {
public:
    Child<ClipButton> button{this, "button"};
    OptionalChild<ClipSprite> state_locked{this, "state_locked"};
    OptionalChild<ClipSprite> state_open{this, "state_open"};
    OptionalChild<ClipSprite> state_finished{this, "state_finished"};

    virtual void createBattleButton(const DungeonFloorValueObject& floor);
    ClipButton& getBattleButton() const { return *button; }
    void setState(DungeonFloorBattleState state);
    virtual void setElements(const DungeonFloorElementalGroup&) {}
};

class DungeonHeroBattleFloorClipButtonDisplay : public DungeonBattleButtonDisplayBase {};

/// A titan battle names the element of the titans that the floor calls for.
class DungeonTitanBattleFloorButtonDisplay : public DungeonBattleButtonDisplayBase {
public:
    Children<ClipSprite> element{this, "element"};

    void setElements(const DungeonFloorElementalGroup& elements) override;
};

/// A room with a battle; the kinds below it fill in the display.
class DungeonBattleFloorClip : public DungeonFloorClipBase {
public:
    virtual DungeonBattleButtonDisplayBase* getBattleDisplayClip() const { return nullptr; }
    virtual void createBattleButton(const DungeonFloorValueObject&) {}
};

class DungeonAnyBattleFloorClip : public DungeonBattleFloorClip {
public:
    Child<GuiClipContainer> battle_display_container{this, "battle_display_container"};
    Child<ClipDataProvider> battle_display_hero{this, "battle_display_hero"};
    Child<ClipDataProvider> battle_display_titan{this, "battle_display_titan"};

    DungeonBattleButtonDisplayBase* getBattleDisplayClip() const override { return battle_display; }
    void createBattleButton(const DungeonFloorValueObject& floor) override;
    void dispose() override;

private:
    Ref<DungeonBattleButtonDisplayBase> battle_display;
};

/// A room at the end of a row, whose stairs lead to the next row or come from the one before. Its front
/// parts are drawn in front of the walking figures.
class DungeonBattleFloorWithStairsClip : public DungeonAnyBattleFloorClip {
public:
    OptionalChild<GuiAnimation> stairs_glow_back{this, "stairs_glow_back"};
    OptionalChild<GuiAnimation> stairs_glow_front{this, "stairs_glow_front"};
    Children<ClipSprite> stairs_front{this, "stairs_front"};
    const Ref<Sprite> frontContainer = make<Sprite>();

    void tweenStairsGlowOn(double seconds);
    void tweenStairsGlowOff(double seconds);
    void turnStairsGlowOff();

    void setNode(const Node& node) override;
    void dispose() override;

private:
    std::vector<GuiAnimation*> glows() const;
};

/// The save button of a lever, with its own looping glow.
class DungeonSaveButtonDisplayClip : public GuiClipNestedContainer {
public:
    Child<ClipButton> button{this, "button"};
    Child<GuiAnimation> animation{this, "animation"};

    void playLoop() { animation->playLoop(); }
    void stop() { animation->gotoAndStop(0); }
};

/// A save lever: its button may be pulled once the floor is won, and its chains run while the save plays.
class DungeonLeverFloorClip : public DungeonBattleFloorWithStairsClip {
public:
    Child<DungeonSaveButtonDisplayClip> save_display_button{this, "save_display_button"};
    Child<GuiAnimation> animation_save_chains{this, "animation_save_chains"};

    static constexpr double ANIMATION_DURATION = 4;

    double animationDuration() const { return ANIMATION_DURATION; }
    void animateSave(double timeToSkip = 0);
    void action_saveCanBeCaptured(bool value);
    /// The lever has no captured look.
    void action_setSaveIsCaptured(bool) {}

    void setNode(const Node& node) override;
    void dispose() override;

private:
    void stopSave();
};

/// The room's clip from the dungeon's floor art, of the kind that its name calls for.
Ref<DungeonFloorClipBase> createDungeonFloorClip(const DungeonFloorValueObject& floor);

} // namespace velmora
