/*
 * Holds the state of the player's own clan and changes it in place, first from a server answer,
 * then from commands and push messages. The setters store a value before they dispatch, so
 * listeners read the new state. The player's own figures sit in the stat object, and signals from
 * its daily figures carry them into his row of the member list. Two helpers with weak references
 * to the clan fetch its activity and the members' online states. The clan has to be disposed of
 * when it is given up, since that removes its alarm and stops the helpers.
 */
#include "features/clan/model/own_clan.h"

#include "base/codecs.h"
#include "base/game_timer.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/server/command.h"
#include "game/ui/shell/error_controller.h"

namespace velmora {

namespace {

// One key in the local settings serves whichever clan the player is in: news with another text has
// another hash and so counts as unread.
constexpr const char* NEWS_HASH_KEY = "lastReadClanNewsHash";

void raise(IntProperty& figure, int points) {
    figure.setValue(figure.value() + points);
}

} // namespace

// The totals are set before the figures of the day, because the signals of the daily figures make
// the clan copy both into the player's member row. The other way round, the row would get the new
// daily figure beside the old total.
void ClanStatValueObject::update(const Json& raw) {
    activitySum.setValue(raw["activitySum"].asInt());
    dungeonActivitySum.setValue(raw["dungeonActivitySum"].asInt());
    todayActivity.setValue(raw["todayActivity"].asInt());
    todayDungeonActivity.setValue(raw["todayDungeonActivity"].asInt());
    activityForRuneAvailable.setValue(raw["activityForRuneAvailable"].asBool());
    todayItemsActivity.setValue(raw["todayItemsActivity"].asInt());
}

// Raises the figure that counts against the daily cap as well as the total and the day's activity.
// The day's activity comes last, since its signal has the member row read the total.
void ClanStatValueObject::spendItemsForActivity(int points) {
    raise(todayItemsActivity, points);
    raise(activitySum, points);
    raise(todayActivity, points);
}

void ClanStatValueObject::addPersonalDungeonActivity(int points) {
    raise(dungeonActivitySum, points);
    raise(todayDungeonActivity, points);
}

// Keeps an id at most once, which is why dropFromList can stop at the first match.
void ClanBlackListValueObject::addToList(const std::string& userId) {
    if (!contains(_userIds, userId))
        _userIds.push_back(userId);
}

ClanActivityUpdateManager::ClanActivityUpdateManager(ClanPrivateInfoValueObject& clan) : _clan(&clan) {}

// Sends a request if none is on its way. Otherwise it just notes the call, and onRequestEnded
// sends one more, since the answer under way may not include the latest change. Three calls in
// quick succession make two requests: the first goes out at once, the other two share the
// follow-up.
void ClanActivityUpdateManager::requestUpdate() {
    _askedMeanwhile = _inFlight;
    // The clan is tested first, so that the flag is not raised when nothing will be sent.
    if (!_clan || std::exchange(_inFlight, true))
        return;
    // A refusal must end the request as well, or the flag would stay up and hold back later
    // updates.
    const Ref<RPCCommandBase> command = sendCommand("clanGetActivityStat");
    command->onComplete(this, &ClanActivityUpdateManager::onAnswer)
        ->onRefused(this, &ClanActivityUpdateManager::onRequestEnded);
}

// Only the server knows whether the upgrade was the day's first: the flag may be from before a new day.
void ClanActivityUpdateManager::runeWasUpgraded() {
    requestUpdate();
}

void ClanActivityUpdateManager::onAnswer(RPCCommandBase& command) {
    if (_clan && command.body()) {
        const auto figures = [this] {
            return std::pair(_clan->activityPoints.value(), _clan->dungeonActivityPoints.value());
        };
        // Taken before the update, which overwrites the figures; an answer that brings the same
        // pair leaves the ratings valid and sends no signal.
        const auto before = figures();
        _clan->updateActivity(command.body());
        // Listeners to the changed figures may have disposed of the clan, so the weak reference is
        // tested again.
        if (_clan && figures() != before)
            invalidDataSignal.dispatch();
    }
    // Runs for an answer without a body or without a clan too, so that the flag comes down.
    onRequestEnded();
}

void ClanActivityUpdateManager::onRequestEnded() {
    _inFlight = false;
    if (_askedMeanwhile)
        requestUpdate();
}

ClanOnlineUpdateManager::ClanOnlineUpdateManager(ClanPrivateInfoValueObject& clan) : _clan(&clan) {}

void ClanOnlineUpdateManager::watch(const Object* viewer) {
    _viewers.emplace_back(viewer);
    refresh();
}

// Drops the viewers that have died, then polls and starts the timer for the next round. With no
// viewer left it returns before starting the timer, so nobody has to unsubscribe.
void ClanOnlineUpdateManager::refresh() {
    std::erase_if(_viewers, [](const WeakLink& viewer) { return !viewer.isAlive(); });
    if (!_clan || _viewers.empty())
        return;
    // The timer is started even if an error screen kept poll from sending, so polling goes on once
    // the screen is gone.
    poll();
    _timer.start(PERIOD_MS, {this, &ClanOnlineUpdateManager::refresh});
}

Ref<RPCCommandBase> ClanOnlineUpdateManager::poll() {
    if (ErrorController::instance().screen())
        return nullptr;
    Ref<RPCCommandBase> command = sendCommand("clanGetOnline");
    command->onComplete(this, &ClanOnlineUpdateManager::onAnswer);
    return command;
}

void ClanOnlineUpdateManager::memberJoined() {
    refresh();
}

void ClanOnlineUpdateManager::onAnswer(RPCCommandBase& command) {
    // The clan is looked up afresh for each state, since a listener to the one before may have
    // disposed of it. States of users who are not in the member list are skipped.
    for (const Json& state : command.body().items())
        if (ClanMemberValueObject* member =
                _clan ? _clan->getMemberById(state["userId"].asString()) : nullptr)
            member->setOnline(state["online"].asBool(), state["lastTimeOnline"].asInt64());
}

// An answer that arrives after this finds no clan and changes nothing.
void ClanOnlineUpdateManager::dispose() {
    _clan.reset();
    _timer.stop();
}

ClanPrivateInfoValueObject::ClanPrivateInfoValueObject(const Json& answer, std::string playerId)
    : ClanBasicInfoValueObject(answer["clan"]),
      clanWarLeagueId(answer["clan"]["league"].asInt()),
      clanWarEndSeasonTime(answer["clanWarEndSeasonTime"].asInt64()),
      property_giftsCount(answer["clan"]["giftsCount"].asInt()),
      _playerId(std::move(playerId)),
      _news(answer["clan"]["news"].asString()),
      _freeChangeStart(answer["freeClanChangeInterval"]["start"].asInt64()),
      _freeChangeEnd(answer["freeClanChangeInterval"]["end"].asInt64()) {
    for (const std::string& userId : answer["clan"]["blackList"].asStrings())
        blackList.addToList(userId);
    // The members must exist before the server info is applied, because that includes their
    // statistics.
    parseMembers(answer["clan"]["members"]);
    internal_updateServerInfo(answer);
    // Subscribed after the first fill, so that only later changes of the player's figures are
    // copied into his row.
    stat.todayActivity.signal_update.add(this, &ClanPrivateInfoValueObject::onOwnActivity);
    stat.todayDungeonActivity.signal_update.add(this, &ClanPrivateInfoValueObject::onOwnDungeonActivity);
    // No news is nothing to read.
    _hasUnreadNews =
        !_news.empty() && core().settings->local().get(NEWS_HASH_KEY).asString() != md5Hex(_news);
}

void ClanPrivateInfoValueObject::dispose() {
    for (SignalBase* signal : std::initializer_list<SignalBase*>{
             &signal_titleUpdated, &signal_descriptionUpdated, &signal_newsUpdated, &signal_iconUpdated,
             &signal_countryUpdated, &signal_minLevelUpdated, &signal_activityPointsUpdated,
             &signal_newMember, &signal_dismissedMember, &activityPoints.signal_update,
             &stat.todayActivity.signal_update, &stat.todayDungeonActivity.signal_update})
        signal->clear();
    activityUpdateManager.dispose();
    onlineUpdateManager.dispose();
    // The alarm holds a callback into this clan and must not outlive it.
    GameTimer::instance().removeAlarm(this);
}

// Both bounds are excluded, so an interval whose start and end are equal never matches.
bool ClanPrivateInfoValueObject::serverTimeInFreeClanChangeInterval() const {
    const int64_t now = serverNow();
    return _freeChangeStart < now && now < _freeChangeEnd;
}

void ClanPrivateInfoValueObject::action_changeTitle(const std::string& title) {
    if (title == _title)
        return;
    _title = title;
    // The short form keeps its own title and icon, so it is brought up to date before listeners
    // hear of the change.
    shortForm->setupFromArguments(_id, _title, _icon);
    signal_titleUpdated.dispatch();
}

void ClanPrivateInfoValueObject::setDescription(std::string text) {
    _description = std::move(text);
    signal_descriptionUpdated.dispatch();
}

// The same text again does not make read news unread. The unread mark changes before the news
// signal, so listeners to that signal see the two in agreement; clearing the news also clears the
// mark.
void ClanPrivateInfoValueObject::setNews(const std::string& text) {
    if (text == _news)
        return;
    _news = text;
    setHasUnreadNews(!_news.empty());
    signal_newsUpdated.dispatch();
}

void ClanPrivateInfoValueObject::setIcon(const ClanIconValueObject& icon) {
    _icon = icon;
    shortForm->setupFromArguments(_id, _title, _icon);
    signal_iconUpdated.dispatch();
}

void ClanPrivateInfoValueObject::setCountry(int country) {
    _country = country;
    signal_countryUpdated.dispatch();
}

void ClanPrivateInfoValueObject::setMinLevel(int level) {
    _minLevel = level;
    signal_minLevelUpdated.dispatch();
}

// Stores the hash that the constructor compares with the news at the next start. Empty news stores
// null instead of the hash of an empty text.
void ClanPrivateInfoValueObject::saveLastReadClanNewsHash() {
    core().settings->local().setValue(NEWS_HASH_KEY, _news.empty() ? Json(nullptr) : Json(md5Hex(_news)));
    setHasUnreadNews(false);
}

void ClanPrivateInfoValueObject::setHasUnreadNews(bool unread) {
    if (std::exchange(_hasUnreadNews, unread) != unread)
        signal_hasUnreadNews.dispatch(unread);
}

void ClanPrivateInfoValueObject::spendItemsForActivity(int points) {
    raise(activityPoints, points);
    signal_activityPointsUpdated.dispatch();
    stat.spendItemsForActivity(points);
}

void ClanPrivateInfoValueObject::updateActivity(const Json& answer) {
    activityPoints.setValue(answer["clanActivity"].asInt());
    dungeonActivityPoints.setValue(answer["dungeonActivity"].asInt());
    stat.update(answer["stat"]);
}

void ClanPrivateInfoValueObject::internal_handleInfoUpdate(const Json& body) {
    setIcon(ClanIconValueObject::fromRawData(body["icon"]));
    action_changeTitle(body["title"].asString());
    if (body["roleNames"]) {
        _roleNames.update(body["roleNames"]);
        // Walks a copy of the list, since a listener may add or remove members during the loop.
        for (const auto& member : Members(_members))
            member->signal_updateRole.dispatch(*member);
    }
    setNews(body["news"].asString());
}

void ClanPrivateInfoValueObject::internal_updateServerInfo(const Json& answer) {
    // The members' statistics go in first, so that the player's own figures, copied to his row by
    // the signals of stat, have the last word.
    applyMembersStat(answer["membersStat"]);
    stat.update(answer["stat"]);
    activityPoints.setValue(answer["clan"]["activityPoints"].asInt());
    dungeonActivityPoints.setValue(answer["clan"]["dungeonPoints"].asInt());
    updateResetTime(answer["serverResetTime"].asInt64());
    signal_activityPointsUpdated.dispatch();
}

void ClanPrivateInfoValueObject::internal_addMember(Ref<ClanMemberValueObject> member) {
    // Whoever joins is in the answer of "clanJoin" already when the message about them comes.
    if (getMemberById(member->id()))
        return;
    // The reference is copied, not moved, because the signal below still needs it.
    _members.push_back(member);
    signal_newMember.dispatch(*member);
    onlineUpdateManager.memberJoined();
}

void ClanPrivateInfoValueObject::internal_removeMember(std::string_view userId) {
    if (ClanMemberValueObject* member = getMemberById(userId)) {
        removeFirst(_members, member);
        signal_dismissedMember.dispatch(*member);
    }
}

void ClanPrivateInfoValueObject::internal_updateOwnProfile(const UserInfo& player) {
    if (ClanMemberValueObject* self = getMemberById(_playerId))
        self->internal_updateProfile(player);
}

void ClanPrivateInfoValueObject::internal_updateTodayActivityOnMemberDismiss(int points) {
    activityPoints.setValue(points);
    signal_activityPointsUpdated.dispatch();
}

// Moves the reset time past the present by whole days and sets one alarm for it, whose callback
// moves it on by another day. A reset that lies two and a half days back gets three days added and
// ends up half a day ahead. A time equal to the present moves on too, and zero is left as it is.
void ClanPrivateInfoValueObject::updateResetTime(int64_t time) {
    GameTimer& clock = GameTimer::instance();
    // The clock takes no alarm in the past, and the client may have slept through several resets.
    while (time > 0 && time <= clock.currentServerTime())
        time += GameTimer::ONE_DAY;
    _resetTime = time;
    // The old alarm goes first, so that repeated server answers do not pile up alarms for the same
    // clan.
    clock.removeAlarm(this);
    clock.addAlarm({static_cast<double>(time), this, {this, [this] {
                                                          updateResetTime(_resetTime + GameTimer::ONE_DAY);
                                                      }}});
}

// Reads the total as well as the day's figure, which is why stat must set the total first.
void ClanPrivateInfoValueObject::onOwnActivity() {
    if (ClanMemberValueObject* self = getMemberById(_playerId))
        self->internal_setActivity(stat.activitySum.value(), stat.todayActivity.value());
}

void ClanPrivateInfoValueObject::onOwnDungeonActivity() {
    if (ClanMemberValueObject* self = getMemberById(_playerId))
        self->internal_setDungeonActivity(stat.dungeonActivitySum.value(), stat.todayDungeonActivity.value());
}

} // namespace velmora
