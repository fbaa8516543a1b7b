/*
 * Shows the war's league tables and the rewards of its leagues, in three windows. The tables
 * window works through a mediator that asks the server for the clan's standing and for a top list,
 * and redraws on the mediator's signals. The second window lists the rewards of all leagues from
 * static data, and the third, `ClanWarRewardsPopup`, loads its own asset and shows them one league
 * at a time. Tabs and lists share the league order of the static data as their index, and both
 * rewards windows draw the same card.
 */
#include "features/clan_war/ui/leagues.h"

#include "base/translate.h"
#include "controls/layout.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_widgets.h"
#include "features/clan_war/model/clan_war_commands.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "features/clan_war/ui/war/war_map.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/data/data_storage.h"
#include "game/data/reward.h"
#include "game/player/player.h"
#include "game/server/command.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/tabs.h"
#include "game/ui/widgets/toggle_group.h"

namespace velmora {

namespace {

using Translate::translate;
using Translate::translateArgs;

// Gives pointers into the static data's own list, in its order. The leagues are not copied, so the
// pointers hold only as long as that list does.
std::vector<const ClanWarLeagueDescription*> allLeagues() {
    std::vector<const ClanWarLeagueDescription*> leagues;
    for (const ClanWarLeagueDescription& league : DataStorage::clanWar().getLeaguesList())
        leagues.push_back(&league);
    return leagues;
}

/// Where the first places of the league go up at the season's turn: the league of the id before its own. Null
/// for the highest league, from which nobody goes up.
const ClanWarLeagueDescription* leagueAbove(const ClanWarLeagueDescription& league) {
    const auto& leagues = DataStorage::clanWar().getLeaguesList();
    // A lower id is a higher league: id 3 looks for id 2, and id 1 looks for id 0, which gives
    // null when no league has it.
    const auto found = std::ranges::find(leagues, league.id - 1, &ClanWarLeagueDescription::id);
    return found == leagues.end() ? nullptr : &*found;
}

std::string leagueName(int id) {
    return translate(concat("LIB_CLANWAR_LEAGUE_NAME_", id));
}

} // namespace

const LeagueLeaderBoardType* LeagueLeaderBoardType::valueOf(std::string_view alias) {
    return interned<LeagueLeaderBoardType>(alias);
}

const LeagueLeaderBoardType* LeagueLeaderBoardType::PREVIOUS_WEEK() {
    return valueOf("previousWeek");
}

const LeagueLeaderBoardType* LeagueLeaderBoardType::CURRENT_WEEK() {
    return valueOf("currentWeek");
}

const LeagueLeaderBoardType* LeagueLeaderBoardType::REWARDS() {
    return valueOf("rewards");
}

// The leagues.

ClanWarLeaguesPopupMediator::ClanWarLeaguesPopupMediator(Player& player) : ClanPopupMediatorBase(player) {
    // The standing is requested as soon as the mediator is made. Until the reply fills
    // `_leagueInfo`, the methods below give no text, 0 points and no place in the rating.
    clanWarCommands().clanWarLeagueInfo()->onClientExecute(this, [this](CommandClanWarLeagueInfo& command) {
        _leagueInfo = command.info();
        signal_leagueInfoUpdate.dispatch();
    });
}

std::vector<const ClanWarLeagueDescription*> ClanWarLeaguesPopupMediator::clanWarLeagues() const {
    return allLeagues();
}

ClanPrivateInfoValueObject* ClanWarLeaguesPopupMediator::playerClan() const {
    return player.clan->clan();
}

// Gives a position rather than an id, because the tabs are chosen by position: with ids 1, 2 and 3
// and the clan in league 2, it gives 1. A league that is not in the list gives 0, and so does an
// empty list, so the caller still has to check the range.
int ClanWarLeaguesPopupMediator::playerClanLeagueIndex() const {
    const auto leagues = clanWarLeagues();
    for (size_t index = 0; index < leagues.size(); ++index)
        if (leagues[index]->id == clanWarData().leagueId())
            return static_cast<int>(index);
    return 0;
}

void ClanWarLeaguesPopupMediator::action_getTop(const ClanWarLeagueDescription& league, bool currentFlag) {
    // The choice is stored before the request goes out, because `leagueText` and `leaguePoints`
    // read the week at once. `_rating` keeps the earlier table until the reply comes.
    _selectedLeague = &league;
    _currentWeek = currentFlag;
    clanWarCommands()
        .clanWarLeagueTop(league.id, currentFlag)
        ->onClientExecute(this, [this](CommandClanWarLeagueTop& top) {
            _rating = top.raiting();
            signal_ratingUpdate.dispatch();
        });
}

void ClanWarLeaguesPopupMediator::action_showRewardsPopup() {
    make<ClanWarLeaguesAndRewardsPopupMediator>(player)->open(stashClick("button_rewards"));
}

// The clan needs a current league for either week, and a place above 0 in the week that is shown.
// With `leagueId` 2, `position` 0 and `prevPosition` 4, it is in the previous week's rating but
// not in this week's.
bool ClanWarLeaguesPopupMediator::playerClanInRating() const {
    if (!_leagueInfo)
        return false;
    return _currentWeek ? _leagueInfo->leagueId > 0 && _leagueInfo->position > 0
                        : _leagueInfo->leagueId != 0 && _leagueInfo->prevPosition > 0;
}

// No value means that the standing has not arrived yet, which is not the same as the text for a
// clan without a league.
std::optional<std::string> ClanWarLeaguesPopupMediator::leagueText() const {
    if (!_leagueInfo)
        return std::nullopt;
    if (_currentWeek && _leagueInfo->leagueId > 0)
        return translateArgs("UI_DIALOG_CLAN_WAR_LEAGUES_CLAN_PLACE", leagueName(_leagueInfo->leagueId),
                             _leagueInfo->clanPlace);
    // In effect this serves the previous week alone: for the current week, a `leagueId` above 0
    // has already returned, and any other makes `playerClanInRating` false. It names the league of
    // that week, which may differ from today's: `prevLeague` 3 and `prevPosition` 5 give league 3,
    // place 5.
    if (playerClanInRating() && _leagueInfo->prevLeague > 0)
        return translateArgs("UI_DIALOG_CLAN_WAR_LEAGUES_CLAN_PLACE", leagueName(_leagueInfo->prevLeague),
                             _leagueInfo->prevPosition);
    return translate("UI_DIALOG_CLAN_WAR_LEAGUES_CLAN_NOT_IN_LEAGUE");
}

int ClanWarLeaguesPopupMediator::leaguePoints() const {
    if (!_leagueInfo)
        return 0;
    return _currentWeek ? _leagueInfo->points : _leagueInfo->prevPoints;
}

namespace {

class ClanWarTopRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<ClanFlagHolder> flag{this, "flag"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_points{this, "tf_points"};
};

// One row of the top list. The renderer keeps a single clip and refills it, so `commitData` has to
// set every field, or new data would leave parts of the former clan in the row.
class ClanWarTopRowRenderer : public ListItemRenderer<ClanWarRaitingData::Row> {
public:
    ClanWarTopRowRenderer() : _clip(popupTheme().create<ClanWarTopRowClip>("clan_war_top_row")) {
        addChild(_clip->graphics());
    }

private:
    void commitData() override {
        const ClanWarRaitingData::Row& row = data();
        _clip->tf_place->setText(toText(row.place));
        _clip->flag->setFlag(row.clan->icon(), 40);
        _clip->tf_name->setText(row.clan->title());
        _clip->tf_points->setText(toText(row.points));
    }

    Ref<ClanWarTopRowClip> _clip;
};

class ClanWarLeagueTablesPopupClip : public PopupClipBase {
public:
    Children<PopupSideTab> week{this, "week"};
    // Both labels have to be declared above `layout_side`: its initializer uses them, and members
    // are constructed in the order of their declaration.
    Child<ClipLabel> tf_league_text{this, "tf_league_text"};
    Child<ClipLabel> tf_league_points{this, "tf_league_points"};
    /// The league buttons, which the window puts in first, over the clan's place.
    Child<ClipLayout> layout_side{this, "layout_side",
                                  ClipLayout::vertical(10, tf_league_text, tf_league_points)};
    Child<GameScrolledListClip> list{this, "list"};
    Child<ClipButtonLabeled> button_rewards{this, "button_rewards"};
};

class ClanWarLeaguesPopup : public ThemePopup<ClanWarLeagueTablesPopupClip, ClanWarLeaguesPopupMediator> {
public:
    explicit ClanWarLeaguesPopup(ClanWarLeaguesPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_war_league_tables", "clan_war_leagues") {
        setBgData(clan_war::clanWarBackground(clan_war::ClanWarType::LOCAL));
    }

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_CLAN_WAR_LEAGUES_TITLE"));
        const auto tabs = mediator->tabs();
        // Stops at the smaller of the two counts, so neither the buttons nor the names of the
        // weeks are read past their end.
        for (size_t index = 0; index < clip->week.size() && index < tabs.size(); ++index) {
            clip->week[index]->setLabel(translate(concat("UI_CLAN_WAR_LEAGUES_", tabs[index])));
            _weeks->addItem(clip->week[index]);
        }
        const auto leagues = mediator->clanWarLeagues();
        for (size_t index = 0; index < leagues.size(); ++index) {
            const auto tab = popupTheme().create<PopupSideTab>("clan_war_league_tab");
            tab->graphics()->setName(concat("league$", index));
            tab->setLabel(leagues[index]->name());
            // League i goes in at place i and pushes the two labels down: with 3 leagues, they end
            // up at places 3 and 4.
            clip->layout_side->addChildAt(tab->graphics(), static_cast<int>(index));
            _leagueTabs->addItem(tab);
        }
        clip->button_rewards->initialize(translate("UI_CLAN_WAR_LEAGUES_REWARDS"),
                                         {mediator, &ClanWarLeaguesPopupMediator::action_showRewardsPopup});
        GameScrolledList& list = *clip->list->list;
        list.setLayout(Layout::vertical(4));
        list.setItemRendererFactory([] { return make<ClanWarTopRowRenderer>(); });
        // The standing and the table arrive from the server in no fixed order, so each has its own
        // signal and redraws only its own part.
        mediator->signal_leagueInfoUpdate.add(this, &ClanWarLeaguesPopup::showClan);
        mediator->signal_ratingUpdate.add(this, &ClanWarLeaguesPopup::showTop);
        const int league = mediator->playerClanLeagueIndex();
        // The index is 0 even for an empty list, where there is no tab to select.
        if (league >= 0 && league < std::ssize(leagues))
            _leagueTabs->setSelectedIndex(league);
        // The second week is this week's.
        if (_weeks->items().size() > 1)
            _weeks->setSelectedIndex(1);
        // Connected only after the first selections, which could otherwise each call `choose` and
        // ask the server for a table. The call below then makes the one first request.
        for (ToggleGroup* group : {_weeks.get(), _leagueTabs.get()})
            group->signal_updateSelectedItem.add(this, &ClanWarLeaguesPopup::choose);
        choose();
    }

    /// The table of the league and the week that the tabs have chosen.
    void choose() {
        const auto leagues = mediator->clanWarLeagues();
        const int league = _leagueTabs->selectedIndex();
        // With no league selected, no table is requested and the window stays as it is.
        if (league < 0 || league >= std::ssize(leagues))
            return;
        // Button 0 is the previous week. Every other index counts as the current week, a negative
        // one included.
        mediator->action_getTop(*leagues[league], _weeks->selectedIndex() != 0);
        // The clan's text and points come from data already held, so they change at once; the
        // table follows when its reply arrives.
        showClan();
    }

    void showClan() {
        // Until the standing arrives, the text is empty and the points read 0.
        clip->tf_league_text->setText(mediator->leagueText().value_or(""));
        clip->tf_league_points->setText(
            translateArgs("UI_CLAN_WAR_LEAGUES_POINTS", mediator->leaguePoints()));
    }

    void showTop() {
        // Without a rating the list is left untouched.
        if (mediator->rating())
            clip->list->list->setItems(mediator->rating()->top);
    }

    Ref<ToggleGroup> _weeks = make<ToggleGroup>();
    Ref<ToggleGroup> _leagueTabs = make<ToggleGroup>();
};

/// One division of a league: its places and what they get.
class ClanWarLeagueDivisionClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_division{this, "tf_division"};
    Child<RewardList> division_rewards{this, "division_rewards"};

    // The reward follows the places.
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        division_rewards->setLayout(division_rewards->layout().aligned(HAlign::Left, VAlign::Middle));
    }

    void setData(const ClanWarLeagueDivisionDescription& division) {
        // The places are shown just as the static data writes them, as text and not as numbers.
        tf_division->setText(
            translateArgs("UI_CLAN_WAR_LEAGUES_DIVISION", division.data["places"].asString()));
        division_rewards->setItems(RewardData(division.data["reward"]).outputDisplay());
    }
};

/// A league's rewards: how many go up, how many stay best, and what each division gets, a row each as the
/// static data has them.
class ClanWarLeagueRewardClip : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> bg{this, "bg"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_promotion{this, "tf_promotion"};
    Child<GuiClipLayoutContainer> layout_divisions{this, "layout_divisions"};

    // Takes both heights once, from the layout as it was made. `setData` always starts from these,
    // so a card that is filled again does not grow on top of its earlier growth.
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        _rowHeight = layout_divisions->graphics()->height();
        _cardHeight = bg->graphics()->height();
        layout_divisions->layoutGroup()->setLayout(Layout::vertical(DIVISION_GAP));
    }

    void setData(const ClanWarLeagueDescription& league) {
        tf_name->setText(league.name());
        // The promotion line names the league above; the highest league has none and gets a fixed
        // text instead.
        const ClanWarLeagueDescription* above = leagueAbove(league);
        tf_promotion->setText(
            above ? translateArgs("UI_CLAN_WAR_LEAGUES_PROMOTION", league.promoCount, above->name())
                  : translate("UI_CLAN_WAR_LEAGUES_HIGHEST"));
        LayoutGroup& rows = *layout_divisions->layoutGroup();
        // The card may be filled again for another league, so the old rows are removed first. They
        // leave the display before `_divisions` gives up its clips.
        rows.removeChildren(true);
        _divisions.clear();
        for (const ClanWarLeagueDivisionDescription& division : league.divisions) {
            _divisions.push_back(popupTheme().create<ClanWarLeagueDivisionClip>("clan_war_league_division"));
            _divisions.back()->setData(division);
            rows.addChild(_divisions.back()->graphics());
        }
        // The layout has room for one division; the card grows by the others.
        const size_t count = std::max<size_t>(league.divisions.size(), 1);
        const double extra = static_cast<double>(count - 1) * (_rowHeight + DIVISION_GAP);
        rows.setHeight(_rowHeight + extra);
        bg->graphics()->setHeight(_cardHeight + extra);
    }

private:
    static constexpr double DIVISION_GAP = 6;

    std::vector<Ref<ClanWarLeagueDivisionClip>> _divisions;
    double _rowHeight = 0;
    double _cardHeight = 0;
};

class ClanWarLeaguesRewardItemRenderer : public ListItemRenderer<const ClanWarLeagueDescription*> {
public:
    ClanWarLeaguesRewardItemRenderer()
        : _clip(popupTheme().create<ClanWarLeagueRewardClip>("clan_war_leagues_and_rewards_renderer")) {
        addChild(_clip->graphics());
    }

private:
    void commitData() override {
        // For null data the card keeps what it showed last.
        if (data())
            _clip->setData(*data());
    }

    Ref<ClanWarLeagueRewardClip> _clip;
};

class ClanWarLeaguesAndRewardsPopupClip : public PopupClipBase {
public:
    Child<GameScrolledListClip> list{this, "list"};
};

class ClanWarLeaguesAndRewardsPopup
    : public ThemePopup<ClanWarLeaguesAndRewardsPopupClip, ClanWarLeaguesAndRewardsPopupMediator> {
public:
    explicit ClanWarLeaguesAndRewardsPopup(ClanWarLeaguesAndRewardsPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_war_leagues_and_rewards", "clan_war_leagues_and_rewards") {
        setBgData(clan_war::clanWarBackground(clan_war::ClanWarType::LOCAL));
    }

private:
    void build() override {
        clip->setTitle(translate("UI_CLAN_WAR_LEAGUES_REWARDS"));
        GameScrolledList& list = *clip->list->list;
        list.setLayout(Layout::vertical(12).aligned(HAlign::Center));
        list.setItemRendererFactory([] { return make<ClanWarLeaguesRewardItemRenderer>(); });
        // The leagues are static data, so the list is filled right here, without a request or a
        // signal.
        list.setItems(mediator->leagues());
    }
};

} // namespace

// Defined below the popup, since `make` needs the complete class and that class is visible in this
// file alone.
Ref<PopupBase> ClanWarLeaguesPopupMediator::createPopup() {
    return make<ClanWarLeaguesPopup>(this);
}

std::vector<const ClanWarLeagueDescription*> ClanWarLeaguesAndRewardsPopupMediator::leagues() const {
    return allLeagues();
}

Ref<PopupBase> ClanWarLeaguesAndRewardsPopupMediator::createPopup() {
    return make<ClanWarLeaguesAndRewardsPopup>(this);
}

// One league's rewards at a time.

namespace {

/// The page of a tab of a leagues window, which the window tells what it shows and from which asset.
class IClanWarLeaguesTabContent : public ITabContent {
public:
    virtual void setAsset(RsxGameAsset& asset) = 0;
    virtual void setMediator(PopupMediator* mediator) = 0;
    virtual void setType(const LeagueLeaderBoardType& type) = 0;
};

/// A tab for each league, over a list that holds the rewards of the selected league.
class ClanWarLeaguesContentRewards : public GuiClipNestedContainer, public IClanWarLeaguesTabContent {
public:
    Child<GuiClipLayoutContainer> layout_tabs{this, "layout_tabs"};
    Child<GameScrolledListClip> list_clip{this, "list_clip"};

    DisplayObject* graphics() override { return GuiClipNestedContainer::graphics(); }

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        GameScrolledList& list = *list_clip->list;
        // In the list's middle rather than a margin in from its left, which left the bar's track empty on the
        // right of a league whose card needs no bar.
        list.setLayout(Layout::vertical(30).aligned(HAlign::Center).padded({.top = 15, .bottom = 20}));
        list.setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::On);
        list.setItemRendererFactory([] { return make<ClanWarLeaguesRewardItemRenderer>(); });
        // The line may be absent from the layout, so it is checked before it is hidden.
        if (list_clip->bottom_line)
            list_clip->bottom_line->graphics()->setVisible(false);
    }

    void setAsset(RsxGameAsset& asset) override {
        // `_leagues` and the buttons of `_group` are filled in the same order, so a selected index
        // leads straight to its league. This has to run before `show`, which uses the group.
        _leagues = allLeagues();
        _group = make<ToggleGroup>();
        LayoutGroup& row = *layout_tabs->layoutGroup();
        // The negative gap makes neighbouring tabs overlap by 4.
        row.setLayout(Layout::horizontal(-4).aligned(HAlign::Center, VAlign::Middle));
        for (const ClanWarLeagueDescription* league : _leagues) {
            const auto button = asset.create<PopupSideTab>("dialog_tab_button");
            button->setLabel(league->name());
            row.addChild(button->graphics());
            _group->addItem(button);
        }
    }

    void setMediator(PopupMediator*) override {}
    void setType(const LeagueLeaderBoardType& type) override { _type = &type; }

    // The signal tells only of later changes, so the league selected now is drawn by a direct
    // call.
    void show(ITabData&) override {
        _group->signal_updateSelectedItem.add(this, &ClanWarLeaguesContentRewards::showLeague);
        showLeague();
    }

private:
    void showLeague() {
        const int selected = _group->selectedIndex();
        // The list gets a single entry, which replaces the card of the former league. An index out
        // of range, such as that of an empty group, leaves the list as it is.
        if (selected >= 0 && selected < std::ssize(_leagues))
            list_clip->list->setItems(std::vector{_leagues[selected]});
    }

    std::vector<const ClanWarLeagueDescription*> _leagues;
    Ref<ToggleGroup> _group;
    const LeagueLeaderBoardType* _type = nullptr;
};

} // namespace

class ClanWarLeaguesPopupClip : public PopupClipBase {
public:
    Child<TabsClip> tabs{this, "tabs"};
    Child<GuiClipLayoutContainer> tab_content_container{this, "tab_content_container"};
};

// Only the background is set here. The clip comes from the asset, so `_clip` stays empty until
// `onAssetLoaded`, which builds the rest.
ClanWarRewardsPopup::ClanWarRewardsPopup()
    : AsyncPopupBase("dialog_clan_war_leagues.rsx", nullptr, true, WINDOW_NAME) {
    setBgData(clan_war::clanWarBackground(clan_war::ClanWarType::LOCAL));
}

// Of the request only its source is passed on; nothing else in it affects what opens.
NavigateExecutor ClanWarRewardsPopup::getExecutor() {
    return [](const Navigation& request) { openPopup<ClanWarRewardsPopup>(request.source); };
}

void ClanWarRewardsPopup::onAssetLoaded() {
    _clip = setupClip<ClanWarLeaguesPopupClip>("dialog_clan_war_leagues");
    TabsClip& tabs = *_clip->tabs;
    // One kind of content, so its strip stays hidden and its label is the title.
    tabs.setContentContainer(_clip->tab_content_container);
    tabs.graphics()->setVisible(false);
    for (const LeagueLeaderBoardType* type : {LeagueLeaderBoardType::REWARDS()}) {
        const auto content = asset()->create<ClanWarLeaguesContentRewards>("rewards_content");
        // The content is made ready before `addTab`, since showing it needs the leagues and the
        // tab group that `setAsset` creates.
        content->setType(*type);
        content->setAsset(*asset());
        // The label's key is built from the alias: `rewards` gives
        // `UI_CLAN_WAR_LEAGUES_REWARDS_TAB`.
        tabs.addTab(
            make<DefaultTabData>(translate(concat("UI_CLAN_WAR_LEAGUES_", toUpper(type->alias), "_TAB"))),
            content);
    }
    // The tab is selected before the title is set, because the title is read from the current tab.
    // `front` relies on the loop above having added at least one.
    tabs.selectTab(tabs.getTabs().front());
    _clip->setTitle(tabs.currentTab()->label());
}

void ClanWarRewardsPopup::dispose() {
    // A window closed before its asset has loaded has no clip. Otherwise the tabs are destroyed
    // first, while the window that holds them still stands.
    if (_clip)
        _clip->tabs->destroy();
    AsyncPopupBase::dispose();
}

} // namespace velmora
