#pragma once

#include "base/property.h"
#include "base/scheduler.h"
#include "features/clan/model/clan_records.h"

namespace velmora {

class ClanPrivateInfoValueObject;
class RPCCommandBase;

/// The player's own activity in the clan. A total changes before the day's figure does.
struct ClanStatValueObject {
    void update(const Json& raw);
    void spendItemsForActivity(int points);
    void addPersonalDungeonActivity(int points);

    IntProperty todayActivity;
    IntProperty todayDungeonActivity;
    IntProperty activitySum;
    IntProperty dungeonActivitySum;
    /// Upgrading a rune still earns activity today.
    BooleanProperty activityForRuneAvailable;
    /// What handing in items has earned today, against the rule's daily cap.
    IntProperty todayItemsActivity;
};

/// The users who may not join.
class ClanBlackListValueObject {
public:
    /// Fired by whoever has changed the list, once for a batch of changes.
    Signal<> signal_blackListUpdate;

    void addToList(const std::string& userId);
    void dropFromList(const std::string& userId) { removeFirst(_userIds, userId); }
    const std::vector<std::string>& userIds() const { return _userIds; }

private:
    std::vector<std::string> _userIds;
};

/// Fetches the clan's activity when it may have changed, one request at a time.
class ClanActivityUpdateManager : public Object {
public:
    /// The clan's activity has changed, so the ratings are out of date.
    Signal<> invalidDataSignal;

    explicit ClanActivityUpdateManager(ClanPrivateInfoValueObject& clan);

    void requestUpdate();
    void runeWasUpgraded();
    void dispose() override { _clan.reset(); }

private:
    void onAnswer(RPCCommandBase& command);
    void onRequestEnded();

    WeakRef<ClanPrivateInfoValueObject> _clan;
    bool _inFlight = false;
    bool _askedMeanwhile = false;
};

/// Keeps the members' online states fresh while a window shows them.
class ClanOnlineUpdateManager : public Object {
public:
    static constexpr int PERIOD_MS = 60000;

    explicit ClanOnlineUpdateManager(ClanPrivateInfoValueObject& clan);

    /// Fetches them now, and again and again for as long as the viewer lives.
    void watch(const Object* viewer);
    /// Asks once, now; none behind an error screen, whose reload brings a clan of its own.
    Ref<RPCCommandBase> poll();
    /// A newcomer's record says nothing of whether he plays: whoever watches learns it at once.
    void memberJoined();
    void dispose() override;

private:
    void refresh();
    void onAnswer(RPCCommandBase& command);

    WeakRef<ClanPrivateInfoValueObject> _clan;
    std::vector<WeakLink> _viewers;
    Timer _timer;
};

/// The player's own clan, which commands and push messages change in place.
class ClanPrivateInfoValueObject : public ClanBasicInfoValueObject {
public:
    Signal<> signal_titleUpdated;
    Signal<> signal_descriptionUpdated;
    Signal<> signal_newsUpdated;
    Signal<> signal_iconUpdated;
    Signal<> signal_countryUpdated;
    Signal<> signal_minLevelUpdated;
    Signal<> signal_activityPointsUpdated;
    Signal<> signal_dungeonActivityPointsUpdated;
    Signal<bool> signal_hasUnreadNews;
    Signal<ClanMemberValueObject&> signal_newMember;
    Signal<ClanMemberValueObject&> signal_dismissedMember;

    /// From the answer of "clanGetInfo", "clanJoin" or "clanCreate".
    ClanPrivateInfoValueObject(const Json& answer, std::string playerId);
    void dispose() override;

    int membersCount() const override { return static_cast<int>(_members.size()); }
    const std::string& news() const { return _news; }
    bool hasUnreadNews() const { return _hasUnreadNews; }
    /// The next daily reset of the activity, in server time.
    int64_t resetTime() const { return _resetTime; }
    bool serverTimeInFreeClanChangeInterval() const;

    void action_changeTitle(const std::string& title);
    void setDescription(std::string text);
    void setNews(const std::string& text);
    void setIcon(const ClanIconValueObject& icon);
    void setCountry(int country);
    void setMinLevel(int level);
    /// Marks the news as read, on this device.
    void saveLastReadClanNewsHash();

    void spendItemsForActivity(int points);
    /// Takes the answer of "clanGetActivityStat".
    void updateActivity(const Json& answer);
    void updateDungeonActivityOnly(int points) { dungeonActivityPoints.setValue(points); }

    // For the player's clan data.
    void internal_handleInfoUpdate(const Json& body);
    void internal_updateServerInfo(const Json& answer);
    void internal_addMember(Ref<ClanMemberValueObject> member);
    void internal_removeMember(std::string_view userId);
    /// The player's own row follows his renames, which reach the others only with the next answer.
    void internal_updateOwnProfile(const UserInfo& player);
    void internal_updateTodayActivityOnMemberDismiss(int points);
    void internal_handleActivityRewardMessage(const Json& body) {
        property_giftsCount.setValue(body["gifts"].asInt());
    }

    const int clanWarLeagueId;
    const int64_t clanWarEndSeasonTime;
    /// The gifts that wait to be handed out.
    IntProperty property_giftsCount;
    IntProperty activityPoints;
    IntProperty dungeonActivityPoints;
    ClanStatValueObject stat;
    ClanBlackListValueObject blackList;
    ClanActivityUpdateManager activityUpdateManager{*this};
    ClanOnlineUpdateManager onlineUpdateManager{*this};

private:
    void updateResetTime(int64_t time);
    void setHasUnreadNews(bool unread);
    void onOwnActivity();
    void onOwnDungeonActivity();

    std::string _playerId;
    std::string _news;
    bool _hasUnreadNews = false;
    int64_t _resetTime = 0;
    int64_t _freeChangeStart;
    int64_t _freeChangeEnd;
};

} // namespace velmora
