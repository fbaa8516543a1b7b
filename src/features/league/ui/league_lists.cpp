/*
 * Builds three league popups, the standings, the battle log and the rules, which the show
 * functions at the end open. In the standings one content page serves all the tabs: a choice of
 * league, day or group sets its fields, then the rows are put in the list or, if they are not
 * ready, awaited behind a spinner. The log turns the model's list of battles and day results into
 * dated sections, and its row renderer passes clicks back to the window as signals. The rules are
 * filled in one go, when their clip receives its node, from the league descriptions. All three
 * read the shared state through arena(); the standings and the log also subscribe to it and
 * unsubscribe when disposed of.
 */
#include "base/formatters.h"
#include "base/game_timer.h"
#include "controls/layout.h"
#include "display/filters.h"
#include "display/tween.h"
#include "features/arena/model/arena_log_entry.h"
#include "features/arena/ui/arena_log.h"
#include "features/arena/ui/arena_panels.h"
#include "features/battles/model/arena_threads.h"
#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/battle_presets.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/replay_commands.h"
#include "features/campaign/model/mission_commands.h"
#include "features/chat/ui/send_replay_popup.h"
#include "features/clan/model/player_clan.h"
#include "features/league/model/league_manager.h"
#include "features/league/ui/league_windows.h"
#include "features/teams/model/teams_manager.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/inventory.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "game/ui/images/game_image.h"
#include "game/ui/images/spinner.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_icon.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/tooltips/tooltip.h"
#include "game/ui/tooltips/tooltip_view.h"
#include "game/ui/widgets/auto_size.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/clip_list.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/tabs.h"
#include "game/ui/widgets/touch_controllers.h"

namespace velmora {

using Translate::translate;

namespace {

// The tables.

/// A row's defence: its heroes with their levels, and its power.
class TeamTooltipView : public TooltipView<ArenaLeagueTableData> {
protected:
    void initialize() override {
        setLayout(Layout::vertical(6).aligned(HAlign::Center).padded(14));
        setBackgroundSkin(createTooltipBackground());
        _team = make<LayoutGroup>(Layout::horizontal(4));
        addChild(_team);
        _power = GameLabel::size20();
        addChild(_power);
    }

    void fill(const ArenaLeagueTableData& row) override {
        // The view is filled again for another row, so the portraits of the row before have to go
        // first, or the teams would pile up in the group.
        _team->removeChildren(true);
        for (const Ref<HeroEntryValueObject>& hero : TeamsUtils::toHeroVO(row.getDefence())) {
            const auto portrait = make<HeroPortrait>();
            portrait->setScale(60 / HeroPortraitBase::SIZE);
            portrait->setData(hero);
            _team->addChild(portrait);
        }
        _power->setText(Translate::translateArgs("ARENA_LEAGUE_TABLE_DEFENCE_POWER",
                                                 NumberUtils::numberToString(row.defencePower)));
    }

private:
    Ref<LayoutGroup> _team;
    Ref<GameLabel> _power;
};

// Pairs each member with the name of an element in the clip. The names belong to the clip and need
// not match what a row puts there: attempts_tf, for one, receives the league points.
class ArenaLeagueTableItemRendererClip : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> bg{this, "bg"};
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<ClipLabel> nickname_tf{this, "nickname_tf"};
    Child<ClipLabel> attempts_tf{this, "attempts_tf"};
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<GuiClipContainer> clan_icon{this, "clan_icon"};
    Child<GuiClipLayoutContainer> layout_heroes{this, "layout_heroes"};
    Child<GuiClipLayoutContainer> layout_tooltip{this, "layout_tooltip"};
    Child<ClipButton> btn_info{this, "btn_info"};
};

// Draws one place of a group. The clip is created once in initialize, and commitData overwrites
// all that it shows, so that nothing of an earlier row stays when the renderer is given another.
class ArenaLeagueTableItemRenderer : public ListItemRenderer<ArenaLeagueTableData> {
public:
    explicit ArenaLeagueTableItemRenderer(RsxGameAsset* asset) : _asset(asset) {}

protected:
    void initialize() override {
        ListItemRenderer::initialize();
        _clip = _asset->create<ArenaLeagueTableItemRendererClip>("active_clan_war_member_renderer");
        addChild(_clip->graphics());
    }

    void commitData() override {
        const ArenaLeagueTableData& row = data();
        // A row may come without a user. The nickname is then emptied rather than left as it was,
        // and the portrait and the clan icon receive null.
        _clip->nickname_tf->setText(row.user ? row.user->nickname() : "");
        _clip->portrait->setData(row.user.get());
        _clip->tf_place->setText(NumberUtils::numberToString(row.place));
        _clip->attempts_tf->setText(NumberUtils::numberToString(row.points));
        showClanIcon(*_clip->clan_icon, row.user.get(), 40);
        // The tooltip hangs on two places, the area over the heroes and the info button, and both
        // open the same team view for this row. It is set again with each commit because it is
        // made from the row's data.
        for (DisplayObject* place : std::initializer_list<DisplayObject*>{_clip->layout_tooltip->graphics(),
                                                                          _clip->btn_info->graphics()})
            TooltipHelper::setTooltip(place, TooltipVO::of<TeamTooltipView>(row));
    }

private:
    RsxGameAsset* _asset;
    Ref<ArenaLeagueTableItemRendererClip> _clip;
};

/// A day button: the selected look shows for the day in view.
class ArenaLeagueTableToggleButton : public GuiClipNestedContainer {
public:
    Child<GuiClipScale3Image> bg{this, "bg"};
    Child<GuiClipScale3Image> bg_selected{this, "bg_selected"};
    Child<ClipLabel> tf_text{this, "tf_text"};
    Child<ClipLabel> tf_text_selected{this, "tf_text_selected"};

    // Both looks carry the label, since setSelected merely swaps which of the two is visible and
    // never touches the text.
    void setLabel(const std::string& label) {
        tf_text->setText(label);
        tf_text_selected->setText(label);
    }

    void setSelected(bool selected) {
        bg_selected->graphics()->setVisible(selected);
        tf_text_selected->graphics()->setVisible(selected);
        bg->graphics()->setVisible(!selected);
        tf_text->graphics()->setVisible(!selected);
    }
};

// A page button has one label that stays visible in both states; only the background changes,
// unlike the day button, which swaps its label too.
class ArenaLeagueTableButtonRenderer : public GuiClipNestedContainer {
public:
    Child<GuiClipScale3Image> bg_up{this, "bg_up"};
    Child<GuiClipScale3Image> bg_selected{this, "bg_selected"};
    Child<ClipLabel> tf_label{this, "tf_label"};

    void setSelected(bool selected) {
        bg_selected->graphics()->setVisible(selected);
        bg_up->graphics()->setVisible(!selected);
    }
};

/// The page buttons of a table's groups, with arrows that step through them.
class Paginator : public GuiClipNestedContainer {
public:
    Signal<int> selectedSignal;

    Child<ClipButton> arrow_left{this, "arrow_left"};
    Child<ClipButton> arrow_right{this, "arrow_right"};
    Child<GuiClipLayoutContainer> layout_placer{this, "layout_placer"};

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        layout_placer->layoutGroup()->setLayout(Layout::horizontal(0).centered());
        // The left arrow needs its own guard: from page 0 a step back would give -1, which select
        // accepts as "no page". The right arrow needs none, because select ignores a page past the
        // last button.
        arrow_left->signal_click.add(this, [this] {
            if (_selected > 0)
                select(_selected - 1);
        });
        arrow_right->signal_click.add(this, [this] { select(_selected + 1); });
    }

    // Replaces the buttons with count new ones and leaves no page selected, so the caller selects
    // one afterwards. Pages count from 0 and labels from 1: with a count of 3, pages 0, 1 and 2
    // are labelled as groups 1, 2 and 3.
    void setPages(int count, const ClipDataProvider& buttonTemplate) {
        layout_placer->layoutGroup()->removeChildren();
        // The index in this vector is the page number that select works with, so it has to be
        // emptied together with the layout and refilled in the same order.
        _buttons.clear();
        for (int page = 0; page < count; ++page) {
            const Ref<ArenaLeagueTableButtonRenderer> button =
                buttonTemplate.create<ArenaLeagueTableButtonRenderer>();
            button->tf_label->setText(Translate::translateArgs("ARENA_LEAGUE_TABLE_GROUP", page + 1));
            // The page is captured by value, so a button keeps its own number after the loop has
            // moved on.
            TouchClickController::attachTo(*button->graphics()).onClick.add(this, [this, page] {
                select(page);
            });
            layout_placer->layoutGroup()->addChild(button->graphics());
            _buttons.push_back(button);
        }
        // With a single page, or none, there is nowhere to step to, so both arrows are hidden.
        const bool several = count > 1;
        arrow_left->graphics()->setVisible(several);
        arrow_right->graphics()->setVisible(several);
        // New pages clear the selection, which is reported as -1 when there was one.
        if (_selected != -1)
            select(-1);
    }

    /// Selects the page; a page other than the one reported last is reported. Before any report that is
    /// the first, so the first selection of the first page goes unreported.
    void select(int page) {
        // -1 passes as "no page"; anything lower, or past the last button, leaves the selection,
        // the looks and the report as they were.
        if (page < -1 || page >= static_cast<int>(_buttons.size()))
            return;
        _selected = page;
        for (size_t index = 0; index < _buttons.size(); ++index)
            _buttons[index]->setSelected(static_cast<int>(index) == page);
        // The new page is stored before the signal goes out, and the comparison uses the value it
        // replaced. After page 2, another select(2) stays silent, while select(-1) and then
        // select(2) send both -1 and 2.
        if (std::exchange(_reported, page) != page)
            selectedSignal.dispatch(page);
    }

private:
    std::vector<Ref<ArenaLeagueTableButtonRenderer>> _buttons;
    // Counts from 0, with -1 for no page.
    int _selected = -1;
    // Equals _selected once any selection has been accepted. The two differ only before that, when
    // this one stands at 0 and _selected at -1.
    int _reported = 0;
};

// Ties a tab to its league. It holds a reference, not a copy, so the description has to outlive
// the tab.
class ArenaLeagueTableTabData : public ITabData {
public:
    explicit ArenaLeagueTableTabData(const ArenaLeagueDescription& league) : league(league) {}

    std::string label() const override { return translate(league.nameKey()); }
    // The content's show casts this value back with std::any_cast to a const ArenaLeagueId
    // pointer. The cast needs exactly that type and throws on another, so the two places must
    // change together.
    std::any data() const override { return league.id; }

    const ArenaLeagueDescription& league;
};

class ArenaLeagueTablePopupSideTab : public PopupSideTab {
public:
    void setData(Ref<ITabData> tab) override {
        PopupSideTab::setData(tab);
        const auto* league = dynamic_cast<const ArenaLeagueTableTabData*>(tab.get());
        // The icon needs both a tab of this window's own kind and a clip with a place for it;
        // without either the tab keeps just what the base class has set.
        if (!league || !layout_icon_1)
            return;
        _icon = make<Image>();
        // The emblems are drawn at 96 units.
        _icon->setScale(layout_icon_1->layoutGroup()->height() / 96);
        GameImage::from(_icon.get()).setUsePreloader(false).setImage(league->league.icon);
        // The glow, in the league's flag colour, marks the league that the player is in.
        if (league->league.id == arena().model().leagueId())
            _icon->setFilter(make<GlowFilter>(league->league.flagColor, 2.5, 15, 0.8));
        layout_icon_1->layoutGroup()->addChild(_icon);
    }

private:
    Ref<Image> _icon;
};

/// The page that every league's tab shares: the day, the group and its rows.
class ArenaLeagueTableContent : public TabContentClip {
public:
    Child<GameScrolledListClip> list_clip{this, "list_clip"};
    Child<Paginator> paginator_bottom{this, "paginator_bottom"};
    Child<ClipDataProvider> button_template{this, "button_template"};
    Child<ArenaLeagueTableToggleButton> button_current{this, "button_current"};
    Child<ArenaLeagueTableToggleButton> button_old{this, "button_old"};
    Child<ClipLabel> tf_no_group{this, "tf_no_group"};

    explicit ArenaLeagueTableContent(RsxGameAsset* asset) : _asset(asset) {}

    void setNode(const Node& node) override {
        TabContentClip::setNode(node);
        GameScrolledList& list = *list_clip->list;
        list.setLayout(Layout::vertical(4).padded({.top = 8, .bottom = 8, .left = 10}));
        list.setItemRenderer<ArenaLeagueTableItemRenderer>(_asset);
        button_current->setLabel(translate("ARENA_LEAGUE_TABLES_CURRENT_TABLE_TITLE"));
        button_old->setLabel(translate("ARENA_LEAGUE_TABLES_OLD_TABLE_TITLE"));
        // The day buttons go through chooseDay, which reloads the table and records the click;
        // setDay alone changes just the field and the looks.
        TouchClickController::attachTo(*button_current->graphics()).onClick.add(this, [this] {
            chooseDay(ArenaLeagueDay::TODAY());
        });
        TouchClickController::attachTo(*button_old->graphics()).onClick.add(this, [this] {
            chooseDay(ArenaLeagueDay::YESTERDAY());
        });
        tf_no_group->setText(translate("ARENA_LEAGUE_TABLES_EMPTY"));
        paginator_bottom->selectedSignal.add(this, &ArenaLeagueTableContent::onPage);
        _spinner = SpinnerSprite::create();
        _spinner->graphics()->setPosition(graphics()->width() / 2, graphics()->height() / 2);
        container()->addChild(Ref<DisplayObject>(_spinner->graphics()));
        _spinner->play();
        // Gives _day a value and the buttons their looks before a league is known. Nothing is
        // loaded here: that waits for show, which brings the league.
        setDay(ArenaLeagueDay::TODAY());
    }

    // Runs when a tab is chosen, and goes back to today whatever day the last league was viewed
    // on. The day is set first because setRatingType may load the table at once and reads _day as
    // it does.
    void show(ITabData& tab) override {
        setDay(ArenaLeagueDay::TODAY());
        setRatingType(std::any_cast<const ArenaLeagueId*>(tab.data()));
    }

    // Ends the subscription to the table, which would otherwise still hold this page as a
    // listener. The window calls it before its own disposal.
    void destroy() override { stopWaiting(); }
    void setStashParams(const PopupStashEventParams& params) { _stashParams = params; }

private:
    void setDay(const ArenaLeagueDay* day) {
        _day = day;
        button_current->setSelected(day == ArenaLeagueDay::TODAY());
        button_old->setSelected(day == ArenaLeagueDay::YESTERDAY());
    }

    // Reloads the current league for another day. As this goes through setRatingType, the group
    // falls back to 1, or to the player's own group in their own league, and a league change is
    // recorded before the day change.
    void chooseDay(const ArenaLeagueDay* day) {
        setDay(day);
        setRatingType(_league);
        Stash::click("onDayChange", _stashParams, Json::object({{"day", day->alias}}));
    }

    // Starts a load for the league and the day in _day. The league must not be null, as its text
    // form is recorded. The group starts from 1 here, and onTablesReady may replace it with the
    // player's own.
    void setRatingType(const ArenaLeagueId* league) {
        _league = league;
        _group = 1;
        Stash::click("onLeagueChange", _stashParams, Json::object({{"leagueId", league->toString()}}));
        const IExpectant ready = arena().model().getTablesReady();
        if (!ready.isReady()) {
            // Until the tables are ready only the spinner shows, with the day buttons hidden too.
            // The callback carries no arguments and reads _league and _day when it runs, so it
            // shows whatever is chosen by then.
            showState(false, false, false, true);
            ready.isReady(this, &ArenaLeagueTableContent::onTablesReady);
            return;
        }
        onTablesReady();
    }

    void stopWaiting() {
        // A table can be destroyed while this page still holds a reference to it, so it is asked
        // before being told to drop the listener. The reference is let go in either case.
        if (_table && !_table->destroyed())
            _table->stopListening(this);
        _table = nullptr;
    }

    /// What shows: the day buttons, the pages, the rows and the spinner.
    void showState(bool days, bool pages, bool rows, bool spinner) {
        button_current->graphics()->setVisible(days);
        button_old->graphics()->setVisible(days);
        paginator_bottom->graphics()->setVisible(pages);
        list_clip->graphics()->setVisible(rows);
        _spinner->graphics()->setVisible(spinner);
        // The "empty" text is hidden in every state, so a caller that wants it has to show it
        // after this call, as onTablesReady does.
        tf_no_group->graphics()->setVisible(false);
    }

    void onTablesReady() {
        // Lets go of the table shown before, so that its later updates no longer reach this page
        // once _table points to another one.
        stopWaiting();
        ArenaModel& model = arena().model();
        _table = model.getTable(_day)->getLeagueTable(_league);
        // No table for this league on this day: the day buttons stay, so that the player can turn
        // to the other day, and the "empty" text takes the place of the rows.
        if (!_table) {
            showState(true, false, false, false);
            tf_no_group->graphics()->setVisible(true);
            return;
        }
        showState(true, true, false, false);
        paginator_bottom->setPages(_table->groupCount, *button_template);
        // In the player's own league the page opens on their group. A group number of 0 becomes 1,
        // since groups count from 1; a group number of 3 selects page 2 below.
        if (_league == model.leagueId())
            _group = std::max(1, model.groupNum());
        paginator_bottom->select(_group - 1);
        // Called outright because the selection above is not sure to be reported: the first
        // selection of page 0 is silent. When it is reported, onPage has already loaded the same
        // group and this second call repeats the load, which is why loadGroup drops its listener
        // before adding it.
        loadGroup();
    }

    void onPage(int index) {
        // The paginator sends -1 when new pages clear an old selection. It names no group;
        // onTablesReady selects a real page straight afterwards.
        if (index == -1)
            return;
        // Pages count from 0 and groups from 1, so page 2 loads group 3.
        _group = index + 1;
        Stash::click("onGroupChange", _stashParams, Json::object({{"group", toText(_group)}}));
        loadGroup();
    }

    // Shows the group in _group, at once if its rows are ready. If not, it leaves the spinner up
    // and listens to the table, and onGroupUpdate completes the work.
    void loadGroup() {
        // A table that a reset took away hands out nothing; the next choice asks for the tables anew.
        ArenaLeagueTableGroup* group = _table ? _table->getGroupData(_group) : nullptr;
        if (!group) {
            showState(true, false, false, false);
            return;
        }
        if (group->ready().isReady()) {
            putRows(group->getList());
            showState(true, true, true, false);
            return;
        }
        showState(true, true, false, true);
        // Drops this page's earlier subscription before adding a new one, so that stepping through
        // several groups that are still loading does not make one update arrive several times.
        _table->stopListening(this);
        _table->listenUpdates({this, &ArenaLeagueTableContent::onGroupUpdate});
    }

    void onGroupUpdate(int groupNum) {
        // The subscription covers the whole table, so updates arrive for groups that the player
        // has already left. Say groups 2 and 3 were opened in turn: the update for 2 is ignored
        // while _group is 3.
        if (groupNum != _group || !_table)
            return;
        ArenaLeagueTableGroup* group = _table->getGroupData(_group);
        if (!group)
            return;
        putRows(group->getList());
        DisplayObject* rows = list_clip->graphics();
        rows->setVisible(true);
        // The rows are hidden while the group loads. They are made visible at zero opacity before
        // the tween, so that they fade in instead of appearing at full strength first.
        rows->setAlpha(0);
        tween(rows, 0.3)->fadeTo(1);
        _spinner->graphics()->setVisible(false);
    }

    // Fills the list and records the view. The recorded name is put together from _league, _day
    // and _group, so these must already describe the rows passed in; for group 2 it ends in
    // "_group_2".
    void putRows(const std::vector<ArenaLeagueTableData>& rows) {
        list_clip->list->setItems(rows);
        Stash::click(
            concat("onTableUpdate_league_", _league->toString(), "_day_", _day->alias, "_group_", _group),
            _stashParams);
    }

    RsxGameAsset* _asset;
    // Null until the first tab is shown.
    const ArenaLeagueId* _league = nullptr;
    const ArenaLeagueDay* _day = nullptr;
    // Counts from 1, one ahead of the paginator's page.
    int _group = 1;
    // The table that is shown or listened to; null before the first load and when the chosen
    // league has no table for the day.
    Ref<ArenaLeagueTable> _table;
    Ref<SpinnerSprite> _spinner;
    PopupStashEventParams _stashParams;
};

class ArenaLeaguesTablePopupClip : public PopupClipBase {
public:
    Child<TabsClip> tabs{this, "tabs"};
};

/// The standings: a tab a playable league, today's or yesterday's groups, the player's own group first.
class ArenaLeagueTableWindow : public AssetPopup<ArenaLeaguesTablePopupClip> {
public:
    ArenaLeagueTableWindow()
        : AssetPopup(nullptr, "dialog_arena_league_top.rsx", "dialog_arena_top",
                     ArenaLeagueTablePopup::WINDOW_NAME) {
        setBgData(leagueBackground());
        addRequiredAsset("arena_league_icons.rsx");
    }

    void dispose() override {
        // The content exists only once build has run, and a popup may be disposed of before that.
        if (_content)
            _content->destroy();
        AssetPopup::dispose();
    }

private:
    void build() override {
        clip->setTitle(translate("ARENA_LEAGUE_TABLES_TITLE"));
        clip->tabs->tabFactory = [this] {
            return asset()->create<ArenaLeagueTablePopupSideTab>("dialog_side_tab_longA");
        };
        clip->tabs->setTabsLayout(Layout::vertical(4));
        _content = asset()->create<ArenaLeagueTableContent>("common_tables_tab", asset());
        // Set before any tab is selected, because the content's show records a click with these
        // parameters.
        _content->setStashParams(stashParams());
        const std::vector<const ArenaLeagueDescription*>& leagues = arena().lib().getAll();
        // Walks the library's list from its end, so the last league there gets the first tab.
        // Leagues that the filter rejects get none.
        for (auto league = leagues.rbegin(); league != leagues.rend(); ++league) {
            if (!ArenaLeaguePlayableFilter::playableLeagueFilter().isCompatible(**league))
                continue;
            const auto tab = make<ArenaLeagueTableTabData>(**league);
            // Every tab is given the same content object. Switching tabs therefore does not build
            // a page: it calls show on this one with another league.
            clip->tabs->addTab(tab, _content);
            // Opens the window on the player's own league. The tab has to be added before it can
            // be selected, and the loop goes on to add the remaining ones.
            if ((*league)->id == arena().model().leagueId())
                clip->tabs->selectTab(tab);
        }
    }

    Ref<ArenaLeagueTableContent> _content;
};

// The log.

class ArenaLeagueLogDayTitleVO : public Object {
public:
    ArenaLeagueLogDayTitleVO(std::string title, const ArenaLeagueId* leagueId)
        : title(std::move(title)), leagueId(leagueId) {}

    const std::string title;
    const ArenaLeagueId* const leagueId;
};

class ArenaLeagueLogItemRendererClip : public GuiClipNestedContainer {
public:
    Child<ClipButton> btn_camera{this, "btn_camera"};
    Child<ClipButton> btn_info{this, "btn_info"};
    Child<ClipButton> btn_chat{this, "btn_chat"};
    Child<GuiClipContainer> clan_icon{this, "clan_icon"};
    Child<ClipLabel> tf_nickname{this, "tf_nickname"};
    Child<ClipLabel> tf_date{this, "tf_date"};
    Child<ClipLabel> tf_points{this, "tf_points"};
    Child<ClipLabel> tf_attack_victory{this, "tf_attack_victory"};
    Child<ClipLabel> tf_attack_defeat{this, "tf_attack_defeat"};
    Child<ClipLabel> tf_defence_victory{this, "tf_defence_victory"};
    Child<ClipLabel> tf_defence_defeat{this, "tf_defence_defeat"};
    Child<ClipSprite> helmet{this, "helmet"};
    Child<GuiClipLayoutContainer> portrait{this, "portrait"};
};

class ArenaLeagueLogItemDayClip : public GuiClipNestedContainer {
public:
    Child<GuiClipImage> icon{this, "icon"};
    // The date takes its own width, so that the league's shield and the date stand centred as one.
    Child<ClipLabel> tf_title{this, "tf_title", make<ClipLabel>(true)};
    // Declared after icon and tf_title on purpose: members are initialised in the order of
    // declaration, and this initialiser already uses those two.
    Child<ClipLayout> layout_title{this, "layout_title",
                                   ClipLayout::horizontalMiddleCentered(6, icon, tf_title)};
};

class ArenaLeagueLogItemResultClip : public GuiClipNestedContainer {
public:
    // The day's points stand centred with their label and helmet, whatever their width.
    Child<ClipLabel> tf_result{this, "tf_result", make<ClipLabel>(true)};
    Child<ClipLabel> tf_points{this, "tf_points", make<ClipLabel>(true)};
    Child<ClipSprite> helmet_icon{this, "helmet_icon"};
    // Has to stay below the three members that its initialiser takes, for they must be constructed
    // first.
    Child<ClipLayout> layout_points{
        this, "layout_points", ClipLayout::horizontalMiddleCentered(6, tf_result, tf_points, helmet_icon)};
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<ClipLabel> tf_decider{this, "tf_decider"};
};

// Gives the league's translated name, or an empty string for an id that the library does not know.
// The suffix is added to the translation key, not to the text, so "_IN" picks a separate
// translation of the name.
std::string leagueName(const ArenaLeagueId* id, const char* suffix = "") {
    const ArenaLeagueDescription* league = arena().lib().byId(id);
    return league ? translate(league->nameKey() + suffix) : "";
}

/// One row of the log, whichever of its three kinds.
class ArenaLeagueLogItemRenderer : public ListItemRenderer<Ref<Object>> {
public:
    Signal<ArenaLogEntryVOProxy&> signal_select;
    Signal<ArenaLogEntryVOProxy&> signal_info;
    Signal<ArenaLogEntryVOProxy&> signal_chat;

    explicit ArenaLeagueLogItemRenderer(RsxGameAsset* asset) : _asset(asset) {}

protected:
    void commitData() override {
        // A list may hand a renderer a row of another kind than before, so the old kind's clip is
        // taken off first. The three clips stay in their members and are reused when their kind
        // comes round again. A row of an unknown type leaves the renderer empty.
        removeChildren();
        if (const auto* day = as<ArenaLeagueLogDayTitleVO>(data()))
            showDay(*day);
        else if (const auto* result = as<ArenaLegueLogDayResult>(data()))
            showResult(*result);
        else if (const auto battle =
                     Ref<ArenaBattleResultValueObject>(as<ArenaBattleResultValueObject>(data())))
            showBattle(battle);
    }

private:
    void showDay(const ArenaLeagueLogDayTitleVO& day) {
        if (!_day)
            _day = _asset->create<ArenaLeagueLogItemDayClip>("day_title_renderer");
        _day->tf_title->setText(day.title);
        if (const ArenaLeagueDescription* league = arena().lib().byId(day.leagueId))
            GameImage::from(_day->icon.get()).setUsePreloader(false).setImage(league->icon);
        addChild(_day->graphics());
    }

    void showResult(const ArenaLegueLogDayResult& result) {
        if (!_result) {
            _result = _asset->create<ArenaLeagueLogItemResultClip>("day_result_renderer");
            _result->tf_result->setText(translate("ARENA_LEAGUE_LOG_DAY_RESULT"));
        }
        _result->tf_points->setText(NumberUtils::numberToString(result.points));
        _result->tf_place->setText(Translate::translateArgs("ARENA_LEAGUE_LOG_DAY_PLACE", result.place,
                                                            leagueName(result.oldLeague)));
        // The id after the day is compared with the one before. Equal ids give the text for
        // staying, any other pair the text for moving, and each text has its own form of the
        // league's name.
        _result->tf_decider->setText(result.newLeague == result.oldLeague
                                         ? Translate::translateArgs("ARENA_LEAGUE_LOG_DECISION_SAME",
                                                                    leagueName(result.newLeague, "_STAYL"))
                                         : Translate::translateArgs("ARENA_LEAGUE_LOG_DECISION_PROMOTION",
                                                                    leagueName(result.newLeague, "_IN")));
        addChild(_result->graphics());
    }

    void showBattle(const Ref<ArenaBattleResultValueObject>& entry) {
        // Everything that stays the same from battle to battle is set up here, once for each
        // renderer; what depends on the entry follows below the block.
        if (!_battle) {
            _battle = _asset->create<ArenaLeagueLogItemRendererClip>("dialog_arena_log_item");
            _avatar = PlayerPortraitClip::create();
            // Brings the portrait from 96 units to 72, a scale of 0.75.
            _avatar->graphics()->setScale(72.0 / 96);
            _battle->portrait->layoutGroup()->addChild(_avatar->graphics());
            _battle->tf_defence_victory->setText(translate("UI_POPUP_ARENA_LOG_DEFENCE_VICTORY"));
            _battle->tf_defence_defeat->setText(translate("UI_POPUP_ARENA_LOG_DEFENCE_DEFEAT"));
            _battle->tf_attack_victory->setText(translate("UI_POPUP_ARENA_LOG_ATTACK_VICTORY"));
            _battle->tf_attack_defeat->setText(translate("UI_POPUP_ARENA_LOG_ATTACK_DEFEAT"));
            // The handlers are added once but read _proxy at the time of the click, so they report
            // the battle now shown and not the one for which the clip was built.
            _battle->btn_camera->signal_click.add(this, [this] { signal_select.dispatch(*_proxy); });
            _battle->btn_info->signal_click.add(this, [this] { signal_info.dispatch(*_proxy); });
            _battle->btn_chat->signal_click.add(this, [this] { signal_chat.dispatch(*_proxy); });
        }
        _proxy = ArenaLogEntryVOProxy::create(entry, GameModel::player());
        // A battle goes to the clan's chat, so only a member has the button.
        _battle->btn_chat->graphics()->setVisible(GameModel::player().clan->clan() != nullptr);
        const bool defence = _proxy->isDefensiveBattle();
        const bool won = _proxy->win();
        // Exactly one of these four labels is visible. A lost defence, for example, has defence
        // true and won false, which leaves tf_defence_defeat alone.
        _battle->tf_defence_victory->graphics()->setVisible(defence && won);
        _battle->tf_defence_defeat->graphics()->setVisible(defence && !won);
        _battle->tf_attack_victory->graphics()->setVisible(!defence && won);
        _battle->tf_attack_defeat->graphics()->setVisible(!defence && !won);
        const UserInfo* user = _proxy->displayedUser();
        // A missing user and an empty nickname both show as a question mark.
        _battle->tf_nickname->setText(user && !user->nickname().empty() ? user->nickname() : "?");
        _avatar->setData(user);
        showClanIcon(*_battle->clan_icon, user, 36);
        _battle->tf_points->setText(toText(entry->source["result"]["pointsDelta"].asInt()));
        // The points and their helmet belong to attacks; on a defence the text is still written,
        // but both are hidden.
        _battle->tf_points->graphics()->setVisible(!defence);
        _battle->helmet->graphics()->setVisible(!defence);
        _battle->tf_date->setText(logTimeAgo(entry->endTime));
        addChild(_battle->graphics());
    }

    RsxGameAsset* _asset;
    Ref<ArenaLeagueLogItemDayClip> _day;
    Ref<ArenaLeagueLogItemResultClip> _result;
    Ref<ArenaLeagueLogItemRendererClip> _battle;
    Ref<PlayerPortraitClip> _avatar;
    Ref<ArenaLogEntryVOProxy> _proxy;
};

class ArenaLeagueLogPopupClip : public PopupClipBase {
public:
    Child<GameScrolledListClip> list_clip{this, "list_clip"};
    Child<ClipLabel> tf_no_log{this, "tf_no_log"};
};

/// The player's league history by day: a title for each day, its battles, and the result of a finished one.
class ArenaLeagueLogWindow : public AssetPopup<ArenaLeagueLogPopupClip>, public IEscClosable {
public:
    ArenaLeagueLogWindow()
        : AssetPopup(nullptr, "dialog_arena_logs.rsx", "dialog_arena_league_logs",
                     ArenaLeagueLogPopup::WINDOW_NAME) {
        setBgData(leagueBackground());
        addRequiredAsset("arena_league_icons.rsx");
    }

    void dispose() override {
        // The log belongs to the arena's model, not to this window, so a subscription left behind
        // would call into a window that is gone.
        arena().model().log().updateLog.removeAll(this);
        AssetPopup::dispose();
    }

private:
    void build() override {
        clip->setTitle(translate("ARENA_LEAGUE_LOG_TITLE"));
        GameScrolledList& list = *clip->list_clip->list;
        list.setLayout(Layout::vertical(10).aligned(HAlign::Center).padded({.top = 20, .bottom = 20}));
        // The factory runs for each renderer that the list makes, so every row has its signals
        // joined to this window. The signals carry the battle's proxy, which spares the window
        // from knowing which row was clicked.
        list.setItemRendererFactory([this] {
            auto row = make<ArenaLeagueLogItemRenderer>(asset());
            row->signal_select.add(this, &ArenaLeagueLogWindow::action_replay);
            row->signal_info.add(this, &ArenaLeagueLogWindow::action_showInfo);
            row->signal_chat.add(this, &ArenaLeagueLogWindow::action_sendReplay);
            return row;
        });
        clip->tf_no_log->setText(translate("UI_DIALOG_ARENA_LOG_EMPTY"));
        clip->tf_no_log->graphics()->setVisible(false);
        _spinner = SpinnerSprite::create();
        _spinner->graphics()->setPosition(width() / 2, height() / 2);
        addChild(Ref<DisplayObject>(_spinner->graphics()));
        _spinner->play();
        // The subscription starts once the log is ready, and the first build follows at once.
        // Until then the spinner shows and the "empty" text stays hidden, since it is not yet
        // known whether there are entries.
        arena().model().log().getLogReady().isReady(this, [this] {
            arena().model().log().updateLog.add(this, &ArenaLeagueLogWindow::buildRows);
            buildRows();
        });
    }

    void buildRows() {
        // A copy of the model's list, so the titles added below never get into the log itself.
        std::vector<Ref<Object>> rows = arena().model().log().getLog();
        // Taken before the titles go in: even an empty log ends up with one row, today's title.
        const bool empty = rows.empty();
        const int64_t now = serverNow();
        auto title = [now](int daysBack) { return DateFormatter::DDMMYYYY(now - 86400 * daysBack); };
        int days = 0;
        const ArenaLegueLogDayResult* first = nullptr;
        // Runs from the newest row back. A result closes its day, so what follows it belongs to
        // the next day and gets a title right after it. Take battle A, result 1, battle B, result
        // 2, battle C: today's title goes after result 2 and yesterday's after result 1. The date
        // counts back one day for each result met, and the league is the one that the result led
        // to.
        for (auto row = rows.end(); row != rows.begin();) {
            --row;
            if (const auto* result = as<ArenaLegueLogDayResult>(*row)) {
                // Inserting may move the vector's storage, so the loop goes on from the iterator
                // that insert returns. One step back from the new title is the result just
                // handled, and the next turn moves on to the row before it.
                row = rows.insert(row + 1, make<ArenaLeagueLogDayTitleVO>(title(days++), result->newLeague)) -
                      1;
                first = result;
            }
        }
        // The oldest day has no result before it to give it a title, so it gets one at the front.
        // Its league is the one held before the earliest result. With no result at all, days is
        // still 0 and this is today's title with the player's present league.
        rows.insert(rows.begin(), make<ArenaLeagueLogDayTitleVO>(
                                      title(days), first ? first->oldLeague : arena().model().leagueId()));
        GameScrolledList& list = *clip->list_clip->list;
        // Oldest first, the log opens at its foot, on today's battles. New rows scroll a list back to its
        // start, so a rebuild puts the view back: at the foot while it stood there, else where it was.
        const bool atFoot = !_opened || list.isLowestPosition();
        // Read before setItems, which sends the list back to its start.
        const double position = list.verticalScrollPosition();
        list.setItems(rows);
        if (atFoot)
            list.scrollToDisplayIndex(list.length() - 1);
        else
            list.scrollToPosition(UNSET, position);
        _opened = true;
        clip->tf_no_log->graphics()->setVisible(empty);
        _spinner->graphics()->setVisible(false);
    }

    /// Watched from the player's own side, one at a time.
    void action_replay(ArenaLogEntryVOProxy& entry) {
        // While a replay request is unanswered further clicks do nothing, so two replays cannot
        // start over each other.
        if (_replay && !_replay->isAnswered())
            return;
        const Ref<ArenaBattleResultValueObject> battle = entry.sourceRef();
        // The mission commands tell the player of a replay that is gone.
        _replay = core().commandManager->mission->battleGetReplay(battle->replayId, GameModel::player().id());
        // The handler holds the battle by its own reference, because the row and its proxy may
        // have moved on to another entry by the time the answer comes.
        _replay->onComplete(nullptr, [battle](CommandBattleGetReplay& command) {
            const Json record = command.body()["replay"];
            if (!record.hasValue())
                return;
            const auto expectant =
                make<BattleExpectant>(&DataStorage::battleConfig().ofRecord(record, "pvp"));
            // The battle counts as defensive when the record's typeId is the player for whom the
            // replay was requested.
            expectant->setAttacker(battle->attacker)
                ->setDefender(battle->defender)
                ->setIsDefensiveBattle(record["typeId"].asString() == command.playerId);
            // The record is handed over last, once the expectant knows both sides and the thread
            // has its closing handler, so nothing that the data sets off can run ahead of them.
            const auto thread = make<ReplayBattleThread>(expectant);
            thread->onComplete.addOnce(nullptr, [] { closeBattleScreen(); });
            expectant->setData(record);
        });
    }

    void action_sendReplay(ArenaLogEntryVOProxy& entry) {
        make<SendReplayPopUpMediator>(GameModel::player(), entry.source().replayId)
            ->open(stashClick("arena_log_send_replay"));
    }

    /// Re-runs the battle unseen and shows its statistics, or its teams when it ends otherwise here, as the
    /// classic log does.
    void action_showInfo(ArenaLogEntryVOProxy& entry) {
        // This is the entry's stored source record, so unlike action_replay no request for a
        // replay is made here.
        const Json& record = entry.source().source;
        ArenaLogPopupMediator::showStatistics(
            Ref<ArenaLogEntryVOProxy>(&entry),
            BattlePresets::replay(DataStorage::battleConfig().ofRecord(record, "pvp"), true));
    }

    Ref<SpinnerSprite> _spinner;
    Ref<CommandBattleGetReplay> _replay;
    // False until the first build, which goes to the foot of the list whatever position the list
    // reports.
    bool _opened = false;
};

// The rules.

class ArenaLeagueInfoClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_league_name{this, "tf_league_name"};
    Child<ClipLabel> tf_league_players_count{this, "tf_league_players_count"};
    Child<ClipLabel> tf_league_groups_count{this, "tf_league_groups_count"};
    Child<GuiClipImage> back{this, "back"};
    Child<GuiClipImage> icon{this, "icon"};

    // Fills one league's panel. A groupSize of 0 means no limit and shows a fixed text; otherwise
    // the number of players is that of all groups together, so 4 groups of 50 read as 200.
    void setupLeague(const ArenaLeagueDescription& league) {
        tf_league_name->setText(translate("ARENA_LEAGUE_RULES_LEAGUENAME_" + toUpper(league.ident)));
        tf_league_players_count->setText(
            league.groupSize == 0
                ? translate("ARENA_LEAGUE_SIZE_UNLIMITED")
                : Translate::translateArgs("ARENA_LEAGUE_SIZE", league.groupSize * league.groupCount));
        tf_league_groups_count->setText(
            Translate::translateArgs("ARENA_LEAGUE_GROUPCOUNT", league.groupCount));
        back->image()->setColor(league.flagColor);
        GameImage::from(icon.get()).setUsePreloader(false).setImage(league.icon);
        // The player's own league glows in its flag colour; for the others the filter is set to
        // null, which clears it.
        icon->image()->setFilter(league.id == arena().model().leagueId()
                                     ? Ref<Filter>(make<GlowFilter>(league.flagColor, 3, 20, 0.8))
                                     : nullptr);
    }
};

class ArenaRulesPrizeBlockClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_rewards_title{this, "tf_rewards_title"};
    Child<GuiClipLayoutContainer> layout_prize{this, "layout_prize"};
};

class LeagueRewardLine : public GuiClipNestedContainer {
public:
    Child<InventoryItemIcon> icon{this, "icon"};
    Child<ClipLabel> tf_amount{this, "tf_amount"};
};

// Its panel_provider makes the single reward lines inside this row. The content clip has a member
// of the same name, which makes whole rows of this type.
class ArenaRulesPlaceRewardClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<GuiClipLayoutContainer> reward_layout{this, "reward_layout"};
    Child<ClipDataProvider> panel_provider{this, "panel_provider"};
};

class ArenaRulesIconRewardClip : public GuiClipNestedContainer {
public:
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<ClipLabel> tf_league{this, "tf_league"};
    Child<ClipLabel> tf_place{this, "tf_place"};
};

// Splits the rewards of a place between two blocks: addRow leaves out the items for which this is
// true, and addBorderRow takes up just those.
bool isBorder(const InventoryItem& item) {
    return AvatarBorderOnlyFilter::isCompatible(item);
}

class ArenaLeaguesRulesContentClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_rules{this, "tf_rules"};
    Child<ClipLabel> tf_rewards{this, "tf_rewards"};
    Child<AutoSizeLabel> tf_full_rules{this, "tf_full_rules", make<AutoSizeLabel>(true)};
    Children<ArenaLeagueInfoClip> league_info{this, "league_info"};
    Child<GuiClipLayoutContainer> layout{this, "layout"};
    Child<ClipDataProvider> prize_panel_provider{this, "prize_panel_provider"};
    Child<ClipDataProvider> panel_provider{this, "panel_provider"};
    Child<ClipDataProvider> icon_prize_provider{this, "icon_prize_provider"};

    void setNode(const Node& node) override {
        // The base call comes first, since the lines after it work on the members and children
        // that the node fills in.
        GuiClipNestedContainer::setNode(node);
        setBrief(translate("ARENA_LEAGUE_RULES_BRIEFTEXT"));
        setFullRules(translate("ARENA_LEAGUE_RULES_FULLTEXT"));
        tf_rewards->setText(translate("ARENA_LEAGUE_RULES_REWARD"));
        const std::vector<const ArenaLeagueDescription*>& leagues = arena().lib().getAll();
        size_t panel = 0;
        // Puts the playable leagues into the panels that the clip has, in the library's order.
        // Leagues beyond the last panel are passed over, and the loop after this one hides the
        // panels that are left without a league.
        for (const ArenaLeagueDescription* league : leagues)
            if (ArenaLeaguePlayableFilter::playableLeagueFilter().isCompatible(*league) &&
                panel < league_info.size())
                league_info[panel++]->setupLeague(*league);
        for (; panel < league_info.size(); ++panel)
            league_info[panel]->graphics()->setVisible(false);
        // The blocks and their rows grow the list downwards: the clip's empty columns would keep them out of
        // it.
        layout->layoutGroup()->setHeight(UNSET);
        layout->layoutGroup()->setLayout(Layout::vertical(10).aligned(HAlign::Center));
        std::vector<Ref<ArenaRulesPrizeBlockClip>> blocks;
        // Titles are numbered from 1 to 6 but the blocks are indexed from 0, so blocks[0] has
        // title 1 and blocks[5] title 6. The rows below rely on there being six and on this order:
        // borders, win, loss, defence, daily and place rewards.
        for (int number = 1; number <= 6; ++number) {
            const Ref<ArenaRulesPrizeBlockClip> block =
                prize_panel_provider->create<ArenaRulesPrizeBlockClip>();
            block->tf_rewards_title->setText(translate(concat("ARENA_LEAGUE_RULES_PRIZE_TEXT_", number)));
            block->layout_prize->layoutGroup()->setHeight(UNSET);
            block->layout_prize->layoutGroup()->setLayout(Layout::vertical(6).aligned(HAlign::Center));
            layout->layoutGroup()->addChild(block->graphics());
            blocks.push_back(block);
        }
        for (auto league = leagues.rbegin(); league != leagues.rend(); ++league) {
            const std::string name = translate((*league)->nameKey());
            // Some rewards are optional. A missing one is passed as null, for which addRow adds
            // nothing, so that league has no row in the block.
            addRow(*blocks[1], name, (*league)->winReward ? &*(*league)->winReward : nullptr, false);
            addRow(*blocks[2], name, &(*league)->looseReward, false);
            addRow(*blocks[3], name, (*league)->defReward ? &*(*league)->defReward : nullptr, false);
            addRow(*blocks[4], name, (*league)->dailyReward ? &*(*league)->dailyReward : nullptr, false);
            // One place reward can feed two blocks. Suppose a place gives coins and an avatar
            // border: the coins go into a row of blocks[5], and the border into blocks[0] on the
            // player's portrait.
            for (const auto& [place, reward] : (*league)->placeReward()) {
                const std::string placeText = Translate::translateArgs("ARENA_LEAGUE_MAIN_DESC_PLACE", place);
                addRow(*blocks[5], placeText, &reward, true);
                addBorderRow(*blocks[0], name, placeText, reward);
            }
        }
        _blocks = std::move(blocks);
    }

private:
    /// The brief takes the height of its lines, not of the most that the clip makes room for.
    void setBrief(std::string text) {
        ClipLabel& brief = *tf_rules;
        // The asset height is what the clip sets aside for the text, while height, read after
        // validate, is what the lines really take. If the brief stands at 10 with 100 set aside
        // and fills 60, the bottom moves from 110 to 70, and a child drawn at 120 goes up to 80.
        const double drawnBottom = brief.y() + brief.assetHeight();
        brief.setText(std::move(text));
        brief.validate();
        closeUp(drawnBottom, brief.y() + brief.height());
    }

    /// The plate takes the text's height.
    void setFullRules(std::string text) {
        DisplayObject* plate = tf_full_rules->graphics();
        // Measured before the text is set, because the plate's height changes with it. A longer
        // text gives a lower bottom, and closeUp then moves the children down instead of up.
        const double drawnBottom = plate->y() + plate->height();
        tf_full_rules->setText(std::move(text));
        closeUp(drawnBottom, plate->y() + plate->height());
    }

    /// What the clip drew beneath a bottom that has moved moves by as much.
    void closeUp(double drawnBottom, double bottom) {
        for (const Ref<DisplayObject>& child : container()->children())
            if (child->y() >= drawnBottom)
                child->setY(child->y() + bottom - drawnBottom);
    }

    // Adds one line of a block, a name with its reward's items. Nothing is added for a null
    // reward, nor for one that has no items left once the borders are taken out, so a block never
    // shows a name without a reward.
    void addRow(ArenaRulesPrizeBlockClip& block, const std::string& name, const ResourceListData* reward,
                bool noBorders) {
        if (!reward)
            return;
        InventoryItemList items = reward->outputDisplay();
        if (noBorders)
            std::erase_if(items, [](const Ref<InventoryItem>& item) { return isBorder(*item); });
        if (items.empty())
            return;
        const Ref<ArenaRulesPlaceRewardClip> row = panel_provider->create<ArenaRulesPlaceRewardClip>();
        row->tf_place->setText(name);
        row->reward_layout->layoutGroup()->setLayout(
            Layout::horizontal(8).aligned(HAlign::Right, VAlign::Middle));
        for (const Ref<InventoryItem>& item : items) {
            const Ref<LeagueRewardLine> line = row->panel_provider->create<LeagueRewardLine>();
            line->icon->setItem(*item);
            line->tf_amount->setText(NumberUtils::numberToString(item->amount()));
            row->reward_layout->layoutGroup()->addChild(line->graphics());
        }
        block.layout_prize->layoutGroup()->addChild(row->graphics());
        // The block receives just the row's graphics; the clip object itself is kept here for as
        // long as the content lives.
        _rows.push_back(row);
    }

    // Shows the border of a place reward on the player's own portrait, so they see how it would
    // look. It stops at the first border, so a reward gives at most one such row, and none if it
    // has no border.
    void addBorderRow(ArenaRulesPrizeBlockClip& block, const std::string& league, const std::string& place,
                      const RewardData& reward) {
        for (const Ref<InventoryItem>& item : reward.outputDisplay()) {
            if (!isBorder(*item))
                continue;
            const Ref<ArenaRulesIconRewardClip> row = icon_prize_provider->create<ArenaRulesIconRewardClip>();
            row->tf_league->setText(league);
            row->tf_place->setText(place);
            row->portrait->setData(GameModel::player().getUserInfo().get());
            // Comes after setData, so that the border on offer is put on the portrait once the
            // player's own data is in place.
            row->portrait->setBorder(item->item()->id);
            block.layout_prize->layoutGroup()->addChild(row->graphics());
            _icons.push_back(row);
            return;
        }
    }

    std::vector<Ref<ArenaRulesPrizeBlockClip>> _blocks;
    std::vector<Ref<ArenaRulesPlaceRewardClip>> _rows;
    std::vector<Ref<ArenaRulesIconRewardClip>> _icons;
};

class ArenaLeaguesRulesPopupClip : public PopupClipBase {
public:
    Child<GameScrolledContainerClip> list_clip{this, "list_clip"};
};

/// The leagues, their rules and every reward that they give.
class ArenaLeaguesRulesWindow : public AssetPopup<ArenaLeaguesRulesPopupClip> {
public:
    ArenaLeaguesRulesWindow() : AssetPopup(nullptr, "dialog_arena_rules.rsx", "dialog_arena_rules") {
        setBgData(leagueBackground());
        addRequiredAsset("arena_league_icons.rsx");
    }

private:
    // The content lays itself out as it is created, so all that is left is to centre it in a group
    // and put that group into the scroll container's view port.
    void build() override {
        clip->setTitle(translate("ARENA_LEAGUE_RULES_TITLE"));
        _content = asset()->create<ArenaLeaguesRulesContentClip>("arena_rules_content");
        auto group = make<LayoutGroup>(Layout::vertical(0).aligned(HAlign::Center));
        group->addChild(_content->graphics());
        clip->list_clip->scrollContainer->setLayout(Layout::vertical());
        clip->list_clip->scrollContainer->viewPort().addChild(group);
    }

    Ref<ArenaLeaguesRulesContentClip> _content;
};

} // namespace

void ArenaLeagueTablePopup::show(const PopupStashEventParams& source) {
    openPopup<ArenaLeagueTableWindow>(source);
}

void ArenaLeagueLogPopup::show(const PopupStashEventParams& source) {
    openPopup<ArenaLeagueLogWindow>(source);
}

void ArenaLeaguesRulesPopup::show(const PopupStashEventParams& source) {
    openPopup<ArenaLeaguesRulesWindow>(source);
}

} // namespace velmora
