#pragma once

#include "base/signal.h"
#include "game/data/reward.h"
#include "game/offers/player_offers.h"

#include <deque>
#include <optional>

namespace velmora {

class NYGiftDescription;
class Player;
class UserInfo;
struct SocketClientEvent;

/// A launch of fireworks by another player of the server, as its push told it; what the launcher chose to
/// hide is not in it.
struct NYFireworksLaunchPersonVO {
    explicit NYFireworksLaunchPersonVO(const Json& body) : raw(body) {}

    /// Empty when the launcher hid it.
    std::string name() const { return raw["name"].asString(); }
    std::string clanTitle() const { return raw["clanTitle"].asString(); }

    Json raw;
};

/// The New Year offer, which carries the season's rating and the raid of its welcome window.
class PlayerSpecialOfferNewYear : public PlayerSpecialOfferWithTimer {
public:
    explicit PlayerSpecialOfferNewYear(const Json& record) : PlayerSpecialOfferWithTimer(record) {
        PlayerSpecialOfferNewYear::update(record);
    }

    int ratingExtraId() const { return _ratingExtraId; }
    /// "raidId", "raidStageId" and "heroId" of the welcome window.
    const Json& raidClientData() const { return clientData(); }

protected:
    void update(const Json& record) override {
        PlayerSpecialOfferWithTimer::update(record);
        _ratingExtraId = record["ratingExtraId"].asInt();
    }

private:
    int _ratingExtraId = 0;
};

/// The player's New Year: the heroes whose fragments a sender earns, the gifts waiting to be opened, and
/// the level of the clan's tree. `ny` of the player.
class NewYearData : public Object {
public:
    Signal<> signal_giftsToOpenChange;
    Signal<> signal_treeExpChange;
    Signal<> signal_fireworks_lanched;

    explicit NewYearData(Player& player);

    /// Once, after login, with the answer of "newYearGetInfo".
    void init(const Json& data);
    void update(const Json& data);

    int dayHeroId() const { return _dayHeroId; }
    int eventHeroId() const { return _eventHeroId; }
    int giftsToOpen() const { return _giftsToOpen; }
    void setGiftsToOpen(int count);
    int treeLevel() const { return _treeLevel; }
    void setTreeLevel(int level) { _treeLevel = level; }
    double treeExpPercent() const { return _treeExpPercent; }
    void setTreeExpPercent(double percent);
    /// The tree as an answer or a push tells it ("treeLevel", "treeExpPercent").
    void setTree(const Json& fields);
    /// The New Year offer, while the player has it.
    PlayerSpecialOfferNewYear* offer() const;

    /// The next launch not handed out yet, in order of arrival; it leaves the queue.
    std::optional<NYFireworksLaunchPersonVO> getNextFirework();

private:
    void resetTree();
    void onClanUpdate();
    void onTreeLevelUp(const SocketClientEvent& message);
    void onGiftSend(const SocketClientEvent& message);
    void onFireworks(const SocketClientEvent& message);

    Player& _player;
    int _dayHeroId = 0;
    int _eventHeroId = 0;
    int _giftsToOpen = 0;
    int _treeLevel = 1;
    double _treeExpPercent = 0;
    std::deque<NYFireworksLaunchPersonVO> _fireworks;
};

/// One gift as the gift lists show it.
class NewYearGiftData : public Object {
public:
    Signal<> signal_giftOpenedChange;
    Signal<> signal_giftReplayGiftIdChange;

    explicit NewYearGiftData(const Json& data);

    int id;
    int libId;
    double ctime;
    int fromId;
    int toId;
    std::optional<RewardData> reward;

    // Set by the list's builder.
    const NYGiftDescription* desc = nullptr;
    Ref<UserInfo> from;
    Ref<UserInfo> to;
    bool fromMe = false;

    bool opened() const { return _opened; }
    void setOpened(bool opened);
    int replyGiftId() const { return _replyGiftId; }
    void setReplyGiftId(int id);

    /// The game itself sent it.
    bool senderIsSystem() const { return fromId < 0; }
    /// The answer had no record of its sender.
    bool senderIsWiped() const;
    bool hasReplyGift() const { return _replyGiftId > 0; }
    bool reason_isDaily() const;
    bool reason_isTreeLevel() const;
    /// The level that a tree-level gift is for; 0 for others.
    int treeLevel() const;

private:
    bool _opened;
    int _replyGiftId;
    std::string _reason;
};

} // namespace velmora
