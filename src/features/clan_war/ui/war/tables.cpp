/*
 * Builds two windows over one kind of war's model: the table, which switches between the tourney's
 * wars by day and its top clans, and the log, which lists past tourneys with their days. The
 * mediators fetch, sort and word the data, and the popups turn it into rows. Both windows share
 * one row renderer, whose fields are filled differently for a war, a clan, a day, a header or a
 * footer. Drawing starts when the model's data reports itself ready, and the log then redraws on
 * each update of the history.
 */
#include "features/clan_war/ui/war/tables.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "features/clan/model/clan_records.h"
#include "features/clan_war/ui/war/day_log.h"
#include "features/clan_war/ui/war/war_map.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/widgets/popup_clip_base.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/tabs.h"

#include <algorithm>

namespace velmora::clan_war {

namespace {

using Translate::translate;
using Translate::translateArgs;

// The rest brings its own leading underscore: an upper alias of "GLOBAL" with
// "_CLAN_WAR_TABLE_TITLE" gives "UI_GLOBAL_CLAN_WAR_TABLE_TITLE".
std::string keyOf(const ClanWarType& type, std::string_view rest) {
    return concat("UI_", type.upperAlias(), rest);
}

// A negative count stands for no score and shows as a dash, while zero is a real score: -1 against
// 120 reads "- : 120", and 0 against 120 reads "0 : 120".
std::string pointsOf(int points) {
    return points < 0 ? "-" : toText(points);
}

} // namespace

// The table.

ClanWarTablePopupMediator::ClanWarTablePopupMediator(const ClanWarType& type)
    : ClanPopupMediatorBase(GameModel::player()), type(type) {}

// The popup waits on this object's ready() before it first draws; wars() and the drawing itself
// read the model's tourneyInfo field directly.
ClanWarTourneyInfo& ClanWarTablePopupMediator::info() const {
    return core().clanWar->getModel(type).getTourneyInfo();
}

std::vector<Ref<ClanWarLogInfo>> ClanWarTablePopupMediator::wars() const {
    std::vector<Ref<ClanWarLogInfo>> wars = core().clanWar->getModel(type).tourneyInfo->getLog();
    // Later days come first, and within a day the lower index. Day 2 index 1, day 3 index 2 and
    // day 3 index 0 come out as 3/0, 3/2, 2/1. A war without a day counts as day 0, so it falls
    // below days numbered from 1.
    std::ranges::stable_sort(wars, [](const auto& a, const auto& b) {
        const int dayA = a->tournayDay() ? a->tournayDay()->alias() : 0;
        const int dayB = b->tournayDay() ? b->tournayDay()->alias() : 0;
        return dayA != dayB ? dayA > dayB : a->index() < b->index();
    });
    return wars;
}

namespace {

// The middle column exists twice: tf_middle for a single line, and tf_clan with tf_rival for the
// two clans of a war. The renderer fills one form and blanks the other.
class ClanWarTableRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_left{this, "tf_left"};
    Child<ClipLabel> tf_middle{this, "tf_middle"};
    Child<ClipLabel> tf_clan{this, "tf_clan"};
    Child<ClipLabel> tf_rival{this, "tf_rival"};
    Child<ClipLabel> tf_right{this, "tf_right"};
    Child<ClipButtonLabeled> button_open{this, "button_open"};
};

/// A war of the table, a clan of the top list, or a day of the log, which opens its battles.
struct ClanWarTableRow {
    std::string left;
    std::string middle;
    std::string right;
    // Left empty, it hides the row's button, as in the rows of the table and in a tourney's header
    // and footer.
    std::function<void()> open;
    /// A war's defending clan, shown under the attacker in `middle`.
    std::string rival = {};
};

class ClanWarTableRowRenderer : public ListItemRenderer<ClanWarTableRow> {
public:
    ClanWarTableRowRenderer() : _clip(popupTheme().create<ClanWarTableRowClip>("clan_war_table_row")) {
        addChild(_clip->graphics());
        // The handler looks up data() at the click, not when it is set, so one handler serves
        // whatever row the renderer holds by then.
        _clip->button_open->initialize(translate("UI_CLAN_WAR_LOG_OPEN_DAY"), {this, [this] {
                                                                                   if (data().open)
                                                                                       data().open();
                                                                               }});
    }

private:
    void commitData() override {
        _clip->tf_left->setText(data().left);
        // The rival's text alone decides the layout. A war whose defending clan is null gets an
        // empty rival from clanName, so its attacker stands in tf_middle like a single line.
        const bool war = !data().rival.empty();
        // Both forms are written each time, with blanks for the unused one, or a renderer given
        // new data would keep the former row's text beside the new.
        _clip->tf_middle->setText(war ? "" : data().middle);
        _clip->tf_clan->setText(war ? data().middle : "");
        _clip->tf_rival->setText(data().rival);
        _clip->tf_right->setText(data().right);
        _clip->button_open->graphics()->setVisible(bool(data().open));
    }

    Ref<ClanWarTableRowClip> _clip;
};

// The server's name follows the title in brackets. A null clan gives an empty text, which the row
// renderer also reads as "no rival".
std::string clanName(const Ref<ClanUserInfoValueObject>& clan) {
    return clan ? concat(clan->title(), " (",
                         translateArgs("UI_DIALOG_SERVER_SELECT_SERVER_NAME", clan->serverId()), ")")
                : "";
}

class ClanWarTablePopupClip : public PopupClipBase {
public:
    Child<PopupSideTab> button_tourney{this, "button_tourney"};
    Child<PopupSideTab> button_top{this, "button_top"};
    Child<ClipLabel> tf_first{this, "tf_first"};
    Child<GameScrolledListClip> list{this, "list"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
};

/// Its file is named after its war: "global_clan_war_table.rsx".
class ClanWarTablePopup : public AssetPopup<ClanWarTablePopupClip, ClanWarTablePopupMediator> {
public:
    explicit ClanWarTablePopup(ClanWarTablePopupMediator* owner)
        : AssetPopup(owner, concat(owner->type.alias(), "_clan_war_table.rsx"), "popup_clan_war_table",
                     owner->type.addPrefix("clanWarTable")) {}

private:
    // The two labels are hidden before the wait for the data, so the window claims neither an
    // empty table nor a leader until show() has rows to judge by. The tourney tab is the one it
    // opens on.
    void build() override {
        const ClanWarType& type = mediator->type;
        clip->setTitle(translate(keyOf(type, "_CLAN_WAR_TABLE_TITLE")));
        clip->button_tourney->setLabel(translate(keyOf(type, "_CLAN_WAR_TABLE_TAB_TOURNAMENT_TITLE")));
        clip->button_tourney->signal_click.add(this, [this] { show(false); });
        clip->button_top->setLabel(translate(keyOf(type, "_CLAN_WAR_TABLE_TAB_TOP_TITLE")));
        clip->button_top->signal_click.add(this, [this] { show(true); });
        GameScrolledList& list = *clip->list->list;
        list.setLayout(Layout::vertical(4));
        list.setItemRendererFactory([] { return make<ClanWarTableRowRenderer>(); });
        clip->tf_empty->setVisible(false);
        clip->tf_first->setVisible(false);
        mediator->info().ready().isReady(this, [this] { show(false); });
    }

    // Rebuilds the whole list for one tab. It sets the selection of both tabs itself, so the first
    // call from build and a later click leave them in the same state.
    void show(bool top) {
        clip->button_tourney->setIsSelectedSilently(!top);
        clip->button_top->setIsSelectedSilently(top);
        std::vector<ClanWarTableRow> rows;
        const ClanWarTourneyInfo& info = *core().clanWar->getModel(mediator->type).tourneyInfo;
        // Cleared on every call, because the leader's label belongs to the top tab and its
        // visibility is read again below to tell whether the table is empty.
        clip->tf_first->setVisible(false);
        if (top) {
            for (const ClanWarTopInfo& entry : info.getTop())
                rows.push_back({translateArgs("UI_GLOBAL_CLAN_WAR_TOP_PLACE", entry.place),
                                clanName(entry.clan),
                                translateArgs("UI_CLAN_WAR_MEMBERS_POINTS", entry.points)});
            // The leader of the tourney stands apart.
            if (!rows.empty()) {
                // The label is composed from the first row before that row is erased. With places
                // 1, 2 and 3, the label shows place 1 and the list keeps 2 and 3. This relies on
                // getTop() giving the leader first, as nothing is sorted here.
                clip->tf_first->setText(
                    concat(rows.front().left, "  ", rows.front().middle, "  ", rows.front().right));
                clip->tf_first->setVisible(true);
                rows.erase(rows.begin());
            }
        } else {
            // A final is named by another key than an ordinary day, and a war without a day is
            // given the number 0. The empty braces leave the row without an action, so its button
            // stays hidden.
            for (const Ref<ClanWarLogInfo>& war : mediator->wars())
                rows.push_back({translateArgs(war->isFinals() ? "UI_GLOBAL_CLAN_WAR_REWARDS_FINAL"
                                                              : "UI_GLOBAL_CLAN_WAR_REWARDS_DAY",
                                              war->tournayDay() ? war->tournayDay()->alias() : 0),
                                clanName(war->attackClan()),
                                concat(pointsOf(war->attackPoints()), " : ", pointsOf(war->defenderPoints())),
                                {},
                                clanName(war->defenderClan())});
        }
        // A top list of one clan leaves no rows after the leader is taken out, yet it is not
        // empty: the visible leader's label keeps the "nothing here" text away.
        const bool empty = rows.empty() && !clip->tf_first->visible();
        clip->tf_empty->setText(
            translate(top ? "UI_GLOBAL_CLAN_WAR_TABLE_TAB_TOP_TIMEOUT" : "UI_GLOBAL_CLAN_WAR_TIMEOUT"));
        clip->tf_empty->setVisible(empty);
        clip->list->list->setItems(rows);
    }
};

} // namespace

Ref<PopupBase> ClanWarTablePopupMediator::createPopup() {
    return make<ClanWarTablePopup>(this);
}

// The log.

ClanWarLogPopupMediator::ClanWarLogPopupMediator(const ClanWarType& type)
    : ClanPopupMediatorBase(GameModel::player()), type(type) {}

// Goes through getHistory(), which asks for the history anew; the popup's own history() reads the
// held copy instead.
ClanWarHistory& ClanWarLogPopupMediator::history() const {
    return core().clanWar->getModel(type).getHistory();
}

// The order comes from the ids' aliases, not from dates. The log counts on it when it scrolls to
// the last row as the newest tourney.
std::vector<const ClanWarTourneyId*> ClanWarLogPopupMediator::tourneys() const {
    std::vector<const ClanWarTourneyId*> ids = core().clanWar->getModel(type).history->getTourneys();
    std::ranges::sort(ids, {}, &ClanWarTourneyId::alias);
    return ids;
}

// The day is handed on as a plain pointer. The row that calls this holds a counted reference to it
// in its click handler.
void ClanWarLogPopupMediator::action_openDay(ClanWarTourneyDay& day) {
    const auto window = make<ClanWarDayLogPopupMediator>(type, clanWarBackground(type));
    window->open(stashClick("day"));
    window->setDay(&day, ClanWarDayLogPopupMediator::TAB_OURS);
}

bool ClanWarLogPopupMediator::warRuns() const {
    return core().clanWar->getModel(type).briefInfo->hasCurrentWar();
}

// Judges a tourney by its latest day alone. A current day gives no line, and a final gives victory
// or defeat by isWinner. Any other last day means that the clan went out there: with days 1, 2 and
// 3 and no final, the line names day 3.
std::string ClanWarLogPopupMediator::closingLine(const ClanWarTourneyId* tourney) const {
    auto days = core().clanWar->getModel(type).history->getTourneyDays(tourney);
    if (days.empty())
        return {};
    // The first dereference opens the iterator and the second the counted reference. The days were
    // checked for emptiness above, since the end iterator must not be dereferenced; the local list
    // has to outlive this reference.
    const ClanWarTourneyDay& last =
        **std::ranges::max_element(days, {}, [](const auto& day) { return day->timestamp; });
    if (last.isCurrent)
        return {};
    if (last.isFinal)
        return translate(last.isWinner ? "UI_GLOBAL_CLAN_WAR_LOG_VICTORY"
                                       : "UI_GLOBAL_CLAN_WAR_LOG_DEFEAT_FINAL");
    return translateArgs("UI_GLOBAL_CLAN_WAR_LOG_DEFEAT_DAY",
                         last.tourneyDayId ? last.tourneyDayId->alias() : 0);
}

namespace {

/// One tourney of the log: its first day's date, its days, and how the clan ended it.
class ClanWarLogTourneyRenderer : public ListItemRenderer<const ClanWarTourneyId*> {
public:
    // The three parts stand in a column. Header and footer are ordinary table rows with no action
    // and no rival, so they show plain text without a button.
    explicit ClanWarLogTourneyRenderer(ClanWarLogPopupMediator& mediator) : _mediator(&mediator) {
        setLayout(Layout::vertical(4));
        addChild(_header);
        addChild(_days);
        addChild(_footer);
    }

private:
    void commitData() override {
        // The renderer may be given another tourney, or the same one after an update, so the
        // former day rows go before new ones are added; otherwise they would pile up.
        _days->removeChildren(true);
        const ClanWarLogPopupMediator* mediator = _mediator.get();
        if (!mediator)
            return;
        const ClanWarHistory& history = mediator->history();
        auto days = history.getTourneyDays(data());
        // Sorted here because the first element gives the header its date and the rows are added
        // in this order.
        std::ranges::sort(days, {}, [](const auto& day) { return day->timestamp; });
        _header->setData({days.empty() ? ""
                                       : translateArgs("UI_GLOBAL_CLAN_WAR_LOG_TOURNEY_FROM",
                                                       DateFormatter::DDMMYYYY(
                                                           static_cast<int64_t>(days.front()->timestamp))),
                          "", ""});
        for (const Ref<ClanWarTourneyDay>& day : days)
            _days->add<ClanWarTableRowRenderer>()->setData(dayRow(day));
        const std::string line = mediator->closingLine(data());
        // The footer is both hidden and taken out of the layout, so that a tourney still running
        // has no blank line under its days.
        _footer->setVisible(!line.empty());
        _footer->setIncludeInLayout(!line.empty());
        _footer->setData({"", line, ""});
        // The height depends on the number of days and on the footer, so no fixed size is left on
        // the row.
        setSize(UNSET, UNSET);
    }

    // A current day has no result yet, so it shows a status in place of the score. A finished one
    // joins both scores and the outcome, as "120 : 95" followed by the word for won or lost.
    ClanWarTableRow dayRow(const Ref<ClanWarTourneyDay>& day) const {
        return {translateArgs("UI_GLOBAL_CLAN_WAR_LOG_DAY",
                              DateFormatter::DDMMYYYY(static_cast<int64_t>(day->timestamp)),
                              day->tourneyDayId ? day->tourneyDayId->alias() : 0),
                clanName(day->enemy),
                day->isCurrent
                    ? translate(_mediator && _mediator->warRuns() ? "UI_CLAN_WAR_SELECT_WAR_RUNS"
                                                                  : "UI_GLOBAL_CLAN_WAR_LOG_DAY_TO_COME")
                    : concat(day->ourPoints, " : ", day->enemyPoints, "  ",
                             translate(day->isWinner ? "UI_CLAN_WAR_BATTLE_WON" : "UI_CLAN_WAR_BATTLE_LOST")),
                [owner = _mediator, day] {
                    // The weak reference is tested at the click, so a row that outlives its
                    // mediator does nothing.
                    if (owner)
                        owner->action_openDay(*day);
                }};
    }

    // Weak, so that a row does not keep the window's mediator alive; commitData and dayRow both
    // test it before use.
    WeakRef<ClanWarLogPopupMediator> _mediator;
    Ref<ClanWarTableRowRenderer> _header = make<ClanWarTableRowRenderer>();
    Ref<LayoutGroup> _days = make<LayoutGroup>(Layout::vertical(4));
    Ref<ClanWarTableRowRenderer> _footer = make<ClanWarTableRowRenderer>();
};

class ClanWarLogPopupClip : public PopupClipBase {
public:
    Child<GameScrolledListClip> list{this, "list"};
    Child<ClipLabel> tf_message{this, "tf_message"};
};

class ClanWarLogPopup : public AssetPopup<ClanWarLogPopupClip, ClanWarLogPopupMediator> {
public:
    explicit ClanWarLogPopup(ClanWarLogPopupMediator* owner)
        : AssetPopup(owner, "dialog_clan_war_history.rsx", "popup_clan_war_log",
                     owner->type.addPrefix("clanWarLog")) {}

private:
    void build() override {
        clip->setTitle(translate(concat("UI_DIALOG_LOG_", mediator->type.suffix(), "CLANWAR_NAME")));
        clip->tf_message->setText(translate("UI_POPUP_WARLOG_NO_WARS"));
        // Hidden until show() knows whether there are tourneys, so the "no wars" text does not
        // appear while the history is awaited.
        clip->tf_message->setVisible(false);
        GameScrolledList& list = *clip->list->list;
        list.setLayout(Layout::vertical(4));
        // Every row is laid out, so that the scroll to the newest tourney ends at the true bottom.
        list.setRecycling(false);
        list.setItemRendererFactory(
            [owner = mediator.get()] { return make<ClanWarLogTourneyRenderer>(*owner); });
        // A copy gone stale shows at once, and the fresh one, asked for as the window opened, once it comes.
        mediator->history().ready().isReady(this, [this] {
            // The first drawing comes before the listener is added, and later updates of the same
            // history object then redraw the log.
            show();
            history().update.add(this, &ClanWarLogPopup::show);
        });
    }

    // The history belongs to the model and outlasts the window. Without this removal, its next
    // update would call show() on a disposed popup.
    void dispose() override {
        history().update.removeAll(this);
        AssetPopup::dispose();
    }

    /// The history as the model holds it, without asking for it again.
    ClanWarHistory& history() const { return *core().clanWar->getModel(mediator->type).history; }

    // Tourneys without days are dropped, as they would make rows with neither a date nor battles.
    // The message therefore also appears when tourneys are known but none has a day.
    void show() {
        std::vector<const ClanWarTourneyId*> tourneys;
        for (const ClanWarTourneyId* tourney : mediator->tourneys())
            if (!mediator->history().getTourneyDays(tourney).empty())
                tourneys.push_back(tourney);
        clip->tf_message->setVisible(tourneys.empty());
        // Counted before the list is moved into the view, since a moved-from vector can no longer
        // be relied on for its size.
        const int count = static_cast<int>(tourneys.size());
        clip->list->list->setItems(std::move(tourneys));
        // The newest tourney stands last; the log glides down to it.
        if (count > 0)
            clip->list->list->scrollToDisplayIndex(count - 1, SCROLL_SECONDS);
    }

    static constexpr double SCROLL_SECONDS = 0.7;
};

} // namespace

Ref<PopupBase> ClanWarLogPopupMediator::createPopup() {
    return make<ClanWarLogPopup>(this);
}

} // namespace velmora::clan_war
