#pragma once

#include "game/ui/navigation/navigators.h"

namespace velmora {

class BundleModel;
class MissionDescription;
class PlayerEliteMissionEntry;

/// The typed way into the game's features: `gameNavigator().navigateToMechanic(MechanicStorage::TOWER,
/// source)`.
///
/// A refused navigation tells the player why and opens nothing else. Whatever names a feature's window, the
/// helpers' tables included, is defined in app/destinations.cpp.
class GameNavigator : public Object {
public:
    using Source = PopupStashEventParams;

    explicit GameNavigator(Player& player);

    QuestMechanicNavigator questHelper;
    MechanicNavigator mechanicHelper;
    RefillableNavigator refillableHelper;
    ShopNavigator shopHelper;
    InventoryObtainTypeNavigator heroObtainTypeHelper;
    CoinNavigator coinHelper;

    static bool isMechanicEnabled(const MechanicDescription* mechanic);

    void navigateToMechanic(const MechanicDescription* mechanic, const Source& source = {});
    /// Null for a refillable that has no dialog.
    Ref<IRefillableNavigatorResult> navigateToRefillable(const RefillableDescription* refillable,
                                                         const Source& source = {});
    void navigateToShop(const std::string& shopType, const Source& source = {},
                        Ref<ShopSlotValueObject> slot = {});
    /// Logs the click on a window's shop button, "store:" and the shop's id, and opens that shop.
    void navigateToShopFrom(const std::string& shopType, const Source& window);
    void navigateToCoin(const CoinDescription* coin, const Source& source = {});
    void navigateToClan(const Source& source = {}) { mechanicHelper.clan(source); }
    /// -1 is the player's own clan.
    void navigateToClanById(int id = -1) { mechanicHelper.clanById(id); }
    /// Null opens the map at its default world.
    void navigateToMission(const MissionDescription* mission, const Source& source = {});

    Ref<IRefillableNavigatorResult> navigateToRefillableStamina(const Source& source = {},
                                                                bool closeAfterRefill = true);
    void navigateToRefillableMission(PlayerEliteMissionEntry& mission, const Source& source = {});
    void navigateToEvents(const Source& source = {}, int desiredEventId = -1);
    void navigateToBundle(BundleModel* bundle, const Source& source = {}, bool delayed = false,
                          int delayMs = 1000);
    void navigateToTitans(const Source& source = {});
    void navigateToSummoningCircle(const Source& source = {});

private:
    void construct() override;
    void addMechanics();
    void addRefills();
    void addCoins();
    void addQuestHelpers();

    Player& _player;
};

/// The navigator of `Game`, which exists from the first login on.
GameNavigator& gameNavigator();

} // namespace velmora
