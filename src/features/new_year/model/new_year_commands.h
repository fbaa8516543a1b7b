#pragma once

#include "game/server/cost_command.h"

namespace velmora {

class NewYearGiftData;
class NYGiftDescription;
class UserInfo;
struct NY2018TreeDecorateAction;

/// Decorates the clan's tree with so many toys of one kind. With `delayTreeUpdate` the tree changes only
/// once both the answer is in and the window has asked for it, so that the toys land first.
class CommandNYTreeDecorate : public CostCommand {
public:
    CommandNYTreeDecorate(const NY2018TreeDecorateAction& action, int multiplier,
                          bool delayTreeUpdate = false);

    void clientExecute(Player& player) override;
    void applyTreeUpdate(Player& player);

private:
    bool _delay;
    bool _updateAllowed = false;
    bool _answered = false;
};

class CommandNYFireworksLaunch : public CostCommand {
public:
    CommandNYFireworksLaunch(bool hideName, bool hideClan);

    void clientExecute(Player& player) override;

protected:
    void successHandler() override;
};

/// Sends so many boxes of a gift to another player, perhaps in answer to a gift of theirs.
class CommandNYGiftSend : public CostCommand {
public:
    CommandNYGiftSend(const UserInfo& user, const NYGiftDescription& gift, int amount, int inReplayTo = 0);

    const std::vector<int>& resultGiftIds() const { return _giftIds; }
    /// The received gift that this answers, to find it again when the answer comes.
    int userGiftId = 0;

protected:
    void successHandler() override;

private:
    std::vector<int> _giftIds;
};

class CommandNYGiftOpen : public CostCommand {
public:
    explicit CommandNYGiftOpen(Ref<NewYearGiftData> gift);

    const Ref<NewYearGiftData> gift;

protected:
    void successHandler() override;
};

/// The received or the sent gifts, which the caller lists; it changes no model.
class CommandNYGiftGet : public RPCCommandBase {
public:
    static constexpr int RECEIVED = 0;
    static constexpr int SENDED = 1;

    explicit CommandNYGiftGet(int type)
        : RPCCommandBase("newYearGiftGet", Json::object({{"type", type}})), requestType(type) {}

    const int requestType;
};

class CommandNYGetInfo : public RPCCommandBase {
public:
    CommandNYGetInfo() : RPCCommandBase("newYearGetInfo") {}

    void clientExecute(Player& player) override;
};

} // namespace velmora
