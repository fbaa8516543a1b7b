#pragma once

// The clan's plan for the next war of a kind: its fortifications with the teams placed in their slots, the
// window of one fortification where a team is placed or removed, and the choice of a champion for a slot.

#include "controls/list.h"
#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/clan_war/ui/overlay_tutor.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/tiles/hero_portrait.h"

#include <functional>
#include <optional>
#include <string>

namespace velmora {
class ClanScreenChatMenu;
class ClanWarPlanSlotRowClip;
class ClipDataProvider;
class ClanWarPlanScreenClip;
class INotifyIconController;
class NotifyIconComponent;
class Sprite;
class StopScrollContainer;
} // namespace velmora

namespace velmora::clan_war {

/// Whether the player may change another member's placement, and the plan is open.
bool mayManagePlan(const ClanWarType& type);

/// Gathers the player's defence teams of a kind, as many as a slot of that kind holds, from those he has
/// saved, and sends them when he is done.
void gatherDefenceTeam(const ClanWarType& type, const UnitType& unitType,
                       const PopupStashEventParams& source);

/// One slot of a fortification's plan as its row shows it.
struct ClanWarPlanSlotRow {
    std::string slot;
    /// None for an empty slot.
    std::optional<std::string> defender;
    int power = 0;
    UnitValueObjects team;
    bool place = false;
    bool choose = false;
    bool remove = false;
    /// The slot's second team, where it holds two: the row then shows both, smaller.
    UnitValueObjects secondTeam;
};

/// The plan of one fortification of a kind of war: its name and reward, and a row a slot with its defender,
/// team and power and the buttons that place the player's team, choose a champion or take the defender away.
/// Each kind of war reads the slots from its own model and changes them through its own requests.
class ClanWarPlanPopupMediator : public ClanPopupMediatorBase {
public:
    static constexpr const char* WINDOW_NAME = "clanWarPlan";
    static constexpr const char* ASSET = "dialog_clan_war_fortification_plan.rsx";

    ClanWarPlanPopupMediator(const ClanWarType& type, std::string fortificationName, int pointReward);
    Ref<PopupBase> createPopup() final;

    const ClanWarType& type;
    const std::string fortificationName;
    const int pointReward;

    virtual size_t slotCount() const = 0;
    virtual ClanWarPlanSlotRow row(size_t index) const = 0;
    virtual void action_placeMyTeam(size_t index) = 0;
    virtual void action_choose(size_t index) = 0;
    virtual void action_remove(size_t index) = 0;
    /// Calls `changed` with a slot's index whenever that slot changes, until `unfollow`.
    virtual void follow(Object& window, const std::function<void(size_t index)>& changed) = 0;
    virtual void unfollow(Object& window) = 0;
};

/// A champion who may stand in a slot, as the choice of a defender shows him.
struct ClanWarDefenderChoice {
    std::string name;
    int power = 0;
    /// Where his team stands now; empty while it stands nowhere.
    std::string place;
    UnitValueObjects team;
    /// His id, which `action_select` takes.
    std::string userId;
};

/// The champions whose team of a slot's kind may stand there, to place one of them; each kind of war finds
/// them in its own model and places him through its own request.
class ClanWarDefenderSelectPopupMediatorBase : public ClanPopupMediatorBase {
public:
    static constexpr const char* WINDOW_NAME = "clanWarDefenderSelect";

    explicit ClanWarDefenderSelectPopupMediatorBase(const ClanWarType& type);
    Ref<PopupBase> createPopup() final;
    void dispose() override;

    const ClanWarType& type;

    /// Those not placed elsewhere first.
    virtual std::vector<ClanWarDefenderChoice> choices() const = 0;
    virtual void action_select(const std::string& userId) = 0;
};

/// One row of a fortification's plan, made from the window's template row; its item is the slot's place in
/// the fortification, and it follows that slot.
class ClanWarPlanListRenderer : public ListItemRenderer<size_t> {
public:
    ClanWarPlanListRenderer(ClanWarPlanPopupMediator* owner, Ref<ClipDataProvider> row);
    ~ClanWarPlanListRenderer() override;

    void dispose() override;

protected:
    void initialize() override;
    void commitData() override;
    void releaseData() override;

private:
    void show();
    void act(void (ClanWarPlanPopupMediator::*action)(size_t index));

    WeakRef<ClanWarPlanPopupMediator> _owner;
    Ref<ClipDataProvider> _row;
    Ref<ClanWarPlanSlotRowClip> _clip;
};

/// The plan of one fortification of the war between servers, from the next war's defence of its model.
class ClanWarBuildingPlanPopupMediator : public ClanWarPlanPopupMediator {
public:
    ClanWarBuildingPlanPopupMediator(const ClanWarType& type, const ClanWarFortificationId* id);

    const ClanWarFortificationDescription& fortification;

    size_t slotCount() const override;
    ClanWarPlanSlotRow row(size_t index) const override;
    void action_placeMyTeam(size_t index) override;
    void action_choose(size_t index) override;
    void action_remove(size_t index) override;
    void follow(Object& window, const std::function<void(size_t index)>& changed) override;
    void unfollow(Object& window) override;

private:
    /// In the order of the fortification's description, asking for the defence again once it is stale.
    std::vector<ClanWarSlot*> slots() const;
    /// The player is a champion with a team of the slot's kind, the plan is open, and his team is elsewhere.
    bool canSetupUser(const ClanWarSlot& slot) const;
    bool canRemoveUser(const ClanWarSlot& slot) const;
};

class ClanWarPlanScreen;

/// A war's own part of its plan screen. Each kind of war keeps its plan in a model of its own, this server's
/// war in the clan's war data and the war between servers in its war model: the part reads it into the
/// buildings, the hint and the champions' panel, follows its changes, and opens the windows that a building
/// and the champions' button lead to.
class ClanWarPlanScreenPart : public Object {
public:
    explicit ClanWarPlanScreenPart(ClanWarPlanScreen& screen) : screen(screen) {}

    /// Once the screen's clip is built.
    virtual void build(ClanWarPlanScreenClip& clip) = 0;
    /// The rule of the red dot on the panel's button.
    virtual Ref<INotifyIconController> dotController() const = 0;
    /// The building at that place of the map, from 0.
    virtual void selectBuilding(int position) = 0;
    virtual void assignChampions() = 0;
    /// The screen is the player's window again, once its clip is built.
    virtual void onActivate() {}

protected:
    ClanWarPlanScreen& screen;
};

/// The defence plan of a kind of war: the clan's fortifications on a field that scrolls sideways where it is
/// wider than the window, under the band, the hint and the champions' panel. Keys, clips and the statistics'
/// name are formed from the war's kind; its tutorial goes over the plan of this server's war.
class ClanWarPlanScreen : public AsyncPopupBase, public IClanWarPlanScreen {
public:
    static constexpr const char* WINDOW_NAME = "clanWarPlanScreen";
    static constexpr const char* ASSET = "clan_war_plan_map.rsx";

    explicit ClanWarPlanScreen(const ClanWarType& type);
    ~ClanWarPlanScreen() override;

    const ClanWarType& type;

    /// Centres the field: scrolled to its middle where it is wider than the window, moved to the middle,
    /// with nothing to scroll, where it is narrower.
    void setInitialPosition() override;
    void setHintShown(bool shown) override;
    void action_assignChampions();
    void action_selectPlanBuilding(int position);
    /// The champions' list and the others opened here stand on the war's field, not on the clan's town.
    Texture* backdrop() const override;
    void dispose() override;

private:
    void onAssetLoaded() override;
    void onActivate() override;
    void onScreenResize() override;
    /// Puts the field and the map into the scrolling container, under the rest of the clip.
    void createScroll();
    /// The container spans the window, and the panel keeps to its right edge.
    void place();

    Ref<ClanWarPlanScreenPart> _part;
    Ref<ClanWarPlanScreenClip> _clip;
    Ref<StopScrollContainer> _scroll;
    Ref<Sprite> _field;
    /// The field's width in the layout, which the map is centred on.
    double _fieldWidth = 0;
    Ref<NotifyIconComponent> _dot;
    Ref<ClanScreenChatMenu> _chatMenu;
    Ref<ClanWarPlanScreenTutorClip> _tutor;
    LayoutPlaces _layout;
};

} // namespace velmora::clan_war
