#pragma once

#include "base/signal.h"
#include "features/clan/model/clan_icon.h"
#include "game/player/user_info.h"

#include <set>

namespace velmora {

class ClanBasicInfoValueObject;
class ClanRole;

/// The short form of a clan, which stands beside a user.
class ClanUserInfoValueObject : public Object {
public:
    /// Reads a clan object.
    ClanUserInfoValueObject& setup(const Json& data);
    /// Reads the clan keys of a user object.
    void setupFromUser(const Json& userInfo);
    void setupFromArguments(int id, std::string title, const ClanIconValueObject& icon);

    int id() const { return _id; }
    const std::string& title() const { return _title; }
    const ClanIconValueObject& icon() const { return _icon; }
    int serverId() const { return _serverId; }

protected:
    int _id = 0;
    std::string _title;
    ClanIconValueObject _icon = ClanIconValueObject::iconNull();
    int _serverId = 0;
};

/// What a clan calls its roles. One that it has not named keeps its default name.
class ClanRoleNames {
public:
    void update(const Json& raw) { _names = raw; }

    /// Empty for no role.
    std::string getRoleString(const ClanRole* role) const;
    std::string displayedTitle_leader() const;
    std::string displayedTitle_warlord() const;

private:
    Json _names;
};

/// One member of a clan. The figures stay 0 until statistics arrive.
class ClanMemberValueObject : public UserInfo {
public:
    Signal<ClanMemberValueObject&> signal_updateRole;
    Signal<ClanMemberValueObject&> signal_updateStat;
    Signal<ClanMemberValueObject&> signal_updateOnline;
    Signal<ClanMemberValueObject&> signal_updateProfile;

    ClanMemberValueObject(ClanBasicInfoValueObject& clan, const Json& data);

    /// Null for a code that the static data lacks.
    const ClanRole* clanRoleDesc() const;
    /// As the clan names it.
    std::string clanRoleString() const;
    bool wasChampion() const { return _wasChampion; }
    bool battleIsAllowed() const { return _battleIsAllowed; }
    int activitySum() const { return _activitySum; }
    int todayActivity() const { return _todayActivity; }
    int dungeonActivitySum() const { return _dungeonActivitySum; }
    int todayDungeonActivity() const { return _todayDungeonActivity; }
    int raidSum() const { return _raidSum; }
    bool online() const { return _online; }
    int64_t lastTimeOnline() const { return _lastTimeOnline; }

    void setOnline(bool isOnline, int64_t lastTimeOnline);
    void internal_setRole(int code);
    /// Takes the name, avatar, border and level that the user now shows.
    void internal_updateProfile(const UserInfo& user);
    void internal_addRawStat(const Json& entry);
    void internal_setActivity(int activitySum, int todayActivity);
    void internal_setDungeonActivity(int dungeonActivitySum, int todayDungeonActivity);

private:
    WeakRef<ClanBasicInfoValueObject> _clan;
    bool _wasChampion;
    bool _battleIsAllowed;
    int _activitySum = 0;
    int _todayActivity = 0;
    int _dungeonActivitySum = 0;
    int _todayDungeonActivity = 0;
    int _raidSum = 0;
    bool _online = false;
    int64_t _lastTimeOnline = 0;
};

/// The full record of a clan.
class ClanBasicInfoValueObject : public ClanUserInfoValueObject {
public:
    using Members = std::vector<Ref<ClanMemberValueObject>>;

    explicit ClanBasicInfoValueObject(const Json& data);

    const std::string& description() const { return _description; }
    int country() const { return _country; }
    int minLevel() const { return _minLevel; }
    virtual int membersCount() const { return _membersCount; }
    const ClanRoleNames& roleNames() const { return _roleNames; }
    const Members& members() const { return _members; }
    ClanMemberValueObject* getMemberById(std::string_view userId) const;
    void parseMembers(const Json& data);

    const bool disbanding;
    /// From 1; its row of the clan levels holds the member limit.
    const int level;
    const int ownerId;
    const int frameId;
    const int topActivity;
    /// The player is on this clan's black list.
    const bool isInBlackList;
    /// Its champions in the clan war, and its guardsmen in the global one.
    const std::set<UserId> warriors;
    const std::set<UserId> guardsmen;
    /// What the members hold as their `clanInfo`, since holding this record would keep it alive for ever.
    const Ref<ClanUserInfoValueObject> shortForm = make<ClanUserInfoValueObject>();

protected:
    void applyMembersStat(const Json& entries);

    std::string _description;
    int _country;
    int _minLevel;
    int _membersCount;
    ClanRoleNames _roleNames;
    Members _members;
};

/// Any clan, as the search and the profile show it.
class ClanPublicInfoValueObject : public ClanBasicInfoValueObject {
public:
    /// From an answer with "clan" and, optionally, "membersStat".
    explicit ClanPublicInfoValueObject(const Json& answer);
};

} // namespace velmora
