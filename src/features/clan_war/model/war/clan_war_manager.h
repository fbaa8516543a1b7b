#pragma once

// The clan war's manager, `clanWar` of `core`: both kinds of war with their names, models and services.
//
// Naming: what the two kinds of war each have one of (their models, services and records) lives in
// `velmora::clan_war`, under model/war/; the manager that holds them is `core().clanWar`. The war between
// the clans of one server, its records, commands and windows, lives in `velmora`. So the two may each have
// a `ClanWarSlotDescription` or a `CommandClanWarFillFortification` of their own.

#include "base/expectant.h"
#include "base/json.h"
#include "base/signal.h"
#include "features/clan_war/model/war/clan_war_lib.h"
#include "game/core/core_manager.h"
#include "game/server/account/session_data.h"

#include <cmath>
#include <optional>
#include <string>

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

/// The brief info as one answer brings it.
struct ClanWarBriefInfoData {
    /// From the answer of the brief-info request; null when the war is not the clan's.
    static std::optional<ClanWarBriefInfoData> parse(const Json& raw);

    int myTries = 0;
    double nextWarTime = std::nan("");
    double nearestWarEndTime = std::nan("");
    bool hasActiveWar = false;
    bool arePointsMax = false;
    bool hasBothTeams = false;
};

/// The summary of a war that other windows read first: whether the clan takes part, whether a war runs,
/// its times and the player's tries.
class ClanWarBriefInfo : public Object {
public:
    Signal<> clanWarEnableChange;
    Signal<> hasCurrentWarChange;
    Signal<> myTriesUpdate;
    Signal<> nextWarDefenceEnableChange;
    Signal<> arePointsMaxChange;
    Signal<> defendersSettedChange;

    bool clanWarEnable() const { return _clanWarEnable; }
    bool hasCurrentWar() const { return _hasCurrentWar; }
    int myTries() const { return _myTries; }
    double nextWarTime() const { return _nextWarTime; }
    double nearestWarEndTime() const { return _nearestWarEndTime; }
    bool nextWarDefenceEnable() const { return _nextWarDefenceEnable; }
    bool arePointsMax() const { return _arePointsMax; }
    bool defendersSetted() const { return _defendersSetted; }
    /// Set by the first answer after a reset; fetch it anew each time, since a reset replaces it.
    IExpectant ready() const { return _ready; }
    IExpectant readyInternal() const { return _readyInternal; }
    /// 0 while the defence may be changed.
    double getTimeLeftToEnabeNextWarDefence() const;

    void setInfo(const std::optional<ClanWarBriefInfoData>& record);
    void setMyTries(int tries);
    void setHasCurrentWar(bool has);
    void setNextWarDefenceEnable(bool enable);
    void setArePointsMax(bool max);
    void setDefendersSetted(bool setted);
    void reset();

private:
    void setClanWarEnable(bool enable);

    bool _clanWarEnable = false;
    bool _hasCurrentWar = false;
    int _myTries = 0;
    double _nextWarTime = std::nan("");
    double _nearestWarEndTime = std::nan("");
    bool _nextWarDefenceEnable = false;
    bool _arePointsMax = false;
    bool _defendersSetted = false;
    Expectant _ready;
    Expectant _readyInternal;
};

/// A code with which the server refuses to start a battle: "slotInBattle", "slotDefeated" or another.
struct ClanWarBattleStartError {
    std::string code;
};

/// The war under way, of which this far the client keeps what its error windows follow.
class ClanWarCurrentWar : public Object {
public:
    Signal<const ClanWarBattleStartError&> startBattleError;

    void setBattleStartErrorCode(const std::string& code) { startBattleError.dispatch({code}); }
};

/// The next war's defence, of which this far the client keeps what its error windows follow.
class ClanWarNextWarDefence : public Object {
public:
    /// The server would not fill a slot as asked.
    Signal<> fillSlotError;

    void fillSlotErrorDispatch() { fillSlotError.dispatch(); }
};

/// One kind of war as the client knows it. Its parts outlive every reset.
class ClanWarModel : public Object {
public:
    explicit ClanWarModel(const ClanWarType& type) : type(type) {}

    const ClanWarType& type;
    const Ref<ClanWarBriefInfo> briefInfo = make<ClanWarBriefInfo>();
    const Ref<ClanWarNextWarDefence> nextWarDefence = make<ClanWarNextWarDefence>();
    const Ref<ClanWarCurrentWar> currentWar = make<ClanWarCurrentWar>();

    void reset() { briefInfo->reset(); }
};

/// What a kind of war does on the server's side.
class IClanWarService {
public:
    virtual ~IClanWarService() = default;
};

class ClanWarServiceBase : public Object, public IClanWarService {
public:
    explicit ClanWarServiceBase(ClanWarModel& model) : _model(model) {}

    virtual void init() {}
    virtual void reset() {}

protected:
    ClanWarModel& _model;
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
};

/// The war between servers; until it opens, only its brief info is asked for.
class ClanWarServiceGlobal : public ClanWarServiceBase {
public:
    using ClanWarServiceBase::ClanWarServiceBase;

    void init() override;
    void reset() override;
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

protected:
    void construct() override;
    void init(const Json& libData) override;

private:
    clan_war::ClanWarServiceBase& service(const ClanWarType& type);

    clan_war::ClanWarLibs _lib;

    const Ref<ClanWarModel> _local = make<ClanWarModel>(ClanWarType::LOCAL);
    const Ref<ClanWarModel> _global = make<ClanWarModel>(ClanWarType::GLOBAL);
    const Ref<clan_war::ClanWarServiceLocal> _localService = make<clan_war::ClanWarServiceLocal>(*_local);
    const Ref<clan_war::ClanWarServiceGlobal> _globalService = make<clan_war::ClanWarServiceGlobal>(*_global);
};

} // namespace velmora
