#pragma once

// The helpers of the game navigator, each with a table from a piece of static data to what opens it.

#include "base/json.h"
#include "base/signal.h"
#include "game/server/stash_params.h"

#include <functional>
#include <map>

namespace velmora {

class CoinDescription;
class GameNavigator;
class InventoryItemObtainType;
class LevelRequirement;
class MechanicDescription;
class MissionDescription;
class Player;
class TutorialTask;
class QuestDescription;
class RefillableDescription;
class ShopSlotValueObject;
class SingleShopPopupData;

/// What the helpers share.
class NavigatorBase {
public:
    using Source = PopupStashEventParams;
    using Method = std::function<void(const Source&)>;

    NavigatorBase(GameNavigator& owner, Player& owningPlayer) : navigator(owner), player(owningPlayer) {}

protected:
    /// Tells a player who is below the level which one is needed.
    bool checkTeamLevel(const LevelRequirement& requirement) const;

    GameNavigator& navigator;
    Player& player;
};

/// Takes the player to a mechanic, or shows what keeps them out.
class MechanicNavigator : public NavigatorBase {
public:
    using NavigatorBase::NavigatorBase;

    /// A mechanic that the static data lacks is skipped.
    void add(const MechanicDescription* mechanic, Method open);
    bool hasNavigatorForMechanic(const MechanicDescription* mechanic) const {
        return _methods.contains(mechanic);
    }
    /// Does nothing for null.
    void navigate(const MechanicDescription* mechanic, const Source& source) const;

    /// Whether a window of its own tells a player below its level what the mechanic is.
    static bool presentsWhileLocked(const MechanicDescription* mechanic);
    // Each check answers whether to go on, and has told the player if not.
    bool checkTeamLevel(const MechanicDescription* mechanic) const;
    /// The player has a hero that the mechanic's teams accept.
    bool checkHeroes(const MechanicDescription* mechanic) const;
    bool checkTitansForDungeon(const Source& source) const;
    /// `afterJoin` is called if the player joins a clan from the search that this opens.
    bool checkIfInClanAndSearchForClanIfNot(const Source& source, const Delegate<>& afterJoin = {}) const;

    bool isInClan() const;
    /// The player's clan, or the way to one.
    void clan(const Source& source) const;
    void clanById(int id) const;
    void mission_by_desc(const MissionDescription* mission, const Source& source) const;
    /// At the mission, whether or not the player has reached it; without one, at the default world.
    void openWorldMap(const MissionDescription* mission, const Source& source) const;

private:
    /// A task built by hand: the message that points a new member at the clan screen.
    static Ref<TutorialTask> clanScreenPrompt();
    void openClanInfo(const Source& source) const;
    void openClanSearch(const Source& source, const Delegate<>& launchAfterJoin = {}) const;

    std::map<const MechanicDescription*, Method> _methods;
};

/// A dialog in which a refillable is bought, for the caller that goes on afterwards.
class IRefillableNavigatorResult {
public:
    Signal<> signal_refillComplete;
    Signal<> signal_refillCancel;

    virtual ~IRefillableNavigatorResult() = default;
};

/// Opens the dialog that sells more of a refillable.
class RefillableNavigator : public NavigatorBase {
public:
    using Dialog = std::function<Ref<IRefillableNavigatorResult>(const Source&)>;
    using NavigatorBase::NavigatorBase;

    void add(std::string_view ident, Dialog open) { _dialogs[std::string(ident)] = std::move(open); }
    Ref<IRefillableNavigatorResult> navigate(const RefillableDescription* refillable,
                                             const Source& source) const;

private:
    std::map<std::string, Dialog> _dialogs;
};

/// Opens the game mode in which a coin is earned.
class CoinNavigator : public NavigatorBase {
public:
    using NavigatorBase::NavigatorBase;

    void add(std::string_view ident, Method open) { _methods[std::string(ident)] = std::move(open); }
    void navigate(const CoinDescription* coin, const Source& source) const;

private:
    std::map<std::string, Method> _methods;
};

/// Opens a shop for a player who has its level.
class ShopNavigator : public NavigatorBase {
public:
    using NavigatorBase::NavigatorBase;

    /// Throws for a shop that has an entry already. The data is kept, and given the slot of each opening.
    void registerSingleShop(Ref<SingleShopPopupData> data);
    /// The shop's mechanic, or else its own level; null for an unknown shop.
    const LevelRequirement* requirementOf(const std::string& shopType) const;
    /// Does nothing for an unknown shop.
    void navigate(const std::string& shopType, const Source& source, Ref<ShopSlotValueObject> slot) const;
    /// Whether `navigate` shows this shop's own goods: a shop with a window of its own, or one of the shop
    /// window's tabs that the player has reached. Any other shop would leave him at the first tab.
    bool opens(const std::string& shopType) const;

private:
    void openShop(const std::string& shopType, const Source& source, Ref<ShopSlotValueObject> slot) const;

    std::map<std::string, Ref<SingleShopPopupData>> _shopDataMap;
};

/// Opens the place that an item's obtain type names.
class InventoryObtainTypeNavigator : public NavigatorBase {
public:
    /// Marks the obtain types that it can open.
    InventoryObtainTypeNavigator(GameNavigator& owner, Player& owningPlayer);

    void navigate(const InventoryItemObtainType& type, const Source& source) const;

private:
    void navigateToShop(const std::string& shopType, const Source& source) const;

    std::map<std::string, std::function<void(const InventoryItemObtainType&, const Source&)>> _methods;
};

/// What a quest's farm condition says about where it is advanced. A window key that a quest names gets one as
/// its data.
struct QuestGoal {
    static QuestGoal of(const QuestDescription& quest);

    int questId = 0;
    std::string mechanicHelper = {};
    const MechanicDescription* mechanic = nullptr;
    Json functionArgs = {};
    int amount = 0;
};

/// Follows a quest's "go" button.
class QuestMechanicNavigator : public NavigatorBase {
public:
    using QuestMethod = std::function<void(const QuestGoal&, const Source&)>;
    using NavigatorBase::NavigatorBase;

    void addHelper(std::string key, QuestMethod method) { _dictByHelper[std::move(key)] = std::move(method); }
    /// For a mechanic whose quests need more than the mechanic's own window.
    void addMechanic(const MechanicDescription* mechanic, QuestMethod method);

    void helpWithQuest(const QuestGoal& quest, const Source& source) const;
    bool hasNavigatorForQuestEntry(const QuestGoal& quest) const;

private:
    std::map<std::string, QuestMethod> _dictByHelper;
    std::map<const MechanicDescription*, QuestMethod> _dictByMechanic;
};

} // namespace velmora
