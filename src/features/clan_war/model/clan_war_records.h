#pragma once

// The records of the clan war between the clans of one server: the slots of the plan and of a running war,
// the defence teams that stand in them, the sides of a war and their tries, and the war's days.

#include "base/json.h"
#include "base/property.h"

#include <map>
#include <optional>

namespace velmora {

class ClanBasicInfoValueObject;
class ClanPrivateInfoValueObject;
class ClanWarDefenderValueObject;
class ClanWarFortificationDescription;
class ClanWarSlotDescription;
class PlayerClanWarData;
class UnitEntryValueObject;
class UserInfo;

using ClanWarTeam = std::vector<Ref<UnitEntryValueObject>>;

/// The names of the two kinds of defence team, as the server and the saved teams name them.
std::string_view clanWarTeamType(bool isHeroTeam);

/// Wraps a name that a clan chose in the colours of a title, with its colour markers taken out.
std::string highlightedTitle(std::string_view title);
/// The clan's own titles of its leader and of its warlords, highlighted; empty without a clan.
std::string highlightedLeaderTitle(const ClanPrivateInfoValueObject* clan);
std::string highlightedWarlordTitle(const ClanPrivateInfoValueObject* clan);

/// The state of a slot; one instance each, compared by address.
struct ClanWarSlotState {
    static const ClanWarSlotState EMPTY, READY, DEFEATED;

    /// By the server's status text; an unknown text is an empty slot.
    static const ClanWarSlotState& getStatus(std::string_view status);

    std::string_view alias;
};

inline constexpr ClanWarSlotState ClanWarSlotState::EMPTY{"empty"};
inline constexpr ClanWarSlotState ClanWarSlotState::READY{"ready"};
inline constexpr ClanWarSlotState ClanWarSlotState::DEFEATED{"defeated"};

/// One defence team of one member, with the slot it stands in and, in a war, its units' health.
class ClanWarDefenderValueObject : public Object {
public:
    Signal<ClanWarDefenderValueObject&> signal_updateTeam;
    /// Also when set to the slot it stood in.
    Signal<ClanWarDefenderValueObject&> signal_updateCurrentSlot;

    /// A war slot's raw object gives the health of the team's units.
    ClanWarDefenderValueObject(const Json& rawSlot, std::string userId, Ref<UserInfo> user, ClanWarTeam team,
                               bool isHeroTeam);
    ~ClanWarDefenderValueObject() override;

    /// Empty for a war slot whose record names nobody.
    const std::string& userId() const { return _userId; }
    UserInfo* user() const { return _user; }
    const ClanWarTeam& team() const { return _team; }
    int teamPower() const { return _teamPower; }
    bool isHeroTeam() const { return _isHeroTeam; }
    /// 0 for none.
    int currentSlot() const { return _currentSlot; }
    const ClanWarSlotDescription* currentSlotDesc() const;
    /// Per unit of the team, health over maximum health; unset until first set.
    const std::optional<std::vector<double>>& hpPercentState() const { return _hpPercentState; }

    void internal_setCurrentSlot(int slotId);
    void internal_updateTeam(ClanWarTeam team);
    /// Rebuilds the units only when the raw team holds others.
    void internal_updateTeamFromRawData(const Json& rawTeam);
    void dispose() override;

private:
    void setHealth(const Json& rawTeam);

    std::string _userId;
    Ref<UserInfo> _user;
    ClanWarTeam _team;
    int _teamPower = 0;
    bool _isHeroTeam;
    int _currentSlot = 0;
    std::optional<std::vector<double>> _hpPercentState;
};

/// What every slot has: the static description of its id and, perhaps, a defender.
class ClanWarSlotBase : public Object {
public:
    ~ClanWarSlotBase() override;

    int id() const { return _id; }
    ClanWarDefenderValueObject* defender() const { return _defender; }
    const Property<const ClanWarSlotState*>& property_clanWarSlotState() const { return _state; }
    const ClanWarSlotState& slotState() const { return *_state.value(); }
    /// Never null: a slot is made only for an id that the static data describes.
    const ClanWarSlotDescription& desc() const;
    const ClanWarFortificationDescription& fortificationDesc() const;
    bool isHeroSlot() const;
    /// From 1 within its fortification.
    int slotNumber() const;
    /// Empty without a defender.
    ClanWarTeam team() const;
    int teamPower() const;

protected:
    ClanWarSlotBase(int id, PlayerClanWarData& data);

    PlayerClanWarData& _data;
    Ref<ClanWarDefenderValueObject> _defender;
    Property<const ClanWarSlotState*> _state{&ClanWarSlotState::EMPTY};

private:
    int _id;
};

/// A slot of the defence plan for the coming war.
class ClanWarPlanSlotValueObject : public ClanWarSlotBase {
public:
    /// After every change of its defender and of the player's rights.
    Signal<> signal_updateState;
    Signal<ClanWarPlanSlotValueObject&> signal_updatedTeam;

    ClanWarPlanSlotValueObject(int id, PlayerClanWarData& data) : ClanWarSlotBase(id, data) {}

    bool playerIsAdmin() const;
    /// These are for the windows; the server checks every change itself.
    bool canSetupUser() const;
    bool canRemoveUser() const;
    bool canNotInteract() const { return canSetupUser(); }

    void internal_setDefender(Ref<ClanWarDefenderValueObject> defender);
    void internal_updatePermissions() { signal_updateState.dispatch(); }

private:
    void onTeamUpdate(ClanWarDefenderValueObject&) { signal_updatedTeam.dispatch(*this); }
};

/// A slot of a running war, on either side.
class ClanWarSlotValueObject : public ClanWarSlotBase {
public:
    Signal<ClanWarSlotValueObject&> signal_updateTeamHP;

    ClanWarSlotValueObject(int id, const Json& raw, PlayerClanWarData& data);

    const std::string& attackerId() const { return _attackerId; }
    int pointsFarmed() const { return _pointsFarmed; }
    int pointsTotal() const { return _pointsTotal; }
    const BooleanProperty& property_isTierAvailable() const { return _isTierAvailable; }
    bool playerPermission_warrior() const;

    /// A defeated slot has given all of its points.
    void internal_setState(const ClanWarSlotState& state);
    void internal_setTierAvailability(bool available) { _isTierAvailable.setValue(available); }
    void internal_setPointsFarmed(int points) { _pointsFarmed = points; }
    void internal_setAttackerId(std::string userId) { _attackerId = std::move(userId); }
    void internal_setDefenderTeamHP(const Json& rawTeam);

private:
    void onTeamUpdate(ClanWarDefenderValueObject&) { signal_updateTeamHP.dispatch(*this); }

    std::string _attackerId;
    int _pointsFarmed;
    int _pointsTotal;
    BooleanProperty _isTierAvailable{false};
};

/// The attack tries of one side of a war: each participant's, and what the windows show of them.
class PlayerClanWarParticipantTries : public Object {
public:
    Signal<> signal_triesUpdated;

    /// The personal limit is the rule's `personalAttackLimit`.
    PlayerClanWarParticipantTries(const Json& raw, int clanTriesMax, int userTriesMax);

    const IntProperty& clanTries() const { return _clanTries; }
    const IntProperty& personalTriesSum() const { return _personalTriesSum; }
    const IntProperty& displayValue_maxTries() const { return _maxTries; }
    const IntProperty& displayValue_triesLeft() const { return _triesLeft; }
    int clanTriesMax() const { return _clanTriesMax; }
    int userTriesMax() const { return _userTriesMax; }
    int personalTriesMaxSum() const { return static_cast<int>(_userTries.size()) * userTriesMax(); }

    /// One with no tries left is still a participant.
    bool getUserIsParticipant(const std::string& userId) const { return _userTries.contains(userId); }
    int getUserTries(const std::string& userId) const;
    void decrementUserTries(const std::string& userId);

private:
    void recompute();

    std::map<std::string, int> _userTries;
    IntProperty _clanTries;
    IntProperty _personalTriesSum;
    IntProperty _maxTries;
    IntProperty _triesLeft;
    int _clanTriesMax;
    int _userTriesMax;
};

/// One side of a war: a clan with its points, its tries and its slots.
class ClanWarParticipantValueObject : public Object {
public:
    using Slots = std::map<int, Ref<ClanWarSlotValueObject>>;

    /// Without points, the side reads 0.
    ClanWarParticipantValueObject(Ref<ClanBasicInfoValueObject> info, std::optional<int> points);
    ~ClanWarParticipantValueObject() override;

    ClanBasicInfoValueObject& info() const { return *_info; }
    /// Null for a side without points.
    const IntProperty* property_points() const { return _points ? &*_points : nullptr; }
    int pointsEarned() const { return _points ? _points->value() : 0; }
    void setPoints(int points);
    PlayerClanWarParticipantTries* tries() const { return _tries; }
    void setTries(Ref<PlayerClanWarParticipantTries> tries) { _tries = std::move(tries); }
    const Slots& slots() const { return _slots; }
    void setSlots(Slots slots) { _slots = std::move(slots); }
    ClanWarSlotValueObject* slot(int id) const;

    ClanWarDefenderValueObject* getUserTeam(const std::string& userId, bool isHeroTeam) const;

private:
    Ref<ClanBasicInfoValueObject> _info;
    std::optional<IntProperty> _points;
    Ref<PlayerClanWarParticipantTries> _tries;
    Slots _slots;
};

/// A war day: the season, which is the year and its week, and the day of that week from Monday.
class ClanWarDayValueObject {
public:
    ClanWarDayValueObject() = default;
    explicit ClanWarDayValueObject(const Json& raw) { updateFromRawData(raw); }

    void updateFromRawData(const Json& raw);

    const std::string& season() const { return _season; }
    int day() const { return _day; }
    /// The season as the windows count it, from the first season.
    int week() const;
    /// Its calendar date.
    std::string date() const;
    bool isEqual(const ClanWarDayValueObject& other) const {
        return _day == other._day && _season == other._season;
    }

private:
    std::string _season;
    int _day = 0;
};

} // namespace velmora
