#pragma once

#include "features/clan/model/clan_icon.h"
#include "game/player/player_commands.h"

namespace velmora {

class ClanPublicInfoValueObject;
class ClanValueObject;
class ClanRole;

using ClanList = std::vector<Ref<ClanPublicInfoValueObject>>;

/// "clanGetInfo": the player's own clan without an id, another clan with one.
class CommandClanGetInfo : public RPCCommandBase {
public:
    static constexpr int OWN_CLAN = -1;

    explicit CommandClanGetInfo(int clanId = OWN_CLAN);

    /// The other clan, after success; null for the own one.
    ClanValueObject* clanValueObject() const { return _clan; }

protected:
    void successHandler() override;

private:
    int _clanId;
    Ref<ClanValueObject> _clan;
};

/// "clanFind". Country and offset are sent only when they are not -1.
class CommandClanFind : public RPCCommandBase {
public:
    explicit CommandClanFind(bool active, int country = -1, int offset = -1);
};

/// The clans that the server recommends, and those of the player's friends.
class CommandClanGetRecommended : public CommandClanFind {
public:
    CommandClanGetRecommended() : CommandClanFind(false) {}

    const ClanList& result_recommended() const { return _recommended; }
    /// Null when the friends are in no clan.
    const std::optional<ClanList>& result_friendClans() const { return _friendClans; }

protected:
    void successHandler() override;

private:
    ClanList _recommended;
    std::optional<ClanList> _friendClans;
};

class CommandClanFindByTitle : public RPCCommandBase {
public:
    explicit CommandClanFindByTitle(const std::string& title);

    const ClanList& searchResult() const { return _found; }

protected:
    void successHandler() override;

private:
    ClanList _found;
};

/// A command that sends a clan title, which the server may find taken. It then completes with nothing spent.
class ClanTitleCommand : public CostCommand {
public:
    bool error_titleNotUnique() const { return _titleNotUnique; }

    void clientExecute(Player& player) override;

protected:
    using CostCommand::CostCommand;

    void onRpc_errorHandler(const CommandResultError& error) override;
    /// The command's effect, when the title was free.
    virtual void applyTitle(Player& player) = 0;

private:
    bool _titleNotUnique = false;
};

class CommandClanCreate : public ClanTitleCommand {
public:
    CommandClanCreate(const std::string& title, const std::string& description, int minLevel,
                      const ClanIconValueObject& icon);

protected:
    void applyTitle(Player& player) override;
};

class CommandClanUpdateTitle : public ClanTitleCommand {
public:
    explicit CommandClanUpdateTitle(std::string title);

protected:
    void applyTitle(Player& player) override;

private:
    std::string _title;
};

class CommandClanUpdateIcon : public CostCommand {
public:
    explicit CommandClanUpdateIcon(const ClanIconValueObject& icon);

    void clientExecute(Player& player) override;

private:
    ClanIconValueObject _icon;
};

/// Renames the roles whose names are given; the new names arrive with the clan's next update.
class CommandClanUpdateRoleNames : public CostCommand {
public:
    explicit CommandClanUpdateRoleNames(Json names);
};

/// Changes what is given: a description or a news text, a country or a minimum level other than 0.
class CommandClanUpdate : public CostCommand {
public:
    CommandClanUpdate(std::string description, std::optional<std::string> news, int country, int minLevel);

    void clientExecute(Player& player) override;

private:
    std::string _description;
    std::optional<std::string> _news;
    int _country;
    int _minLevel;
};

/// The joined clan's answer makes the player a member; an empty one means that the clan is full.
class CommandClanJoin : public RPCCommandBase {
public:
    explicit CommandClanJoin(int clanId);

    bool isSucceeded() const { return _succeeded; }

    void clientExecute(Player& player) override;

protected:
    void onRpc_errorHandler(const CommandResultError& error) override;

private:
    bool _succeeded = false;
};

/// Another member, or, without an id, the player: then the player leaves.
class CommandClanDismissMember : public RPCCommandBase {
public:
    explicit CommandClanDismissMember(std::optional<std::string> memberId);

    void clientExecute(Player& player) override;

private:
    bool _leaving;
};

class CommandClanDisband : public RPCCommandBase {
public:
    CommandClanDisband() : RPCCommandBase("clanDisband") {}

    void clientExecute(Player& player) override;
};

/// Adds the users to the black list, or drops them from it.
class CommandClanBlackList : public RPCCommandBase {
public:
    CommandClanBlackList(std::vector<std::string> userIds, bool add);

    void clientExecute(Player& player) override;

private:
    std::vector<std::string> _userIds;
    bool _add;
};

/// Buys the end of the wait before the player may join a clan again.
class CommandClanSkipEnterCooldown : public RefillableRefillCommand {
public:
    CommandClanSkipEnterCooldown() : RefillableRefillCommand("refillableSkipClanCooldown") {}

protected:
    PlayerRefillableEntry* getPlayerRefillable(Player& player) const override;
};

/// Hands items, and gold, in for clan activity. The answer is the activity earned.
class CommandClanItemsForActivity : public CostCommand {
public:
    explicit CommandClanItemsForActivity(const ResourceListData& items);

    void clientExecute(Player& player) override;

protected:
    void successHandler() override;
};

/// Fresh activity figures of the own clan.
class CommandClanGetActivityStat : public RPCCommandBase {
public:
    CommandClanGetActivityStat() : RPCCommandBase("clanGetActivityStat") {}

    void clientExecute(Player& player) override;
};

/// Every clan request, each sending one command and returning it.
class ClanCommandList : public Object {
public:
    Ref<CommandClanGetInfo> clanGetInfo(int clanId = CommandClanGetInfo::OWN_CLAN);
    Ref<CommandClanGetRecommended> clanGetRecommended();
    Ref<CommandClanFind> clanFind();
    Ref<CommandClanFindByTitle> clanFindByTitle(const std::string& title);
    void clanIsTitleUnique(const std::string& title);
    Ref<CommandClanCreate> clanCreate(const std::string& title, const std::string& description, int minLevel,
                                      const ClanIconValueObject& icon);
    Ref<CostCommand> clanUpdate_icon(const ClanIconValueObject& icon);
    /// With no news nothing is said of it; an empty news text clears it.
    Ref<CostCommand> clanUpdate(const std::string& description, std::optional<std::string> news,
                                int country = 0, int minLevel = 0);
    Ref<CommandClanUpdateTitle> clanUpdateTitle(const std::string& title);
    /// An empty name is left as it is.
    Ref<CommandClanUpdateRoleNames> clanUpdateRoleNames(const std::string& owner, const std::string& officer,
                                                        const std::string& member,
                                                        const std::string& warlord);
    Ref<RPCCommandBase> clanDisband();
    Ref<CommandClanJoin> clanJoin(int clanId);
    Ref<RPCCommandBase> clanDismissMember(std::optional<std::string> memberId = {});
    Ref<RPCCommandBase> clanChangeRole(const std::string& memberId, const ClanRole& role);
    Ref<RPCCommandBase> clanAddToBlackList(std::vector<std::string> userIds);
    Ref<RPCCommandBase> clanRemoveFromBlackList(std::vector<std::string> userIds);
    Ref<CommandClanSkipEnterCooldown> clanSkipEnterCooldown();
    Ref<CommandClanItemsForActivity> clanItemsForActivity(const ResourceListData& enchantMaterial);
    Ref<RPCCommandBase> clanGetActivityStat();
    Ref<RPCCommandBase> clanGetLog();
    Ref<RPCCommandBase> clanGetWeeklyStat();
    Ref<RPCCommandBase> clanSendGifts(const std::vector<std::string>& userIds);
};

} // namespace velmora
