#include "features/mail/model/mail_commands.h"

#include "features/inventory/model/reward_lists.h"
#include "features/mail/model/mail_texts.h"
#include "game/player/player.h"
#include "game/tutorial/tutorial.h"

namespace velmora {

namespace {

Json idsOf(const MailLetters& letters) {
    Json ids = Json::array();
    for (const Ref<PlayerMailEntry>& letter : letters)
        ids.push(letter->id());
    return ids;
}

} // namespace

CommandMailFarm::CommandMailFarm(MailLetters letters)
    : CostCommand("mailFarm", Json::object({{"letterIds", idsOf(letters)}})), _letters(std::move(letters)) {}

// The answer is keyed by letter id. Its rewards are paired with the letters by that id, so that each row
// of the reward list can name its letter; a letter that the answer leaves out, or whose reward is empty,
// gave nothing and has no row.
void CommandMailFarm::successHandler() {
    RewardData total;
    std::vector<RewardData> rewards;
    std::vector<std::string> titles;
    for (const Ref<PlayerMailEntry>& letter : _letters) {
        const Json raw = body()[toText(letter->id())];
        if (!raw.hasValue())
            continue;
        RewardData reward(raw);
        if (reward.isEmpty())
            continue;
        total.add(reward);
        rewards.push_back(std::move(reward));
        titles.push_back(PlayerMailEntryTranslation::translateTitle(*letter));
    }
    _reward = std::move(total);
    _rewardList = make<MailRewardValueObjectList>(std::move(rewards), std::move(titles));
    CostCommand::successHandler();
}

void CommandMailFarm::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    player.mail->farmLetters(_letters);
    Tutorial::events().triggerEqualDataCondition("mailFarm");
}

void CommandMailGetAll::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    player.mail->init(body());
}

} // namespace velmora
