/*
 * Builds the windows of the arena leagues: the hub with its scrolling strip of flags, the window
 * between two periods, the sale of extra tries and the presentation for newcomers. The hub loads
 * its assets, waits for the league model and only then builds its parts, after which the model's
 * signals redraw the flags, the fill, the judge and the fight button. Scrolling drives the rest of
 * the hub: the page nearest to the middle picks the selector's item and the name, and the end of a
 * scroll moves the focus and the arrows. Strip, progress bar and selector depend on one numbering
 * of pages, worked out when the strip is built. The functions at the end decide which window a
 * request leads to, and whether a newcomer gets the presentation at startup.
 */
#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/scheduler.h"
#include "controls/layout.h"
#include "display/filters.h"
#include "display/image.h"
#include "display/tween.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/clan/model/clan_records.h"
#include "features/clan_war/ui/clan_war_clips.h"
#include "features/clan_war/ui/overlay_tutor.h"
#include "features/heroes/model/hero_description.h"
#include "features/league/model/league_flags.h"
#include "features/league/model/league_manager.h"
#include "features/league/ui/league_windows.h"
#include "features/ratings/model/ratings.h"
#include "features/refills/ui/refill_popup.h"
#include "features/shops/model/shop_data.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/config/player_settings.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/inventory.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/requirements/requirements.h"
#include "game/server/stash.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/images/clip_images.h"
#include "game/ui/images/game_image.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/not_enough_level_popup.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/resources/resource_panel_model.h"
#include "game/ui/text/markup.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_icon.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/touch_controllers.h"

#include <cmath>

namespace velmora {

using Translate::translate;

// One backdrop for the hub, the locked window and the sale of tries, so that moving between them
// does not change what lies behind. The hub also takes its picture from this asset in backdrop().
PopupBgData leagueBackground() {
    return {AssetStorage::rsx().getByName("arena_dialog_bg.rsx"), "arena_dialog_bg"};
}

namespace {

// The page width, the number of pages per league, the reach of the fill and the page of the active
// flag are all computed from this number, so it can't be changed in one of them alone.
constexpr int FLAGS_PER_PAGE = 3;
/// The progress bar runs along the top of the strip, above the flags.
constexpr double BAR_HEIGHT = 44;
/// The points on the dark track, in the colour of its marks.
constexpr uint32_t POINTS_ON_TRACK = 0xFFE9B0;

// Keeps the order of the numbers, because the translated condition of a flag takes its arguments
// by position. An empty list gives an empty list.
std::vector<std::string> texts(const std::vector<int>& numbers) {
    std::vector<std::string> result;
    for (int number : numbers)
        result.push_back(toText(number));
    return result;
}

void tint(GuiClipImage& image, uint32_t color) {
    image.image()->setColor(color);
}

/// One reward line of a flag: the item and its amount.
class LeagueRewardLine : public GuiClipNestedContainer {
public:
    Child<InventoryItemIcon> icon{this, "icon"};
    Child<ClipLabel> tf_amount{this, "tf_amount"};

    void setItem(const InventoryItem& item) {
        icon->setItem(item);
        tf_amount->setText(NumberUtils::numberToString(item.amount()));
    }
};

/// One flag: a zone of a league, with its condition, reward and caption in focus, its league's name and
/// emblem out of it.
class ArenaLeagueFlagCLip : public GuiClipNestedContainer {
public:
    /// The tint of a body that is not active and of a background out of focus.
    static constexpr uint32_t DEFAULT_COLOR = 4471109;

    // Follows the focus: the league's colour while the flag is in focus, the default tint
    // otherwise.
    Child<GuiClipImage> bg_inactive{this, "bg_inactive"};
    // Takes the league's colour once, in setNode(); neither show() nor setFocus() touches it
    // again.
    Child<GuiClipImage> bg_inactive_color{this, "bg_inactive_color"};
    Child<GuiClipImage> body{this, "body"};
    // The template of a reward line; show() creates one from it for each item that it lists.
    Child<ClipDataProvider> panel_provider{this, "panel_provider"};
    Child<SpecialClipLabel> top_tf{this, "top_tf"};
    Child<GuiClipLayoutContainer> reward_layout{this, "reward_layout"};
    Child<ClipLabel> bottom_tf{this, "bottom_tf"};
    Child<ClipLabel> middle_tf{this, "middle_tf"};
    Child<GuiClipImage> icon{this, "icon"};

    // Keeps a reference to the league, not a copy. The description must outlive the flag, since
    // its colour is read again at each change of state or focus.
    explicit ArenaLeagueFlagCLip(const ArenaLeagueDescription& league) : _league(league) {}

    // Fills in what depends on the league alone: name, emblem and colours. What depends on the
    // player's standing comes later through show(), so until then the flag has the body of an
    // inactive one.
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        middle_tf->setText(translate(_league.nameKey()));
        GameImage::from(icon.get()).setUsePreloader(false).setImage(_league.icon);
        reward_layout->layoutGroup()->setLayout(Layout::vertical().centered());
        tint(*bg_inactive_color, _league.flagColor);
        resetColor();
    }

    void resetColor() { tint(*body, DEFAULT_COLOR); }
    void colorize() { tint(*body, _league.flagColor); }

    // Draws a state worked out by LeagueFlagSet. The alpha set here belongs to the whole flag,
    // while setFocus() fades single parts inside it, so the two don't overwrite each other.
    void show(const LeagueFlagState& state) {
        // Back to the plain tint first, so that a flag which was active in the last state loses
        // the league's colour when the player has moved on to another.
        resetColor();
        if (state.frame == LeagueFlagState::ACTIVE)
            colorize();
        graphics()->setAlpha(state.frame == LeagueFlagState::OTHER_LEAGUE ? 0.85 : 1);
        top_tf->setText(Translate::translateArgs(state.topKey, texts(state.topArgs)));
        // A state without a key leaves the caption as it was; the same holds for the reward below
        // when the state has none.
        if (!state.bottomKey.empty())
            bottom_tf->setText(translate(state.bottomKey));
        if (state.reward) {
            // The lines are made anew at every call. Without clearing the layout, each update of
            // the model would add the same rewards once more.
            reward_layout->layoutGroup()->removeChildren();
            for (const Ref<InventoryItem>& item : state.reward->outputDisplay()) {
                // Avatar borders are shown by the rules, not on a flag.
                if (!AvatarBorderExcludeFilter::isCompatible(*item))
                    continue;
                const Ref<LeagueRewardLine> line = panel_provider->create<LeagueRewardLine>();
                line->setItem(*item);
                reward_layout->layoutGroup()->addChild(line->graphics());
            }
        }
    }

    /// In focus the zone's details show, out of it the league's name and emblem.
    void setFocus(bool value, double duration) {
        // The background changes its tint at once, whatever the duration; only the alphas of the
        // two groups below are tweened, in opposite directions.
        tint(*bg_inactive, value ? _league.flagColor : DEFAULT_COLOR);
        for (DisplayObject* info : std::initializer_list<DisplayObject*>{
                 top_tf->graphics(), reward_layout->graphics(), bottom_tf->graphics()})
            fade(info, value ? 1 : 0, duration);
        for (DisplayObject* name :
             std::initializer_list<DisplayObject*>{middle_tf->graphics(), icon->graphics()})
            fade(name, value ? 0 : 1, duration);
    }

private:
    // Drops a running fade first, or it would go on and overwrite the new alpha. With a duration
    // of zero the target value is set directly, so a refresh during a fade of 1.5 seconds ends it
    // at its final value.
    static void fade(DisplayObject* target, double alpha, double duration) {
        animationClock().removeTweens(target);
        if (duration <= 0)
            target->setAlpha(alpha);
        else
            tween(target, duration, Ease::OutCubic)->fadeTo(alpha);
    }

    const ArenaLeagueDescription& _league;
};

/// One league's flags side by side.
class LeagueFlags : public Object {
public:
    // Makes one flag for each zone that the set counts, and the number stays the same from then
    // on. The flags have their league's name and emblem here, but conditions and rewards only
    // after the first update().
    LeagueFlags(const ArenaLeagueDescription& league, const ClipDataProvider& flagTemplate, bool focus)
        : _set(league, arena().lib()), _row(make<LayoutGroup>(Layout::horizontal(0))) {
        for (int index = 0; index < _set.getFlagsNumber(); ++index) {
            auto flag = make<ArenaLeagueFlagCLip>(league);
            flagTemplate.create(flag.get());
            _row->addChild(flag->graphics());
            _flags.push_back(flag);
        }
        setFocus(focus, 0);
    }

    LayoutGroup* row() const { return _row; }
    const LeagueFlagSet& set() const { return _set; }

    // `league` is the player's present league, not the one these flags belong to: flags of other
    // leagues need it too, to know that they stand outside his.
    void update(const ArenaLeagueDescription* league, int place, int fights, int groupSize) {
        _set.update(league, place, fights, groupSize);
        // Flags and states run in parallel by index. This relies on the set holding at least as
        // many states as getFlagsNumber() gave when the flags were made.
        for (size_t index = 0; index < _flags.size(); ++index)
            _flags[index]->show(_set.flags()[index]);
        // Applies the remembered focus again without animation, so that a refresh neither changes
        // which league is in focus nor starts a new fade.
        setFocus(_inFocus, 0);
    }

    // Remembers the value for update(). The default duration serves the hub when the strip comes
    // to rest on another league; the constructor and update() pass zero.
    void setFocus(bool value, double duration = 1.5) {
        _inFocus = value;
        for (const Ref<ArenaLeagueFlagCLip>& flag : _flags)
            flag->setFocus(value, duration);
    }

private:
    LeagueFlagSet _set;
    Ref<LayoutGroup> _row;
    std::vector<Ref<ArenaLeagueFlagCLip>> _flags;
    bool _inFocus = false;
};

// Is moved into the scrolled strip by buildStrip(). Its parts are then placed by hand: the
// delimiters by setLeagueProgressBounds(), the fill, portrait and points by updateFill().
class ArenaProgressBar : public GuiClipNestedContainer {
public:
    Child<GuiClipImage> bg{this, "bg"};
    Child<GuiClipImage> fill{this, "fill"};
    Child<GuiClipImage> fill_overlay{this, "fill_overlay"};
    // Marks where the player's league begins. Its width is also the least length of fill shown
    // within the active flag, and its position is the limit left of which the points may not
    // stand.
    Child<ClipSprite> delim_left{this, "delim_left"};
    Child<ClipSprite> delim_right{this, "delim_right"};
    Child<ClipSprite> progress_side{this, "progress_side"};
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<ClipLabel> tf_points{this, "tf_points"};
    Child<ClipSprite> helmet_icon{this, "helmet_icon"};
};

// One league in the selector. The two placers serve as targets: the icon takes the position and
// size of the big one while its league is in view, and of the small one otherwise.
class ArenaLeagueSelectorClip : public GuiClipNestedContainer {
public:
    Child<ClipSprite> select_bg{this, "select_bg"};
    Child<GuiClipImage> icon{this, "icon"};
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<GuiClipLayoutContainer> placer_small{this, "placer_small"};
    Child<GuiClipLayoutContainer> placer_big{this, "placer_big"};
    Child<ClipSprite> pointer{this, "pointer"};
};

// Shows the first player of the gods' rating. The hub keeps it hidden until the rating has arrived
// and names one.
class ArenaChampionFlag : public GuiClipNestedContainer {
public:
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<ClipLabel> tf_label{this, "tf_label"};
    Child<ClipLabel> tf_nickname{this, "tf_nickname"};
    Child<ClipLabel> tf_clan{this, "tf_clan"};

    // A player without a clan gets an empty text, so that the layout's own text or an earlier clan
    // title does not remain.
    void setData(const UserInfo& user) {
        portrait->setData(&user);
        tf_nickname->setText(user.nickname());
        tf_clan->setText(user.clanInfo() ? user.clanInfo()->title() : "");
    }
};

/// A speech bubble whose inner label takes the text.
class ArenaJudgeBubble : public GuiClipNestedContainer {
public:
    Child<ClipLabel> panel{this, "panel"};
};

// The judge: a place for the hero preview and the bubble with his words, hidden and shown as one.
class ArenaHeroWithBubble : public GuiClipNestedContainer {
public:
    Child<GuiClipLayoutContainer> hero_position{this, "hero_position"};
    Child<ArenaJudgeBubble> bubble{this, "bubble"};
};

// The hub's whole layout. Buttons and texts of its frame are moved to the edges of the UI area by
// placeFrame(), while the flags' container is stretched over the full width by spanStrip().
class ArenaMainPopupClip : public PopupClipBase {
public:
    Child<ClipTiledImage> header_bg{this, "header_bg"};
    Child<ClipButtonLabeled> shop_button{this, "shop_button"};
    Child<ClipButtonLabeled> rules_button{this, "rules_button"};
    Child<ClipButtonLabeled> defence_button{this, "defence_button"};
    Child<ClipButtonLabeled> table_button{this, "table_button"};
    Child<ClipButtonLabeled> log_button{this, "log_button"};
    Child<GuiClipLayoutContainer> selector_list_container{this, "selector_list_container"};
    Child<ClipDataProvider> selector_data_provider{this, "selector_data_provider"};
    Child<ClipButton> arrow_left{this, "arrow_left"};
    Child<ClipButton> arrow_right{this, "arrow_right"};
    Child<GuiClipLayoutContainer> flags_container{this, "flags_container"};
    // The template of a flag. buildStrip() makes a spare one from it to learn the width, and
    // LeagueFlags makes those that are shown.
    Child<ClipDataProvider> flag_provider{this, "flag_provider"};
    Child<ClipLabel> name_tf{this, "name_tf"};
    Child<ArenaProgressBar> progress{this, "progress"};
    Child<ArenaChampionFlag> champion{this, "champion"};
    Child<GuiClipLayoutContainer> judge_container{this, "judge_container"};
    Child<ArenaHeroWithBubble> judge{this, "judge"};
    Child<ClipButtonLabeled> start_button{this, "start_button"};
    Child<ClipButtonLabeled> no_tries_button{this, "no_tries_button"};
    Child<ClipLabel> not_enoght_tf{this, "not_enoght_tf"};
    Child<ClipLabel> timer_tf{this, "timer_tf"};
    Child<ClipLabel> battle_count_tf{this, "battle_count_tf"};
};

// The tour's first page. The shop and defence panels move with the header's buttons, while the
// progress panel keeps its place in the layout.
class ArenaMainPopupTutorPage1 : public GuiClipNestedContainer {
public:
    Child<ClanWarTutorPanel> shop_panel{this, "shop_panel"};
    Child<ClanWarTutorPanel> progress_panel{this, "progress_panel"};
    Child<ClanWarTutorPanel> defense_panel{this, "defense_panel"};
};

// The tour's second page. Only the panel about the fight moves with the UI area, to stay by the
// start button.
class ArenaMainPopupTutorPage2 : public GuiClipNestedContainer {
public:
    Child<ClanWarTutorPanel> flag_panel{this, "flag_panel"};
    Child<ClanWarTutorPanel> start_panel{this, "start_panel"};
};

/// The hub's tour: the shop, the defence and the progress, then the flags and the fight.
class ArenaMainPopupTutorClip : public PagedClanWarTutorClip {
public:
    Child<ArenaMainPopupTutorPage1> page_1{this, "page_1"};
    Child<ArenaMainPopupTutorPage2> page_2{this, "page_2"};

    ArenaMainPopupTutorClip()
        : PagedClanWarTutorClip(OverlayTutorType::ARENA_LEAGUE_POPUP, "arena_main_overlay",
                                "arena_main_close") {}

    void setNode(const Node& node) override {
        OverlayTutorClip::setNode(node);
        // The texts are numbered in the order in which the panels are faded in: shop, defence and
        // progress on the first page, flags and fight on the second.
        page_1->shop_panel->setText(translate("ARENA_LEAGUE_MAIN_TUTORIAL_1"));
        page_1->defense_panel->setText(translate("ARENA_LEAGUE_MAIN_TUTORIAL_2"));
        page_1->progress_panel->setText(translate("ARENA_LEAGUE_MAIN_TUTORIAL_3"));
        page_2->flag_panel->setText(translate("ARENA_LEAGUE_MAIN_TUTORIAL_4"));
        page_2->start_panel->setText(translate("ARENA_LEAGUE_MAIN_TUTORIAL_5"));
        startPaging(page_1->graphics(), page_2->graphics(), true);
        // The fades belong to a first showing. With `_tutorShown` set the panels keep the alpha of
        // the layout, and nothing on either page is hidden.
        if (_tutorShown)
            return;
        fadeIn(page_1->shop_panel->graphics(), 0);
        fadeIn(page_1->defense_panel->graphics(), 1);
        fadeIn(page_1->progress_panel->graphics(), 2);
        fadeInOk(2);
        // The second page starts with invisible panels, and fadeInSecondPage() brings them in when
        // its turn comes.
        page_2->flag_panel->graphics()->setAlpha(0);
        page_2->start_panel->graphics()->setAlpha(0);
    }

    /// Whether the tour stands over the hub; `signal_shown` tells each change.
    bool shown() const { return _shown; }
    Signal<bool> signal_shown;

protected:
    /// The header and the fight keep to the UI area, and so do the panels over them.
    void placePanels(const FullScreenPopupParams& screen) override {
        // The signs match placeFrame(): minus on both axes moves towards the top left corner with
        // the header, plus towards the bottom right with the start button.
        for (ClanWarTutorPanel* panel : {page_1->shop_panel.get(), page_1->defense_panel.get()})
            _panels.moveBy(*panel->graphics(), -screen.uiOffsetX, -screen.uiOffsetY);
        _panels.moveBy(*page_2->start_panel->graphics(), screen.uiOffsetX, screen.uiOffsetY);
    }
    void fadeInSecondPage() override {
        fadeIn(page_2->flag_panel->graphics(), 0);
        fadeIn(page_2->start_panel->graphics(), 1);
        fadeInOk(2);
    }
    // `_shown` is set before the signal goes out, because the hub's listener ignores the argument
    // and asks shown() from updateJudge(). In the other order the judge would be shown or hidden
    // by the old state.
    void changeVisibility(bool showOverlay) override {
        PagedClanWarTutorClip::changeVisibility(showOverlay);
        _shown = showOverlay;
        signal_shown.dispatch(showOverlay);
    }

private:
    bool _shown = false;
};

// A time that has run out reads as zero: -5 seconds gives the same text as 0, so a tick that comes
// late shows no negative time.
std::string clock(int64_t seconds) {
    return TimeFormatter::toMS2(std::max<int64_t>(0, seconds));
}

// Gives 0 both for a missing league, such as the one after the last, and for a league without a
// daily reward, so callers can format the result without checks.
int goldOf(const ArenaLeagueDescription* league) {
    return league && league->dailyReward ? league->dailyReward->gold : 0;
}

/// The hub of the leagues: the selector, the flags of every league with the player's progress, the champion,
/// the judge of the qualification league, the fight and the header's windows.
class ArenaMainWindow : public AsyncPopupBase {
public:
    // `showLock` is true when the hub is opened before the model is ready. It may then turn out
    // that no period is running, so the locked window's asset is loaded along with the hub's own
    // for create() to use.
    explicit ArenaMainWindow(bool showLock)
        : AsyncPopupBase("dialog_arena_main.rsx", nullptr, true, ArenaMainPopup::WINDOW_NAME),
          _showLock(showLock) {
        setBgData(leagueBackground());
        // Held in a member because the tour is created from it long after the constructor, at the
        // end of create(). Requiring it here makes sure that it has been loaded by then.
        _tutorAsset = AssetStorage::rsx().getByName("arena_main_tutorial.rsx");
        addRequiredAsset(Ref<RequestableAsset>(_tutorAsset.get()));
        addRequiredAsset("arena_league_icons.rsx");
        if (showLock)
            if (RsxGameAsset* locked = ArenaLockedPopup::getAsset())
                addRequiredAsset(Ref<RequestableAsset>(locked));
    }

    /// The defence, its team and the others opened here without a backdrop of their own stand on the league's
    /// night, not on the town.
    Texture* backdrop() const override {
        return backdropFrom(leagueBackground().asset, "league_back_picture");
    }

    // The timer and the model go on after the window, so it leaves their signals here. It can also
    // be closed before create() has run, when there is no tour yet, hence the check.
    void dispose() override {
        GameTimer::instance().oneSecTimer.removeAll(this);
        arena().model().invalidate.removeAll(this);
        arena().model().update.removeAll(this);
        arena().model().end.removeAll(this);
        arena().model().triesChange.removeAll(this);
        if (_tutorClip)
            _tutorClip->dispose();
        AsyncPopupBase::dispose();
    }

private:
    void onAssetLoaded() override {
        // The window can be left while the model is still on its way.
        const FullScreenPopupParams screen = takeFullScreen();
        // The layout's own close button comes only with the clip, which create() sets up once the
        // model is there. Until then this one lets the player leave.
        _loadingClose = popupTheme().create<ClipButton>("town_close_button");
        _loadingClose->graphics()->setPosition(screen.uiRight() - 72, screen.uiTop() + 6);
        _loadingClose->signal_click.add(this, [this] { close(); });
        addChild(_loadingClose->graphics());
        // A reset destroys the latch waited on; the fresh one is there once the reset's turn is over.
        arena().model().invalidate.add(
            this, [this] { Scheduler::instance().post({this, &ArenaMainWindow::waitForModel}); });
        // Waits on the present latch at once; the listener above covers a reset that replaces it
        // meanwhile.
        waitForModel();
    }

    // A reset posts this call for later, so it can run when create() has already built the window.
    // The clip tells that, and nothing is waited for then.
    void waitForModel() {
        if (!_clip)
            arena().model().getReady().isReady(this, &ArenaMainWindow::create);
    }

    // Runs once the model is ready. Waiting can have been started more than once, so a second call
    // finds the clip and returns instead of building the window twice.
    void create() {
        if (_clip)
            return;
        // From here on the window follows the model through `update`, `end` and `triesChange`, and
        // a reset must not lead back to waiting.
        arena().model().invalidate.removeAll(this);
        _loadingClose->graphics()->removeFromParent();
        ArenaModel& model = arena().model();
        // Whether a period is running is known for certain only now. With `_showLock` the locked
        // window takes the hub's place; without it the hub was opened on an active model, so it
        // simply closes.
        if (!model.getIsActive()) {
            if (_showLock)
                ArenaLockedPopup::show(stashParams());
            close();
            return;
        }
        // Comes before the builders, which all dereference it: the selector for the glow, the
        // strip for the spare flag, the focus and the bounds of the bar. An id that the lib does
        // not know closes the window.
        _league = arena().lib().byId(model.leagueId());
        if (!_league)
            return close();
        _clip = setupClip<ArenaMainPopupClip>("arena_main_dialog");
        const FullScreenPopupParams screen = takeFullScreen();
        // Read before placeFrame() stretches the band. Each later resize then starts from the
        // layout's height and not from one that already includes a margin.
        _bandHeight = _clip->header_bg->graphics()->height();
        placeFrame(screen);
        labelButtons();
        buildSelector();
        buildStrip(screen);
        // Hidden until onRatingUpdate() has a champion to show; if the rating is empty it stays
        // so.
        _clip->champion->graphics()->setVisible(false);
        _clip->champion->tf_label->setText(translate("ARENA_LEAGUE_MAIN_CHAMPION"));
        TouchClickController::attachTo(*_clip->champion->graphics())
            .onClick.add(this, &ArenaMainWindow::onChampionClick);
        buildJudge();
        GameTimer::instance().oneSecTimer.add(this, &ArenaMainWindow::updateTimer);
        // Called directly as well, since the first tick is up to a second away and the label would
        // show the layout's text until then.
        updateTimer();
        // Later updates leave the strip where the player has scrolled it; only the first one, a
        // few lines below, brings his own flag into view.
        model.update.add(this, [this] { update(false); });
        model.end.add(this, &ArenaMainWindow::onEnd);
        model.triesChange.add(this, &ArenaMainWindow::updateButtons);
        update(true);
        // update() does not touch the fight button, and `triesChange` tells of changes only, so
        // the initial state has to be set here.
        updateButtons();
        // The rating loads on its own and may arrive after the hub is shown, so nothing else waits
        // for it.
        core()
            .ratings->getRating(RatingType::ARENA_LEAGUE_GODS)
            .ready()
            .isReady(this, &ArenaMainWindow::onRatingUpdate);
        // Comes after the rest and is added above the clip, so that the tour covers the hub.
        _tutorClip = _tutorAsset->create<ArenaMainPopupTutorClip>("tutor_arena");
        _tutorClip->createToggle(*_tutorAsset);
        _tutorClip->setStashParams(stashParams());
        addChild(_tutorClip->graphics());
        // The tour's OK and page dots stand where the judge speaks, so he waits until it is done.
        _tutorClip->signal_shown.add(this, [this](bool) { updateJudge(); });
        // The update above ran while `_tutorClip` was still null, which counts as no tour. Now
        // that the tour exists, the judge has to be decided again.
        updateJudge();
    }

    /// A window of another shape moves the edges that the frame and the strip keep to.
    void onScreenResize() override {
        AsyncPopupBase::onScreenResize();
        // Before create() there is no frame to move, and create() takes the screen's measures
        // itself.
        if (!_clip)
            return;
        // The page is read before the strip gets its new width and paddings, and is scrolled to
        // again without animation at the end, so that the player stays at the same flags.
        const int page = currentPage();
        const FullScreenPopupParams screen;
        placeFrame(screen);
        spanStrip(screen);
        scrollToPage(page, 0);
    }

    // Can be called again at each resize: `_layout` moves the parts from the places the layout
    // gave them, so the offsets of two calls do not add up.
    void placeFrame(const FullScreenPopupParams& screen) {
        // The band reaches from the screen's top to below the buttons, which keep to the UI area.
        DisplayObject* band = _clip->header_bg->graphics();
        band->setPosition(screen.left(), screen.top());
        // The added margin keeps the lower edge in place below the UI area's top. With a band of
        // 90, a screen top of -30 and a UI top of 0, the height is 90 + 0 + 30 = 120, and the edge
        // lies at -30 + 120 = 90.
        band->setSize(screen.localAppWidth, _bandHeight + screen.uiTop() - screen.top());
        // The buttons and the texts keep to the UI area's corners, the arrows to its sides.
        const double dx = screen.uiOffsetX;
        const double dy = screen.uiOffsetY;
        for (ClipButtonLabeled* button :
             {_clip->shop_button.get(), _clip->rules_button.get(), _clip->defence_button.get(),
              _clip->table_button.get(), _clip->log_button.get()})
            _layout.moveBy(*button->graphics(), -dx, -dy);
        _layout.moveBy(*_clip->button_close->graphics(), dx, -dy);
        _layout.moveBy(*_clip->arrow_left->graphics(), -dx, 0);
        _layout.moveBy(*_clip->arrow_right->graphics(), dx, 0);
        _layout.moveBy(*_clip->timer_tf->graphics(), -dx, dy);
        _layout.moveBy(*_clip->battle_count_tf->graphics(), -dx, dy);
        _layout.moveBy(*_clip->start_button->graphics(), dx, dy);
        _layout.moveBy(*_clip->not_enoght_tf->graphics(), dx, dy);
    }

    void labelButtons() {
        _clip->shop_button->initialize(translate("ARENA_LEAGUE_MAIN_MENU_SHOP"),
                                       {this, &ArenaMainWindow::showShop});
        _clip->rules_button->initialize(translate("ARENA_LEAGUE_MAIN_MENU_RULES"),
                                        {this, &ArenaMainWindow::showRules});
        _clip->defence_button->initialize(translate("ARENA_LEAGUE_MAIN_MENU_DEFENCE"),
                                          {this, &ArenaMainWindow::showDefence});
        _clip->table_button->initialize(translate("ARENA_LEAGUE_MAIN_MENU_TABLE"),
                                        {this, &ArenaMainWindow::showTable});
        _clip->log_button->initialize(translate("ARENA_LEAGUE_MAIN_MENU_LOG"),
                                      {this, &ArenaMainWindow::onLog});
        _clip->start_button->initialize(translate("ARENA_LEAGUE_MAIN_FIGHT"),
                                        {this, &ArenaMainWindow::onAttack});
        _clip->no_tries_button->initialize(translate("ARENA_LEAGUE_MAIN_FIGHT"),
                                           {this, &ArenaMainWindow::onAttack});
        _clip->no_tries_button->graphics()->setVisible(false);
        _clip->not_enoght_tf->setText(translate("ARENA_LEAGUE_MAX_FIGHTS_REACHED"));
        _clip->arrow_left->signal_click.add(this, &ArenaMainWindow::onLeft);
        _clip->arrow_right->signal_click.add(this, &ArenaMainWindow::onRight);
    }

    void showShop() {
        gameNavigator().navigateToShop(std::string(ShopType::ARENA_LEAGUE), stashClick("shop"));
    }
    void showRules() { ArenaLeaguesRulesPopup::show(stashClick("rules")); }
    void showDefence() { ArenaDefensePopup::show(stashClick("defence")); }
    void showTable() { ArenaLeagueTablePopup::show(stashClick("table")); }
    void onLog() { ArenaLeagueLogPopup::show(stashClick("log")); }
    // Counts from the page nearest to the strip's present position. No check of the range is
    // needed here or in onRight(), because scrollToPage() clamps it.
    void onLeft() { scrollToPage(currentPage() - 1, 1); }
    void onRight() { scrollToPage(currentPage() + 1, 1); }

    /// The gods' rating alone.
    void onChampionClick() {
        PopupList::instance().dialog_rating(RatingType::ARENA_LEAGUE_GODS->alias,
                                            {RatingType::ARENA_LEAGUE->alias}, stashParams());
    }

    // Makes one item per league in the lib's order, the same order that buildStrip() uses, so that
    // the selector and the strip read alike from left to right.
    void buildSelector() {
        LayoutGroup* row = _clip->selector_list_container->layoutGroup();
        row->setLayout(Layout::horizontal(20).aligned(HAlign::Center, VAlign::Top).padded({.top = 30}));
        for (const ArenaLeagueDescription* league : arena().lib().getAll()) {
            const Ref<ArenaLeagueSelectorClip> item =
                _clip->selector_data_provider->create<ArenaLeagueSelectorClip>();
            item->select_bg->graphics()->setVisible(false);
            item->select_bg->graphics()->setTouchable(false);
            GameImage::from(item->icon.get()).setUsePreloader(false).setImage(league->icon);
            item->portrait->setData(GameModel::player().getUserInfo().get());
            TouchClickController::attachTo(*item->graphics()).onClick.add(this, [this, league] {
                onSelectorClick(*league);
            });
            row->addChild(item->graphics());
            // Keyed by the address of the description, which is why leagues are handed around as
            // the lib's own objects throughout the hub.
            _selector.emplace(league, item);
        }
        // Has to follow the loop, since setGlow() looks the item up in `_selector` and at() throws
        // if it is not there.
        setGlow(*_league, true);
    }

    void onSelectorClick(const ArenaLeagueDescription& league) { scrollToLeague(league, 1); }

    // Marks the league the player is in, whichever one is in view. The glow is a filter on the
    // icon, and a null filter takes it away.
    void setGlow(const ArenaLeagueDescription& league, bool on) {
        Image* icon = _selector.at(&league)->icon->image();
        icon->setFilter(on ? Ref<Filter>(make<GlowFilter>(league.flagColor, 3, 20, 0.8)) : nullptr);
    }

    // Rearranges all items for the league in view: its icon grows to the big placer and gets the
    // pointer, the others go back to the small one.
    void selectInSelector(const ArenaLeagueDescription& league) {
        for (auto& [description, item] : _selector) {
            const bool selected = description == &league;
            item->pointer->graphics()->setVisible(selected);
            // The player's portrait shows where he is while he looks elsewhere. If he is in league
            // A and B is in view, it stands on A; once A itself is in view it is hidden.
            item->portrait->graphics()->setAlpha(description == _league && !selected ? 1 : 0);
            DisplayObject* icon = item->icon->graphics();
            GuiClipLayoutContainer& target = selected ? *item->placer_big : *item->placer_small;
            // Fast scrolling can pass several leagues within the 0.4 seconds of the tween. An
            // older tween left running would pull the icon towards its former target.
            animationClock().removeTweens(icon);
            tween(icon, 0.4)
                ->moveTo(target.graphics()->x(), target.graphics()->y())
                ->widthTo(target.graphics()->width())
                ->heightTo(target.graphics()->height());
        }
    }

    void buildStrip(const FullScreenPopupParams& screen) {
        // A spare flag that is never displayed. Its width is needed first, because page width and
        // paddings must be known before the leagues are laid out.
        const Ref<ArenaLeagueFlagCLip> measure = make<ArenaLeagueFlagCLip>(*_league);
        _clip->flag_provider->create(measure.get());
        _flagWidth = measure->graphics()->width();
        // Rounded down to a whole number: flags of 310.5 give 931.5 and so a page of 931. Three
        // such flags are then wider than their page by 0.5, which is why `rest` below is kept from
        // going negative.
        _pageWidth = std::floor(FLAGS_PER_PAGE * _flagWidth);
        _row = make<LayoutGroup>();
        int page = 0;
        for (const ArenaLeagueDescription* league : arena().lib().getAll()) {
            auto flags = make<LeagueFlags>(*league, *_clip->flag_provider, league == _league);
            // A league whose flags do not fill its last page has it all the same, the rest of it empty, so
            // that every flag can be paged to and the next league begins on a page of its own.
            const int count = flags->set().getFlagsNumber();
            // Rounds up, and gives even a league without flags one page. Four flags take (4 + 2) /
            // 3 = 2 pages; with flags 300 wide and pages of 900 the row gets a right padding of
            // 1800 - 1200 = 600.
            const int pages = std::max(1, (count + FLAGS_PER_PAGE - 1) / FLAGS_PER_PAGE);
            const double rest = std::max(0.0, pages * _pageWidth - count * _flagWidth);
            flags->row()->setLayout(Layout::horizontal(0).padded({.right = rest}));
            // Every page of the league maps to it, so that onScroll() finds the league from any
            // page, including a partly empty one.
            for (int index = page; index < page + pages; ++index)
                _indexToLeague[index] = league;
            // Stores the last page of the league, not the first: pagesBefore() adds one to it to
            // find where the next league starts. Leagues of 2 and 1 pages get 1 and 2.
            _leagueToIndex[league] = page + pages - 1;
            page += pages;
            _row->addChild(flags->row());
            _leagueToFlags.emplace_back(league, flags);
        }
        _pageNumber = page;
        _scroll = make<ScrollContainer>();
        _scroll->setScrollPolicy(ScrollPolicy::On, ScrollPolicy::Off);
        // Must be the width by which currentPage() and scrollToPage() convert between pages and
        // positions, or the strip would come to rest between the pages they count.
        _scroll->setPageWidth(_pageWidth);
        _scroll->setSnapToPages(true);
        _scroll->viewPort().addChild(_row);
        _scroll->signal_scroll.add(this, &ArenaMainWindow::onScroll);
        _scroll->signal_scrollComplete.add(this, &ArenaMainWindow::onScrollComplete);
        _clip->flags_container->layoutGroup()->addChild(_scroll);
        // The bar lies along the top of the flags and scrolls with them.
        _clip->progress->bg->graphics()->setWidth(flagsEnd(*arena().lib().getAll().back()));
        // Takes the bar out of the clip and into the scrolled content, above the row that was
        // added before it. Its background ends at the last flag of the last league, not at the end
        // of that league's last page.
        _scroll->viewPort().addChild(Ref<DisplayObject>(_clip->progress->graphics()));
        spanStrip(screen);
        _clip->progress->portrait->setData(GameModel::player().getUserInfo().get());
        // Markup has to be on, because updateFill() sometimes colours the points through it.
        _clip->progress->tf_points->setDrawing({.markup = true});
        setLeagueProgressBounds(*_league);
    }

    /// Stretches the strip over the application's width, with the page of flags in its middle.
    void spanStrip(const FullScreenPopupParams& screen) {
        _clip->flags_container->graphics()->setX(screen.left());
        LayoutGroup* container = _clip->flags_container->layoutGroup();
        container->setWidth(screen.localAppWidth);
        // Half of what the page leaves free, on either side. With a width of 1500 and a page of
        // 900 that is 300, so at scroll position 0 the first page stands in the middle, and the
        // right padding lets the last one get there too.
        _scrollPadding = (container->width() - _pageWidth) / 2;
        _row->setLayout(Layout::horizontal(0)
                            .aligned(HAlign::Left, VAlign::Top)
                            .padded({.top = BAR_HEIGHT, .right = _scrollPadding, .left = _scrollPadding}));
        _scroll->setSize(container->width(), container->height());
        // The fade is as wide as the padding, so the three flags in the middle stay clear while
        // their neighbours are dimmed towards the screen's edges.
        auto fade = make<AlphaGradientFilter>(Direction::Horizontal);
        fade->first = fade->second = {.width = _scrollPadding, .alpha = 0.3, .power = 4};
        _scroll->setFilter(fade);
        // The bar starts where the first flag does. Positions along it, such as those from
        // flagsEnd(), are therefore counted from the first flag and leave out the padding.
        _clip->progress->graphics()->setPosition(_scrollPadding, 0);
    }

    void buildJudge() {
        // The judge is there to be read only; left touchable, he could catch touches meant for the
        // hub's controls.
        _clip->judge_container->graphics()->setTouchable(false);
        _clip->judge->graphics()->setTouchable(false);
        // If the lib names a hero that the storage does not have, the judge keeps his bubble and
        // goes without a figure.
        if (const UnitDescription* hero = DataStorage::hero().getUnitById(arena().lib().tutorialHeroId)) {
            _heroPreview = make<HeroPreviewWithSpinner>();
            _heroPreview->setTouchable(false);
            _clip->judge->hero_position->layoutGroup()->addChild(_heroPreview);
            _heroPreview->loadHero(*hero, arena().lib().tutorialHeroSkinId);
        }
    }

    const ArenaLeagueDescription* prevLeague(const ArenaLeagueDescription& league) const {
        return arena().lib().getPrevLeague(league.id);
    }

    // The page on which the league starts. If the league before ends on page 1, this gives 2; the
    // first league gives 0. It relies on getPrevLeague() following the order in which buildStrip()
    // numbered the pages.
    int pagesBefore(const ArenaLeagueDescription& league) const {
        const ArenaLeagueDescription* prev = prevLeague(league);
        return prev ? _leagueToIndex.at(prev) + 1 : 0;
    }

    /// Where the league's last flag ends along the strip.
    double flagsEnd(const ArenaLeagueDescription& league) const {
        // Full pages before the league, then its own flags without the empty rest. With 2 pages of
        // 900 before it and 4 flags of 300 the end lies at 1800 + 1200 = 3000.
        return pagesBefore(league) * _pageWidth + flagsOf(league).set().getFlagsNumber() * _flagWidth;
    }

    // Needed again whenever the player changes league, since colour and delimiters belong to the
    // league he is in.
    void setLeagueProgressBounds(const ArenaLeagueDescription& league) {
        tint(*_clip->progress->fill, league.flagColor);
        _clip->progress->delim_right->graphics()->setX(flagsEnd(league));
        _clip->progress->delim_left->graphics()->setX(pagesBefore(league) * _pageWidth);
    }

    // Finds the flags by the address of the league. Each league of the lib has its flags after
    // buildStrip(), so a miss means a wrong call and throws instead of returning null.
    LeagueFlags& flagsOf(const ArenaLeagueDescription& league) const {
        for (const auto& [described, flags] : _leagueToFlags)
            if (described == &league)
                return *flags;
        throw std::logic_error("a league without flags");
    }

    // Brings the hub in line with the model after any change. The league comes first, because
    // flags, fill and judge below are drawn for `_league`.
    void update(bool needToScroll) {
        ArenaModel& model = arena().model();
        if (model.leagueId() != _league->id) {
            // The glow goes off the old league before `_league` is replaced. If the lib does not
            // know the new id, the old league stays and the second call gives it back its glow.
            setGlow(*_league, false);
            if (const ArenaLeagueDescription* league = arena().lib().byId(model.leagueId()))
                _league = league;
            setGlow(*_league, true);
            setLeagueProgressBounds(*_league);
        }
        _clip->battle_count_tf->setText(
            Translate::translateArgs("ARENA_LEAGUE_MAIN_INFO_FIGHTS_COUNT", model.battlesPassed()));
        // All leagues are refreshed, not just the player's, since the flags of the others are
        // drawn by how they stand to his.
        for (const auto& [league, flags] : _leagueToFlags)
            flags->update(_league, model.getPlace(), model.battlesPassed(), model.groupSize());
        if (needToScroll) {
            scrollToLeague(*_league, 0);
            // Settles the strip now and not on a later frame: onScrollComplete() reads the scroll
            // position to set name, focus and arrows, and these have to be right when the hub
            // first appears.
            _scroll->validate();
            onScrollComplete();
        }
        // A maximum of -1 means that there is none to print, so the points and the helmet are
        // hidden in such a league. updateFill() still writes and places them.
        const bool points = _league->maxPointsInfo != -1;
        _clip->progress->tf_points->graphics()->setVisible(points);
        _clip->progress->helmet_icon->graphics()->setVisible(points);
        updateFill();
        updateJudge();
    }

    // Places the end of the fill, the portrait and the points by the player's progress. Needs the
    // page numbers from buildStrip() and an up-to-date flag set, so update() calls it after
    // refreshing the flags.
    void updateFill() {
        const LeagueFlagSet& own = flagsOf(*_league).set();
        ArenaProgressBar& bar = *_clip->progress;
        // How far the fill starts to the left of the background; negative if it is inset. A
        // background at 0 and a fill at 4 give -4.
        const double offset = bar.bg->graphics()->x() - bar.fill->graphics()->x();
        // No active flag, told by a negative index, counts as the first one.
        const int active = std::max(0, own.getActiveFlagIndex());
        // With an offset of -4, flags of 300, two pages before, active index 1 and half of its
        // progress, this is -4 + 300 * (6 + 1) + 150 = 2246. Added to the fill's x of 4 it ends at
        // 2250, the middle of that flag. The delimiter's width keeps a bit of fill visible at zero
        // progress.
        const double reach = offset + _flagWidth * (FLAGS_PER_PAGE * pagesBefore(*_league) + active) +
                             std::max(_flagWidth * own.progress(), bar.delim_left->graphics()->width());
        // The fill keeps the same distance to the background at both ends: for a background of
        // 2700 and an offset of -4 it grows to 2692 at most.
        const double width = std::min(reach, bar.bg->graphics()->width() + 2 * offset);
        bar.fill->graphics()->setWidth(width);
        bar.fill_overlay->graphics()->setWidth(width);
        const double end = bar.fill->graphics()->x() + width;
        bar.progress_side->graphics()->setX(end);
        DisplayObject* portrait = bar.portrait->graphics();
        // The portrait's right edge rides on the end of the fill. Near the very start it would
        // stick out to the left, so it stops at the fill's beginning.
        portrait->setX(std::max(bar.fill->graphics()->x(), end - portrait->width()));
        // The points stand left of the portrait, on the fill, the helmet before them. Near the start of the
        // league that would be on the page of the league before, dimmed; they then stand right of it, light
        // on the dark track. They are written first, so that they are placed by their own width.
        const std::string text = concat(arena().model().points(), " / ", _league->maxPointsInfo);
        bar.tf_points->setText(text);
        DisplayObject* points = bar.tf_points->graphics();
        DisplayObject* helmet = bar.helmet_icon->graphics();
        const double left = portrait->x() - points->width() - 6;
        // With the portrait at 500, points 120 wide and a helmet of 40, the points go to 374 and
        // the helmet to 324. That fits if the league starts at 300; if it starts at 350, both move
        // to the right of the portrait.
        if (left - helmet->width() - 10 >= bar.delim_left->graphics()->x()) {
            points->setX(left);
            helmet->setX(left - helmet->width() - 10);
            return;
        }
        // The text is written plain at the start of each call, so this colour goes away by itself
        // once the points fit on the fill again.
        bar.tf_points->setText(ColorUtils::colored(text, POINTS_ON_TRACK));
        helmet->setX(portrait->x() + portrait->width() + 10);
        points->setX(helmet->x() + helmet->width() + 6);
    }

    // Decides both whether the judge is seen and what he says. The text is written even while he
    // is hidden, so it is ready when the tour closes.
    void updateJudge() {
        ArenaModel& model = arena().model();
        const ArenaLib& lib = arena().lib();
        // Without a tour clip, as during the first update(), the tour counts as not shown.
        const bool tourShown = _tutorClip && _tutorClip->shown();
        _clip->judge->graphics()->setVisible(model.leagueId() == ArenaLeagueId::QUALIFICATION_ID() &&
                                             !tourShown);
        const ArenaLeagueDescription* qualification = lib.byId(ArenaLeagueId::QUALIFICATION_ID());
        const std::string nextGold =
            NumberUtils::numberToString(goldOf(lib.getNextLeague(ArenaLeagueId::QUALIFICATION_ID())));
        // A qualification count below 1 picks the OLD texts, a higher one the NEW ones, and three
        // battles passed switch either to its second text. The first OLD text names the fights
        // still to go: with a limit of 3 and one battle passed it gets 2.
        const bool old = model.qualificationCount() < 1;
        const bool done = model.battlesPassed() >= 3;
        std::string text;
        if (old && done)
            text = translate("ARENA_LEAGUE_MAIN_JUDGE_OLD_2");
        else if (old)
            text = Translate::translateArgs(
                "ARENA_LEAGUE_MAIN_JUDGE_OLD_1",
                (qualification ? qualification->upFightsLimit : 0) - model.battlesPassed(), nextGold);
        else if (done)
            text = Translate::translateArgs("ARENA_LEAGUE_MAIN_JUDGE_NEW_2", nextGold);
        else
            text = translate("ARENA_LEAGUE_MAIN_JUDGE_NEW_1");
        _clip->judge->bubble->panel->setText(text);
    }

    // Rounds to the nearest page, so the league in view changes halfway through a scroll: with
    // pages of 900, position 1340 is page 1 and 1360 is page 2. The check avoids dividing by zero.
    int currentPage() const {
        return _pageWidth > 0
                   ? static_cast<int>(std::lround(_scroll->horizontalScrollPosition() / _pageWidth))
                   : 0;
    }

    void scrollToPage(int page, double seconds) {
        // With 5 pages, -1 becomes 0 and 5 becomes 4. The inner maximum keeps the upper bound from
        // falling below the lower one when there are no pages, which std::clamp does not allow.
        page = std::clamp(page, 0, std::max(0, _pageNumber - 1));
        _scroll->scrollToPosition(page * _pageWidth, 0, seconds);
    }

    // Leads to the last page of another league, but to the page of the active flag in the player's
    // own. With 2 pages before it and active index 4 that is 2 + 4 / 3 = 3.
    void scrollToLeague(const ArenaLeagueDescription& league, double seconds) {
        if (&league != _league)
            return scrollToPage(_leagueToIndex.at(&league), seconds);
        // The player's own league shows the page of his flag.
        const int active = std::max(0, flagsOf(league).set().getActiveFlagIndex());
        scrollToPage(pagesBefore(league) + active / FLAGS_PER_PAGE, seconds);
    }

    // Called throughout a scroll, so it returns early unless the league in view has changed.
    // Otherwise the selector's tweens would be restarted at every step and never get far.
    void onScroll() {
        const auto found = _indexToLeague.find(currentPage());
        if (found == _indexToLeague.end() || found->second == _inView)
            return;
        _inView = found->second;
        selectInSelector(*_inView);
        _clip->name_tf->setText(translate(_inView->nameKey()));
    }

    // Does what should wait until the strip rests: moving the focus and showing the arrows.
    // Passing over a league on the way therefore does not open its flags.
    void onScrollComplete() {
        // Brings `_inView` up to date first, as no scroll signal need have come before, for
        // example on the direct call from update().
        onScroll();
        if (_inView && _inView != _selectedLeague) {
            // At the first call no league has been selected yet. There is nothing to take the
            // focus from then, and no click is reported, because the player has not scrolled
            // himself.
            if (_selectedLeague) {
                flagsOf(*_selectedLeague).setFocus(false);
                Stash::click("showLeagueFlags_" + _inView->ident, stashParams());
            }
            flagsOf(*_inView).setFocus(true);
            _selectedLeague = _inView;
        }
        const int page = currentPage();
        _clip->arrow_left->graphics()->setVisible(page > 0);
        _clip->arrow_right->graphics()->setVisible(page < _pageNumber - 1);
    }

    // A fight belongs to the player's own league, so the strip returns there first if it rests
    // elsewhere. Touches are off meanwhile, so that he can neither press again nor scroll away;
    // the delay is a little longer than the scroll of 0.7 seconds.
    void onAttack() {
        if (_selectedLeague == _league)
            return startAttack();
        _clip->graphics()->setTouchable(false);
        scrollToLeague(*_league, 0.7);
        _attackDelay.start(800, {this, &ArenaMainWindow::startAttack});
    }

    void startAttack() {
        // Undoes the block set by onAttack(). On the direct way from there nothing was blocked and
        // this changes nothing.
        _clip->graphics()->setTouchable(true);
        const PopupStashEventParams source = stashClick("attack");
        ArenaModel& model = arena().model();
        // Tries left lead to the choice of an enemy, none left to the sale of the pack, and none
        // left after the pack was bought to a message. It names the total: with 5 tries at the
        // start and 5 in the pack it says 10.
        if (model.tries() > 0)
            ArenaSelectEnemyPopup::show(source);
        else if (!model.bought())
            ArenaLeagueBuyTriesPopup::show(source);
        else
            PopupList::instance().message(
                translate("ARENA_LEAGUE_MAX_FIGHTS_REACHED"),
                Translate::translateArgs("ARENA_LEAGUE_NO_MORE_TRIES",
                                         arena().lib().startTries + arena().lib().triesCount));
    }

    // The start button stays with no tries left as long as the pack can be bought, because
    // pressing it then opens the sale. The note that the maximum is reached shows in the one
    // remaining case.
    void updateButtons() {
        ArenaModel& model = arena().model();
        _clip->start_button->graphics()->setVisible(model.tries() > 0 || !model.bought());
        _clip->not_enoght_tf->graphics()->setVisible(model.tries() == 0 && model.bought());
    }

    void updateTimer() {
        _clip->timer_tf->setText(Translate::translateArgs("ARENA_LEAGUE_MAIN_INFO_RESULTS_TIME",
                                                          clock(arena().model().getTimeLeft())));
    }

    // An empty rating, or a first row without a user, leaves the champion's flag hidden; the rows
    // are checked before the first is used.
    void onRatingUpdate() {
        const RatingRows& rows = core().ratings->getRating(RatingType::ARENA_LEAGUE_GODS).getList();
        if (rows.empty() || !rows.front()->user)
            return;
        _clip->champion->setData(*rows.front()->user);
        _clip->champion->graphics()->setVisible(true);
    }

    // The signal alone does not close the hub: if the model is active when it comes, the window
    // stays open.
    void onEnd() {
        if (arena().model().getIsActive())
            return;
        PopupList::instance().message(translate("ARENA_LEAGUE_SESSION_END"));
        close();
    }

    const bool _showLock;
    Ref<RsxGameAsset> _tutorAsset;
    Ref<ArenaMainPopupClip> _clip;
    // In use only until create() takes it off the screen; the clip's own close button serves from
    // then on.
    Ref<ClipButton> _loadingClose;
    Ref<ArenaMainPopupTutorClip> _tutorClip;
    // The league the player is in. It is null until create(), and after that update() replaces it
    // only with another league of the lib.
    const ArenaLeagueDescription* _league = nullptr;
    // The league whose flags are in focus, set when a scroll comes to rest. onAttack() compares it
    // with `_league` to see whether the strip must go back first.
    const ArenaLeagueDescription* _selectedLeague = nullptr;
    // The league at the strip's present position. It changes during a scroll and so can run ahead
    // of `_selectedLeague`.
    const ArenaLeagueDescription* _inView = nullptr;
    std::map<const ArenaLeagueDescription*, Ref<ArenaLeagueSelectorClip>> _selector;
    std::vector<std::pair<const ArenaLeagueDescription*, Ref<LeagueFlags>>> _leagueToFlags;
    // Holds every page of every league, while the map below holds just the last page of each.
    std::map<int, const ArenaLeagueDescription*> _indexToLeague;
    std::map<const ArenaLeagueDescription*, int> _leagueToIndex;
    Ref<LayoutGroup> _row;
    Ref<ScrollContainer> _scroll;
    Ref<HeroPreviewWithSpinner> _heroPreview;
    /// The parts of the frame that keep to the UI area's edges, as the layout puts them.
    LayoutPlaces _layout;
    double _bandHeight = 0;
    double _flagWidth = 0;
    double _pageWidth = 0;
    double _scrollPadding = 0;
    int _pageNumber = 0;
    // Belongs to the window and bridges the time between the press of the button and startAttack()
    // while the strip scrolls back.
    Timer _attackDelay;
};

class ArenaLockedContentClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_description{this, "tf_description"};
    Child<ClipLabel> tf_timer_label{this, "tf_timer_label"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
    Child<ClipButtonLabeled> shop_button{this, "shop_button"};
    Child<ClipButtonLabeled> rules_button{this, "rules_button"};
    Child<ClipButtonLabeled> table_button{this, "table_button"};
};

class ArenaLockedPopupClip : public PopupClipBase {
public:
    Child<ArenaLockedContentClip> content{this, "content"};
};

/// Between two periods: the time to the next start, and the shop, the rules and the tables meanwhile. When
/// the time is up and the model still says otherwise, the league fetches once more.
class ArenaLockedWindow : public AssetPopup<ArenaLockedPopupClip> {
public:
    ArenaLockedWindow() : AssetPopup(nullptr, "dialog_arena_locked.rsx", "dialog_arena_locked") {
        setBgData(leagueBackground());
    }

    // Both subscriptions come from build(); left behind, they would call into a window that is
    // gone.
    void dispose() override {
        GameTimer::instance().oneSecTimer.removeAll(this);
        arena().model().start.removeAll(this);
        AssetPopup::dispose();
    }

private:
    void build() override {
        takeFullScreen();
        placeOnScreen();
        ArenaLockedContentClip& content = *clip->content;
        content.tf_description->setText(translate("ARENA_LEAGUE_LOCKED_DESCRIPTION"));
        content.tf_timer_label->setText(translate("ARENA_LEAGUE_LOCKED_TIMER"));
        content.shop_button->initialize(translate("ARENA_LEAGUE_MAIN_MENU_SHOP"),
                                        {this, [this] {
                                             gameNavigator().navigateToShop(
                                                 std::string(ShopType::ARENA_LEAGUE), stashClick("shop"));
                                         }});
        content.rules_button->initialize(translate("ARENA_LEAGUE_MAIN_MENU_RULES"),
                                         {this, [this] { ArenaLeaguesRulesPopup::show(stashParams()); }});
        content.table_button->initialize(translate("ARENA_LEAGUE_MAIN_MENU_TABLE"),
                                         {this, [this] { ArenaLeagueTablePopup::show(stashParams()); }});
        // Covers a period that begins while this window is open. The tick below covers the other
        // way, when the time has run out and the model has not noticed.
        arena().model().start.add(this, &ArenaLockedWindow::onStart);
        GameTimer::instance().oneSecTimer.add(this, &ArenaLockedWindow::updateTimer);
        updateTimer();
    }

    /// The close button keeps to the UI area's corner.
    void placeOnScreen() override {
        const FullScreenPopupParams screen;
        _layout.moveBy(*clip->button_close->graphics(), screen.uiOffsetX, -screen.uiOffsetY);
    }

    void updateTimer() {
        ArenaModel& model = arena().model();
        const int64_t left = model.getTimeToStart();
        clip->content->tf_timer->setText(clock(left));
        // A start that is past already brings no timer: ask again, once, and open the hub on the answer. An
        // answer whose start is past again is not asked for again, or the window would ask every second.
        if (left == 0 && !model.getIsActive() && !_refetched) {
            // Set before the request, because the timer comes back every second while the answer
            // is still on its way and would otherwise ask again.
            _refetched = true;
            model.invalidate.dispatch();
            // Asked for after the dispatch, since invalidating replaces the latch; the one from
            // before would speak of the old data.
            model.getReady().isReady(this, [this] {
                // An answer with a start still ahead, say 600 seconds, clears the flag, so that
                // one more fetch is allowed when that time runs out too. An answer of 0 keeps it
                // set.
                if (arena().model().getIsActive())
                    onStart();
                else
                    _refetched = arena().model().getTimeToStart() == 0;
            });
        }
    }

    // The statistics' source is taken before the window closes. The way to the hub goes through
    // the navigator, so getExecutor() checks the level and the state of the model again.
    void onStart() {
        const PopupStashEventParams source = stashParams();
        close();
        view().navigator->navigateTo(ArenaMainPopup::WINDOW_NAME, source);
    }

    bool _refetched = false;
    LayoutPlaces _layout;
};

class ArenaLeagueTriesPopupClip : public GuiClipNestedContainer {
public:
    Child<CostButton> button_buy{this, "button_buy"};
    Child<ClipButton> button_close{this, "button_close"};
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_label_buy{this, "tf_label_buy"};
    Child<SpecialClipLabel> tf_label_tries{this, "tf_label_tries"};
    Child<GuiClipScale9Image> bg{this, "bg"};
};

/// Sells the period's one pack of tries; the button is the purchase.
class ArenaLeagueBuyTriesWindow : public AsyncPopupBase {
public:
    /// It stands on the league's backdrop, as the hub's other windows do, rather than on the town.
    ArenaLeagueBuyTriesWindow() : AsyncPopupBase("dialog_arena_tries.rsx", nullptr, true, "arena_buy_tries") {
        setBgData(leagueBackground());
    }

    // A purchase may still be under way when the window is left. Its callback is withdrawn, so
    // that the answer does not open the choice of an enemy over whatever the player has moved on
    // to.
    void dispose() override {
        if (_purchase)
            _purchase->isReady(this, &ArenaLeagueBuyTriesWindow::onBought, false);
        AsyncPopupBase::dispose();
    }

    /// The gems that pay for the tries, over it as over the other windows that sell tries.
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override {
        auto panels = make<ResourcePanelValueObjectGroup>(GameModel::player());
        panels->require_starmoney();
        return panels;
    }

protected:
    /// The name by which an adventure places its finds here; the statistics keep "arena_buy_tries".
    std::optional<std::string> getWindowName() const override { return "arenaLeagueBuyTriesPopup"; }

private:
    void onAssetLoaded() override {
        takeFullScreen();
        _clip = asset()->create<ArenaLeagueTriesPopupClip>("popup_arena_tries");
        addChild(_clip->graphics());
        const ArenaLib& lib = arena().lib();
        _clip->button_close->signal_click.add(this, [this] { close(); });
        _clip->tf_header->setText(translate("ARENA_LEAGUE_BUY_TRIES_HEADER"));
        _clip->tf_label_tries->setText(
            Translate::translateArgs("ARENA_LEAGUE_BUY_MORE_TRIES", lib.triesCount));
        _clip->tf_label_buy->setText(Translate::translateArgs("ARENA_LEAGUE_FIGHTS_PASSED", lib.startTries));
        // Gems bought in the bank over this window make its price payable.
        PlayerUpdateSignalDispatcher& money = GameModel::player().signal_update;
        money.starmoney.add(this, &ArenaLeagueBuyTriesWindow::showPrice);
        money.gold.add(this, &ArenaLeagueBuyTriesWindow::showPrice);
        // The price has to be drawn once here, since the signals above come only when gems or gold
        // change.
        showPrice();
        _clip->button_buy->signal_click.add(this, &ArenaLeagueBuyTriesWindow::buy);
    }

    // A change of gems or gold can still arrive after the window is disposed of, and its button
    // must not be drawn then.
    void showPrice() {
        if (!disposed())
            showRefillCost(*_clip->button_buy, arena().lib().triesCost);
    }

    void buy() {
        // Only the latest purchase may lead to onBought(), so the callback on an earlier one is
        // taken back before the new one is stored.
        if (_purchase)
            _purchase->isReady(this, &ArenaLeagueBuyTriesWindow::onBought, false);
        _purchase = arena().service().buyTries();
        _purchase->isReady(this, &ArenaLeagueBuyTriesWindow::onBought);
    }

    // Runs when the purchase is ready, and takes the player straight on to the fight he wanted
    // when the tries ran out. The source is read before the window closes.
    void onBought() {
        const PopupStashEventParams source = stashParams();
        close();
        ArenaSelectEnemyPopup::show(source);
    }

    Ref<ArenaLeagueTriesPopupClip> _clip;
    std::optional<IExpectant> _purchase;
};

// One of three stages with the same layout; build() puts a portrait into the third alone.
class ArenaLeaguesStageClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf{this, "tf"};
    Child<GuiClipLayoutContainer> portrait{this, "portrait"};
};

class ArenaLeaguesPresentationPopupClip : public PopupClipBase {
public:
    Child<ClanWarRibbonHeader> header{this, "header"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    Child<ArenaLeaguesStageClip> stage_1{this, "stage_1"};
    Child<ArenaLeaguesStageClip> stage_2{this, "stage_2"};
    Child<ArenaLeaguesStageClip> stage_3{this, "stage_3"};
};

/// The leagues in three stages; the last shows the player, and the button leads to the hub.
class ArenaLeaguesPresentationWindow : public AssetPopup<ArenaLeaguesPresentationPopupClip> {
public:
    ArenaLeaguesPresentationWindow()
        : AssetPopup(nullptr, "dialog_arena_presentation.rsx", "dialog_arena_presentation",
                     ArenaLeaguesPresentationPopup::WINDOW_NAME) {}

private:
    void build() override {
        clip->header->tf_header->setText(translate("ARENA_LEAGUE_PRESENTATION_TITLE"));
        clip->stage_1->tf->setText(translate("ARENA_LEAGUE_PRESENTATION_INFO_1"));
        clip->stage_2->tf->setText(translate("ARENA_LEAGUE_PRESENTATION_INFO_2"));
        clip->stage_3->tf->setText(translate("ARENA_LEAGUE_PRESENTATION_INFO_3"));
        _avatar = PlayerPortraitClip::create();
        _avatar->setData(GameModel::player().getUserInfo().get());
        clip->stage_3->portrait->layoutGroup()->addChild(_avatar->graphics());
        clip->button_ok->initialize(translate("ARENA_LEAGUE_PRESENTATION_BUTTON"),
                                    {this, [this] {
                                         // The click is recorded while the window is still open,
                                         // and its result goes along as the source of the hub.
                                         const PopupStashEventParams source =
                                             stashClick("arena_league_presentation_window_button_go");
                                         close();
                                         view().navigator->navigateTo(ArenaMainPopup::WINDOW_NAME, source);
                                     }});
    }

    // Only the graphics of the portrait goes into the layout, so the member keeps the clip itself
    // alive with the window.
    Ref<PlayerPortraitClip> _avatar;
};

// The quiet check, without a popup: it is true when the list of unmet requirements comes back
// empty. A lib without a mechanic counts as closed.
bool leagueOpen() {
    const MechanicDescription* mechanic = arena().lib().mechanic();
    return mechanic && core().requirements->check(*mechanic->requirements)->isEmpty();
}

} // namespace

// Unlike leagueOpen() this tells the player why he can't enter, so it suits his own requests and
// not checks in the background. Without a mechanic there is nothing to explain, and it just
// returns false.
bool ArenaMainPopup::checkLeagueOpen() {
    if (leagueOpen())
        return true;
    // The league's own level, which is not the classic arena's; the window's statistics are not told what
    // led to it.
    if (const MechanicDescription* mechanic = arena().lib().mechanic())
        make<MechanicNotEnoughLevelPopupMediator>(*mechanic)->open();
    return false;
}

// The returned function runs at each request, so the level and the model's state are read at that
// moment and not when the executor is made.
NavigateExecutor ArenaMainPopup::getExecutor() {
    return [](const Navigation& request) {
        if (!checkLeagueOpen())
            return;
        ArenaModel& model = arena().model();
        // With the model ready the choice between hub and locked window is made here. Otherwise
        // the hub opens at the end of the function with `showLock` set, and makes the same choice
        // in create().
        if (model.getReady().isReady()) {
            if (model.getIsActive())
                openPopup<ArenaMainWindow>(request.source, false);
            else
                ArenaLockedPopup::show(request.source);
            return;
        }
        openPopup<ArenaMainWindow>(request.source, true);
    };
}

void ArenaLockedPopup::show(const PopupStashEventParams& source) {
    openPopup<ArenaLockedWindow>(source);
}

RsxGameAsset* ArenaLockedPopup::getAsset() {
    return AssetStorage::rsx().getByName("dialog_arena_locked.rsx");
}

void ArenaLeagueBuyTriesPopup::show(const PopupStashEventParams& source) {
    openPopup<ArenaLeagueBuyTriesWindow>(source);
}

void ArenaLeaguesPresentationPopup::show(const PopupStashEventParams& source) {
    openPopup<ArenaLeaguesPresentationWindow>(source);
}

void StartupDialogController_ArenaLeaguesPresentation::reset() {
    // A fresh latch for each run, so that the decision made for an earlier user does not count for
    // the next one.
    _decided = Expectant();
    // Whether he has fought in the leagues is the league's to tell. It takes the new user only once the run
    // has begun, and renews its latch then, so the latch is asked for after that.
    if (!leagueOpen()) {
        // With the league closed there is nothing to learn from the model, so the startup need not
        // wait for it.
        _decided.setReady();
        return;
    }
    Scheduler::instance().post(
        {this, [this] { arena().model().getReady().isReady(this, [this] { _decided.setReady(); }); }});
}

bool StartupDialogController_ArenaLeaguesPresentation::isReadyToShow() {
    // Only a newcomer to the leagues, who has neither been shown round the hub nor fought in them, and who
    // has gone through the tutorial chain that the rule may name first.
    ArenaModel& model = arena().model();
    // An empty name means that the rule asks for no chain, and the tutorial flags are not
    // consulted.
    const std::string& chain = arena().lib().presentationCheckTutorChain;
    // The order counts: the league's id and the counts of battles and qualifications are read only
    // after ready() has said that the model has its data.
    return (chain.empty() || Tutorial::flags().checkChainComplete(chain)) && leagueOpen() &&
           model.ready().isReady() && model.leagueId() == ArenaLeagueId::QUALIFICATION_ID() &&
           model.battlesPassed() == 0 && model.qualificationCount() == 0 &&
           !GameModel::player().settings->clanWarTutor.at("arenaMainPopup")->getValue();
}

void StartupDialogController_ArenaLeaguesPresentation::showDialog() {
    view().navigator->navigateTo(ArenaLeaguesPresentationPopup::WINDOW_NAME, {});
}

} // namespace velmora
