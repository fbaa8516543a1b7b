/*
 * Defines the clan commands: what each sends to the server, what it costs and what it changes in
 * the player's own data. A method of ClanCommandList constructs a command and sends it; the
 * constructor writes the parameters and sets the cost, successHandler turns the reply into
 * objects, and clientExecute applies the result locally. Overrides call their base, so that the
 * common part of a command still runs. Plain requests with nothing to apply here go through the
 * generic sendCommand.
 */
#include "features/clan/model/clan_commands.h"

#include "base/translate.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/model/clan_value_object.h"
#include "features/clan/model/player_clan.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

namespace {

// The value object expects its data under a "clan" key, as in the reply to clanGetInfo, while the
// entries of a list come bare, so each is wrapped first.
ClanList clansOf(const Json& list) {
    ClanList clans;
    for (const Json& clan : list.items())
        clans.push_back(make<ClanPublicInfoValueObject>(Json::object({{"clan", clan}})));
    return clans;
}

Json idList(const std::vector<std::string>& userIds) {
    Json ids = Json::array();
    for (const std::string& id : userIds)
        ids.push(id);
    return ids;
}

/// Null outside a clan: commands that change it are sent only from inside one.
ClanPrivateInfoValueObject* ownClan(const Player& player) {
    return player.clan->clan();
}

// The source of the prices for a new title, icon and role names; each command reads its price when
// it is constructed.
const ClanRuleValueObject& rule() {
    return *DataStorage::rule().clanRule;
}

} // namespace

CommandClanGetInfo::CommandClanGetInfo(int clanId) : RPCCommandBase("clanGetInfo"), _clanId(clanId) {
    // For the player's own clan no id is written, and the request goes out without one.
    if (clanId != OWN_CLAN)
        rpcRequest.writeParam("clanId", clanId);
}

void CommandClanGetInfo::successHandler() {
    // Only another clan's reply becomes a ClanValueObject. For the own clan, or when the reply has
    // no clan, _clan stays as it was.
    if (_clanId != OWN_CLAN && body()["clan"])
        _clan = make<ClanValueObject>(make<ClanPublicInfoValueObject>(body()), GameModel::player());
    // The base handler comes after the parsing, so whatever it sets off finds the result in place.
    // The other successHandler overrides keep the same order.
    RPCCommandBase::successHandler();
}

CommandClanFind::CommandClanFind(bool active, int country, int offset) : RPCCommandBase("clanFind") {
    // Here -1 means that the parameter is not given; 0 would be sent as a value.
    if (country != -1)
        rpcRequest.writeParam("country", country);
    if (offset != -1)
        rpcRequest.writeParam("offset", offset);
    rpcRequest.writeParam("active", active);
}

void CommandClanGetRecommended::successHandler() {
    _recommended = clansOf(body());
    // The friends' clans come as a second result next to the command's own body. If that is
    // missing or empty, _friendClans is left alone.
    if (const Json friends = result().data["clanGetInfoByIds"]; friends.size() > 0)
        _friendClans = clansOf(friends);
    CommandClanFind::successHandler();
}

CommandClanFindByTitle::CommandClanFindByTitle(const std::string& title)
    : RPCCommandBase("clanFindByTitle", Json::object({{"title", title}})) {}

void CommandClanFindByTitle::successHandler() {
    _found = clansOf(body());
    RPCCommandBase::successHandler();
}

// Runs for a taken title too, but then the cost has already been dropped and applyTitle is
// skipped, so the player keeps both the price and the old state.
void ClanTitleCommand::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    if (!_titleNotUnique)
        applyTitle(player);
}

// A taken title is an answer, not a failure: the window says so and the player tries another.
void ClanTitleCommand::onRpc_errorHandler(const CommandResultError& error) {
    // Any other error takes the ordinary path.
    if (error.name != "Already")
        return CostCommand::onRpc_errorHandler(error);
    // The flag and the cost must be settled before the call below, which carries the command on
    // with an empty reply: clientExecute reads the flag, and a cost still set would be charged for
    // a title not given.
    _titleNotUnique = true;
    _cost.reset();
    onRpc_infoHandler(Json::object());
}

// The description is sent twice, since it also serves as the new clan's first news.
CommandClanCreate::CommandClanCreate(const std::string& title, const std::string& description, int minLevel,
                                     const ClanIconValueObject& icon)
    : ClanTitleCommand("clanCreate", Json::object({{"title", title},
                                                   {"description", description},
                                                   {"news", description},
                                                   {"icon", icon.serialize()},
                                                   {"minLevel", minLevel}})) {
    // Founding a clan costs what the first clan level costs; if that level is not in the data, no
    // cost is set.
    if (const ClanLevel* first = DataStorage::level().getClanLevel(1))
        _cost = first->levelUpCost;
}

void CommandClanCreate::applyTitle(Player& player) {
    player.clan->action_create(*this);
}

// The base is initialised before the member, so the request has its copy of the title before the
// string is moved into _title.
CommandClanUpdateTitle::CommandClanUpdateTitle(std::string title)
    : ClanTitleCommand("clanUpdateTitle", Json::object({{"title", title}})), _title(std::move(title)) {
    _cost = rule().changeTitleCost;
}

void CommandClanUpdateTitle::applyTitle(Player& player) {
    if (ClanPrivateInfoValueObject* clan = ownClan(player))
        clan->action_changeTitle(_title);
}

CommandClanUpdateIcon::CommandClanUpdateIcon(const ClanIconValueObject& icon)
    : CostCommand("clanUpdateIcon", Json::object({{"icon", icon.serialize()}})), _icon(icon) {
    _cost = rule().changeIconCost;
}

// The icon was kept from the constructor for this moment, as the clan is changed from the
// command's own copy and not from the reply.
void CommandClanUpdateIcon::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    if (ClanPrivateInfoValueObject* clan = ownClan(player))
        clan->setIcon(_icon);
}

CommandClanUpdateRoleNames::CommandClanUpdateRoleNames(Json names)
    : CostCommand("clanUpdateRoleNames", Json::object({{"roleNames", std::move(names)}})) {
    _cost = rule().changeRoleNamesCost;
}

// Sends only what is to change: an empty description, absent news, country 0 and level 0 are left
// out. With just minLevel 30 given, the request carries that one parameter.
CommandClanUpdate::CommandClanUpdate(std::string description, std::optional<std::string> news, int country,
                                     int minLevel)
    : CostCommand("clanUpdate"),
      _description(std::move(description)),
      _news(std::move(news)),
      _country(country),
      _minLevel(minLevel) {
    if (!_description.empty())
        rpcRequest.writeParam("description", _description);
    if (_news)
        rpcRequest.writeParam("news", *_news);
    if (_country != 0)
        rpcRequest.writeParam("country", _country);
    if (_minLevel != 0)
        rpcRequest.writeParam("minLevel", _minLevel);
    // An empty cost: the command goes the way of the paid ones but takes nothing.
    _cost.emplace();
}

void CommandClanUpdate::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    ClanPrivateInfoValueObject* clan = ownClan(player);
    if (!clan)
        return;
    // The conditions match those of the constructor, so a field that was not sent is not
    // overwritten locally with an empty value.
    if (!_description.empty())
        clan->setDescription(_description);
    if (_news && !_news->empty())
        clan->setNews(*_news);
    if (_country != 0)
        clan->setCountry(_country);
    if (_minLevel != 0)
        clan->setMinLevel(_minLevel);
}

CommandClanJoin::CommandClanJoin(int clanId)
    : RPCCommandBase("clanJoin", Json::object({{"clanId", clanId}})) {}

void CommandClanJoin::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // A reply without a clan means that the player did not get in; callers can tell by _succeeded,
    // and the player's clan is left alone.
    _succeeded = body()["clan"].hasValue();
    if (_succeeded)
        player.clan->action_join(*this);
}

// The player is on the clan's black list: a notice, and the command is over without an outcome.
void CommandClanJoin::onRpc_errorHandler(const CommandResultError& error) {
    // Only this error is handled here, and without the base handler; the rest are passed on.
    if (error.name != "NotPermitted")
        return RPCCommandBase::onRpc_errorHandler(error);
    PopupList::instance().message(Translate::translate("UI_POPUP_CLAN_BLACK_LIST_NOTIFICATION"));
}

// Without an id the player leaves the clan; with one, that member is dismissed. The choice is kept
// in _leaving for clientExecute.
CommandClanDismissMember::CommandClanDismissMember(std::optional<std::string> memberId)
    : RPCCommandBase("clanDismissMember"), _leaving(!memberId) {
    if (memberId)
        rpcRequest.writeParam("id", *memberId);
}

// Another member leaves the list when the push about them comes.
void CommandClanDismissMember::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    if (_leaving)
        player.clan->action_leave();
}

void CommandClanDisband::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    player.clan->action_disband();
}

// One class serves both directions: the flag picks the command's name here and the local change in
// clientExecute. The ids are copied into the request before the vector is moved, as the base is
// initialised first.
CommandClanBlackList::CommandClanBlackList(std::vector<std::string> userIds, bool add)
    : RPCCommandBase(add ? "clanAddToBlackList" : "clanRemoveFromBlackList",
                     Json::object({{"ids", idList(userIds)}})),
      _userIds(std::move(userIds)),
      _add(add) {}

void CommandClanBlackList::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    ClanPrivateInfoValueObject* clan = ownClan(player);
    if (!clan)
        return;
    for (const std::string& id : _userIds)
        _add ? clan->blackList.addToList(id) : clan->blackList.dropFromList(id);
    // Dispatched once after the loop, so ten ids cause one update and not ten.
    clan->blackList.signal_blackListUpdate.dispatch();
}

// Names the refillable that this command is about: the cooldown on entering a clan.
PlayerRefillableEntry* CommandClanSkipEnterCooldown::getPlayerRefillable(Player& player) const {
    return player.refillable->getByIdent(RefillableDescription::CLAN_ENTER_COOLDOWN);
}

// The gold goes with the cost, but the server counts only the items.
CommandClanItemsForActivity::CommandClanItemsForActivity(const ResourceListData& items)
    : CostCommand("clanItemsForActivity") {
    // Works on a clone so that the gold stays in the cost: 500 gold and 3 items go out as the 3
    // items with gold 0, while the cost still takes both.
    ResourceListData itemsOnly = items.clone();
    itemsOnly.gold = 0;
    rpcRequest.writeParam("items", itemsOnly.serialize());
    _cost = items;
}

void CommandClanItemsForActivity::successHandler() {
    // The body is a bare number, the activity gained. Without it _reward stays empty, and
    // clientExecute then adds no activity.
    if (body().hasValue()) {
        _reward.emplace();
        _reward->clanActivity = body().asInt();
    }
    CostCommand::successHandler();
}

void CommandClanItemsForActivity::clientExecute(Player& player) {
    // The cost is dealt with first and does not depend on the clan; only the activity below needs
    // a clan and a reward.
    CostCommand::clientExecute(player);
    if (ClanPrivateInfoValueObject* clan = ownClan(player); clan && _reward)
        clan->spendItemsForActivity(_reward->clanActivity);
}

void CommandClanGetActivityStat::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // An empty reply leaves the activity as it was.
    if (ClanPrivateInfoValueObject* clan = ownClan(player); clan && body())
        clan->updateActivity(body());
}

Ref<CommandClanGetInfo> ClanCommandList::clanGetInfo(int clanId) {
    return sendCommand<CommandClanGetInfo>(clanId);
}

Ref<CommandClanGetRecommended> ClanCommandList::clanGetRecommended() {
    return sendCommand<CommandClanGetRecommended>();
}

Ref<CommandClanFind> ClanCommandList::clanFind() {
    return sendCommand<CommandClanFind>(true);
}

Ref<CommandClanFindByTitle> ClanCommandList::clanFindByTitle(const std::string& title) {
    return sendCommand<CommandClanFindByTitle>(title);
}

// Returns nothing, unlike its neighbours, so a caller gets no command to follow from here.
void ClanCommandList::clanIsTitleUnique(const std::string& title) {
    sendCommand("clanIsTitleUnique", Json::object({{"title", title}}));
}

Ref<CommandClanCreate> ClanCommandList::clanCreate(const std::string& title, const std::string& description,
                                                   int minLevel, const ClanIconValueObject& icon) {
    return sendCommand<CommandClanCreate>(title, description, minLevel, icon);
}

Ref<CostCommand> ClanCommandList::clanUpdate_icon(const ClanIconValueObject& icon) {
    return sendCommand<CommandClanUpdateIcon>(icon);
}

Ref<CostCommand> ClanCommandList::clanUpdate(const std::string& description, std::optional<std::string> news,
                                             int country, int minLevel) {
    return sendCommand<CommandClanUpdate>(description, std::move(news), country, minLevel);
}

Ref<CommandClanUpdateTitle> ClanCommandList::clanUpdateTitle(const std::string& title) {
    return sendCommand<CommandClanUpdateTitle>(title);
}

Ref<CommandClanUpdateRoleNames> ClanCommandList::clanUpdateRoleNames(const std::string& owner,
                                                                     const std::string& officer,
                                                                     const std::string& member,
                                                                     const std::string& warlord) {
    Json names = Json::object();
    // The pairs hold pointers, so the names are not copied for the loop. An empty name is left out
    // of the request: with only the officer's filled in, the object has the single key "officer".
    for (const auto& [key, name] : {std::pair{"owner", &owner}, std::pair{"officer", &officer},
                                    std::pair{"member", &member}, std::pair{"warlord", &warlord}})
        if (!name->empty())
            names.set(key, *name);
    return sendCommand<CommandClanUpdateRoleNames>(std::move(names));
}

Ref<RPCCommandBase> ClanCommandList::clanDisband() {
    return sendCommand<CommandClanDisband>();
}

Ref<CommandClanJoin> ClanCommandList::clanJoin(int clanId) {
    return sendCommand<CommandClanJoin>(clanId);
}

Ref<RPCCommandBase> ClanCommandList::clanDismissMember(std::optional<std::string> memberId) {
    return sendCommand<CommandClanDismissMember>(std::move(memberId));
}

// The role travels as its code, not as an object.
Ref<RPCCommandBase> ClanCommandList::clanChangeRole(const std::string& memberId, const ClanRole& role) {
    return sendCommand("clanChangeRole", Json::object({{"id", memberId}, {"newRole", role.code}}));
}

// Shares its command with clanRemoveFromBlackList below; the flag alone tells adding from
// removing.
Ref<RPCCommandBase> ClanCommandList::clanAddToBlackList(std::vector<std::string> userIds) {
    return sendCommand<CommandClanBlackList>(std::move(userIds), true);
}

Ref<RPCCommandBase> ClanCommandList::clanRemoveFromBlackList(std::vector<std::string> userIds) {
    return sendCommand<CommandClanBlackList>(std::move(userIds), false);
}

Ref<CommandClanSkipEnterCooldown> ClanCommandList::clanSkipEnterCooldown() {
    return sendCommand<CommandClanSkipEnterCooldown>();
}

// The list may include gold; the command itself separates it from the items.
Ref<CommandClanItemsForActivity>
ClanCommandList::clanItemsForActivity(const ResourceListData& enchantMaterial) {
    return sendCommand<CommandClanItemsForActivity>(enchantMaterial);
}

Ref<RPCCommandBase> ClanCommandList::clanGetActivityStat() {
    return sendCommand<CommandClanGetActivityStat>();
}

// Has no command class of its own, like clanGetWeeklyStat below: nothing is applied to the
// player's clan here, and the caller works with the returned command.
Ref<RPCCommandBase> ClanCommandList::clanGetLog() {
    return sendCommand("clanGetLog");
}

Ref<RPCCommandBase> ClanCommandList::clanGetWeeklyStat() {
    return sendCommand("clanGetWeeklyStat");
}

// Sends the ids in the same form as the black list commands, as an array under "ids".
Ref<RPCCommandBase> ClanCommandList::clanSendGifts(const std::vector<std::string>& userIds) {
    return sendCommand("clanSendGifts", Json::object({{"ids", idList(userIds)}}));
}

} // namespace velmora
