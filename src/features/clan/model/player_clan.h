#pragma once

#include "base/expectant.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/model/own_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "game/requirements/requirements.h"

namespace velmora {

class Json;
class Player;
class RewardData;
struct SocketClientEvent;

/// The player's membership of a clan, kept current by the clan commands and the push messages.
class PlayerClanData : public Object {
public:
    /// The player has logged in, or has entered or left a clan.
    Signal<> signal_clanUpdate;
    Signal<> signal_roleUpdate;

    /// Made once, with the player; it gets the war's push messages and every change of role.
    const Ref<PlayerClanWarData> clanWarData;

    explicit PlayerClanData(Player& player) : clanWarData(make<PlayerClanWarData>(player)), _player(player) {}

    /// Takes the answers of "clanGetInfo" and "userGetInfo".
    void init(const Json& data, const Json& playerData);
    IExpectant ready() const { return _ready; }

    /// Both are null outside a clan.
    ClanPrivateInfoValueObject* clan() const { return _clan; }
    const ClanRole* playerRole() const { return _playerRole; }
    /// Gifts wait, and it is for the player to hand them out.
    const BooleanProperty& property_redMark_clanGiftCount() const { return _giftMark; }

    // For the commands, once they have succeeded.
    void action_join(const RPCCommandBase& command);
    void action_create(const RPCCommandBase& command);
    /// Also starts the wait before the player may join again.
    void action_leave();
    void action_disband() { action_leave(); }
    /// Fetches the activity figures and the members' statistics anew.
    void action_updateServerData();
    /// A reward that brings activity leaves the clan's figures old: they are fetched anew.
    void action_takeReward(const RewardData& reward);

    /// Adds the clan's id, icon, title and server to the user as others see them; nothing outside a clan.
    void describeIn(Json& user) const;

private:
    void setClan(const Json& answer, int roleCode);
    void setRole(const ClanRole* role);
    void updateGiftMark();
    void subscribe();
    void onOwnProfileChange();

    void onDismissMember(const SocketClientEvent& message);
    void onInfoUpdated(const SocketClientEvent& message);
    void onNewMember(const SocketClientEvent& message);
    void onRoleChanged(const SocketClientEvent& message);
    void onActivityReward(const SocketClientEvent& message);
    void onBlackListChange(const SocketClientEvent& message);
    void forwardToWar(const SocketClientEvent& message);

    Player& _player;
    Ref<ClanPrivateInfoValueObject> _clan;
    const ClanRole* _playerRole = nullptr;
    BooleanProperty _giftMark;
    Expectant _ready;
};

/// `{"inClan": true}`: the player is in a clan.
class InClanRequirement : public IRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "inClan";

    explicit InClanRequirement(const Json&) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return {}; }
    bool isCondition() const override { return true; }
    bool isCompleted() const override;
    void subscribe(RequirementWatch& watch) const override;
};

} // namespace velmora
