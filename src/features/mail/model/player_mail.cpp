/*
 * Holds the mailbox as a map from id to letter and keeps it in step with the server. A full answer
 * refills the map through init and update, a push adds one letter, and farmLetters takes out those
 * that were collected. Each of these ends in signals, dispatched after the map has changed, so
 * that listeners can read the new state. Letters hold a reference to their sender's record; those
 * whose sender is unknown share the fallback record.
 */
#include "features/mail/model/player_mail.h"

#include "base/strings.h"
#include "features/community/model/community.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/server/push_client.h"

namespace velmora {

namespace {

// Params that are missing or of another kind become an empty object, which lets the texts and the
// popup look up keys without a check.
Json paramsOf(const Json& record) {
    const Json params = record["params"];
    return params.isObject() ? params : Json::object();
}

// A missing reward and one that gives nothing both end as no value, so a single test tells whether
// the letter has something to give.
std::optional<RewardData> rewardOf(const Json& record) {
    if (!record["reward"].hasValue())
        return std::nullopt;
    RewardData reward(record["reward"]);
    if (reward.isEmpty())
        return std::nullopt;
    return reward;
}

} // namespace

// The parameters are cloned, so the letter does not share them with the answer it was read from.
// The links are registered last because they need both the id and the parameters.
PlayerMailEntry::PlayerMailEntry(const Json& record, Ref<UserInfo> sender)
    : _id(record["id"].asInt()),
      _type(MailType::valueOf(record["type"].asString())),
      _senderId(record["senderId"].asString()),
      _message(record["message"].asString()),
      _reward(rewardOf(record)),
      _read(record["read"].asInt() != 0),
      _params(paramsOf(record).clone()),
      _ctime(record["ctime"].asInt64()),
      _user(std::move(sender)) {
    // A letter names each page that it brings after itself, so that letters never share one.
    if (_params["links"].isObject())
        _links = core().community->addMailLink(_params["links"], _id);
}

std::set<const MailType*> IncludeMailTypeFilter::typesOfRule(std::string_view rule) {
    std::set<const MailType*> types;
    for (const std::string& alias : DataStorage::rule().getValue(rule).asStrings())
        types.insert(MailType::valueOf(alias));
    return types;
}

// The fallback record stays blank until init fills it from the rule. The player is held by
// reference and has to outlive this object.
PlayerMailData::PlayerMailData(const Player& player) : _player(player), _fallbackSender(make<UserInfo>()) {}

// The map is emptied first because update skips the ids that it holds; otherwise a letter read
// anew would keep its old content. The shared sender is rebuilt before update, whose signal makes
// listeners read names.
void PlayerMailData::init(const Json& body) {
    _letters.clear();
    rebuildFallbackSender();
    update(body);
    WSSClient& pushes = core().commandManager->messageClient();
    // init runs again with each full reading of the mailbox. Unsubscribing first leaves one
    // subscription, so a push is not handled twice.
    pushes.unsubscribe(MessageList::NEW_MAIL, {this, &PlayerMailData::onNewMail});
    pushes.subscribe(MessageList::NEW_MAIL, {this, &PlayerMailData::onNewMail});
    for (const Signal<>* signal : _player.looksSignals())
        signal->add(this, &PlayerMailData::onOwnProfileChange);
}

/// The letters that the player has sent himself, as a leader's clan gift, name him as he is now; one that the
/// answer did not describe wears the shared sender, which stays as the rule names it.
void PlayerMailData::onOwnProfileChange() {
    const Ref<UserInfo> self = _player.getUserInfo();
    for (const auto& [id, letter] : _letters)
        if (letter->senderId() == self->id() && letter->user() != _fallbackSender)
            letter->user()->takeLooksOf(*self);
    // Sent even if no letter matched; here it tells of a sender's looks, while the set of letters
    // is unchanged.
    signal_mailUpdated.dispatch();
}

void PlayerMailData::update(const Json& body) {
    // A batch that did not carry the mailbox says nothing about it.
    if (!body.isObject())
        return;
    // Letters from one sender in the same answer share one record.
    std::map<std::string, Ref<UserInfo>> users;
    for (const Json& record : body["users"].items()) {
        auto user = make<UserInfo>(record);
        users[user->id()] = user;
    }
    for (const Json& record : body["letters"].items()) {
        const int id = record["id"].asInt();
        // A held letter keeps its object and its content: with 5 and 7 held, an answer with 7 and
        // 9 adds only 9.
        if (_letters.contains(id))
            continue;
        const auto sender = users.find(record["senderId"].asString());
        _letters[id] =
            make<PlayerMailEntry>(record, sender != users.end() ? sender->second : _fallbackSender);
    }
    signal_mailUpdated.dispatch();
}

// A letter's own signal goes out while the map still holds it, and the signals for the whole list
// follow when all are gone. An id that is not held is erased without effect.
void PlayerMailData::farmLetters(const MailLetters& letters) {
    for (const Ref<PlayerMailEntry>& letter : letters) {
        letter->signal_deleted.dispatch(*letter);
        _letters.erase(letter->id());
    }
    signal_mailDeleted.dispatch(letters);
    signal_mailUpdated.dispatch();
}

MailLetters PlayerMailData::getFilteredList(const IncludeMailTypeFilter& filter) const {
    MailLetters letters;
    for (const auto& [id, letter] : _letters)
        if (filter.isCompatible(*letter))
            letters.push_back(letter);
    return letters;
}

// The pointer does not own the letter, which may vanish with the next farmLetters or init.
PlayerMailEntry* PlayerMailData::getById(int id) const {
    const auto found = _letters.find(id);
    return found != _letters.end() ? found->second.get() : nullptr;
}

// The filter is reverted, so it passes the types that the rule does not name; without the rule
// every unread letter counts.
bool PlayerMailData::hasUnreadMail() const {
    const IncludeMailTypeFilter shown(IncludeMailTypeFilter::typesOfRule("ignoredMailTypes"), true);
    for (const auto& [id, letter] : _letters)
        if (shown.isCompatible(*letter) && !letter->read())
            return true;
    return false;
}

void PlayerMailData::onNewMail(const SocketClientEvent& event) {
    const Json body = event.body();
    if (!body.isObject()) {
        reportError("PlayerMailData:: unreadable newMail push", {}, event.data.dump());
        return;
    }
    // The push names the player it is meant for. The test for an empty id keeps a push without a
    // name from matching a player whose id is not known yet.
    if (body["pushUserId"].asString() != _player.id() || _player.id().empty())
        return;
    const Json letter = body["letter"];
    const Json user = body["user"];
    if (!letter.isObject() || !user.isObject())
        return;
    // Unlike update, a push replaces a letter with the same id by a new object; whoever holds the
    // old one keeps the old content.
    _letters[letter["id"].asInt()] = make<PlayerMailEntry>(letter, make<UserInfo>(user));
    signal_mailUpdated.dispatch();
    signal_newMail.dispatch();
}

// Every letter without a known sender shares this one record, so rebuilding it renames them all.
void PlayerMailData::rebuildFallbackSender() {
    // Works on a clone, since setting the name below would otherwise write into the rule's own
    // data.
    Json record = DataStorage::rule().getValue("missingUserConfig").clone();
    if (!record.isObject())
        record = Json::object();
    if (!record.has("name"))
        record.set("name", "UI_COMMON_USR_NO_NAME");
    _fallbackSender->parse(record);
}

} // namespace velmora
