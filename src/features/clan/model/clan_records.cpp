/*
 * Builds clan records and their members from server answers, and tells listeners when a member
 * changes. A public record first reads the clan's own fields, then creates the members, then
 * matches the statistics to them by user id. The members share the clan's short form and point
 * back to the full record weakly, so they don't keep it alive. Setters store the new values before
 * they dispatch a signal, so a listener reads the new state.
 */
#include "features/clan/model/clan_records.h"

#include "features/clan/model/clan_rules.h"
#include "game/data/data_storage.h"

namespace velmora {

namespace {

std::set<UserId> userIdsOf(const Json& list) {
    std::set<UserId> ids;
    for (const Json& id : list.items())
        ids.insert(UserId::valueOf(id));
    return ids;
}

// The leader's key is "owner", not "leader": code 255 gives "owner", and code 2 gives "member".
std::string_view roleKey(int code) {
    switch (code) {
    case ClanRole::CODE_LEADER: return "owner";
    case ClanRole::CODE_WARLORD: return "warlord";
    case ClanRole::CODE_OFFICER: return "officer";
    case ClanRole::CODE_MEMBER: return "member";
    default: return {};
    }
}

} // namespace

ClanUserInfoValueObject& ClanUserInfoValueObject::setup(const Json& data) {
    _id = data["id"].asInt();
    _title = data["title"].asString();
    // An empty flag object leaves the flag as it was.
    if (data["icon"].size() > 0)
        _icon = ClanIconValueObject::fromRawData(data["icon"]);
    // The present id is passed as the fallback, so that data without a server id doesn't wipe a
    // known one.
    _serverId = data["serverId"].asInt(_serverId);
    return *this;
}

// Unlike `setup`, this replaces the flag even when the user's flag object is empty.
void ClanUserInfoValueObject::setupFromUser(const Json& userInfo) {
    setupFromArguments(userInfo["clanId"].asInt(), userInfo["clanTitle"].asString(),
                       ClanIconValueObject::fromRawData(userInfo["clanIcon"]));
    _serverId = userInfo["serverId"].asInt(_serverId);
}

void ClanUserInfoValueObject::setupFromArguments(int id, std::string title, const ClanIconValueObject& icon) {
    _id = id;
    _title = std::move(title);
    _icon = icon;
}

std::string ClanRoleNames::getRoleString(const ClanRole* role) const {
    if (!role)
        return {};
    // The clan's own name wins; without one, the role's translated default is used.
    const Json own = _names[roleKey(role->code)];
    return own ? own.asString() : role->roleName();
}

std::string ClanRoleNames::displayedTitle_leader() const {
    return getRoleString(DataStorage::clanRole().getByCode(ClanRole::CODE_LEADER));
}

std::string ClanRoleNames::displayedTitle_warlord() const {
    return getRoleString(DataStorage::clanRole().getByCode(ClanRole::CODE_WARLORD));
}

ClanMemberValueObject::ClanMemberValueObject(ClanBasicInfoValueObject& clan, const Json& data)
    : _clan(&clan),
      _wasChampion(data["wasChampion"].asBool()),
      _battleIsAllowed(data["battleIsAllowed"].asBool()) {
    setClanInfo(clan.shortForm);
    parse(data);
}

const ClanRole* ClanMemberValueObject::clanRoleDesc() const {
    return DataStorage::clanRole().getByCode(clanRole());
}

std::string ClanMemberValueObject::clanRoleString() const {
    // Compares the short forms by identity, not by clan id. A member whose clan info has been
    // swapped for another object, or whose clan record is gone, gets the default role names.
    const bool inThisClan = _clan && clanInfo().get() == _clan->shortForm.get();
    return (inThisClan ? _clan->roleNames() : ClanRoleNames()).getRoleString(clanRoleDesc());
}

void ClanMemberValueObject::setOnline(bool isOnline, int64_t lastTimeOnline) {
    // Repeating the same status sends no signal. The other setters of this class dispatch even
    // when nothing has changed.
    if (_online == isOnline && _lastTimeOnline == lastTimeOnline)
        return;
    _online = isOnline;
    _lastTimeOnline = lastTimeOnline;
    signal_updateOnline.dispatch(*this);
}

void ClanMemberValueObject::internal_setRole(int code) {
    setClanRole(code);
    signal_updateRole.dispatch(*this);
}

void ClanMemberValueObject::internal_updateProfile(const UserInfo& user) {
    takeLooksOf(user);
    setLevel(user.level());
    signal_updateProfile.dispatch(*this);
}

void ClanMemberValueObject::internal_addRawStat(const Json& entry) {
    _dungeonActivitySum = entry["dungeonActivitySum"].asInt();
    _todayDungeonActivity = entry["todayDungeonActivity"].asInt();
    _raidSum = entry["raidSum"].asInt();
    _wasChampion = entry["wasChampion"].asBool();
    // Comes last because it dispatches `signal_updateStat`: listeners are called once per entry
    // and find the dungeon, raid and champion values already updated.
    internal_setActivity(entry["activitySum"].asInt(), entry["todayActivity"].asInt());
}

void ClanMemberValueObject::internal_setActivity(int activitySum, int todayActivity) {
    _activitySum = activitySum;
    _todayActivity = todayActivity;
    signal_updateStat.dispatch(*this);
}

void ClanMemberValueObject::internal_setDungeonActivity(int dungeonActivitySum, int todayDungeonActivity) {
    _dungeonActivitySum = dungeonActivitySum;
    _todayDungeonActivity = todayDungeonActivity;
    signal_updateStat.dispatch(*this);
}

// A level below 1 is raised to 1, so 0 becomes 1. The members are not read here; `parseMembers`
// adds them once the record's fields are set.
ClanBasicInfoValueObject::ClanBasicInfoValueObject(const Json& data)
    : disbanding(data["disbanding"].asBool()),
      level(std::max(1, data["level"].asInt())),
      ownerId(data["ownerId"].asInt()),
      frameId(data["frameId"].asInt()),
      topActivity(data["topActivity"].asInt()),
      isInBlackList(data["isInBlackList"].asBool()),
      warriors(userIdsOf(data["warriors"])),
      guardsmen(userIdsOf(data["guardsmen"])),
      _description(data["description"].asString()),
      _country(data["country"].asInt()),
      _minLevel(data["minLevel"].asInt()),
      _membersCount(data["membersCount"].asInt()) {
    setup(data);
    // The short form is a separate object with its own copy of id, title, flag and server, so a
    // later `setup` of this record alone would not reach it.
    shortForm->setup(data);
    _roleNames.update(data["roleNames"]);
}

ClanMemberValueObject* ClanBasicInfoValueObject::getMemberById(std::string_view userId) const {
    for (const auto& member : _members)
        if (member->id() == userId)
            return member;
    return nullptr;
}

// Appends without looking for duplicates, so a second call with the same list would double the
// members.
void ClanBasicInfoValueObject::parseMembers(const Json& data) {
    for (const Json& member : data.items())
        _members.push_back(make<ClanMemberValueObject>(*this, member));
}

void ClanBasicInfoValueObject::applyMembersStat(const Json& entries) {
    // An entry for a user who is not in the member list is skipped, and a member without an entry
    // keeps the present figures.
    for (const Json& entry : entries.items())
        if (ClanMemberValueObject* member = getMemberById(entry["userId"].asString()))
            member->internal_addRawStat(entry);
}

ClanPublicInfoValueObject::ClanPublicInfoValueObject(const Json& answer)
    : ClanBasicInfoValueObject(answer["clan"]) {
    // Has to precede the statistics, which are looked up among the members; the other way round,
    // no entry would find its member.
    parseMembers(answer["clan"]["members"]);
    applyMembersStat(answer["membersStat"]);
}

} // namespace velmora
