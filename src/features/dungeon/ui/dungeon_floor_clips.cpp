/*
 * Drives the room pictures of the dungeon: the bridge to the next room, the save animations, the
 * battle display and the glow of the stairs. createDungeonFloorClip picks the class by asset name,
 * setNode brings a clip to its resting look, and the action and animate methods change it from
 * there. Delays and fades run on the shared animation clock, keyed by the clip or by the display
 * object they change. Each dispose therefore cancels its own before handing over to the base
 * class, or a callback could reach a clip that is gone.
 */
#include "features/dungeon/ui/dungeon_floor_clips.h"

#include "display/tween.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"

namespace velmora {

namespace {

RsxGameAsset& floorsAsset() {
    return *AssetStorage::rsx().dungeon_floors();
}

// Accepts null, so optional parts that a piece of art lacks can be passed straight in.
void show(DisplayObject* part, bool shown) {
    if (part)
        part->setVisible(shown);
}

} // namespace

void DungeonFloorClipBase::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    frame->graphics()->setTouchable(false);
}

// The bridge is made on first use and then reused. It is attached again if action_hideBridge took
// it off, at index 0 so that it lies behind the room's other parts. The position is set on each
// call because the side may differ: x is 1019 on the right and -289 on the left.
GuiAnimation& DungeonFloorClipBase::placeBridge(bool rightSide) {
    if (!_bridge) {
        _bridge = floorsAsset().create<GuiAnimation>("bridge_clip", false);
        _bridge->graphics()->setTouchable(false);
    }
    if (!_bridge->graphics()->parent())
        container()->addChildAt(_bridge->graphics(), 0);
    const Point place = rightSide ? BRIDGE_RIGHT : BRIDGE_LEFT;
    _bridge->graphics()->setPosition(place.x, place.y);
    return *_bridge;
}

// Plays from frame 0 and halts at BRIDGE_LAID_FRAME, the frame that action_showBridge jumps to, so
// both ways end on the same picture.
void DungeonFloorClipBase::action_playBridgeAnimation(bool rightSide) {
    GuiAnimation& bridge = placeBridge(rightSide);
    bridge.gotoAndPlay(0);
    bridge.stopOnFrame(BRIDGE_LAID_FRAME);
}

void DungeonFloorClipBase::action_showBridge(bool rightSide) {
    placeBridge(rightSide).gotoAndStop(BRIDGE_LAID_FRAME);
}

// Only detaches the bridge, so placeBridge can bring the same one back.
void DungeonFloorClipBase::action_hideBridge() {
    if (!_bridge)
        return;
    _bridge->stop();
    _bridge->graphics()->removeFromParent();
}

// A hidden bridge has no parent, so it is disposed through its own reference. The reference is
// cleared in the same step, and a second call finds nothing to do.
void DungeonFloorClipBase::dispose() {
    if (_bridge)
        std::exchange(_bridge, nullptr)->dispose();
    GuiClipNestedContainer::dispose();
}

void DungeonEntranceFloorClip::setNode(const Node& node) {
    DungeonFloorClipBase::setNode(node);
    animation_save->gotoAndStop(0);
    show(animation_save->graphics(), false);
}

void DungeonEntranceFloorClip::animateSave(double timeToSkip) {
    animationClock().removeTweens(this);
    show(animation_save->graphics(), true);
    animation_save->playLoop();
    animationClock().delayCall(animationDuration() - timeToSkip, this, [this] {
        animation_save->gotoAndStop(0);
        show(animation_save->graphics(), false);
        action_setSaveIsCaptured(true);
    });
}

void DungeonEntranceFloorClip::action_setSaveIsCaptured(bool value) {
    show(flag_captured->graphics(), value);
}

void DungeonEntranceFloorClip::dispose() {
    animationClock().removeTweens(this);
    DungeonFloorClipBase::dispose();
}

void DungeonBattleButtonDisplayBase::createBattleButton(const DungeonFloorValueObject& floor) {
    setState(floor.state_battle.value());
    setElements(floor.elements());
}

// Each state part is shown for one state alone, and a part missing from the art is skipped.
void DungeonBattleButtonDisplayBase::setState(DungeonFloorBattleState state) {
    using State = DungeonFloorBattleState;
    show(state_locked ? state_locked->graphics() : nullptr, state == State::BATTLE_CAN_NOT_START_YET);
    show(state_open ? state_open->graphics() : nullptr, state == State::BATTLE_CAN_START);
    show(state_finished ? state_finished->graphics() : nullptr, state == State::BATTLE_FINISHED);
    // Only the floor that the party stands on can be fought; the others only show how far it has come.
    button->graphics()->setVisible(state == State::BATTLE_CAN_START);
}

/// The elements in the art's order: neutral, earth, fire, water.
void DungeonTitanBattleFloorButtonDisplay::setElements(const DungeonFloorElementalGroup& elements) {
    // The element's enum value serves as the index, so enum and art must keep the same order:
    // value 2 shows the third picture and hides the others.
    for (size_t n = 0; n < element.size(); ++n)
        element[n]->graphics()->setVisible(n == static_cast<size_t>(elements.element));
}

// May be called again for the same room: the old display is disposed first, so two never lie on
// top of each other. A floor without a description or type gets the hero display.
void DungeonAnyBattleFloorClip::createBattleButton(const DungeonFloorValueObject& floor) {
    if (battle_display)
        std::exchange(battle_display, nullptr)->dispose();
    const bool titans = floor.desc && floor.desc->type && isTitanBattle(*floor.desc->type);
    if (titans)
        battle_display = battle_display_titan->create<DungeonTitanBattleFloorButtonDisplay>();
    else
        battle_display = battle_display_hero->create<DungeonHeroBattleFloorClipButtonDisplay>();
    battle_display_container->container()->addChild(battle_display->graphics());
    battle_display->createBattleButton(floor);
}

void DungeonAnyBattleFloorClip::dispose() {
    if (battle_display)
        std::exchange(battle_display, nullptr)->dispose();
    DungeonBattleFloorClip::dispose();
}

void DungeonBattleFloorWithStairsClip::setNode(const Node& node) {
    DungeonAnyBattleFloorClip::setNode(node);
    // The front parts move into a container of their own, which can be placed above the figures.
    // It ignores touches so that it does not block what lies beneath. Later children cover earlier
    // ones, so the frame, added last, is on top.
    frontContainer->setTouchable(false);
    if (stairs_glow_front)
        frontContainer->addChild(stairs_glow_front->graphics());
    for (const Ref<ClipSprite>& part : stairs_front)
        if (part)
            frontContainer->addChild(part->graphics());
    frontContainer->addChild(frame->graphics());
}

// Leaves out glows that the art lacks, so the callers need no null tests.
std::vector<GuiAnimation*> DungeonBattleFloorWithStairsClip::glows() const {
    std::vector<GuiAnimation*> present;
    for (GuiAnimation* glow : {stairs_glow_back.get(), stairs_glow_front.get()})
        if (glow)
            present.push_back(glow);
    return present;
}

// Removing the running fade matters here: a fade-out left alive would still hide the glow when it
// completes.
void DungeonBattleFloorWithStairsClip::tweenStairsGlowOn(double seconds) {
    for (GuiAnimation* glow : glows()) {
        DisplayObject* shown = glow->graphics();
        animationClock().removeTweens(shown);
        shown->setVisible(true);
        shown->setAlpha(0);
        animationClock().tween(shown, seconds)->fadeTo(1);
    }
}

void DungeonBattleFloorWithStairsClip::tweenStairsGlowOff(double seconds) {
    for (GuiAnimation* glow : glows()) {
        DisplayObject* shown = glow->graphics();
        animationClock().removeTweens(shown);
        shown->setVisible(true);
        shown->setAlpha(1);
        animationClock().tween(shown, seconds)->fadeTo(0)->onComplete(this, [shown] {
            shown->setVisible(false);
        });
    }
}

// Leaves the alpha wherever a fade had brought it, which does no harm because both tween methods
// set their own starting alpha.
void DungeonBattleFloorWithStairsClip::turnStairsGlowOff() {
    for (GuiAnimation* glow : glows()) {
        animationClock().removeTweens(glow->graphics());
        glow->graphics()->setVisible(false);
    }
}

// The glow fades are keyed by display object, not by this clip, so they are removed one by one.
// frontContainer may hang under another parent and has to be detached explicitly.
void DungeonBattleFloorWithStairsClip::dispose() {
    for (GuiAnimation* glow : glows())
        animationClock().removeTweens(glow->graphics());
    frontContainer->removeFromParent();
    frontContainer->removeChildren();
    DungeonAnyBattleFloorClip::dispose();
}

void DungeonLeverFloorClip::setNode(const Node& node) {
    DungeonBattleFloorWithStairsClip::setNode(node);
    // A lever that may not be pulled is simply unlit.
    save_display_button->button->keepColoursWhenDisabled();
    save_display_button->button->setEnabled(false);
    stopSave();
}

void DungeonLeverFloorClip::stopSave() {
    save_display_button->stop();
    animation_save_chains->gotoAndStop(0);
}

void DungeonLeverFloorClip::action_saveCanBeCaptured(bool value) {
    save_display_button->button->setEnabled(value);
    // A lit lever says that it may be pulled.
    if (value)
        save_display_button->playLoop();
    else
        save_display_button->stop();
}

// Lever glow and chains run together and stopSave ends both. With 1 second to skip, that happens
// after 3 of the 4 seconds.
void DungeonLeverFloorClip::animateSave(double timeToSkip) {
    animationClock().removeTweens(this);
    save_display_button->playLoop();
    animation_save_chains->playLoop();
    animationClock().delayCall(animationDuration() - timeToSkip, this, [this] { stopSave(); });
}

void DungeonLeverFloorClip::dispose() {
    animationClock().removeTweens(this);
    DungeonBattleFloorWithStairsClip::dispose();
}

// Names are matched whole, and any other name gets the plain battle room. New art with an
// entrance, a lever or stairs therefore needs its name added here, or its special parts stay
// unused.
Ref<DungeonFloorClipBase> createDungeonFloorClip(const DungeonFloorValueObject& floor) {
    const std::string name = floor.createAsset();
    RsxGameAsset& art = floorsAsset();
    if (name == "dungeon_floor_first" || name == "dungeon_floor_entrance")
        return art.create<DungeonEntranceFloorClip>(name);
    if (name == "dungeon_floor_lever")
        return art.create<DungeonLeverFloorClip>(name);
    if (name == "dungeon_floor_battle_right" || name == "dungeon_floor_10")
        return art.create<DungeonBattleFloorWithStairsClip>(name);
    return art.create<DungeonAnyBattleFloorClip>(name);
}

} // namespace velmora
