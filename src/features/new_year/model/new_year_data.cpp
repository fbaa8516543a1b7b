/*
 * Keeps the player's New Year state: the clan tree, the number of gifts to open and the fireworks
 * still to be shown. After init() has subscribed to pushes and clan updates, command answers and
 * pushes change the state through the same setters, which signal only when a value really differs.
 * Fireworks wait in a queue, from which getNextFirework() takes them. NewYearGiftData holds a
 * single gift and signals its own changes in the same way.
 */
#include "features/new_year/model/new_year_data.h"

#include "base/strings.h"
#include "features/clan/model/player_clan.h"
#include "features/new_year/model/new_year_commands.h"
#include "features/ratings/model/ratings.h"
#include "game/core/game_core.h"
#include "game/offers/offer_library.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/server/push_client.h"

#include <charconv>

namespace velmora {

namespace {

constexpr const char* NEW_YEAR_OFFER = "newYear";

const OfferType* newYearOffer() {
    return OfferType::valueOf(NEW_YEAR_OFFER);
}

} // namespace

NewYearData::NewYearData(Player& player) : _player(player) {
    // offer() depends on this registration: its cast finds the season's offer only if the offer
    // was made as this type.
    player.specialOffer->registerType<PlayerSpecialOfferNewYear>(NEW_YEAR_OFFER);
}

void NewYearData::init(const Json& data) {
    resetTree();
    WSSClient& pushes = core().commandManager->messageClient();
    pushes.subscribe(MessageList::NY_2018_TREE_LEVEL_UP, {this, &NewYearData::onTreeLevelUp});
    pushes.subscribe(MessageList::NY_GIFT_SEND, {this, &NewYearData::onGiftSend});
    pushes.subscribe(MessageList::NY_FIREWORKS, {this, &NewYearData::onFireworks});
    // The season's ratings are asked for with its offer's id, and not at all without the offer.
    const auto extraId = [this]() -> std::optional<int> {
        const PlayerSpecialOfferNewYear* running = offer();
        return running ? std::optional<int>(running->ratingExtraId()) : std::nullopt;
    };
    for (const RatingType* type : {RatingType::NY_OPEN, RatingType::NY_SEND, RatingType::NY_TREE_EXP})
        core().ratings->registerExtraIdProvider(type, extraId);
    _player.clan->signal_clanUpdate.add(this, &NewYearData::onClanUpdate);
    update(data);
}

void NewYearData::update(const Json& data) {
    _dayHeroId = data["dayHero"].asInt();
    _eventHeroId = data["eventHero"].asInt();
    setGiftsToOpen(data["giftsToOpen"].asInt());
    setTree(data);
}

// Serves full updates, command answers and level-up pushes alike, so all of them carry the tree's
// fields at their top level. A missing level reads as 1, the same as after resetTree().
void NewYearData::setTree(const Json& fields) {
    // The level first, so that whoever hears of the percent sees the new level.
    setTreeLevel(fields["treeLevel"].asInt(1));
    setTreeExpPercent(fields["treeExpPercent"].asNumber());
}

void NewYearData::setGiftsToOpen(int count) {
    // The new value is stored before the comparison, so listeners already read the new count, and
    // setting the same count again stays silent.
    if (std::exchange(_giftsToOpen, count) != count)
        signal_giftsToOpenChange.dispatch();
}

void NewYearData::setTreeExpPercent(double percent) {
    if (std::exchange(_treeExpPercent, percent) != percent)
        signal_treeExpChange.dispatch();
}

// Null when no such offer is there, so callers have to check before they use it.
PlayerSpecialOfferNewYear* NewYearData::offer() const {
    return dynamic_cast<PlayerSpecialOfferNewYear*>(_player.specialOffer->getSpecialOffer(newYearOffer()));
}

void NewYearData::resetTree() {
    setTreeLevel(1);
    setTreeExpPercent(0);
}

// With a clan, the tree keeps its old values until the answer to the request arrives through
// update(). Without one it falls back at once to level 1 and 0 percent, while the gift count stays
// as it was.
void NewYearData::onClanUpdate() {
    if (_player.clan->clan())
        sendCommand<CommandNYGetInfo>();
    else
        resetTree();
}

void NewYearData::onTreeLevelUp(const SocketClientEvent& message) {
    if (const Json body = message.body(); body.hasValue())
        setTree(body);
}

void NewYearData::onGiftSend(const SocketClientEvent& message) {
    // The push brings an increase and not a total: a count of 2 and an amount of 3 give 5.
    if (const Json body = message.body(); body.hasValue())
        setGiftsToOpen(_giftsToOpen + body["amount"].asInt());
}

void NewYearData::onFireworks(const SocketClientEvent& message) {
    const Json body = message.body();
    // Launches from other servers are dropped. The signal carries no data, so the launch has to be
    // in the queue before it is sent.
    if (!body.hasValue() || body["serverId"].asInt() != _player.serverId())
        return;
    _fireworks.emplace_back(body);
    signal_fireworks_lanched.dispatch();
}

// Gives the oldest launch first and removes it, so each is handed out once; an empty result means
// that none is waiting.
std::optional<NYFireworksLaunchPersonVO> NewYearData::getNextFirework() {
    if (_fireworks.empty())
        return std::nullopt;
    NYFireworksLaunchPersonVO next = std::move(_fireworks.front());
    _fireworks.pop_front();
    return next;
}

NewYearGiftData::NewYearGiftData(const Json& data)
    : id(data["id"].asInt()),
      libId(data["libId"].asInt()),
      ctime(data["ctime"].asNumber()),
      fromId(data["from"].asInt()),
      toId(data["to"].asInt()),
      _opened(data["opened"].asInt() != 0),
      _replyGiftId(data["replayGiftId"].asInt()),
      _reason(data["reason"].asString()) {
    // The reward stays unset when the data has none, which keeps "no reward" apart from an empty
    // one.
    if (data.has("reward"))
        reward.emplace(data["reward"]);
}

void NewYearGiftData::setOpened(bool opened) {
    if (std::exchange(_opened, opened) != opened)
        signal_giftOpenedChange.dispatch();
}

void NewYearGiftData::setReplyGiftId(int replyId) {
    if (std::exchange(_replyGiftId, replyId) != replyId)
        signal_giftReplayGiftIdChange.dispatch();
}

// Judges by the user object and not by fromId, so a gift whose sender has not been filled in also
// counts as wiped.
bool NewYearGiftData::senderIsWiped() const {
    return !from || from->id().empty();
}

// The text of the reason counts only for gifts from the system; the same words on a player's gift
// give false.
bool NewYearGiftData::reason_isDaily() const {
    return senderIsSystem() && _reason.find("quest") != std::string::npos;
}

bool NewYearGiftData::reason_isTreeLevel() const {
    return senderIsSystem() && _reason.find("2018treeLevel_") != std::string::npos;
}

// Reads the number between the first underscore and the next one, or the end: "2018treeLevel_12_3"
// gives 12 and "2018treeLevel_7" gives 7. Without an underscore or a leading number the result is
// 0. The kind of reason is not checked, so "quest_5" would give 5; ask reason_isTreeLevel() first.
int NewYearGiftData::treeLevel() const {
    const size_t start = _reason.find('_');
    if (start == std::string::npos)
        return 0;
    const size_t end = _reason.find('_', start + 1);
    const std::string_view part =
        std::string_view(_reason).substr(start + 1, end == std::string::npos ? end : end - start - 1);
    int level = 0;
    std::from_chars(part.data(), part.data() + part.size(), level);
    return level;
}

} // namespace velmora
