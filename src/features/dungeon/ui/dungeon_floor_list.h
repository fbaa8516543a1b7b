#pragma once

#include "controls/list.h"
#include "features/dungeon/ui/dungeon_floor_clips.h"
#include "game/ui/popups/popup_background.h"

namespace velmora {

/// The rooms of one row, side by side. Only the transitions scroll it.
class DungeonRoomList : public List {
public:
    /// The horizontal position, after every redraw that moved it.
    IntProperty property_scrollValue;
    /// After every redraw, moved or not.
    Signal<> signal_redraw;

    DungeonRoomList();

protected:
    void refreshExternalScrollElements() override;
};

/// One room: the floor's clip, bound to the floor's states, and its parts that stand in front of the
/// walking figures.
class DungeonRoomItemRenderer : public ListItemRenderer<Ref<DungeonFloorValueObject>> {
public:
    Signal<DungeonFloorValueObject*> signal_select;
    Signal<DungeonFloorValueObject*> signal_lever;

    DungeonFloorClipBase* floorClip() const { return _clip; }
    Sprite& frontDisplayObject() const { return *frontSprite; }

    void dispose() override;

protected:
    void construct() override;
    void commitData() override;
    void releaseData() override;

private:
    void unbind();
    void bind(DungeonFloorValueObject& floor);
    void addFloorParts(DungeonFloorValueObject& floor);
    void resumeSaveAnimation(const DungeonFloorValueObject& floor);
    void showBattle(DungeonFloorBattleState state);
    void showSaveIsCaptured(bool captured);
    void showCurrent(bool current);
    void animateSave(double timeToSkip);
    void setInitialGlowAndBridge();
    bool isEntryRoom() const;
    bool isExitRoom() const;
    DungeonBattleFloorWithStairsClip* stairs() const;

    WeakRef<DungeonFloorValueObject> _floor;
    Ref<DungeonFloorClipBase> _clip;
    Ref<Sprite> frontSprite = make<Sprite>();
};

/// The container of a row in which the walking figures stand.
class DungeonFloorTeamContainer : public Sprite {};

/// Columns that pass in front of everything, faster than the rooms.
class DungeonScreenColumnsClip : public GuiClipNestedContainer {
public:
    Children<ClipSprite> column{this, "column"};
};

/// One row of five rooms, with the figures' container, the rooms' front parts and the column layer.
class DungeonFloorGroupRenderer : public ListItemRenderer<Ref<DungeonFloorGroupValueObject>> {
public:
    static constexpr double columnMoveSpeed = 2.2;

    Signal<DungeonFloorValueObject*> signal_select;
    Signal<DungeonFloorValueObject*> signal_saveProgress;
    const Ref<DungeonFloorTeamContainer> unitContainer = make<DungeonFloorTeamContainer>();

    explicit DungeonFloorGroupRenderer(const FullScreenPopupParams& screen) : _screen(screen) {}

    DungeonRoomList& list() const { return *_list; }
    DungeonScreenColumnsClip& columns() const { return *_columns; }
    Sprite& frontContainer() const { return *_frontContainer; }

    void dispose() override;

protected:
    void construct() override;
    void commitData() override;

private:
    void onRoomAdd(ItemRenderer& renderer);
    void onRoomRemove(ItemRenderer& renderer);
    void onListScroll(int position);
    void followSharedScroll(int position);
    void placeFronts();

    const FullScreenPopupParams _screen;
    Ref<DungeonRoomList> _list;
    WeakRef<DungeonFloorGroupValueObject> _shownRow;
    Ref<Sprite> _frontContainer = make<Sprite>();
    Ref<DungeonScreenColumnsClip> _columns;
    bool _committing = false;
};

/// The rows of the dungeon, one below the other, of which only those in view are drawn.
class DungeonFloorGroupList : public List {
public:
    /// The vertical position, after every redraw that moved it.
    IntProperty property_verticalScrollPosition;

    explicit DungeonFloorGroupList(const FullScreenPopupParams& screen);

protected:
    void refreshExternalScrollElements() override;
};

} // namespace velmora
