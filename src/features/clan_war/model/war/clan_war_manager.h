#pragma once

// The clan war's manager, `clanWar` of `core`: both kinds of war with their names, models and services.
//
// Naming: what the two kinds of war each have one of (their models, services and records) lives in
// `velmora::clan_war`, under model/war/; the manager that holds them is `core().clanWar`. The war between
// the clans of one server, its records, commands and windows, lives in `velmora`. So the two may each have
// a `ClanWarSlotDescription` or a `CommandClanWarFillFortification` of their own.

#include "base/expectant.h"
#include "base/json.h"
#include "base/scheduler.h"
#include "base/signal.h"
#include "features/clan_war/model/war/clan_war_lib.h"
#include "features/clan_war/model/war/clan_war_model.h"
#include "game/core/core_manager.h"
#include "game/server/account/session_data.h"

#include "features/heroes/model/unit_description.h"

#include <optional>
#include <string>

namespace velmora {
class BattleExpectant;
class BattleThread;
class ClanMemberValueObject;
class RPCCommandBase;
class Requirements;
struct SocketClientEvent;
} // namespace velmora

namespace velmora::clan_war {

/// A kind of clan war, which names its requests, messages, windows and texts. There are the two.
class ClanWarType {
public:
    static const ClanWarType LOCAL;
    static const ClanWarType GLOBAL;

    /// Null for another alias.
    static const ClanWarType* valueOf(std::string_view alias);

    std::string_view alias() const { return _alias; }
    std::string_view prefix() const { return _prefix; }
    /// The upper-cased prefix and "_"; empty for no prefix.
    std::string_view suffix() const { return _suffix; }
    /// The prefix rule: "clanWarStart" becomes "globalClanWarStart".
    std::string addPrefix(std::string_view name) const;
    /// The alias upper-cased, as translation keys hold it.
    std::string upperAlias() const;

    bool operator==(const ClanWarType& other) const { return this == &other; }

private:
    constexpr ClanWarType(std::string_view alias, std::string_view prefix, std::string_view suffix)
        : _alias(alias), _prefix(prefix), _suffix(suffix) {}

    std::string_view _alias;
    std::string_view _prefix;
    std::string_view _suffix;
};

inline constexpr ClanWarType ClanWarType::LOCAL{"local", "", ""};
inline constexpr ClanWarType ClanWarType::GLOBAL{"global", "global", "GLOBAL_"};

/// What a kind of war does on the server's side. Each action keeps one request of its kind in flight and
/// ignores a second call meanwhile.
class IClanWarService {
public:
    virtual ~IClanWarService() = default;

    /// An empty user empties the slot. The latch of the request in flight; none for a war that has no such
    /// request.
    virtual std::optional<IExpectant> fillSlot(const ClanWarSlotId* slotId, const UserId& userId) = 0;
    virtual void enableMember(const UserId& userId, bool enable) = 0;
    virtual void setDefenceTeam(const std::vector<UnitList>& teams, const UnitType& unitType) = 0;
    /// One team for each defending team of the slot, an empty one where that team is beaten already.
    virtual void attack(const ClanWarSlotId* slotId, const std::vector<UnitList>& teams) = 0;
    virtual void advanceToNextBattle() = 0;
    virtual void takeEmptySlots() = 0;
    virtual void replayBattle(ClanWarBattleResult& result) = 0;
};

class ClanWarServiceBase : public Object, public IClanWarService {
public:
    explicit ClanWarServiceBase(ClanWarModel& model) : _model(model) {}

    virtual void init() {}
    virtual void reset() {}

    // What the controller asks for; nothing unless a war overrides it.
    virtual void getNextWarDefence() {}
    virtual void getCurrentWar() {}
    virtual void getTourneyDayInfo() {}
    virtual void getTourneyInfo() {}
    virtual void finishBattles() {}
    virtual void getHistory() {}
    virtual void getHistoryDay(ClanWarTourneyDay& day) {}

    std::optional<IExpectant> fillSlot(const ClanWarSlotId*, const UserId&) override { return std::nullopt; }
    void enableMember(const UserId&, bool) override {}
    void setDefenceTeam(const std::vector<UnitList>&, const UnitType&) override {}
    void attack(const ClanWarSlotId*, const std::vector<UnitList>&) override {}
    void advanceToNextBattle() override {}
    void takeEmptySlots() override {}
    void replayBattle(ClanWarBattleResult&) override {}

protected:
    /// A player below the war's team level has no war to be told of; the war's data is asked for again
    /// once he reaches it, or the war would wait for his next login.
    void askAgainAtTheWarsLevel();

    ClanWarModel& _model;

private:
    /// Asks the server again for what a player of the war's level is told.
    virtual void askAgain() = 0;
    void stopWaitingForTheWarsLevel();
    void onTheWarsLevel();

    IExpectant _warsLevel;
    bool _waitingForTheWarsLevel = false;
};

/// The war between the clans of one server loads its player data after every reset; everything else goes
/// through its own commands.
class ClanWarServiceLocal : public ClanWarServiceBase {
public:
    static constexpr const char* WARLORD_INFO = "clanWarGetWarlordInfo";
    static constexpr const char* BRIEF_INFO = "clanWarGetBriefInfo";

    using ClanWarServiceBase::ClanWarServiceBase;

    void init() override;
    void reset() override;
    /// Ready once the answer to the latest load has come in, or the load has failed: the player's champion
    /// flag, the war's state and his tries are what the server says from then on.
    IExpectant loaded() const { return _loaded; }

private:
    /// Who waits on a load that is under way waits for the next one instead; a load that has ended keeps its
    /// latch ready for whoever read it.
    void expectLoad();
    void askAgain() override { reset(); }

    Expectant _loaded;
    WeakRef<RPCCommandBase> _loading;
};

/// What the war asks of a player; null when the static data lacks its mechanic.
const Requirements* warRequirements(const ClanWarType& type);

/// The war between servers: every part of its model, its plan and its attacks.
class ClanWarServiceGlobal : public ClanWarServiceBase {
public:
    using ClanWarServiceBase::ClanWarServiceBase;

    void init() override;
    void reset() override;
    /// Asks for the brief info again, whose answer brings the next war's times to the clocks.
    void refreshBriefInfo();

    void getNextWarDefence() override;
    void getCurrentWar() override;
    void getTourneyDayInfo() override;
    void getTourneyInfo() override;
    void finishBattles() override;
    void getHistory() override;
    void getHistoryDay(ClanWarTourneyDay& day) override;

    std::optional<IExpectant> fillSlot(const ClanWarSlotId* slotId, const UserId& userId) override;
    void enableMember(const UserId& userId, bool enable) override;
    void setDefenceTeam(const std::vector<UnitList>& teams, const UnitType& unitType) override;
    void attack(const ClanWarSlotId* slotId, const std::vector<UnitList>& teams) override;
    void advanceToNextBattle() override;
    void takeEmptySlots() override;
    void replayBattle(ClanWarBattleResult& result) override;

private:
    /// Sends the command and forgets it in `gate` once it has completed.
    template <class Command, class... Args>
    void sendGated(WeakRef<RPCCommandBase>& gate, Args&&... args);
    /// A request for a part that stays valid until it is marked not so: a failure marks it at once.
    template <class Part>
    void sendInvalidatingOnFailure(const Ref<RPCCommandBase>& command, Part& part);
    Ref<BattleExpectant> makeBattle(const UnitType& unitType, Ref<UserInfo> defender);
    void onBattleReady(BattleExpectant& expectant);
    void dropUnansweredStart();
    void endReplay();
    void askAgain() override { refreshBriefInfo(); }

    WeakRef<RPCCommandBase> _fill;
    WeakRef<RPCCommandBase> _enable;
    WeakRef<RPCCommandBase> _setDefence;
    WeakRef<RPCCommandBase> _takeEmpty;
    Ref<BattleThread> _battleThread;
    /// The record that the battle thread waits for.
    WeakRef<BattleExpectant> _start;
    Ref<RPCCommandBase> _advance;
    Ref<BattleThread> _replayThread;
};

/// Keeps the war between servers current by itself: asks for a stale part when it is read, applies the war's
/// realtime messages, and runs its clock: the war's start and end, the lock of the next war's defence and the
/// settling of an attack whose time is up.
class ClanWarController : public Object {
public:
    ClanWarController(ClanWarModel& model, ClanWarServiceGlobal& service);

    void init();
    void reset();

private:
    void onFill(const SocketClientEvent& event);
    void onSetDefenceTeam(const SocketClientEvent& event);
    void onGuardsman(const SocketClientEvent& event);
    void onMemberGone(ClanMemberValueObject& member);
    void onAttack(const SocketClientEvent& event);
    void onEndBattle(const SocketClientEvent& event);
    void onFarmEmpty(const SocketClientEvent& event);
    /// The enemy's map, and the points-maximum flag with it, unless the defending clan is ours.
    ClanWarMap& mapOfDefence(const Json& body);
    void membersFromClan();
    void followOwnClan();
    void onOwnProfile();
    void onOwnClanLooks();
    void lockDefence();
    void startClock();
    void armWarClock();
    void rearmClocks();
    void checkBattle();
    void finish();
    void onWarStart();
    void onWarEnd();

    ClanWarModel& _model;
    ClanWarServiceGlobal& _service;
    Timer _warStart;
    Timer _warEnd;
    Timer _lock;
    Timer _finish;
    /// The battle past its end has been asked to finish: an answer that still holds it waits for the next
    /// reset.
    bool _finishAsked = false;
};

} // namespace velmora::clan_war

namespace velmora {

class IClanWarManager {
public:
    using ClanWarModel = clan_war::ClanWarModel;
    using ClanWarType = clan_war::ClanWarType;
    using IClanWarService = clan_war::IClanWarService;

    virtual ~IClanWarManager() = default;
    virtual const clan_war::ClanWarLibs& lib() const = 0;
    virtual ClanWarModel& getModel(const ClanWarType& type) = 0;
    virtual IClanWarService& getService(const ClanWarType& type) = 0;
};

/// `clanWar` of `core`. Reset after every login and every change of the player's clan.
class ClanWarManager : public CoreManager, public IClanWarManager, public ISessionDataItem {
public:
    const clan_war::ClanWarLibs& lib() const override { return _lib; }
    ClanWarModel& getModel(const ClanWarType& type) override;
    IClanWarService& getService(const ClanWarType& type) override;

    void onUser(const UserId& uid) override { reset(); }
    void reset();
    /// See `ClanWarServiceLocal::loaded`.
    IExpectant localWarLoaded() const { return _localService->loaded(); }
    /// Loads this server's war data again and leaves the cross-server war's model, and its windows, as they
    /// are.
    void reloadLocalWar();

protected:
    void construct() override;
    void init(const Json& libData) override;

private:
    clan_war::ClanWarServiceBase& service(const ClanWarType& type);

    clan_war::ClanWarLibs _lib;

    const Ref<ClanWarModel> _local = make<ClanWarModel>(ClanWarType::LOCAL, nullptr);
    const Ref<ClanWarModel> _global =
        make<ClanWarModel>(ClanWarType::GLOBAL, _lib.getLib(ClanWarType::GLOBAL));
    const Ref<clan_war::ClanWarServiceLocal> _localService = make<clan_war::ClanWarServiceLocal>(*_local);
    const Ref<clan_war::ClanWarServiceGlobal> _globalService = make<clan_war::ClanWarServiceGlobal>(*_global);
    const Ref<clan_war::ClanWarController> _controller =
        make<clan_war::ClanWarController>(*_global, *_globalService);
};

} // namespace velmora
