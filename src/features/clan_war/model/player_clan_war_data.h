#pragma once

#include "base/scheduler.h"
#include "features/clan_war/model/clan_war_records.h"

namespace velmora {

class ClanMemberValueObject;
class ClanPrivateInfoValueObject;
class ClanRole;
class ClanWarFortificationDescription;
class CommandClanWarFillFortification;
class Player;
class RPCCommandBase;
struct SocketClientEvent;

namespace clan_war {
struct ClanWarBriefInfoData;
}

/// The war under way, with both sides, as "clanWarGetInfo" describes it and the pushes about its battles
/// keep it.
class PlayerClanWarCurrentInfo : public Object {
public:
    PlayerClanWarCurrentInfo(const Json& warInfo, PlayerClanWarData& data, Player& player);
    ~PlayerClanWarCurrentInfo() override;

    ClanWarParticipantValueObject& participant_us() const { return *_us; }
    ClanWarParticipantValueObject& participant_them() const { return *_them; }
    /// The player's own tries left.
    const IntProperty& myTries() const { return _myTries; }
    /// The clan has taken every point that the enemy's slots hold.
    const BooleanProperty& arePointsMax() const { return _arePointsMax; }
    int64_t endTime() const { return _endTime; }
    bool showClanTries() const { return _showClanTries; }
    const ClanWarDayValueObject& day() const { return _day; }
    bool playerPermission_warrior() const { return _warrior; }

    std::vector<ClanWarSlotValueObject*>
    getOurSlotsByFortification(const ClanWarFortificationDescription& fortification) const;
    std::vector<ClanWarSlotValueObject*>
    getEnemySlotsByFortification(const ClanWarFortificationDescription& fortification) const;
    /// A fortification all of whose slots fell.
    static bool isFortificationDefeated(const ClanWarParticipantValueObject& side,
                                        const ClanWarFortificationDescription& fortification);

    /// Sends "clanWarTakeEmptySlots"; the push that follows changes the map.
    Ref<RPCCommandBase> action_takeEmptySlots();

    void handler_message_clanWarAttack(const SocketClientEvent& message);
    void handler_message_clanWarEndBattle(const SocketClientEvent& message);
    void handler_message_clanWarFarmEmpty(const SocketClientEvent& message);
    void dispose() override;

private:
    Ref<ClanWarParticipantValueObject> makeSide(const Json& raw, Ref<ClanBasicInfoValueObject> clan);
    /// The side that a message names as the attacker, and the other one.
    std::pair<ClanWarParticipantValueObject*, ClanWarParticipantValueObject*> sides(const Json& body) const;
    void updateTiers(ClanWarParticipantValueObject& side);
    void updatePointsMax();
    /// Reported once for each id that the static data lacks.
    void reportUnknownSlot(int id);

    PlayerClanWarData& _data;
    Player& _player;
    Ref<ClanWarParticipantValueObject> _us;
    Ref<ClanWarParticipantValueObject> _them;
    IntProperty _myTries;
    BooleanProperty _arePointsMax;
    int64_t _endTime = 0;
    bool _showClanTries = false;
    ClanWarDayValueObject _day;
    bool _warrior = false;
    std::vector<int> _reportedSlots;
};

/// The clan war between the clans of one server, as the player's clan takes part in it: `clanWarData` of the
/// player's clan data. The war's service fills it after every login and change of clan; the status and
/// defence answers and the war's pushes keep it current.
class PlayerClanWarData : public Object {
public:
    Signal<> signal_defendersUpdate;
    Signal<> signal_occupiedSlotsCountUpdate;
    Signal<> signal_warriorsUpdate;
    Signal<const std::string&> signal_addWarrior;
    Signal<const std::string&> signal_removeWarrior;
    /// After every status answer, when the war's end passes, and when the clan's title or flag changes.
    Signal<> signal_currentWarGetInfo;
    Signal<> signal_myTriesUpdate;
    Signal<> signal_attackAvaliableForMeUpdate;
    Signal<> signal_setDefenseAvaliableUpdate;
    Signal<> hasActiveWarChange;
    /// The server would not fill a slot as asked, so the open plan is out of date: its window closes.
    Signal<> signal_fillFortificationFailed;

    explicit PlayerClanWarData(Player& player);
    ~PlayerClanWarData() override;

    bool hasActiveWar() const { return _hasActiveWar; }
    ClanPrivateInfoValueObject* playerClan() const { return _playerClan; }
    int leagueId() const { return _leagueId; }
    int64_t time_nextWar() const { return _nextWar; }
    int64_t time_nextLock() const { return _nextLock; }
    /// Null until a status answer has named an enemy; the last war stays readable after its end.
    PlayerClanWarCurrentInfo* currentWar() const { return _currentWar; }
    bool defendersInitialized() const { return _defendersInitialized; }
    const std::vector<Ref<ClanWarDefenderValueObject>>& defenders() const { return _defenders; }
    const std::map<int, Ref<ClanWarPlanSlotValueObject>>& slotTable() const { return _slots; }

    const BooleanProperty& property_playerIsWarrior() const { return _playerIsWarrior; }
    const BooleanProperty& property_playerPermission_defenseManagement() const { return _defenceManagement; }
    const IntProperty& property_redMarkerClanTries() const { return _redMarkerTries; }

    std::string playerId() const;
    bool playerPermission_warrior() const { return _playerIsWarrior.value(); }
    bool attackAvaliableForMe() const { return _currentWar && _currentWar->myTries().value() > 0; }
    /// Whether the player may set the clan's defence, as the clan screen's dot shows it.
    bool redMarkerState_allWarriorsAreDefenders() const;
    bool redMarkerState_canAssignMoreChampions() const;
    bool setDefenseAvaliable() const;
    bool defenseLocked() const { return _nextWar < _nextLock; }
    /// The player's role names champions, and the defence is still open.
    bool mayNameChampions() const { return _defenceManagement.value() && !defenseLocked(); }
    int warriorsCount() const;
    /// The most champions that the clan's league allows.
    int maxChampions() const;

    /// The warlord body may be null; it is absent when its call failed.
    void init(const Json& warlordInfo, const clan_war::ClanWarBriefInfoData& brief);

    Ref<RPCCommandBase> action_getStatus();
    Ref<RPCCommandBase> action_updateDefenderData();
    /// Null empties the slot.
    Ref<RPCCommandBase> action_fillFortificationWithDefender(ClanWarPlanSlotValueObject& slot,
                                                             ClanWarDefenderValueObject* defender);
    Ref<RPCCommandBase> action_fillFortificationWithPlayer(ClanWarPlanSlotValueObject& slot);
    Ref<RPCCommandBase> action_removeDefender(ClanWarPlanSlotValueObject& slot);
    std::vector<ClanWarDefenderValueObject*>
    action_filterDefenders(const ClanWarPlanSlotValueObject& slot) const;
    Ref<RPCCommandBase> action_takeEmptySlots();
    Ref<RPCCommandBase> action_clanWarEnableWarrior(const std::vector<std::string>& warriors,
                                                    const std::vector<std::string>& nonWarriors);
    /// Null for no role.
    void action_handleRoleUpdate(const ClanRole* role);
    void setWarriorsStatus(const std::vector<std::string>& warriors,
                           const std::vector<std::string>& nonWarriors);

    std::vector<ClanWarPlanSlotValueObject*>
    getSlots(const ClanWarFortificationDescription& fortification) const;
    /// The plan's slot of that id as the model holds it now; null before the plan names it.
    ClanWarPlanSlotValueObject* getSlotById(int id) const;
    bool getUserIsWarrior(const std::string& userId) const;
    ClanWarDefenderValueObject* getDefenderByUid(const std::string& userId, bool isHeroTeam) const;
    /// The user's team of that kind that stands in the plan.
    ClanWarDefenderValueObject* getUserTeam(const std::string& userId, bool isHeroTeam) const;
    ClanWarDefenderValueObject* getPlayerTeam(bool isHeroTeam) const {
        return getUserTeam(playerId(), isHeroTeam);
    }
    int countOccupiedDefenseSlots() const;

    void handler_message_clanWarFillFortification(const SocketClientEvent& message);
    void handler_message_setDefenseTeam(const SocketClientEvent& message);
    void handler_message_clanWarChampion(const SocketClientEvent& message);

private:
    void setHasActiveWar(bool active);
    void onClanChange();
    void onRoleChange() { signal_setDefenseAvaliableUpdate.dispatch(); }
    void onDismissedMember(ClanMemberValueObject& member);
    void onOwnClanLooks();
    void onWarStart();
    void onWarEnd();
    void onFilled(CommandClanWarFillFortification& command);
    void onMyTriesUpdate();
    void refreshSlotPermissions();

    void parseWarInfo(const Json& warInfo);
    void parseDefenceData(const Json& defence);
    void setupDefender(const std::string& userId, const Json& units, bool isHeroTeam);
    void placeDefender(ClanWarPlanSlotValueObject& slot, Ref<ClanWarDefenderValueObject> defender);
    ClanWarPlanSlotValueObject* planSlot(int id);
    void removeFromPlan(const std::string& userId);
    void clearFollowedClan();

    Player& _player;
    bool _hasActiveWar = false;
    /// Kept, so that a clan left behind is told apart from none.
    Ref<ClanPrivateInfoValueObject> _playerClan;
    bool _followsClan = false;
    int _leagueId = 0;
    int64_t _nextWar = 0;
    int64_t _nextLock = 0;
    Ref<PlayerClanWarCurrentInfo> _currentWar;
    std::optional<std::map<std::string, bool>> _warriors;
    bool _defendersInitialized = false;
    Timer _warStart;
    Timer _warEnd;
    std::map<int, Ref<ClanWarPlanSlotValueObject>> _slots;
    std::vector<Ref<ClanWarDefenderValueObject>> _defenders;
    BooleanProperty _playerIsWarrior{false};
    BooleanProperty _defenceManagement{false};
    IntProperty _redMarkerTries{0};
    const ClanRole* _role = nullptr;
};

} // namespace velmora
