/*
 * Shows the battles of one clan war day in two tabs, our attacks and theirs, and gives the button
 * that opens this log. The button opens the window at once and asks for the war's history; when
 * that arrives, it hands the day to the mediator. The mediator keeps the day and the tab, and
 * announces each change through signal_update, on which the popup draws everything again. The
 * day's battles load separately from the day, so the window can pass through three stages: no day
 * given yet, a day without its records, and the full list.
 */
#include "features/clan_war/ui/war/day_log.h"

#include "base/formatters.h"
#include "base/logger.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "features/chat/ui/clan_screen_chat_menu.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/ui/clan_war_clips.h"
#include "features/home/ui/town_buttons.h"
#include "game/assets/asset_storage.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/stash.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/screen_data.h"
#include "game/ui/widgets/popup_clip_base.h"
#include "game/ui/widgets/scrolled_list.h"

#include <algorithm>

namespace velmora::clan_war {

namespace {

using Translate::translate;
using Translate::translateArgs;

// A missing user and an empty nickname are treated alike.
std::string nameOf(const Ref<UserInfo>& user) {
    return user && !user->nickname().empty() ? user->nickname() : translate("UI_CLAN_WAR_LOG_NOBODY");
}

} // namespace

ClanWarDayLogPopupMediator::ClanWarDayLogPopupMediator(const ClanWarType& type, PopupBgData bgData)
    : ClanPopupMediatorBase(GameModel::player()), type(type), bgData(std::move(bgData)) {}

// Takes null for a day without a war. Any tab index other than TAB_THEIRS opens our attacks.
void ClanWarDayLogPopupMediator::setDay(ClanWarTourneyDay* day, int tabIndex) {
    // Without this the day shown before would go on redrawing the window when its own records
    // change.
    if (_day)
        _day->recordsUpdate.removeAll(this);
    _day = Ref<ClanWarTourneyDay>(day);
    // Tells a null day that has arrived from a day still awaited; the popup shows its message only
    // for the first.
    _given = true;
    _tab = tabIndex == TAB_THEIRS ? TAB_THEIRS : TAB_OURS;
    if (_day) {
        // Added before the records are asked for, so that their arrival cannot be missed.
        _day->recordsUpdate.add(this, [this] { signal_update.dispatch(); });
        // Asks for the day's battles when the copy is not valid.
        _day->getRecords();
    }
    // Also sent for a null day, which has no records to announce it later.
    signal_update.dispatch();
}

// Returns copies of the records of the chosen tab, in the day's order. Until the records are ready
// the list is empty, and the popup checks for itself whether it is still waiting.
std::vector<ClanWarDayBattleRecord> ClanWarDayLogPopupMediator::battles() const {
    std::vector<ClanWarDayBattleRecord> rows;
    if (!_day || !_day->recordsReady())
        return rows;
    for (const ClanWarDayBattleRecord& record : _day->getRecords())
        if (record.ourAttack == (_tab == TAB_OURS))
            rows.push_back(record);
    return rows;
}

// Counts both tabs whichever is shown: of seven records with three of our attacks, the other tab
// has four, and the result is 4.
size_t ClanWarDayLogPopupMediator::longestTab() const {
    if (!_day || !_day->recordsReady())
        return 0;
    const std::vector<ClanWarDayBattleRecord>& records = _day->getRecords();
    const auto ours = static_cast<size_t>(std::ranges::count_if(
        records, [](const ClanWarDayBattleRecord& record) { return record.ourAttack; }));
    return std::max(ours, records.size() - ours);
}

void ClanWarDayLogPopupMediator::action_selectTab(int index) {
    // Choosing the tab already shown records no click and sends no update, so the popup has to
    // restore the tab's look itself.
    if (index == _tab)
        return;
    stashClick(index == TAB_OURS ? "day_log_attack" : "day_log_defence");
    _tab = index;
    signal_update.dispatch();
}

// A record without battle data cannot be replayed; the row hides its button by the same test.
void ClanWarDayLogPopupMediator::action_replay(const ClanWarDayBattleRecord& record) {
    if (!record.battle.hasValue())
        return;
    stashClick("replay");
    // The battle is cloned, so the replay has data of its own and the log's record stays as it is.
    // The defender is passed before the attacker.
    const auto result = make<ClanWarBattleResult>(record.battle.clone(), record.defender, record.attacker);
    core().clanWar->getService(type).replayBattle(*result);
}

namespace {

std::string resultText(const ClanWarDayBattleRecord& record) {
    if (record.win)
        return translateArgs("UI_GLOBAL_CLAN_WAR_DAY_LOG_WON", record.points);
    // An attack that beat some of a slot's teams, and not all, is lost with the points of those it beat.
    return record.points > 0 ? translateArgs("UI_GLOBAL_CLAN_WAR_DAY_LOG_LOST", record.points)
                             : translate("UI_CLAN_WAR_LOG_BATTLE_LOST");
}

// The constructor sets up what is the same for every row of this log, and commitData fills what
// depends on the record. The mediator is held weakly, so a row neither keeps it alive nor calls it
// once it is gone.
class ClanWarDayLogRowRenderer : public ListItemRenderer<ClanWarDayBattleRecord> {
public:
    explicit ClanWarDayLogRowRenderer(ClanWarDayLogPopupMediator* mediator)
        : _mediator(mediator), _clip(popupTheme().create<ClanWarDayRowClip>("clan_war_day_row")) {
        addChild(_clip->graphics());
        ClanWarDayBattleClip& battle = *_clip->battle;
        battle.button_replay->initialize(translate("UI_CLAN_WAR_LOG_REPLAY"),
                                         {this, [this] {
                                              // The record is read at the press, so the replay is
                                              // of whatever battle the row holds then.
                                              if (_mediator)
                                                  _mediator->action_replay(data());
                                          }});
        // The war between servers keeps no statistics of a logged battle, and shares none: the replay takes
        // the row's end, where the share button stands in the other war's log.
        battle.button_info->graphics()->setVisible(false);
        battle.button_share->graphics()->setVisible(false);
        DisplayObject& replay = *battle.button_replay->graphics();
        const DisplayObject& share = *battle.button_share->graphics();
        // Lines up the right edges and not the left ones: a share button at 300 and 60 wide ends
        // at 360, so a replay button 100 wide goes to 260.
        replay.setX(share.x() + share.width() - replay.width());
        _clip->note->graphics()->setVisible(false);
    }

private:
    // Sets every part that depends on the record, including the button's visibility, so nothing of
    // an earlier record stays in the row.
    void commitData() override {
        const ClanWarDayBattleRecord& record = data();
        ClanWarDayBattleClip& battle = *_clip->battle;
        battle.tf_attacker->setText(nameOf(record.attacker));
        battle.tf_defender->setText(nameOf(record.defender));
        battle.tf_kind->setText(
            translate(record.isHero ? "UI_CLAN_WAR_SLOT_HERO" : "UI_CLAN_WAR_SLOT_TITAN"));
        battle.tf_result->setText(resultText(record));
        battle.button_replay->graphics()->setVisible(record.battle.hasValue());
    }

    WeakRef<ClanWarDayLogPopupMediator> _mediator;
    Ref<ClanWarDayRowClip> _clip;
};

} // namespace

class ClanWarDayLogPopup : public ThemePopup<ClanWarDayLogPopupClip, ClanWarDayLogPopupMediator> {
public:
    explicit ClanWarDayLogPopup(ClanWarDayLogPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_war_day_log", owner->type.addPrefix("clanWarDayLog")) {
        // Without an asset the window keeps the background that it has by default.
        if (owner->bgData.asset)
            setBgData(owner->bgData);
    }

private:
    void build() override {
        clip->setTitle(translate("UI_CLAN_WAR_LOG_DAY_TITLE"));
        const char* names[] = {"UI_CLAN_WAR_LOG_DAY_TAB_0", "UI_CLAN_WAR_LOG_DAY_TAB_1"};
        // Stops at the shorter of the clip's tabs and the names. A tab's position is passed on as
        // the mediator's tab index, so the two orders have to agree.
        for (size_t index = 0; index < clip->tab.size() && index < std::size(names); ++index) {
            clip->tab[index]->setLabel(translate(names[index]));
            // A tap on the tab already shown changes nothing, and leaves it selected.
            clip->tab[index]->signal_click.add(this, [this, index] {
                mediator->action_selectTab(static_cast<int>(index));
                clip->showSelectedTab(mediator->tab());
            });
        }
        GameScrolledList& list = *clip->list->list;
        list.setLayout(Layout::vertical(ClanWarDayLogPopupClip::ROW_GAP).aligned(HAlign::Center));
        ClanWarDayLogPopupMediator* owner = mediator;
        list.setItemRendererFactory([owner] { return make<ClanWarDayLogRowRenderer>(owner); });
        // The war between servers lists no members from its day log.
        for (ClipButton* button : {clip->button_members_attacker.get(), clip->button_members_defender.get()})
            button->graphics()->setVisible(false);
        mediator->signal_update.add(this, &ClanWarDayLogPopup::show);
        show();
    }

    // Draws the whole window from the mediator's state and can run at any stage of loading.
    // Without a day the tabs are hidden and the names and the date are empty.
    void show() {
        const ClanWarTourneyDay* day = mediator->day();
        for (const Ref<PopupSideTab>& tab : clip->tab)
            tab->graphics()->setVisible(day);
        clip->showSelectedTab(mediator->tab());
        const ClanPrivateInfoValueObject* own = GameModel::player().clan->clan();
        const std::string ours = own ? own->title() : "";
        const std::string theirs = day && day->enemy ? day->enemy->title() : "";
        // The columns name attacker and defender, so the clans change places with the tab: on ours
        // our clan attacks, on theirs the enemy's does.
        const bool attack = mediator->tab() == ClanWarDayLogPopupMediator::TAB_OURS;
        clip->tf_attacker->setText(day ? (attack ? ours : theirs) : "");
        clip->tf_defender->setText(day ? (attack ? theirs : ours) : "");
        clip->tf_date->setText(
            day ? translateArgs("UI_GLOBAL_CLAN_WAR_LOG_DAY",
                                DateFormatter::DDMMYYYY(static_cast<int64_t>(day->timestamp)),
                                day->tourneyDayId ? day->tourneyDayId->alias() : 0)
                : "");
        const std::vector<ClanWarDayBattleRecord> battles = mediator->battles();
        clip->list->list->setItems(battles);
        // Nothing to say while the day or its battles are on their way.
        const bool waiting = !mediator->dayGiven() || (day && !day->recordsReady());
        // The text is chosen on every drawing, even while it stays hidden. Three cases are told
        // apart: no war that day, a war whose records are kept but hold nothing for this tab, and
        // records that were not kept.
        clip->tf_empty->setText(translate(!day               ? "UI_GLOBAL_CLAN_WAR_DAY_LOG_NO_WAR"
                                          : day->recordsKept ? "UI_CLAN_WAR_LOG_DAY_EMPTY"
                                                             : "UI_GLOBAL_CLAN_WAR_DAY_LOG_NOT_KEPT"));
        clip->tf_empty->setVisible(!waiting && battles.empty());
        // The longer tab sets the height, so that the tabs stay put as the player turns between them.
        if (clip->fitRows(mediator->longestTab())) {
            setSize(clip->dialog_frame->graphics()->width(), clip->dialog_frame->graphics()->height());
            onScreenResize();
        }
    }
};

Ref<PopupBase> ClanWarDayLogPopupMediator::createPopup() {
    return make<ClanWarDayLogPopup>(this);
}

// The log button.

class ClanScreenLogMenuClip : public GuiClipNestedContainer {
public:
    Child<HomeScreenGuiClipButton> btn_log{this, "btn_log"};
};

// The asset has to be loaded before the button is made; ensure stops here if it is not.
ClanScreenLogMenu::ClanScreenLogMenu(const ClanWarType& type, PopupStashEventParams source)
    : _type(type), _source(std::move(source)) {
    RsxGameAsset* asset = AssetStorage::rsx().getByName(ClanScreenChatMenu::ASSET);
    ensure(asset, "the log menu's asset is missing");
    _clip = asset->create<ClanScreenLogMenuClip>("clan_war_log_button_block");
    addChild(_clip->graphics());
    _clip->btn_log->setLabel(translate("UI_MAINMENU_LOG"));
    _clip->btn_log->signal_click.add(this, &ClanScreenLogMenu::open);
    place();
    screenData().resize.add(this, &ClanScreenLogMenu::place);
}

// Measures from the block's own bounds, so that its right and bottom edges, and not its origin,
// keep the margin. With the screen's edge at 1000, bounds reaching 120 and a margin of 10, x is
// 870.
void ClanScreenLogMenu::place() {
    const FullScreenPopupParams screen;
    const Rect bounds = _clip->graphics()->localBounds();
    setPosition(screen.uiRight() - bounds.right() - ClanScreenChatMenu::MARGIN,
                screen.uiBottom() - bounds.bottom() - ClanScreenChatMenu::MARGIN);
}

// Defined here, where ClanScreenLogMenuClip is a complete type, so that the clip can be released.
ClanScreenLogMenu::~ClanScreenLogMenu() = default;

// Applies to the next opening. A window already open keeps its background, but one still waiting
// for the history will take the new tab.
void ClanScreenLogMenu::setup(PopupBgData bgData, int tabIndex) {
    _bgData = std::move(bgData);
    _tabIndex = tabIndex;
}

void ClanScreenLogMenu::open() {
    // Drops the wait of an earlier window, so that the history's callback is not registered twice.
    forgetWindow();
    const auto window = make<ClanWarDayLogPopupMediator>(_type, _bgData);
    _window = window.get();
    window->open(Stash::click("log", _source))->closeSignal.add(this, [this] { forgetWindow(); });
    // Set before the wait begins: if the history is already there and calls back at once,
    // onHistory clears the flag, and setting it later would leave it true.
    _waiting = true;
    core().clanWar->getModel(_type).getHistory().ready().isReady(this, &ClanScreenLogMenu::onHistory);
}

// The day may be null, which setDay takes as a day without a war.
void ClanScreenLogMenu::onHistory() {
    _waiting = false;
    if (_window)
        _window->setDay(core().clanWar->getModel(_type).history->currentDay(), _tabIndex);
}

// Passing false for the same callback takes back the wait that open() began. This happens only
// while waiting, so `history` is reached here only after open() has asked for it. Calling it again
// changes nothing.
void ClanScreenLogMenu::forgetWindow() {
    if (_waiting)
        core().clanWar->getModel(_type).history->ready().isReady(this, &ClanScreenLogMenu::onHistory, false);
    _waiting = false;
    _window = nullptr;
}

void ClanScreenLogMenu::dispose() {
    // Comes first, so that a late history does not call a menu already disposed.
    forgetWindow();
    if (_clip)
        _clip->dispose();
    Sprite::dispose();
}

} // namespace velmora::clan_war
