/*
 * Builds the chat's requests and sends them. Each command class fixes its request name and JSON
 * parameters in the constructor; some also change the local chat model in clientExecute, or pass
 * the server's answer to the chat service or model in their handlers. ChatCommandList sends the
 * commands through sendCommand, and its four posting methods then note the time in the chats
 * model. The commands reach the model and the service through core().chat, so the chat manager
 * must exist before any of them runs.
 */
#include "features/chat/model/chat_commands.h"

#include "base/game_timer.h"
#include "base/translate.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_service.h"
#include "features/chat/model/chat_utils.h"
#include "features/chat/model/chats_model.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/ui/popups/popup_list.h"

#include <charconv>

namespace velmora {

namespace {

// Called right after a post is sent, not when the server answers, so a post that the server later
// refuses has also moved the time.
void noteLastMessageTime() {
    core().chat->model().setLastMessageTime(static_cast<double>(serverNow()));
}

/// The number at the start of an id, as the server reads it; 0 for one that does not start with digits.
int64_t leadingNumber(const std::string& id) {
    // Starts at 0 because from_chars leaves it untouched when it finds no digits or the number
    // does not fit in 64 bits; both cases then read as 0.
    int64_t value = 0;
    const char* start = id.data();
    const char* end = id.data() + id.size();
    // from_chars does not skip leading blanks itself, so spaces are stepped over here: "  42abc"
    // gives 42, "-5" gives -5 and "abc" gives 0. Tabs and other blanks are not skipped and also
    // give 0.
    while (start != end && *start == ' ')
        ++start;
    std::from_chars(start, end, value);
    return value;
}

} // namespace

void ChatPostCommand::onRpc_errorHandler(const CommandResultError& error) {
    // Only the "TooFast" refusal is turned into a popup here; any other error goes to the base
    // handler, and "TooFast" never reaches it.
    if (error.name != "TooFast")
        return RPCCommandBase::onRpc_errorHandler(error);
    PopupList::instance().message(Translate::translateArgs("UI_POPUP_CHAT_MESSAGE_TIMEOUT",
                                                           DataStorage::rule().chatRule->minTimeoutSeconds));
}

// chatType must not be null here or in the other commands that name a channel: entry() is called
// on it while the request is being built.
CommandChatSendText::CommandChatSendText(const std::string& text, const ChatType* chatType)
    : ChatPostCommand("chatSendText", Json::object({{"chatType", chatType->entry()}, {"text", text}})) {}

CommandChatBan::CommandChatBan(const std::string& userId, uint32_t banId)
    : RPCCommandBase("chatBan", Json::object({{"id", userId}, {"banId", banId}})) {}

// Only the message id and the heroes go to the server. The battle kind and the two users stay on
// the command, for whoever holds the returned reference.
CommandChatAcceptChallenge::CommandChatAcceptChallenge(int messageId, const std::vector<int>& heroes,
                                                       bool isTitanBattle, Ref<UserInfo> attacker,
                                                       Ref<UserInfo> defender)
    : ChatPostCommand("chatAcceptChallenge", Json::object({{"messageId", messageId}, {"heroes", heroes}})),
      isTitanBattle(isTitanBattle),
      attacker(std::move(attacker)),
      defender(std::move(defender)) {}

CommandChatSendReplay::CommandChatSendReplay(const ChatType* chatType, const std::string& replayId,
                                             const std::string& text)
    : ChatPostCommand(
          "chatSendReplay",
          Json::object({{"chatType", chatType->entry()}, {"replayId", replayId}, {"text", text}})) {}

// No battle kind is written here; CommandSendChallenge adds it on top of these parameters. The
// channel is kept as a member besides being sent.
CommandChatSendChallenge::CommandChatSendChallenge(const ChatType* chatType, const std::vector<int>& heroes,
                                                   const std::string& text)
    : RPCCommandBase(std::string(REQUEST),
                     Json::object({{"chatType", chatType->entry()}, {"heroes", heroes}, {"text", text}})),
      chatType(chatType) {}

// The base class is initialised before userId, so id is read into the request before it is moved
// from. The server takes a list under "ids", here with a single entry.
CommandChatBlackListAdd::CommandChatBlackListAdd(std::string id)
    : RPCCommandBase("chatBlackListAdd", Json::object({{"ids", Json::array({id})}})), userId(std::move(id)) {}

void CommandChatBlackListAdd::clientExecute(Player& player) {
    core().chat->model().addToBlackList(userId);
    RPCCommandBase::clientExecute(player);
}

CommandChatBlackListRemove::CommandChatBlackListRemove(std::string id)
    : RPCCommandBase("chatBlackListRemove", Json::object({{"ids", Json::array({id})}})),
      userId(std::move(id)) {}

// The id leaves the black list before updateClanLog runs, so the clan log is updated against the
// new list. CommandChatBlackListDrop keeps the same order.
void CommandChatBlackListRemove::clientExecute(Player& player) {
    core().chat->model().removeFromBlackList(userId);
    core().chat->utils().updateClanLog();
    RPCCommandBase::clientExecute(player);
}

void CommandChatBlackListDrop::clientExecute(Player& player) {
    core().chat->model().clearBlackList();
    core().chat->utils().updateClanLog();
    RPCCommandBase::clientExecute(player);
}

CommandChatSetSettings::CommandChatSetSettings(const Json& settings) : RPCCommandBase("chatSetSettings") {
    // Each setting becomes a parameter of its own at the top level of the request, under its own
    // key, not one nested settings object.
    for (const auto& [key, value] : settings.members())
        rpcRequest.writeParam(key, value);
    _isImmediate = false;
}

// The command is returned so that the caller can follow the request after it is sent.
Ref<CommandChatSendText> ChatCommandList::chatSendText(const std::string& text, const ChatType* chatType) {
    auto command = sendCommand<CommandChatSendText>(text, chatType);
    noteLastMessageTime();
    return command;
}

void ChatCommandList::chatBan(const std::string& userId, uint32_t banId) {
    sendCommand<CommandChatBan>(userId, banId);
}

Ref<CommandChatAcceptChallenge>
ChatCommandList::chatAcceptChallenge(int messageId, const std::vector<int>& heroes, bool isTitanBattle,
                                     Ref<UserInfo> attacker, Ref<UserInfo> defender) {
    auto command = sendCommand<CommandChatAcceptChallenge>(messageId, heroes, isTitanBattle,
                                                           std::move(attacker), std::move(defender));
    noteLastMessageTime();
    return command;
}

void ChatCommandList::chatSendReplay(const ChatType* chatType, const std::string& replayId,
                                     const std::string& text) {
    sendCommand<CommandChatSendReplay>(chatType, replayId, text);
    noteLastMessageTime();
}

// Sends the base challenge class, so the request carries no "type" parameter.
void ChatCommandList::chatSendChallenge(const ChatType* chatType, const std::vector<int>& heroes,
                                        const std::string& text) {
    sendCommand<CommandChatSendChallenge>(chatType, heroes, text);
    noteLastMessageTime();
}

Ref<CommandChatServerSubscribe> ChatCommandList::chatServerSubscribe() {
    return sendCommand<CommandChatServerSubscribe>();
}

Ref<CommandChatServerUnSubscribe> ChatCommandList::chatServerUnSubscribe() {
    return sendCommand<CommandChatServerUnSubscribe>();
}

Ref<RPCCommandBase> ChatCommandList::chatBlackListAdd(const std::string& userId) {
    // The number serves only for this check, and the id is sent as the string it came in. "0",
    // "-3" and "abc" all stop here, so callers must expect null.
    if (leadingNumber(userId) <= 0)
        return nullptr;
    return sendCommand<CommandChatBlackListAdd>(userId);
}

Ref<RPCCommandBase> ChatCommandList::chatBlackListRemove(const std::string& userId) {
    return sendCommand<CommandChatBlackListRemove>(userId);
}

Ref<RPCCommandBase> ChatCommandList::chatBlackListDrop() {
    return sendCommand<CommandChatBlackListDrop>();
}

// The settings are read from the model at the moment of the call, so a change must be stored there
// before this is called.
Ref<RPCCommandBase> ChatCommandList::chatSetSettings() {
    return sendCommand<CommandChatSetSettings>(core().chat->model().settings());
}

// The channel is kept because both handlers below need it, and they take it from here rather than
// from the answer.
CommandChatGetAll::CommandChatGetAll(const ChatType* chatType)
    : RPCCommandBase(std::string(REQUEST), Json::object({{"chatType", chatType->entry()}})),
      chatType(chatType) {}

void CommandChatGetAll::onRpc_responseHandler() {
    core().chat->service().onChatGetAllComplete(chatType);
}

// The history is handed over before the base handler runs, so whatever the base sets off finds it
// already read. onRpc_responseHandler passes on the channel alone, without the body.
void CommandChatGetAll::successHandler() {
    core().chat->service().readHistory(chatType, body());
    RPCCommandBase::successHandler();
}

CommandChatGetStatus::CommandChatGetStatus(const ChatType* chatType)
    : RPCCommandBase(std::string(REQUEST), Json::object({{"chatType", chatType->entry()}})),
      chatType(chatType) {}

void CommandChatGetStatus::successHandler() {
    // A status that is missing or not registered gives null, and the channel then keeps the status
    // it had.
    if (const ChatStatus* status = ChatStatus::getItem(body()["chatStatus"].asString()))
        core().chat->model().getModel(chatType).setStatus(status);
    RPCCommandBase::successHandler();
}

CommandChatSendTyping::CommandChatSendTyping(const ChatType* chatType, const ChatTypingStatus* status)
    : RPCCommandBase(std::string(REQUEST),
                     Json::object({{"chatType", chatType->entry()}, {"event", status->entry()}})) {}

CommandSendRating::CommandSendRating(int mark, const std::string& supportMemberId, int64_t timestamp)
    : RPCCommandBase(
          std::string(REQUEST),
          Json::object({{"mark", mark}, {"supportMemberId", supportMemberId}, {"ts", timestamp}})) {}

// The base constructor has already written the channel, heroes and text, so only the kind is
// added. "titan" is the same word that ChatMessageChallengeData looks for when a challenge is read
// back.
CommandSendChallenge::CommandSendChallenge(const ChatType* chatType, const std::vector<int>& heroes,
                                           const std::string& text, bool isTitanBattle)
    : CommandChatSendChallenge(chatType, heroes, text) {
    rpcRequest.writeParam("type", isTitanBattle ? "titan" : "hero");
}

// Only the flag is sent. The channel stays on the client, where clientExecute uses it to pick the
// model to change.
CommandGuildMasterChatSubscribe::CommandGuildMasterChatSubscribe(const ChatType* chatType, bool subscribed)
    : RPCCommandBase(std::string(REQUEST), Json::object({{"subscribed", subscribed}})),
      chatType(chatType),
      subscribed(subscribed) {}

void CommandGuildMasterChatSubscribe::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    ChatModel& model = core().chat->model().getModel(chatType);
    const UserId& me = core().account->model().currentUserId();
    // Adds or removes the current account's own id. ChatController::onGmChatSub makes the same
    // kind of change for the user named in a push, so both paths must keep using the same list.
    subscribed ? model.addSubscribedUser(me) : model.removeSubscribedUser(me);
}

} // namespace velmora
