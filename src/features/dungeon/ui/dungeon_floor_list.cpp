/*
 * Draws the dungeon as a vertical list of rows, each with a horizontal list of rooms. A row
 * renderer files its figures' container with the common state and hands its rooms to the list,
 * whose renderers bind a clip to each floor's states and undo that when they are reused. Clicks
 * travel up from room to row as signals. A scroll travels from one room list through
 * onListScroll() to the shared position, and from there through followSharedScroll() to the other
 * rows; the checks in these two and in commitData() keep it from going round in circles.
 */
#include "features/dungeon/ui/dungeon_floor_list.h"

#include "base/scheduler.h"
#include "controls/layout.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"

namespace velmora {

namespace {

using Config = DungeonScreenConfig;

constexpr double ENTRY_GLOW_FADE_SECONDS = 10;
constexpr double EXIT_GLOW_SECONDS = 1;

// Serves the room lists and the list of rows alike. With clipping off, parts that reach beyond a
// list's bounds stay visible.
void scrollOnlyByCode(Scroller& list) {
    list.setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Off);
    list.setDraggable(Config::MANUAL_SCROLL);
    list.setElasticity(0);
    list.setClipContent(false);
}

} // namespace

// The content is 290 + 5 * 1000 + 4 * 300 + 590 = 7080 wide. In a list 1300 wide, as a 1000 wide
// screen gets, that leaves a scroll range of 5780, which equals maxRowScroll(1000). A change to
// the padding or the gap must keep the two equal.
DungeonRoomList::DungeonRoomList()
    : List(Layout::horizontal(Config::HORIZONTAL_GAP)
               .padded({.right = Config::FLOOR_PADDING_RIGHT + Config::HORIZONTAL_GAP,
                        .left = Config::FLOOR_PADDING_LEFT})) {
    scrollOnlyByCode(*this);
    setScrollEase(Ease::InOutQuad);
    setSelectable(false);
}

void DungeonRoomList::refreshExternalScrollElements() {
    // Cut to whole pixels, as followSharedScroll() does before it compares positions.
    property_scrollValue.setValue(static_cast<int>(horizontalScrollPosition()));
    signal_redraw.dispatch();
}

void DungeonRoomItemRenderer::construct() {
    ListItemRenderer::construct();
    setSize(Config::RENDERER_WIDTH, Config::RENDERER_HEIGHT);
}

void DungeonRoomItemRenderer::commitData() {
    // A reused renderer must drop the old floor's listeners and clip before it takes the next
    // floor; without data it stays empty.
    unbind();
    if (hasData() && data())
        bind(*data());
}

void DungeonRoomItemRenderer::releaseData() {
    unbind();
}

// Undoes bind(). It runs on new data, on release and on dispose, so it copes with being called
// when nothing is bound.
void DungeonRoomItemRenderer::unbind() {
    // The floor is held weakly and may be gone already; the clip and the front parts still have to
    // be cleared then.
    if (DungeonFloorValueObject* floor = _floor.get()) {
        for (BooleanProperty* state :
             {&floor->state_saveIsCaptured, &floor->state_saveCanBeCaptured, &floor->property_isCurrent})
            state->signal_update.removeAll(this);
        floor->state_battle.signal_update.removeAll(this);
        floor->signal_playBridge.removeAll(this);
        floor->signal_animateSave.removeAll(this);
    }
    _floor = nullptr;
    if (_clip) {
        _clip->graphics()->removeFromParent();
        // The field is emptied before the clip is disposed, so nothing that runs meanwhile finds a
        // half disposed clip in it.
        std::exchange(_clip, nullptr)->dispose();
    }
    // addFloorParts() moved the front of the stairs out of the clip, so removing the clip's
    // graphics does not take it along.
    while (frontSprite->numChildren() > 0) {
        DisplayObject* part = frontSprite->getChildAt(frontSprite->numChildren() - 1);
        part->removeFromParent();
        part->dispose();
    }
}

void DungeonRoomItemRenderer::bind(DungeonFloorValueObject& floor) {
    _floor = &floor;
    _clip = createDungeonFloorClip(floor);
    addChild(_clip->graphics());
    // A floor without a description shows its bare clip: no number, no buttons, no listeners.
    if (!floor.desc)
        return;
    floor.signal_playBridge.add(this, [this] {
        if (_floor)
            _clip->action_playBridgeAnimation(_floor->rightExit);
    });
    _clip->floor_number->setText(std::to_string(floor.number));
    _clip->floor_number->adjustSizeToFitWidth();
    // The battle button has to exist before showBattle() is attached, since that method passes
    // over a clip without one.
    addFloorParts(floor);
    floor.state_battle.onValue(this, &DungeonRoomItemRenderer::showBattle);
    floor.state_saveIsCaptured.onValue(this, &DungeonRoomItemRenderer::showSaveIsCaptured);
    floor.state_saveCanBeCaptured.onValue(this, [this](bool usable) {
        if (auto* lever = as<DungeonLeverFloorClip>(_clip.get()))
            lever->action_saveCanBeCaptured(usable);
    });
    // Only changes are followed here; the light to begin with comes from
    // setInitialGlowAndBridge().
    floor.property_isCurrent.signal_update.add(this, &DungeonRoomItemRenderer::showCurrent);
    floor.signal_animateSave.add(this, [this] { animateSave(0); });
    // Comes after the save listeners, so that a capture still under way has the last word over the
    // plain captured state.
    resumeSaveAnimation(floor);
    setInitialGlowAndBridge();
}

/// What the kind of floor adds: a battle's button, the front of the stairs, a lever that captures a save.
void DungeonRoomItemRenderer::addFloorParts(DungeonFloorValueObject& floor) {
    if (auto* battle = as<DungeonBattleFloorClip>(_clip.get())) {
        battle->createBattleButton(floor);
        if (DungeonBattleButtonDisplayBase* display = battle->getBattleDisplayClip())
            display->getBattleButton().signal_click.add(this, [this] {
                if (_floor)
                    signal_select.dispatch(_floor.get());
            });
    }
    // The front of the stairs moves to frontSprite, which the row keeps in a layer above the
    // walking figures.
    if (DungeonBattleFloorWithStairsClip* withStairs = stairs())
        frontSprite->addChild(withStairs->frontContainer);
    if (auto* lever = as<DungeonLeverFloorClip>(_clip.get()))
        lever->save_display_button->button->signal_click.add(this, [this] {
            if (_floor)
                signal_lever.dispatch(_floor.get());
        });
}

/// A row made anew while its floor's save is being captured goes on with the capture where it stands, or
/// shows the save captured once the capture's time has passed.
void DungeonRoomItemRenderer::resumeSaveAnimation(const DungeonFloorValueObject& floor) {
    const int64_t start = floor.saveAnimationStartTime();
    // Zero means that no save animation has been started on this floor.
    if (start == 0)
        return;
    // Milliseconds become seconds: a capture begun 1500 ms ago resumes at 1.5.
    const double elapsed = static_cast<double>(Scheduler::instance().now() - start) / 1000;
    // A clip that is no lever is measured by the entrance's duration; if it is no entrance either,
    // both outcomes below leave it unchanged.
    const double duration = as<DungeonLeverFloorClip>(_clip.get())
                                ? DungeonLeverFloorClip::ANIMATION_DURATION
                                : DungeonEntranceFloorClip::ANIMATION_DURATION;
    if (elapsed < duration)
        animateSave(elapsed);
    else
        showSaveIsCaptured(true);
}

// Reads the elements from _floor, so it may run only while a floor is bound, as it does when that
// floor's own state calls it.
void DungeonRoomItemRenderer::showBattle(DungeonFloorBattleState state) {
    if (auto* battle = as<DungeonBattleFloorClip>(_clip.get()))
        if (DungeonBattleButtonDisplayBase* display = battle->getBattleDisplayClip()) {
            display->setState(state);
            display->setElements(_floor->elements());
        }
}

void DungeonRoomItemRenderer::showSaveIsCaptured(bool captured) {
    if (auto* entrance = as<DungeonEntranceFloorClip>(_clip.get()))
        entrance->action_setSaveIsCaptured(captured);
    else if (auto* lever = as<DungeonLeverFloorClip>(_clip.get()))
        lever->action_setSaveIsCaptured(captured);
}

void DungeonRoomItemRenderer::animateSave(double timeToSkip) {
    if (auto* entrance = as<DungeonEntranceFloorClip>(_clip.get()))
        entrance->animateSave(timeToSkip);
    else if (auto* lever = as<DungeonLeverFloorClip>(_clip.get()))
        lever->animateSave(timeToSkip);
}

// A row walked to the right is entered at its left end, a row walked to the left at its right end:
// floor 6, the rightmost of its row, is an entry room.
bool DungeonRoomItemRenderer::isEntryRoom() const {
    return _floor->rightExit ? _floor->isLeftmost : _floor->isRightmost;
}

bool DungeonRoomItemRenderer::isExitRoom() const {
    return _floor->rightExit ? _floor->isRightmost : _floor->isLeftmost;
}

DungeonBattleFloorWithStairsClip* DungeonRoomItemRenderer::stairs() const {
    return as<DungeonBattleFloorWithStairsClip>(_clip.get());
}

/// The party leaves by the stairs of an exit room, which light up, and arrives by those of an entry room,
/// whose light fades.
void DungeonRoomItemRenderer::showCurrent(bool current) {
    DungeonBattleFloorWithStairsClip* withStairs = stairs();
    if (!withStairs)
        return;
    // The two remaining cases, leaving an entry room and arriving in an exit room, put the light
    // out at once.
    if (!current && isExitRoom())
        withStairs->tweenStairsGlowOn(EXIT_GLOW_SECONDS);
    else if (current && isEntryRoom())
        withStairs->tweenStairsGlowOff(ENTRY_GLOW_FADE_SECONDS);
    else
        withStairs->turnStairsGlowOff();
}

void DungeonRoomItemRenderer::setInitialGlowAndBridge() {
    if (DungeonBattleFloorWithStairsClip* withStairs = stairs()) {
        // An entry room starts with the fading light whether or not the party stands in it.
        if (isEntryRoom())
            withStairs->tweenStairsGlowOff(ENTRY_GLOW_FADE_SECONDS);
        else
            withStairs->turnStairsGlowOff();
    }
    // A floor finished before this renderer was bound shows its bridge without the animation,
    // which signal_playBridge alone starts.
    if (_floor->state_battle.value() == DungeonFloorBattleState::BATTLE_FINISHED)
        _clip->action_showBridge(_floor->rightExit);
    else
        _clip->action_hideBridge();
}

void DungeonRoomItemRenderer::dispose() {
    signal_select.clear();
    signal_lever.clear();
    unbind();
    // The row keeps this sprite in its own front layer, outside this renderer, so it has to be
    // taken out separately.
    frontSprite->removeFromParent();
    ListItemRenderer::dispose();
}

void DungeonFloorGroupRenderer::construct() {
    ListItemRenderer::construct();
    setSize(_screen.localAppWidth, Config::RENDERER_HEIGHT);
    _list = make<DungeonRoomList>();
    // One gap wider than the screen, as the right padding is one gap wider than the left: the last room
    // then centres as the first does.
    _list->setSize(_screen.localAppWidth + Config::HORIZONTAL_GAP, Config::RENDERER_HEIGHT);
    _list->setItemRenderer<DungeonRoomItemRenderer>();
    // Connected before the list is put on stage and filled, so that the first rooms pass through
    // onRoomAdd() too.
    _list->signal_rendererAdd.add(this, &DungeonFloorGroupRenderer::onRoomAdd);
    _list->signal_rendererRemove.add(this, &DungeonFloorGroupRenderer::onRoomRemove);
    _list->property_scrollValue.signal_update.add(this, &DungeonFloorGroupRenderer::onListScroll);
    _list->signal_redraw.add(this, &DungeonFloorGroupRenderer::placeFronts);
    // The order of adding is the order of depth: rooms, figures, the rooms' front parts, then the
    // columns.
    addChild(_list);
    addChild(unitContainer);
    // This layer and the columns lie over the rooms and would otherwise catch the clicks meant for
    // their buttons.
    _frontContainer->setTouchable(false);
    addChild(_frontContainer);
    _columns =
        AssetStorage::rsx().dungeon_floors()->create<DungeonScreenColumnsClip>("parallaxLayerTest_front");
    _columns->graphics()->setTouchable(false);
    // The step is 1300 * 2.2 = 2860. As the layer also moves 2.2 times as fast as the rooms,
    // column n reaches x 0 just when the scroll is n * 1300.
    const double columnStep = (Config::RENDERER_WIDTH + Config::HORIZONTAL_GAP) * columnMoveSpeed;
    for (size_t n = 0; n < _columns->column.size(); ++n)
        if (const Ref<ClipSprite>& column = _columns->column[n])
            column->graphics()->setX(static_cast<double>(n) * columnStep);
    addChild(_columns->graphics());
    // Connected last, because followSharedScroll() uses both the list and the columns.
    DungeonFloorGroupValueObject::property_horizontalScrollPosition().onValue(
        this, &DungeonFloorGroupRenderer::followSharedScroll);
}

void DungeonFloorGroupRenderer::commitData() {
    const Ref<DungeonFloorGroupValueObject>& row = data();
    // Done on every commit, ahead of the early return, so the container is filed even when the row
    // is unchanged.
    row->commonState->registerHeroContainer(row.get(), *unitContainer);
    // The same row keeps its room renderers, so their running animations are not cut off.
    if (_shownRow.get() == row.get())
        return;
    _shownRow = row;
    // New rooms start the list at its left end; that is no scroll for the other rows to follow.
    const int shared = DungeonFloorGroupValueObject::property_horizontalScrollPosition().value();
    // With the shared position at 2600, the list's start at 0 would otherwise pass through
    // onListScroll() and pull all rows back to 0.
    _committing = true;
    _list->setItems(row->data);
    // Lays the new rooms out now, so that the position set next applies to them and not to the old
    // content.
    _list->validate();
    _list->setHorizontalScrollPosition(shared);
    _committing = false;
}

void DungeonFloorGroupRenderer::onRoomAdd(ItemRenderer& renderer) {
    auto* room = as<DungeonRoomItemRenderer>(&renderer);
    if (!room)
        return;
    room->signal_select.add(this, [this](DungeonFloorValueObject* floor) { signal_select.dispatch(floor); });
    room->signal_lever.add(this,
                           [this](DungeonFloorValueObject* floor) { signal_saveProgress.dispatch(floor); });
    // The front parts leave the room's own depth for the layer above the figures; placeFronts()
    // then keeps them aligned.
    _frontContainer->addChild(&room->frontDisplayObject());
}

// Mirrors onRoomAdd(), so that a room renderer added again does not report each click twice.
void DungeonFloorGroupRenderer::onRoomRemove(ItemRenderer& renderer) {
    auto* room = as<DungeonRoomItemRenderer>(&renderer);
    if (!room)
        return;
    room->signal_select.removeAll(this);
    room->signal_lever.removeAll(this);
    room->frontDisplayObject().removeFromParent();
}

/// One room list moved: all rows follow it, and so does the party's container.
void DungeonFloorGroupRenderer::onListScroll(int position) {
    if (_committing)
        return;
    // This also calls followSharedScroll() on every row renderer connected to the position, this
    // one included.
    DungeonFloorGroupValueObject::property_horizontalScrollPosition().setValue(position);
    _frontContainer->setX(-position);
    unitContainer->setX(-position);
    if (hasData())
        data()->commonState->setScrollPosition(position);
}

void DungeonFloorGroupRenderer::followSharedScroll(int position) {
    _columns->graphics()->setX(-columnMoveSpeed * position);
    _frontContainer->setX(-position);
    unitContainer->setX(-position);
    // Ends the circle from list to shared position and back. Comparing whole pixels also leaves a
    // list in mid scroll alone: at 1300.4 it is not pushed back to 1300.
    if (static_cast<int>(_list->horizontalScrollPosition()) != position)
        _list->setHorizontalScrollPosition(position);
}

/// A room's front parts stay over their room while the figures pass between the two.
void DungeonFloorGroupRenderer::placeFronts() {
    // The front parts are no children of their rooms, so each takes over its room's place within
    // the row; the scroll itself is applied to the container that holds them all. Places without a
    // room renderer are skipped.
    for (int index = 0; index < _list->length(); ++index)
        if (auto* room = as<DungeonRoomItemRenderer>(_list->rendererAt(index)))
            room->frontDisplayObject().setPosition(room->x(), room->y());
}

void DungeonFloorGroupRenderer::dispose() {
    // The shared position outlives the row and would go on calling this renderer.
    DungeonFloorGroupValueObject::property_horizontalScrollPosition().signal_update.removeAll(this);
    signal_select.clear();
    signal_saveProgress.clear();
    _list->signal_rendererAdd.removeAll(this);
    _list->signal_rendererRemove.removeAll(this);
    if (_columns)
        _columns->dispose();
    ListItemRenderer::dispose();
}

// A screen 800 high gives a top padding of 800 - 640 - 40 = 120; up to a height of 680 it is 0.
DungeonFloorGroupList::DungeonFloorGroupList(const FullScreenPopupParams& screen)
    : List(Layout::vertical(Config::VERTICAL_GAP)
               .padded(
                   {.top = static_cast<double>(Config::verticalShift(screen.localAppHeight)), .bottom = 0})) {
    scrollOnlyByCode(*this);
    setSelectable(false);
    // The screen's parameters are captured by copy, because rows are made long after the
    // constructor's argument may have gone.
    setItemRendererFactory([screen] { return make<DungeonFloorGroupRenderer>(screen); });
}

void DungeonFloorGroupList::refreshExternalScrollElements() {
    property_verticalScrollPosition.setValue(static_cast<int>(verticalScrollPosition()));
}

} // namespace velmora
