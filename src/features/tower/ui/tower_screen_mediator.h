#pragma once

#include "base/scheduler.h"
#include "features/tower/model/player_tower.h"
#include "game/player/player.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class TowerScreen;
class TowerScreenFloorList;
class TowerScreenHero;
class TowerScreenHeroMediator;
class InventoryItem;

/// One row of the tower screen: a floor, or the basement under the first.
class TowerFloorValueObject : public Object {
public:
    static constexpr int SIGNAL_START = 0;
    static constexpr int SIGNAL_END = 1;

    Signal<> signal_update;
    Signal<> signal_heroEnter;
    /// `SIGNAL_START` when the team starts to walk out, `SIGNAL_END` when the walk out is over.
    Signal<int> signal_heroExit;

    /// Null for the basement. The team's figures are shared by all rows.
    TowerFloorValueObject(const TowerFloorDescription* desc, Ref<TowerScreenHero> screenHero);

    const TowerFloorDescription* desc() const { return _desc; }
    int number() const { return _desc ? _desc->floor : 0; }
    /// Bound while this row is the current floor.
    void setPlayerFloor(PlayerTowerFloor* floor);
    PlayerTowerFloor* playerFloor() const { return _floor; }
    bool canInteract() const { return _floor && _floor->canInteract(); }
    bool canProceed() const { return _floor && _floor->canProceed(); }
    bool canAddValkyrie() const { return _floor && _floor->canAddValkyrie; }
    bool mayFullSkip() const { return _floor && _floor->mayFullSkip; }
    /// Even floors leave on the right; the entrance is on the other side.
    bool rightExit() const { return _desc && _desc->floor % 2 == 0; }
    std::string assetName() const;
    TowerScreenHero& screenHero() const { return *_screenHero; }

    void dispose() override;

private:
    const TowerFloorDescription* _desc;
    Ref<TowerScreenHero> _screenHero;
    Ref<PlayerTowerFloor> _floor;
};

/// One active buff of the climb.
struct TowerScreenBuffValueObject {
    explicit TowerScreenBuffValueObject(const PlayerTowerBuffEffect& effect);

    /// Null for an effect that no buff of the static data carries.
    const TowerBuffDescription* icon = nullptr;
    std::string desc;
    std::string value;
};

class TowerScreenMediator;

/// Plays a move between floors: the team walks out, the list scrolls, the team walks in.
class TowerScreenFloorTransitionController : public Object {
public:
    static constexpr int delay_scroll = 1000;
    static constexpr int delay_min = 100;

    explicit TowerScreenFloorTransitionController(TowerScreenMediator& mediator) : _mediator(&mediator) {}

    void initialize(TowerScreenFloorList& list);
    void action_transition(int prevFloor, int nextFloor);
    void action_setupPosition();
    void action_reset();
    void dispose() override;

private:
    TowerFloorValueObject* rowOf(int floor) const;
    void onExitWalked();
    void onTimer();

    WeakRef<TowerScreenMediator> _mediator;
    WeakRef<TowerScreenFloorList> _list;
    Ref<TowerFloorValueObject> _prev;
    Ref<TowerFloorValueObject> _next;
    Timer _timer;
};

/// The tower screen: the floors from the top down to the basement, with the team on the current floor.
class TowerScreenMediator : public PopupMediator {
public:
    Signal<> signal_floorUpdate;
    Signal<> signal_updateCanProceed;
    Signal<> signal_buffsUpdate;

    TowerScreenMediator();
    explicit TowerScreenMediator(Player& player);

    /// For the coin "tower".
    static NavigateExecutor getExecutor();
    Ref<PopupBase> createPopup() override;
    /// At once when the model has its state, else when it comes.
    void whenDataReady(const Delegate<>& callback);

    const std::vector<Ref<TowerFloorValueObject>>& floorList() const { return _floorList; }
    const std::vector<TowerScreenBuffValueObject>& buffList() const { return _buffList; }
    ResourcePanelValueObjectGroup* resourceCounters() const { return _resourceCounters; }
    TowerScreenHeroMediator* screenHero() const { return _screenHero; }
    TowerScreenFloorTransitionController* transitionController() const { return _transitionController; }
    const Signal<const int&>& signal_pointsUpdate() const { return tower().points().signal_update; }

    int points() const { return tower().points().value(); }
    int currentFloor() const { return tower().floor().value(); }
    int currentFloorIndex() const { return static_cast<int>(_floorList.size()) - currentFloor() - 1; }
    int maxFloorNumber() const;
    bool towerComplete() const { return currentFloor() >= maxFloorNumber(); }
    int currentFloorChestsOpened() const;
    bool mayFullSkip() const { return tower().mayFullSkip(); }
    int crownsCount() const { return tower().crownsCount(); }
    /// All that the climb has paid out, one item of each kind, the largest amounts first.
    std::vector<Ref<InventoryItem>> rewardsList() const;
    bool hasFloorToTransitionTo() const { return _hasFloorToTransitionTo; }

    void action_selectFloor(TowerFloorValueObject& row);
    void action_nextFloor(TowerFloorValueObject& row);
    void action_shop();
    void action_rules();
    void showTowerRewards();
    /// The screen is on the stage again.
    void onScreenShown(int shownFloor);

    void dispose() override;

private:
    PlayerTowerData& tower() const { return *player.tower; }
    void prepare();
    void buildBuffList();
    void onFloorChange(const int& floor);
    void followCurrentFloor();

    std::vector<Ref<TowerFloorValueObject>> _floorList;
    std::vector<TowerScreenBuffValueObject> _buffList;
    Ref<ResourcePanelValueObjectGroup> _resourceCounters;
    Ref<TowerScreenHeroMediator> _screenHero;
    Ref<TowerScreenFloorTransitionController> _transitionController;
    Ref<PlayerTowerFloor> _followedFloor;
    WeakRef<TowerScreen> _screen;
    bool _prepared = false;
    bool _hasFloorToTransitionTo = false;
    bool _needSmoothTransition = false;
};

} // namespace velmora
