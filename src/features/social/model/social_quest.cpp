/*
 * Tracks the steps of the social quest and tells listeners when one changes. A single init merges
 * the rule, the server's answer and the platform helper's own checks, then subscribes to the
 * helper and to the quest list. Later events pass through the update methods, which store the new
 * state before they dispatch, so listeners can read it through the getters.
 */
#include "features/social/model/social_quest.h"

#include "base/json.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_entries.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/device/social_quest_helper.h"
#include "game/player/player.h"

namespace velmora {

void PlayerSocialQuestData::init(const Json& serverData, Player& player) {
    SocialQuestHelper* helper = SocialQuestHelper::instance();
    const Json rule = DataStorage::rule().socialQuest;
    if (!helper || !rule.isObject())
        return;
    _player = &player;
    _questId = rule["id"].asInt();
    _friendsNeeded = rule["invite"].asInt();
    _postNeeded = rule["post"].asBool();
    // Needs _player, which is set above; with a null player hasReferrer reports false.
    _referrerSet = hasReferrer();
    _friendsInvited = serverData["invited"].asInt();
    _farmed = serverData["farmed"].asBool();
    // The platform's own answer wins wherever it can check; the server's value is only the
    // fallback.
    _groupJoined =
        helper->canCheck_groupStatus() ? helper->actionComplete_groupJoin() : serverData["group"].asBool();
    _posted =
        helper->canCheck_bookmarkStatus() ? helper->actionComplete_bookmark() : serverData["post"].asBool();

    // Dropping this object's earlier handlers first keeps a repeated init from running each of
    // them twice.
    helper->signal_action_bookmark.removeAll(this);
    helper->signal_action_bookmark.add(
        this, [this, helper] { updateStep_bookmark(helper->actionComplete_bookmark()); });
    helper->signal_action_groupJoin.removeAll(this);
    helper->signal_action_groupJoin.add(
        this, [this, helper] { updateStep_groupJoined(helper->actionComplete_groupJoin()); });
    PlayerQuestData& quests = *player.questData;
    quests.added.removeAll(this);
    quests.added.add(this, [this](PlayerQuestEntry& quest) { onQuestChanged(quest, true); });
    quests.removed.removeAll(this);
    quests.removed.add(this, [this](PlayerQuestEntry& quest) { onQuestChanged(quest, false); });
    // Read directly, since quests added before the subscription raised no event here.
    _questAvailable = quests.getQuest(_questId) != nullptr;
}

bool PlayerSocialQuestData::hasReferrer() const {
    return _player && _player->flags->getFlag(PlayerFlagData::FLAG_HAS_REFERRER);
}

bool PlayerSocialQuestData::canFarm() const {
    // The friend step compares counts: with 5 needed, 4 invited blocks the reward and 5 or more
    // lets it through.
    return !_farmed && _groupJoined && _posted && stepCompleted_friendCount() && _referrerSet;
}

void PlayerSocialQuestData::completeStep_setReferrer(Player* player) {
    if (player)
        player->flags->setFlag(PlayerFlagData::FLAG_HAS_REFERRER, true);
    _referrerSet = true;
    signal_stepUpdated_referrerSet.dispatch();
}

void PlayerSocialQuestData::updateStep_bookmark(bool status) {
    // std::exchange stores the new status and returns the old one, so a repeated status stays
    // silent.
    if (std::exchange(_posted, status) != status)
        signal_stepUpdated_bookmark.dispatch();
}

void PlayerSocialQuestData::updateStep_groupJoined(bool status) {
    if (std::exchange(_groupJoined, status) != status)
        signal_stepUpdated_groupJoin.dispatch();
}

void PlayerSocialQuestData::onQuestChanged(PlayerQuestEntry& quest, bool available) {
    if (quest.id() != _questId)
        return;
    _questAvailable = available;
    signal_questUpdate.dispatch();
}

} // namespace velmora
