#pragma once

#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/model/clan_war_log.h"
#include "game/ui/popups/popup_base.h"

namespace velmora {

class ClanWarLogPopupMediator;

/// A war day as the player sees it: his clan against the enemy, with the outcome of a past war.
class ClanWarLogItem : public Object {
public:
    ClanWarLogItem(Player& player, Ref<ClanWarLogEntry> entry);

    bool isCurrent() const { return _isCurrent; }
    /// Always the player's clan, and the enemy.
    const Ref<ClanWarParticipantValueObject>& attacker() const { return _attacker; }
    const Ref<ClanWarParticipantValueObject>& defender() const { return _defender; }
    bool isVictory() const;
    bool isDefeat() const;
    bool isDraw() const;
    const ClanWarLeagueDescription& league() const { return _entry->league(); }
    bool isDecider() const { return _entry->isDecider(); }
    bool isUpward() const { return _entry->isUpward(); }
    const ClanWarDayValueObject& dayVo() const { return _entry->day(); }
    std::string dateString() const { return dayVo().date(); }
    std::string dayString() const;
    int seasonNum() const { return dayVo().week(); }

private:
    Ref<ClanWarLogEntry> _entry;
    bool _isCurrent;
    Ref<ClanWarParticipantValueObject> _attacker;
    Ref<ClanWarParticipantValueObject> _defender;
};

/// How a season ended, on its season-end row.
struct ClanWarLogSeasonEndData {
    ClanWarLogSeasonEntry result;
    bool decided = false;
    bool upward = false;
};

/// One row of the season log: a season's header, a war, or a season's end.
class ClanWarLogValueObject : public Object {
public:
    enum Kind { HEADER = 0, WAR = 1, SEASON_END = 2 };

    ClanWarLogValueObject(ClanWarLogPopupMediator& mediator, Ref<ClanWarLogItem> item, Kind kind,
                          ClanWarLogSeasonEndData seasonEnd = {})
        : mediator(&mediator), item(std::move(item)), kind(kind), seasonEnd(seasonEnd) {}

    WeakRef<ClanWarLogPopupMediator> mediator;
    const Ref<ClanWarLogItem> item;
    const Kind kind;
    const ClanWarLogSeasonEndData seasonEnd;
};

/// The clan's war days, by season.
class ClanWarLogPopupMediator : public ClanPopupMediatorBase {
public:
    ClanWarLogPopupMediator(Player& player, std::vector<Ref<ClanWarLogEntry>> entries,
                            ClanWarLogSeasonEntry lastSeasonResult);
    Ref<PopupBase> createPopup() override;

    const std::vector<Ref<ClanWarLogValueObject>>& logs() const { return _rows; }
    void action_select(const ClanWarLogItem& item);
    /// Only for the war under way.
    void action_openMemberList_attacker(const ClanWarLogItem& item);
    void action_openMemberList_defender(const ClanWarLogItem& item);

private:
    void parseLogs(const std::vector<Ref<ClanWarLogEntry>>& entries);

    ClanWarLogSeasonEntry _lastSeasonResult;
    std::vector<Ref<ClanWarLogValueObject>> _rows;
};

/// A row of a day's log: a battle, empty slots taken, or a fortification captured.
class ClanWarLogBattleValueObjectBase : public Object {
public:
    enum Kind { BATTLE, FREE, CAPTURE };

    ClanWarLogBattleValueObjectBase(Kind kind, Ref<ClanWarLogBattleEntry> record, int count = 1)
        : kind(kind), record(std::move(record)), count(count) {}

    const Kind kind;
    const Ref<ClanWarLogBattleEntry> record;
    /// The empty slots that a free row stands for.
    const int count;
};

/// The battles of one war day, in two tabs: the clan's attacks and its defence.
class ClanWarLogBattlePopupMediator : public ClanPopupMediatorBase {
public:
    static constexpr int TAB_ATTACK = 0;
    static constexpr int TAB_DEFENCE = 1;

    Signal<> signal_tabUpdate;

    /// Without a background it stands over the window that opened it, as over the season log.
    ClanWarLogBattlePopupMediator(Player& player, Ref<ClanWarLogWarEntry> warLog, PopupBgData bgData = {});
    Ref<PopupBase> createPopup() override;

    const std::vector<std::string>& tabsNames() const { return _tabsNames; }
    const std::vector<Ref<ClanWarLogBattleValueObjectBase>>& dataProvider() const;
    /// The rows of the tab that has more.
    size_t longestTab();
    int selectedTabIndex() const { return _selectedTab; }
    ClanWarParticipantValueObject& attacker() const { return *_attacker; }
    ClanWarParticipantValueObject& defender() const { return *_defender; }
    bool isCurrentWar() const;
    std::string warDateString() const { return _log->day().date(); }
    const PopupBgData& bgData() const { return _bgData; }

    void action_selectTab(int index);
    void action_chat(const ClanWarLogBattleValueObjectBase& row);
    void action_info(const ClanWarLogBattleValueObjectBase& row);
    void action_replay(const ClanWarLogBattleValueObjectBase& row);
    void action_openMemberList_attacker();
    void action_openMemberList_defender();

    /// The rows of one tab's records, which it takes the merged free records out of.
    static std::vector<Ref<ClanWarLogBattleValueObjectBase>> createData(ClanWarLogBattles& records);

private:
    void openMembers(ClanWarParticipantValueObject& side);
    const std::vector<Ref<ClanWarLogBattleValueObjectBase>>& rowsOf(int tab);

    Ref<ClanWarLogWarEntry> _log;
    PopupBgData _bgData;
    std::vector<std::string> _tabsNames;
    std::optional<std::vector<Ref<ClanWarLogBattleValueObjectBase>>> _rows[2];
    int _selectedTab = -1;
    Ref<ClanWarParticipantValueObject> _attacker;
    Ref<ClanWarParticipantValueObject> _defender;
};

} // namespace velmora
