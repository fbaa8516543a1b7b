#pragma once

#include "base/signal.h"
#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventures_service.h"
#include "features/battles/model/battles_manager.h"
#include "features/quests/model/quest_description.h"
#include "game/server/cost_command.h"

#include <map>

namespace velmora {

class BattleExpectant;
class BossBattleThread;
class BossDescription;
class PlayerQuestEntry;

/// A quest of an adventure: its place in its chain.
class QuestAdventureDescription : public QuestDescription {
public:
    static constexpr QuestType TYPE{"adventure"};

    explicit QuestAdventureDescription(const Json& data)
        : QuestDescription(data), chainOrder(data["chainOrder"].asInt()) {}

    const int chainOrder;
};

class AdventureActionPayloadQuest : public IAdventureActionPayload {
public:
    /// None until the first answer.
    std::optional<QuestId> questId;
    int questState = 0;

    /// The player's entry of the quest, made blank when the player has none yet; null without a quest.
    PlayerQuestEntry* getModel() const;
};

class AdventureActionPayloadBoss : public IAdventureActionPayload {
public:
    explicit AdventureActionPayloadBoss(const AdventureActionDescBoss& boss) : desc(&boss) {}

    const AdventureActionDescBoss* desc;
    BattleId id;
    int level = 0;
    ResourceListData skipCost;
};

class AdventureActionPayloadGift : public IAdventureActionPayload {
public:
    /// The rewards of a sent gift, and its action.
    Signal<const std::vector<RewardData>&, AdventureAction&> rewardTakeSignal;

    /// The answer to a sent gift has brought its rewards.
    void onRewardTake(const std::vector<RewardData>& rewards, AdventureAction& gift) {
        rewardTakeSignal.dispatch(rewards, gift);
    }
};

/// The keys of the gifts that the data names.
namespace GiftKey {
inline const std::string CLAN = "clan";
inline const std::string CLAN_STARMONEY = "clanStarmoney";
inline const std::string STARMONEY = "starmoney";
inline const std::string NORMAL = "normal";
inline const std::string NORMAL_MULTIPLY = "normaMultiply";

/// The id of the adventure's action that sells the gift of this key.
inline AdventureActionId getActionid(const std::string& key) {
    return adventureActionId(AdventureActionType::GIFT, key);
}
} // namespace GiftKey

class ActionService : public IActionService {
protected:
    static void addAction(AdventurePhaseDesc& phase, Ref<AdventureActionDesc> action) {
        phase.addAction(std::move(action));
    }
    static void setState(AdventureAction& action, AdventureActionState state) { action.setState(state); }
    static void updateAdventureData();
};

class ActionServiceQuest : public ActionService {
public:
    static AdventureActionState stateOf(int questState);

    /// Farms a quest that can be farmed; sends nothing for any other.
    AdventureActionRun run(AdventureAction& action, const PopupStashEventParams& stashParams) override;
    std::string getId(const Json& payload) const override { return std::to_string(payload["id"].asInt()); }
    void initPayload(AdventureAction& action) override;
    void applyPayload(AdventureAction& action, const Json& payload) override;
    void parseActions(AdventurePhaseDesc& phase, const Json& phaseData) override;
    void parseLib(const Json& libData) override;
};

class ActionServiceBoss : public ActionService {
public:
    /// Starts the battle with the team saved for the boss. Sends nothing when the player cannot pay.
    AdventureActionRun run(AdventureAction& action, const PopupStashEventParams& stashParams) override;
    std::string getId(const Json& payload) const override { return std::to_string(payload["id"].asInt()); }
    void initPayload(AdventureAction& action) override;
    void applyPayload(AdventureAction& action, const Json& payload) override;
    void parseActions(AdventurePhaseDesc& phase, const Json& phaseData) override;
    void parseLib(const Json& libData) override;

    const BossDescription* getById(int battleId) const;
    const BossDescription* getByUnitId(int unitId) const;

private:
    std::map<int, std::unique_ptr<BossDescription>> _byId;
    std::map<int, const BossDescription*> _byUnit;
};

class ActionServiceGifts : public ActionService {
public:
    AdventureActionRun run(AdventureAction& action, const PopupStashEventParams& stashParams) override;
    std::string getId(const Json& payload) const override { return payload["name"].asString(); }
    void initPayload(AdventureAction& action) override;
    void applyPayload(AdventureAction&, const Json&) override {}
    void parseActions(AdventurePhaseDesc& phase, const Json& phaseData) override;
    void parseLib(const Json&) override {}
};

class ActionServiceShop : public ActionService {
public:
    AdventureActionRun run(AdventureAction&, const PopupStashEventParams&) override {
        return {Expectant::COMPLETED, nullptr};
    }
    std::string getId(const Json& payload) const override { return payload["id"].asString(); }
    void initPayload(AdventureAction&) override {}
    void applyPayload(AdventureAction&, const Json&) override {}
    void parseActions(AdventurePhaseDesc& phase, const Json& phaseData) override;
    void parseLib(const Json&) override {}
};

/// Asks for a boss battle; its cost is paid here.
class RPCCommandAdventureBossStart : public CostCommand {
public:
    RPCCommandAdventureBossStart(const AdventureActionDescBoss& boss, AdventureId adventure,
                                 const std::vector<int>& heroes, Ref<BattleExpectant> battle);

    void clientExecute(Player& player) override;

private:
    Ref<BattleExpectant> _battle;
};

/// Submits a boss battle, which the server replays. A victory brings the reward and raises the boss.
class RPCCommandAdventureBossEnd : public RPCCommandBattleEnd {
public:
    RPCCommandAdventureBossEnd(const BossBattleThread& thread, const AdventureActionPayloadBoss& boss,
                               AdventureId adventure);

    void clientExecute(Player& player) override;
};

class RPCCommandAdventureGiftSend : public CostCommand {
public:
    /// The clan members other than the player, to whom a clan gift goes; a clan gift costs its price for
    /// each.
    static int clanReceivers();

    explicit RPCCommandAdventureGiftSend(AdventureAction& gift);

    void clientExecute(Player& player) override;

private:
    Ref<AdventureAction> _gift;
};

/// Takes the prize of a place. Its listeners find the place farmed and the prize credited.
class RPCCommandAdventureRatingRewardFarm : public RPCCommandBase {
public:
    RPCCommandAdventureRatingRewardFarm(AdventureId adventure, AdventureRewardId reward);

    const std::optional<RewardData>& reward() const { return _reward; }

protected:
    void successHandler() override;

private:
    AdventureId _adventure;
    AdventureRewardId _place;
    std::optional<RewardData> _reward;
};

class RPCCommandAdventureBossSkip : public CostCommand {
public:
    RPCCommandAdventureBossSkip(const AdventureActionDescBoss& boss, AdventureId adventure,
                                ResourceListData skipCost);

    void clientExecute(Player& player) override;
};

} // namespace velmora
