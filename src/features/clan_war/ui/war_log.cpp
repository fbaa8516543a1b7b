/*
 * Two windows share the work here: a season log listing wars day by day, and a day log listing the
 * battles of one war. In each, a mediator turns server records into typed row objects, and a popup
 * hands those rows to a list whose renderers show the part that fits the row's kind. Opening a war
 * in the first window sends a command for that day's history, and its answer opens the second. The
 * day window builds its rows on demand, keeps them per tab, and redraws when the mediator
 * dispatches its tab signal. Both ask the player's clan war data whether a day belongs to the war
 * under way, since member lists open for that war alone.
 */
#include "features/clan_war/ui/war_log.h"

#include "base/translate.h"
#include "controls/layout.h"
#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/battle_statistics.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/model/instant_battle.h"
#include "features/battles/model/mode_threads.h"
#include "features/chat/ui/send_replay_popup.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/clan_war_commands.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "features/clan_war/ui/war_screen.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/server/command.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/widgets/scrolled_list.h"

#include <algorithm>

namespace velmora {

namespace {

using Translate::translate;
using Translate::translateArgs;

// With no war under way the answer is false for every day, so a true result also tells the caller
// that `currentWar()` is not null.
bool isCurrentDay(const ClanWarDayValueObject& day) {
    const PlayerClanWarCurrentInfo* war = clanWarData().currentWar();
    return war && war->day().isEqual(day);
}

} // namespace

// The season log.

ClanWarLogItem::ClanWarLogItem(Player& player, Ref<ClanWarLogEntry> entry)
    : _entry(std::move(entry)), _isCurrent(isCurrentDay(_entry->day())) {
    // The war under way lends its own participant objects, so their points are read live. A past
    // war's sides are built from the entry, with the player's clan supplying the basic info of his
    // own side. `_isCurrent` is settled here once and does not change if the war ends while the
    // item lives. It is computed from `_entry`, because the parameter has already been moved from,
    // so `_entry` must stay declared before `_isCurrent`.
    if (_isCurrent) {
        _attacker = &clanWarData().currentWar()->participant_us();
        _defender = &clanWarData().currentWar()->participant_them();
    } else {
        _attacker = _entry->createSelf(Ref<ClanBasicInfoValueObject>(player.clan->clan()));
        _defender = _entry->createEnemy();
    }
}

// A war still being fought has no outcome, so this and the two tests below are all false for it,
// whatever the points. For a finished war they split by points: 120 to 95 is a victory, 95 to 120
// a defeat, 95 to 95 a draw.
bool ClanWarLogItem::isVictory() const {
    return !_isCurrent && _attacker->pointsEarned() > _defender->pointsEarned();
}

bool ClanWarLogItem::isDefeat() const {
    return !_isCurrent && _attacker->pointsEarned() < _defender->pointsEarned();
}

bool ClanWarLogItem::isDraw() const {
    return !_isCurrent && _attacker->pointsEarned() == _defender->pointsEarned();
}

// The day's number completes the translation key: day 3 reads `DAY_OF_WEEK_3`.
std::string ClanWarLogItem::dayString() const {
    return translate(concat("DAY_OF_WEEK_", dayVo().day()));
}

ClanWarLogPopupMediator::ClanWarLogPopupMediator(Player& player, std::vector<Ref<ClanWarLogEntry>> entries,
                                                 ClanWarLogSeasonEntry lastSeasonResult)
    : ClanPopupMediatorBase(player), _lastSeasonResult(lastSeasonResult) {
    // The rows copy the last season's result, so it has to be set before they are built.
    parseLogs(entries);
}

/// A decider's season end stands before its own war; after it, a new header opens whatever the season.
void ClanWarLogPopupMediator::parseLogs(const std::vector<Ref<ClanWarLogEntry>>& entries) {
    // Entries are taken in the order given; nothing is sorted, so wars of one season must stand
    // together to share a header. Two entries of season A and then one of B give HEADER, WAR, WAR,
    // SEASON_END, HEADER, WAR. If the second A entry is a decider, the rows are HEADER, WAR,
    // SEASON_END, WAR, HEADER, WAR.
    _rows.clear();
    std::optional<std::string> season;
    for (const auto& entry : entries) {
        auto item = make<ClanWarLogItem>(player, entry);
        if (entry->isDecider()) {
            _rows.push_back(make<ClanWarLogValueObject>(
                *this, item, ClanWarLogValueObject::SEASON_END,
                ClanWarLogSeasonEndData{_lastSeasonResult, true, entry->isUpward()}));
            // An empty season differs from any real one, so the next ordinary entry opens a
            // header, and the test below adds no second season end for it.
            season.reset();
        } else if (season != entry->day().season()) {
            // The season is empty at the first entry and after a decider; in both cases there is
            // no open season to close. The closing row borrows the item of the entry that follows
            // it, since each row must carry one.
            if (season)
                _rows.push_back(
                    make<ClanWarLogValueObject>(*this, item, ClanWarLogValueObject::SEASON_END,
                                                ClanWarLogSeasonEndData{_lastSeasonResult, false, false}));
            season = entry->day().season();
            _rows.push_back(make<ClanWarLogValueObject>(*this, item, ClanWarLogValueObject::HEADER));
        }
        _rows.push_back(make<ClanWarLogValueObject>(*this, item, ClanWarLogValueObject::WAR));
    }
}

// The click is recorded at once and its source is kept in the callback, because the day's window
// opens later, when the command has been executed with the server's log.
void ClanWarLogPopupMediator::action_select(const ClanWarLogItem& item) {
    const PopupStashEventParams source = stashClick("dayLog");
    clanWarCommands()
        .clanWarGetDayHistory(item.dayVo(), item.attacker(), item.defender())
        ->onClientExecute(this, [this, source](CommandClanWarGetDayHistory& day) {
            make<ClanWarLogBattlePopupMediator>(player, day.log())->open(source);
        });
}

// A past war's item does nothing here, which matches the hidden button in its row.
void ClanWarLogPopupMediator::action_openMemberList_attacker(const ClanWarLogItem& item) {
    if (item.isCurrent())
        make<ActiveClanWarMembersPopupMediator>(*item.attacker())->open(stashClick("members_our"));
}

void ClanWarLogPopupMediator::action_openMemberList_defender(const ClanWarLogItem& item) {
    if (item.isCurrent())
        make<ActiveClanWarMembersPopupMediator>(*item.defender())->open(stashClick("members_our"));
}

namespace {

// The part of a row that shows one war. `tf_result` and `tf_result_lost` are two labels for the
// same text in different looks, and one of them is visible at a time.
class ClanWarLogWarClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_date{this, "tf_date"};
    Child<ClipLabel> tf_day{this, "tf_day"};
    Child<ClanFlagHolder> flag{this, "flag"};
    Child<ClipLabel> tf_enemy{this, "tf_enemy"};
    Child<ClipLabel> tf_points{this, "tf_points"};
    Child<ClipButton> button_members_attacker{this, "button_members_attacker"};
    Child<ClipButton> button_members_defender{this, "button_members_defender"};
    Child<ClipLabel> tf_result{this, "tf_result"};
    Child<ClipLabel> tf_result_lost{this, "tf_result_lost"};
    Child<ClipLabel> tf_league{this, "tf_league"};
    Child<ClipButtonLabeled> button_open{this, "button_open"};
};

// A single line of text, used both for a season's header and for its end.
class ClanWarLogTextClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf{this, "tf"};
};

// Holds all three forms a row can take; the renderer shows one and hides the other two, so a row
// can change its kind without a new clip.
class ClanWarLogRowClip : public GuiClipNestedContainer {
public:
    Child<ClanWarLogTextClip> header{this, "header"};
    Child<ClanWarLogWarClip> war{this, "war"};
    Child<ClanWarLogTextClip> season_end{this, "season_end"};
};

/// The league that a decided season leads to: the one above or below the league it was fought in.
const ClanWarLeagueDescription& leagueAfter(const ClanWarLeagueDescription& league, bool upward) {
    // A smaller id is a higher league: from league 2 a promotion leads to 1 and a relegation to 3.
    // The neighbouring league must exist, as the result of the lookup is dereferenced at once.
    return *DataStorage::clanWar().getLeagueById(league.id + (upward ? -1 : 1));
}

// The war under way has to be tested first: its three outcome tests are all false, and it would
// otherwise read as a draw.
std::string resultOf(const ClanWarLogItem& item) {
    if (item.isCurrent())
        return translate("UI_CLAN_WAR_LOG_UNDER_WAY");
    return translate(item.isVictory()  ? "UI_CLAN_WAR_LOG_VICTORY"
                     : item.isDefeat() ? "UI_CLAN_WAR_LOG_DEFEAT"
                                       : "UI_CLAN_WAR_LOG_DRAW");
}

// Draws any row of the season log. The buttons are wired once in the constructor, before the
// renderer has any data, so their handlers read `data()` at the click and act on the row shown at
// that moment.
class ClanWarLogRowRenderer : public ListItemRenderer<Ref<ClanWarLogValueObject>> {
public:
    ClanWarLogRowRenderer() : _clip(popupTheme().create<ClanWarLogRowClip>("clan_war_log_row")) {
        addChild(_clip->graphics());
        _clip->war->button_open->initialize(translate("UI_CLAN_WAR_LOG_OPEN_DAY"),
                                            {this, [this] {
                                                 const ClanWarLogValueObject& row = *data();
                                                 if (row.mediator)
                                                     row.mediator->action_select(*row.item);
                                             }});
        // Makes a click handler from a mediator's method, so that both member buttons share the
        // lookup of the row and the test for its mediator.
        const auto members = [this](void (ClanWarLogPopupMediator::*action)(const ClanWarLogItem&)) {
            return [this, action] {
                const ClanWarLogValueObject& row = *data();
                if (row.mediator)
                    ((*row.mediator).*action)(*row.item);
            };
        };
        _clip->war->button_members_attacker->signal_click.add(
            this, members(&ClanWarLogPopupMediator::action_openMemberList_attacker));
        _clip->war->button_members_defender->signal_click.add(
            this, members(&ClanWarLogPopupMediator::action_openMemberList_defender));
    }

private:
    // The texts of the hidden parts are filled in too, so the item and both its sides must be
    // valid in header and season end rows as well as in war rows.
    void commitData() override {
        const ClanWarLogValueObject& row = *data();
        const ClanWarLogItem& item = *row.item;
        _clip->header->graphics()->setVisible(row.kind == ClanWarLogValueObject::HEADER);
        _clip->war->graphics()->setVisible(row.kind == ClanWarLogValueObject::WAR);
        _clip->season_end->graphics()->setVisible(row.kind == ClanWarLogValueObject::SEASON_END);
        _clip->header->tf->setText(translateArgs("UI_CLAN_WAR_LOG_SEASON", item.seasonNum()));
        const ClanWarLogSeasonEndData& end = row.seasonEnd;
        // The neighbouring league is looked up for a decided season alone; a season that merely
        // closed names no league and needs none next to it.
        _clip->season_end->tf->setText(
            !end.decided
                ? translate("UI_CLAN_WAR_LOG_SEASON_CLOSED")
                : translateArgs(end.upward ? "UI_CLAN_WAR_LOG_PROMOTION" : "UI_CLAN_WAR_LOG_RELEGATION",
                                leagueAfter(item.league(), end.upward).name()));
        ClanWarLogWarClip& war = *_clip->war;
        war.tf_date->setText(item.dateString());
        war.tf_day->setText(item.dayString());
        war.flag->setFlag(item.defender()->info().icon(), 48);
        war.tf_enemy->setText(item.defender()->info().title());
        war.tf_points->setText(translateArgs("UI_CLAN_WAR_LOG_POINTS", item.attacker()->pointsEarned(),
                                             item.defender()->pointsEarned()));
        // A lost war reads in the warning colour, as a lost battle does.
        const bool lost = !item.isCurrent() && item.isDefeat();
        // Both labels get the text on each commit, so the visibility set below is all that chooses
        // between them, also when the renderer passes from a lost war to another one.
        war.tf_result->setText(resultOf(item));
        war.tf_result_lost->setText(resultOf(item));
        war.tf_result->graphics()->setVisible(!lost);
        war.tf_result_lost->graphics()->setVisible(lost);
        war.tf_league->setText(item.league().name());
        // The members of a past war's sides are not kept: only the war under way offers them.
        war.button_members_attacker->graphics()->setVisible(item.isCurrent());
        war.button_members_defender->graphics()->setVisible(item.isCurrent());
    }

    Ref<ClanWarLogRowClip> _clip;
};

class ClanWarLogPopupClip : public PopupClipBase {
public:
    Child<GameScrolledListClip> list{this, "list"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
};

// The season log's window. It fills its list once, when it is built, from the rows that the
// mediator prepared in its constructor.
class ClanWarLogPopup : public ThemePopup<ClanWarLogPopupClip, ClanWarLogPopupMediator> {
public:
    explicit ClanWarLogPopup(ClanWarLogPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_war_log", "clan_war_log") {}

private:
    void build() override {
        clip->setTitle(translate("UI_CLAN_WAR_LOG_TITLE"));
        GameScrolledList& list = *clip->list->list;
        list.setLayout(Layout::vertical(4));
        list.setItemRendererFactory([] { return make<ClanWarLogRowRenderer>(); });
        list.setItems(mediator->logs());
        clip->tf_empty->setText(translate("UI_CLAN_WAR_LOG_EMPTY"));
        clip->tf_empty->setVisible(mediator->logs().empty());
    }
};

} // namespace

Ref<PopupBase> ClanWarLogPopupMediator::createPopup() {
    return make<ClanWarLogPopup>(this);
}

// A day's log.

ClanWarLogBattlePopupMediator::ClanWarLogBattlePopupMediator(Player& player, Ref<ClanWarLogWarEntry> warLog,
                                                             PopupBgData bgData)
    : ClanPopupMediatorBase(player), _log(std::move(warLog)), _bgData(std::move(bgData)) {
    // The names are pushed in the order of the tabs, and the popup passes a name's position back
    // as the tab to select. The order here must therefore agree with the values of `TAB_ATTACK`
    // and `TAB_DEFENCE`.
    for (int tab : {TAB_ATTACK, TAB_DEFENCE})
        _tabsNames.push_back(translate(concat("UI_CLAN_WAR_LOG_DAY_TAB_", tab)));
}

// Asked anew at each call, so the answer turns false once the war is over, even while the window
// is open.
bool ClanWarLogBattlePopupMediator::isCurrentWar() const {
    return isCurrentDay(_log->day());
}

// The result is a reference, so the empty case needs a list that outlives the call. It is returned
// while no tab is selected, or when the selected tab's rows have not been built.
const std::vector<Ref<ClanWarLogBattleValueObjectBase>>& ClanWarLogBattlePopupMediator::dataProvider() const {
    static const std::vector<Ref<ClanWarLogBattleValueObjectBase>> none;
    return _selectedTab < 0 || !_rows[_selectedTab] ? none : *_rows[_selectedTab];
}

/// Empty slots of one fortification taken in a row of records make one row, with their count.
std::vector<Ref<ClanWarLogBattleValueObjectBase>>
ClanWarLogBattlePopupMediator::createData(ClanWarLogBattles& records) {
    // Merged records are erased from the list passed in, so a second pass over the same list would
    // count each group as 1. `rowsOf` keeps the result for that reason as well as for speed.
    std::vector<Ref<ClanWarLogBattleValueObjectBase>> rows;
    for (size_t index = 0; index < records.size(); ++index) {
        const Ref<ClanWarLogBattleEntry> record = records[index];
        if (record->wasEmpty()) {
            int count = 1;
            // A record without a known slot cannot be matched to a fortification, so it keeps a
            // row of its own with a count of 1.
            const ClanWarSlotDescription* slot = record->slotDesc();
            // The whole rest of the list is searched, not just the neighbours. With an empty slot
            // of A, a battle and another empty slot of A, the row of the first gets a count of 2,
            // the third record goes, and the battle follows. After an erase `later` stays put,
            // because the next record has moved into its place. The outer index stays valid, since
            // only records behind it are removed.
            for (size_t later = index + 1; later < records.size();) {
                const ClanWarSlotDescription* other = records[later]->slotDesc();
                if (records[later]->wasEmpty() && slot && other &&
                    other->fortificationDesc == slot->fortificationDesc) {
                    ++count;
                    records.erase(records.begin() + static_cast<std::ptrdiff_t>(later));
                } else {
                    ++later;
                }
            }
            rows.push_back(
                make<ClanWarLogBattleValueObjectBase>(ClanWarLogBattleValueObjectBase::FREE, record, count));
        } else {
            rows.push_back(
                make<ClanWarLogBattleValueObjectBase>(ClanWarLogBattleValueObjectBase::BATTLE, record));
        }
        // A record that brought points for the fortification gets a capture row right after its
        // own, so one record can make two rows.
        if (record->fortificationPoints() > 0)
            rows.push_back(
                make<ClanWarLogBattleValueObjectBase>(ClanWarLogBattleValueObjectBase::CAPTURE, record));
    }
    return rows;
}

// Builds a tab's rows at the first request and returns the kept ones afterwards; later changes to
// the log's records do not reach them.
const std::vector<Ref<ClanWarLogBattleValueObjectBase>>& ClanWarLogBattlePopupMediator::rowsOf(int tab) {
    if (!_rows[tab])
        _rows[tab] = createData(tab == TAB_ATTACK ? _log->attack() : _log->defence());
    return *_rows[tab];
}

// Builds both tabs, which is why it is not const. It counts rows, not records: merged empty slots
// shorten a tab and captures lengthen it.
size_t ClanWarLogBattlePopupMediator::longestTab() {
    return std::max(rowsOf(TAB_ATTACK).size(), rowsOf(TAB_DEFENCE).size());
}

// The log names its sides as they stand on the attack tab. On the defence tab they change places,
// so that the attacker in the window's header is the side that attacked in the rows below.
void ClanWarLogBattlePopupMediator::action_selectTab(int index) {
    const bool attack = index == TAB_ATTACK;
    stashClick(attack ? "guild_war_journal_attack" : "guild_war_journal_defence");
    // The rows, the sides and the selected tab must all be in place before the signal, because the
    // popup reads them back as soon as it is called. Without built rows `dataProvider` would give
    // the empty list.
    rowsOf(index);
    _attacker = attack ? _log->attacker() : _log->defender();
    _defender = attack ? _log->defender() : _log->attacker();
    _selectedTab = index;
    signal_tabUpdate.dispatch();
}

// The replay is shared by its id, so a record without one has nothing to send and the click is
// dropped before it is recorded.
void ClanWarLogBattlePopupMediator::action_chat(const ClanWarLogBattleValueObjectBase& row) {
    if (!row.record->rawReplay().hasValue())
        return;
    make<SendReplayPopUpMediator>(player, row.record->rawReplay()["id"].asString())
        ->open(stashClick("arena_log_send_replay"));
}

// Statistics are not read from the record: the battle is run again from its replay, with the
// presets for hero or titan battles, and the window opens when the result arrives.
void ClanWarLogBattlePopupMediator::action_info(const ClanWarLogBattleValueObjectBase& row) {
    const Json& replay = row.record->rawReplay();
    if (!replay.hasValue())
        return;
    stashClick("guild_war_damage_log");
    const auto rerun =
        make<ArenaInstantReplay>(replay, BattlePresetsFactory::clanWarReplay(row.record->isHeroBattle()));
    rerun->attackerInfo = row.record->attacker();
    rerun->defenderInfo = row.record->defender();
    // Both handlers are attached before `start()`, so an answer given during that call would not
    // be missed.
    rerun->signal_hasResult.add(this, [](BattleInstantPlay& run) {
        PopupList::instance().dialog_battle_statistics(
            BattleStatisticsValueObject::createFromInstantReplay(run));
    });
    rerun->signal_invalidReplay.add(this, [](ArenaInstantReplay& run) {
        if (run.incorrectVersionHigh())
            PopupList::instance().message(translate("UI_ARENA_INCORRECT_VERSION_HIGH"));
    });
    rerun->start();
}

void ClanWarLogBattlePopupMediator::action_replay(const ClanWarLogBattleValueObjectBase& row) {
    const Json& replay = row.record->rawReplay();
    if (!replay.hasValue())
        return;
    // The battle's kind picks both the configuration and the thread, and the two must agree: a
    // hero battle takes `clanPvp` with the hero thread, a titan battle `titanClanPvp` with the
    // titan thread.
    const bool hero = row.record->isHeroBattle();
    const auto expectant = make<BattleExpectant>(hero ? DataStorage::battleConfig().clanPvp()
                                                      : DataStorage::battleConfig().titanClanPvp());
    Ref<BattleThread> thread = hero ? Ref<BattleThread>(make<ClanWarHeroBattleThread>(expectant))
                                    : Ref<BattleThread>(make<ClanWarTitanBattleThread>(expectant));
    // The handler captures nothing, so closing the battle screen does not depend on this mediator
    // still being alive. It is attached before the expectant receives the sides and the replay.
    thread->onComplete.addOnce(nullptr, [] { closeBattleScreen(); });
    expectant->setAttacker(row.record->attacker())->setDefender(row.record->defender())->setData(replay);
}

// The war is checked again at the click, because the buttons' visibility was set once, when the
// window was built, and the war may have ended since.
void ClanWarLogBattlePopupMediator::openMembers(ClanWarParticipantValueObject& side) {
    const PlayerClanWarCurrentInfo* war = clanWarData().currentWar();
    if (!isCurrentWar() || !war)
        return;
    // The side is told by identity, not by clan: it counts as the player's own when it is the very
    // object that the war holds. This decides the name of the recorded click, while the list
    // opened is that of the side passed in.
    const bool ours = &side == &war->participant_us();
    make<ActiveClanWarMembersPopupMediator>(side)->open(
        stashClick(ours ? "guild_war_champion_list" : "guild_war_enemy_champion_list"));
}

// The sides are unset until a tab has been selected; until then the click does nothing. After a
// turn to the defence tab this opens the other side's members, as the sides were swapped.
void ClanWarLogBattlePopupMediator::action_openMemberList_attacker() {
    if (_attacker)
        openMembers(*_attacker);
}

void ClanWarLogBattlePopupMediator::action_openMemberList_defender() {
    if (_defender)
        openMembers(*_defender);
}

namespace {

// A record may lack a player on either side; the row then shows a stock text in place of a
// nickname.
std::string nameOf(const UserInfo* user) {
    return user ? user->nickname() : translate("UI_CLAN_WAR_LOG_NOBODY");
}

// Draws any row of a day. It holds the mediator weakly, so a click that comes after the mediator
// has gone, or before the renderer has a row, does nothing.
class ClanWarDayRowRenderer : public ListItemRenderer<Ref<ClanWarLogBattleValueObjectBase>> {
public:
    explicit ClanWarDayRowRenderer(ClanWarLogBattlePopupMediator* mediator)
        : _mediator(mediator), _clip(popupTheme().create<ClanWarDayRowClip>("clan_war_day_row")) {
        addChild(_clip->graphics());
        // Turns a mediator's method into a button's delegate that passes the row shown at the
        // moment of the click.
        const auto act =
            [this](void (ClanWarLogBattlePopupMediator::*action)(const ClanWarLogBattleValueObjectBase&)) {
                return Delegate<>(this, [this, action] {
                    if (_mediator && data())
                        ((*_mediator).*action)(*data());
                });
            };
        _clip->battle->button_replay->initialize(translate("UI_CLAN_WAR_LOG_REPLAY"),
                                                 act(&ClanWarLogBattlePopupMediator::action_replay));
        _clip->battle->button_info->initialize(translate("UI_CLAN_WAR_LOG_INFO"),
                                               act(&ClanWarLogBattlePopupMediator::action_info));
        _clip->battle->button_share->initialize(translate("UI_CLAN_WAR_LOG_SHARE"),
                                                act(&ClanWarLogBattlePopupMediator::action_chat));
    }

private:
    void commitData() override {
        const ClanWarLogBattleValueObjectBase& row = *data();
        const ClanWarLogBattleEntry& record = *row.record;
        const bool battle = row.kind == ClanWarLogBattleValueObjectBase::BATTLE;
        _clip->battle->graphics()->setVisible(battle);
        // Taken empty slots and captures share the note, each with its own text; battles alone use
        // the fuller part with its buttons.
        _clip->note->graphics()->setVisible(!battle);
        const ClanWarSlotDescription* slot = record.slotDesc();
        // The slot may be unknown, and the place is then left blank. A known slot must have its
        // fortification, which is read without a test.
        const std::string place = slot ? slot->fortificationDesc->name() : "";
        if (row.kind == ClanWarLogBattleValueObjectBase::FREE)
            _clip->note->tf_note->setText(
                translateArgs("UI_CLAN_WAR_LOG_FREE", nameOf(record.attacker()), row.count, place));
        if (row.kind == ClanWarLogBattleValueObjectBase::CAPTURE)
            _clip->note->tf_note->setText(
                translateArgs("UI_CLAN_WAR_LOG_CAPTURE", place, record.fortificationPoints()));
        if (!battle)
            return;
        _clip->battle->tf_attacker->setText(nameOf(record.attacker()));
        _clip->battle->tf_defender->setText(nameOf(record.defender()));
        _clip->battle->tf_kind->setText(
            translate(record.isHeroBattle() ? "UI_CLAN_WAR_SLOT_HERO" : "UI_CLAN_WAR_SLOT_TITAN"));
        _clip->battle->tf_result->setText(
            translate(record.win() ? "UI_CLAN_WAR_LOG_BATTLE_WON" : "UI_CLAN_WAR_LOG_BATTLE_LOST"));
        // Replay, statistics and sharing all need the stored replay, so the three buttons appear
        // and vanish together. The visibility is set on each commit, as the renderer may have
        // shown another row before.
        const bool replay = record.rawReplay().hasValue();
        for (ClipButtonLabeled* button :
             {_clip->battle->button_replay.get(), _clip->battle->button_info.get(),
              _clip->battle->button_share.get()})
            button->graphics()->setVisible(replay);
    }

    WeakRef<ClanWarLogBattlePopupMediator> _mediator;
    Ref<ClanWarDayRowClip> _clip;
};

class ClanWarLogBattlePopup : public ThemePopup<ClanWarDayLogPopupClip, ClanWarLogBattlePopupMediator> {
public:
    explicit ClanWarLogBattlePopup(ClanWarLogBattlePopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_war_day_log", "clan_war_day_log") {
        // The popup's own background stays unless the caller supplied one with an asset.
        if (owner->bgData().asset)
            setBgData(owner->bgData());
    }

private:
    void build() override {
        clip->setTitle(translate("UI_CLAN_WAR_LOG_DAY_TITLE"));
        // Stops at the shorter of the two lists, so a clip with more tabs than names leaves the
        // extra ones without label or action.
        for (size_t index = 0; index < clip->tab.size() && index < mediator->tabsNames().size(); ++index) {
            clip->tab[index]->setLabel(mediator->tabsNames()[index]);
            clip->tab[index]->signal_click.add(
                this, [this, index] { mediator->action_selectTab(static_cast<int>(index)); });
        }
        GameScrolledList& list = *clip->list->list;
        list.setLayout(Layout::vertical(ClanWarDayLogPopupClip::ROW_GAP).aligned(HAlign::Center));
        ClanWarLogBattlePopupMediator* owner = mediator;
        list.setItemRendererFactory([owner] { return make<ClanWarDayRowRenderer>(owner); });
        clip->tf_date->setText(mediator->warDateString());
        clip->tf_empty->setText(translate("UI_CLAN_WAR_LOG_DAY_EMPTY"));
        // The longer tab sets the height, so that the tabs stay put as the player turns between them.
        clip->fitRows(mediator->longestTab());
        // The window takes its size from the frame, so this has to come after `fitRows`, which
        // settles the height.
        setSize(clip->dialog_frame->graphics()->width(), clip->dialog_frame->graphics()->height());
        clip->button_members_attacker->signal_click.add(
            this, [this] { mediator->action_openMemberList_attacker(); });
        clip->button_members_defender->signal_click.add(
            this, [this] { mediator->action_openMemberList_defender(); });
        for (ClipButton* button : {clip->button_members_attacker.get(), clip->button_members_defender.get()})
            button->graphics()->setVisible(mediator->isCurrentWar());
        // The subscription comes before the first selection, since that selection's signal is what
        // fills the window for the first time.
        mediator->signal_tabUpdate.add(this, &ClanWarLogBattlePopup::show);
        mediator->action_selectTab(ClanWarLogBattlePopupMediator::TAB_ATTACK);
    }

    // Runs at each tab signal and reads everything back from the mediator. The sides are
    // dereferenced here, so it must not be called before a tab has been selected.
    void show() {
        clip->tf_attacker->setText(mediator->attacker().info().title());
        clip->tf_defender->setText(mediator->defender().info().title());
        clip->showSelectedTab(mediator->selectedTabIndex());
        clip->list->list->setItems(mediator->dataProvider());
        clip->tf_empty->setVisible(mediator->dataProvider().empty());
    }
};

} // namespace

Ref<PopupBase> ClanWarLogBattlePopupMediator::createPopup() {
    return make<ClanWarLogBattlePopup>(this);
}

} // namespace velmora
