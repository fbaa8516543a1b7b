#pragma once

#include "features/mail/model/player_mail.h"
#include "game/server/cost_command.h"

namespace velmora {

class MailRewardValueObjectList;

/// Collects letters: the server credits their rewards and deletes them.
class CommandMailFarm : public CostCommand {
public:
    explicit CommandMailFarm(MailLetters letters);

    void clientExecute(Player& player) override;

    const MailLetters& letters() const { return _letters; }
    /// The answer's rewards, a row per collected letter in the order asked; null until the answer.
    const Ref<MailRewardValueObjectList>& rewardList() const { return _rewardList; }

protected:
    void successHandler() override;

private:
    MailLetters _letters;
    Ref<MailRewardValueObjectList> _rewardList;
};

/// Reads the whole mailbox anew.
class CommandMailGetAll : public RPCCommandBase {
public:
    CommandMailGetAll() : RPCCommandBase("mailGetAll") {}

    void clientExecute(Player& player) override;
};

class MailCommandList : public Object {
public:
    Ref<CommandMailFarm> mailFarm(const Ref<PlayerMailEntry>& letter) { return mailFarmMulti({letter}); }
    Ref<CommandMailFarm> mailFarmMulti(MailLetters letters) {
        return sendCommand<CommandMailFarm>(std::move(letters));
    }
    Ref<CommandMailGetAll> getAll() { return sendCommand<CommandMailGetAll>(); }
};

} // namespace velmora
