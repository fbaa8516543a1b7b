/*
 * Keeps the player's membership: which clan he is in, his role there and whether gifts wait for
 * him to hand out. Login, joining, creating and leaving pass through setClan, which replaces the
 * clan object as a whole, while push messages change the present clan in place. A change of role
 * goes through setRole, which also informs the clan war data. Push messages may arrive when there
 * is no clan, so the handlers for clan data test for one first.
 */
#include "features/clan/model/player_clan.h"

#include "base/translate.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/reward.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "game/server/push_client.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

// The clan is in place before the push messages are subscribed to and before those waiting on
// ready are let through. The handlers are added here, so a second call would add them again.
void PlayerClanData::init(const Json& data, const Json& playerData) {
    setClan(data, playerData["clanRole"].asInt());
    subscribe();
    _ready.setReady();
    signal_clanUpdate.dispatch();
}

void PlayerClanData::subscribe() {
    WSSClient& pushes = core().commandManager->messageClient();
    pushes.subscribe(MessageList::CLAN_DISMISS_MEMBER, {this, &PlayerClanData::onDismissMember});
    pushes.subscribe(MessageList::CLAN_INFO_UPDATED, {this, &PlayerClanData::onInfoUpdated});
    pushes.subscribe(MessageList::CLAN_NEW_MEMBER, {this, &PlayerClanData::onNewMember});
    pushes.subscribe(MessageList::CLAN_ROLE_CHANGED, {this, &PlayerClanData::onRoleChanged});
    pushes.subscribe(MessageList::CLAN_ACTIVITY_REWARD, {this, &PlayerClanData::onActivityReward});
    pushes.subscribe(MessageList::BLACK_LIST_CHANGE, {this, &PlayerClanData::onBlackListChange});
    for (const char* type : {MessageList::CLAN_WAR_FILL_FORTIFICATION, MessageList::CLAN_WAR_SET_DEFENCE_TEAM,
                             MessageList::CLAN_WAR_CHAMPION, MessageList::CLAN_WAR_ATTACK,
                             MessageList::CLAN_WAR_END_BATTLE, MessageList::CLAN_WAR_FARM_EMPTY})
        pushes.subscribe(type, {this, &PlayerClanData::forwardToWar});
    // The player's own row in the member list copies his profile, so a change in his looks or
    // level must be passed on to the clan.
    for (const Signal<>* signal : _player.looksSignals())
        signal->add(this, &PlayerClanData::onOwnProfileChange);
    _player.signal_update.level.add(this, &PlayerClanData::onOwnProfileChange);
}

void PlayerClanData::onOwnProfileChange() {
    if (_clan)
        _clan->internal_updateOwnProfile(*_player.getUserInfo());
}

// Drops the present clan, then builds a new one if the answer holds any; an empty answer therefore
// just leaves the clan. It does not dispatch signal_clanUpdate: the callers do that once their own
// changes are complete.
void PlayerClanData::setClan(const Json& answer, int roleCode) {
    if (_clan) {
        // The role is cleared while the old clan is still in place, so no listener finds a role
        // without a clan.
        setRole(nullptr);
        // The member is null before dispose runs, and the temporary reference keeps the old clan
        // alive until dispose returns.
        std::exchange(_clan, nullptr)->dispose();
    }
    if (answer["clan"]) {
        _clan = make<ClanPrivateInfoValueObject>(answer, _player.id());
        _clan->property_giftsCount.signal_update.add(this, &PlayerClanData::updateGiftMark);
        // Set after the clan, so that listeners to the role signal already find the new clan.
        setRole(DataStorage::clanRole().getByCode(roleCode));
    }
    // Needed on its own, since setRole returns early when the role stays the same, for example
    // null before and after.
    updateGiftMark();
}

// The war data and the gift mark follow the role before the signal goes out, so listeners see them
// up to date. Setting the same role again does nothing.
void PlayerClanData::setRole(const ClanRole* role) {
    if (std::exchange(_playerRole, role) == role)
        return;
    clanWarData->action_handleRoleUpdate(role);
    updateGiftMark();
    signal_roleUpdate.dispatch();
}

// Depends on the clan, the gift count and the role, so it is worked out again when one of them
// changes. Three waiting gifts give no mark to a member whose role lacks permission_disband.
void PlayerClanData::updateGiftMark() {
    _giftMark.setValue(_clan && _clan->property_giftsCount.value() > 0 && _playerRole &&
                       _playerRole->permission_disband);
}

// The role follows from the command itself and is not read from the answer: who joins is a member,
// who creates is the leader.
void PlayerClanData::action_join(const RPCCommandBase& command) {
    setClan(command.body(), ClanRole::CODE_MEMBER);
    signal_clanUpdate.dispatch();
}

void PlayerClanData::action_create(const RPCCommandBase& command) {
    setClan(command.body(), ClanRole::CODE_LEADER);
    signal_clanUpdate.dispatch();
}

void PlayerClanData::action_leave() {
    setClan({}, 0);
    // Emptied before the signal, so that listeners who look at the wait already find it running.
    _player.refillable->empty(_player.refillable->getByIdent(RefillableDescription::CLAN_ENTER_COOLDOWN));
    signal_clanUpdate.dispatch();
}

void PlayerClanData::action_updateServerData() {
    sendCommand("clanGetInfo")->onClientExecute(this, [this](RPCCommandBase& command) {
        // The player may have left while the request was under way, and then the answer is
        // dropped.
        if (_clan && command.body()["clan"])
            _clan->internal_updateServerInfo(command.body());
    });
}

// The reward's points are not added here; the request brings the server's figures. Several rewards
// in a row are merged by the update manager.
void PlayerClanData::action_takeReward(const RewardData& reward) {
    if (_clan && (reward.clanActivity != 0 || reward.dungeonActivity != 0))
        _clan->activityUpdateManager.requestUpdate();
}

void PlayerClanData::describeIn(Json& user) const {
    if (!_clan)
        return;
    user.set("clanId", _clan->id()).set("clanIcon", _clan->icon().serialize());
    user.set("clanTitle", _clan->title()).set("serverId", _clan->serverId());
}

// Tells three cases apart. Another member has gone: his row is removed and the clan's points are
// set to the message's figure. The player was removed by someone else: he leaves the clan here and
// is told so. The player went by his own act, with byUserId equal to userId: nothing is done, as
// that is the leave command's part.
void PlayerClanData::onDismissMember(const SocketClientEvent& message) {
    if (!_clan)
        return;
    const Json body = message.body();
    if (const std::string userId = body["userId"].asString(); userId != _player.id()) {
        _clan->internal_removeMember(userId);
        _clan->internal_updateTodayActivityOnMemberDismiss(body["activityPoints"].asInt());
    } else if (body["byUserId"].asString() != userId) {
        action_leave();
        PopupList::instance().message(
            Translate::translateArgs("UI_CLAN_KICKED_TITLE", Translate::genderTriggerString(_player.male())));
    }
}

void PlayerClanData::onInfoUpdated(const SocketClientEvent& message) {
    if (_clan)
        _clan->internal_handleInfoUpdate(message.body());
}

void PlayerClanData::onNewMember(const SocketClientEvent& message) {
    if (_clan)
        _clan->internal_addMember(make<ClanMemberValueObject>(*_clan, message.body()["user"]));
}

// A message about someone who is not in the list is ignored. The member's role is set first,
// because the player's own role is then read from that row.
void PlayerClanData::onRoleChanged(const SocketClientEvent& message) {
    ClanMemberValueObject* member =
        _clan ? _clan->getMemberById(message.body()["userId"].asString()) : nullptr;
    if (!member)
        return;
    member->internal_setRole(message.body()["newRole"].asInt());
    if (member->id() == _player.id())
        setRole(member->clanRoleDesc());
}

void PlayerClanData::onActivityReward(const SocketClientEvent& message) {
    if (_clan)
        _clan->internal_handleActivityRewardMessage(message.body());
}

void PlayerClanData::onBlackListChange(const SocketClientEvent& message) {
    if (!_clan)
        return;
    // A message carries one change, either under "add" or under "remove". The signal follows after
    // the list has changed.
    if (const Json added = message.body()["add"])
        _clan->blackList.addToList(added.asString());
    else
        _clan->blackList.dropFromList(message.body()["remove"].asString());
    _clan->blackList.signal_blackListUpdate.dispatch();
}

// The war's messages count whether or not the player is in a clan.
void PlayerClanData::forwardToWar(const SocketClientEvent& message) {
    // Three kinds of message go to the war data itself. The other three concern a battle in
    // progress and are dropped when there is no current war.
    PlayerClanWarData& war = *clanWarData;
    // Held as a std::string so that the comparisons below are of text, not of pointers.
    const std::string type = message.type();
    if (type == MessageList::CLAN_WAR_FILL_FORTIFICATION)
        return war.handler_message_clanWarFillFortification(message);
    if (type == MessageList::CLAN_WAR_SET_DEFENCE_TEAM)
        return war.handler_message_setDefenseTeam(message);
    if (type == MessageList::CLAN_WAR_CHAMPION)
        return war.handler_message_clanWarChampion(message);
    PlayerClanWarCurrentInfo* current = war.currentWar();
    if (!current)
        return;
    if (type == MessageList::CLAN_WAR_ATTACK)
        current->handler_message_clanWarAttack(message);
    else if (type == MessageList::CLAN_WAR_END_BATTLE)
        current->handler_message_clanWarEndBattle(message);
    else if (type == MessageList::CLAN_WAR_FARM_EMPTY)
        current->handler_message_clanWarFarmEmpty(message);
}

bool InClanRequirement::isCompleted() const {
    return GameModel::player().clan->clan();
}

// The signal comes at login and on entering or leaving a clan, which are the moments when the
// result can change.
void InClanRequirement::subscribe(RequirementWatch& watch) const {
    watch.recheckOn(GameModel::player().clan->signal_clanUpdate);
}

} // namespace velmora
