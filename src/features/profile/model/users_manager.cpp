/*
 * Sends the requests that change the player's profile and carries the agreed values over to the
 * local player. A setter of the service builds a command that holds both the request body and, in
 * clientExecute, the local change. The rename count in the shared model ties the parts together:
 * the server's answers fill it, and the rename command compares it with the free attempts to
 * decide on price and cooldown. Renames and time zone changes hold a lock while one is in flight;
 * avatar and border changes do not, so those can overlap.
 */
#include "features/profile/model/users_manager.h"

#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/account/account_manager.h"
#include "game/server/cost_command.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

namespace {

// Holds the model by reference, so the count is read afresh when the request is checked and again
// when its result is applied. The model has to outlive the command.
class CommandPlayerSetName : public CostCommand {
public:
    CommandPlayerSetName(const std::string& newName, const UserModel& model)
        : CostCommand("setName", Json::object({{"name", newName}})), _newName(newName), _model(model) {}

    CommandRequirement prerequisiteCheck(Player& player) override {
        // The cost is set before the base check runs, so that the check can take it into account.
        // With 2 free attempts, counts 0 and 1 leave the rename free, and count 2 adds the price.
        if (freeAttemptsAreUsed())
            _cost.emplace(DataStorage::rule().nicknameUpdate["cost"]);
        CommandRequirement requirement = CostCommand::prerequisiteCheck(player);
        // An entry at 0 means the cooldown is still running and makes the request invalid; a
        // player without the entry is not held back.
        requirement.invalid = cooldown(player) && cooldown(player)->value() == 0;
        return requirement;
    }

    // The counter includes this rename by now, so the last free one starts the cooldown.
    void clientExecute(Player& player) override {
        if (freeAttemptsAreUsed())
            player.refillable->spend(cooldown(player), 1);
        player.changeNickname(_newName);
        player.flags->setFlag(PlayerFlagData::FLAG_NICKNAME_SET, true);
        CostCommand::clientExecute(player);
    }

private:
    bool freeAttemptsAreUsed() const {
        return _model.nicknameChangedCounter >= UserUtil().nicknameUpdateFreeAttempts();
    }
    static PlayerRefillableEntry* cooldown(Player& player) {
        return player.refillable->getById(DataStorage::rule().nicknameUpdate["cooldown"].asInt());
    }

    std::string _newName;
    const UserModel& _model;
};

/// Sends one number of the profile, and sets it in the player once the server has agreed. It costs nothing.
class ProfileValueCommand : public CostCommand {
public:
    using Setter = void (Player::*)(int);

    // The key and value form the whole request body; the same value is kept for the setter, which
    // runs later in clientExecute.
    ProfileValueCommand(std::string name, std::string key, int value, Setter setter)
        : CostCommand(std::move(name), Json::object({{std::move(key), value}})),
          _value(value),
          _setter(setter) {}

    void clientExecute(Player& player) override {
        (player.*_setter)(_value);
        CostCommand::clientExecute(player);
    }

private:
    int _value;
    Setter _setter;
};

struct CommandPlayerSetAvatar : ProfileValueCommand {
    explicit CommandPlayerSetAvatar(int id)
        : ProfileValueCommand("userSetAvatar", "avatarId", id, &Player::changeAvatar) {}
};

struct CommandPlayerSetBorder : ProfileValueCommand {
    explicit CommandPlayerSetBorder(int id)
        : ProfileValueCommand("userSetBorder", "borderId", id, &Player::changeBorder) {}
};

struct CommandSetTimeZone : ProfileValueCommand {
    explicit CommandSetTimeZone(int zone)
        : ProfileValueCommand("setTimeZone", "timeZone", zone, &Player::setTimeZone) {}
};

} // namespace

void UserUtil::showUserInfo(Ref<UserInfo> user, bool banAvailable, const std::string& buttonName,
                            const PopupStashEventParams& source) const {
    PopupList::instance().popup_chat_user_info(std::move(user), banAvailable,
                                               PopupList::clickFrom(source, buttonName));
}

int UserUtil::nicknameUpdateFreeAttempts() const {
    return DataStorage::rule().nicknameUpdate["freeAttempts"].asInt();
}

void UserService::init() {
    core().account->model().authData().isReady(this, &UserService::getNameChangedCount);
}

void UserService::getNameChangedCount() {
    sendCommand("getNameChangedCount")->onComplete(this, &UserService::storeNameChangedCount);
}

void UserService::storeNameChangedCount(RPCCommandBase& command) {
    _model.nicknameChangedCounter = command.body().asInt();
}

// The handlers are attached before the command is executed, so that even an immediate answer
// releases the lock. Success, error and soft error each need one: an outcome left out would block
// later requests of that kind. The lambda keeps a reference to the lock, so pass a member of the
// service, never a local.
Ref<RPCCommandBase> UserService::sendLocked(bool& lock, Ref<RPCCommandBase> command) {
    lock = true;
    for (const auto* outcome :
         {&command->signal_complete, &command->signal_error, &command->signal_soft_error})
        outcome->add(this, [&lock] { lock = false; });
    executeRPCCommand(command);
    return command;
}

Ref<RPCCommandBase> UserService::setName(const std::string& name) {
    if (_renaming)
        return nullptr;
    const auto command = make<CommandPlayerSetName>(name, _model);
    // A rename is answered with the new count, read the same way as the answer to
    // getNameChangedCount, so one handler stores both.
    command->signal_complete.add(this, &UserService::storeNameChangedCount);
    return sendLocked(_renaming, command);
}

Ref<RPCCommandBase> UserService::setTimeZone(int timeZone) {
    if (_changingTimeZone)
        return nullptr;
    return sendLocked(_changingTimeZone, make<CommandSetTimeZone>(timeZone))->onComplete(this, [] {
        core().account->service().restart("timeZoneChange");
    });
}

Ref<RPCCommandBase> UserService::setAvatar(int avatarId) {
    return sendCommand<CommandPlayerSetAvatar>(avatarId);
}

Ref<RPCCommandBase> UserService::setBorder(int borderId) {
    return sendCommand<CommandPlayerSetBorder>(borderId);
}

} // namespace velmora
