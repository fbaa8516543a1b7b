/*
 * Shows the robbers as a full-screen row of bands that scrolls sideways, from which the player
 * fights, raids or picks the team. The window waits for its asset, builds its clip, fills the list
 * once and from then on redraws the same entries from the robbers' model. A one-second tick does
 * that redrawing and the countdowns while the window is active, until nothing is left to count
 * down. Buttons call the robbers' service; outcomes come back through the model's battleComplete
 * and raidComplete signals, which lead to the reward window, the defeat window or the flying raid
 * reward.
 */
#include "features/robbers/ui/robbers_popup.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "controls/layout.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/model/multi_battle_result.h"
#include "features/campaign/ui/defeat.h"
#include "features/heroes/model/hero_description.h"
#include "features/robbers/model/robbers_manager.h"
#include "features/shops/model/shop_manager.h"
#include "features/teams/model/teams_manager.h"
#include "features/teams/ui/gather_mediator.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/refillables.h"
#include "game/server/stash.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/text/markup.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

constexpr uint32_t VALUE_COLOR = 0xEFE65E;
constexpr uint32_t CAPTION_COLOR = 0xFEFFFD;
// The step from one band to the next, with the gap included: three bands in view take 3 * 365 - 20
// = 1075.
constexpr double PAGE_WIDTH = 365;
constexpr double TILE_GAP = 20;
/// What an arrow takes at a side of the screen: its margin, itself and a gap before the bands in full view.
constexpr double ARROW_ROOM = 72;
constexpr double ARROW_SECONDS = 0.2;
// The rewards run from 1 to this many stars, and a best result equal to it opens the raid.
constexpr int STAR_COUNTS = 3;
// The reward chips form one flat run, so the layout must hold 3 * 3 = 9 of them for showRewards to
// index.
constexpr size_t CHIPS_PER_REWARD = 3;

RobbersManager& robbers() {
    return *core().robbers;
}

/// One robber: its boss, its power, its best stars and wins, the rewards by stars and the ways to fight it.
class RobberItemRenderer : public ClipListItem<Ref<RobberDesc>> {
public:
    explicit RobberItemRenderer(PopupStashEventParams source) : _source(std::move(source)) {}

    Children<ClipSprite> frame{this, "frame"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<HeroPortraitBase> portrait{this, "portrait"};
    Child<ClipLabel> tf_power{this, "tf_power"};
    Child<ClipLabel> tf_wins{this, "tf_wins"};
    Children<ClipSprite> star{this, "star"};
    Children<ClipLabel> tf_reward_stars{this, "tf_reward_stars"};
    Children<QuestRewardItemRenderer> reward{this, "reward"};
    Child<ClipButtonLabeled> button_fight{this, "button_fight"};
    Child<ClipButtonLabeled> button_raid{this, "button_raid"};
    Child<ClipButtonLabeled> button_team{this, "button_team"};
    Child<ClipSprite> lock{this, "lock"};
    Child<ClipLabel> tf_locked{this, "tf_locked"};

    // Labels and handlers are set once, when the node arrives. The later redraws through setData
    // change just the buttons' visibility, so a handler is not added again with each tick.
    void setNode(const Node& node) override {
        ClipListItem::setNode(node);
        button_fight->initialize(translate("UI_DIALOG_ROBBER_FIGHT"), {this, &RobberItemRenderer::onFight});
        button_raid->initialize(translate("UI_DIALOG_ROBBER_RAID"), {this, &RobberItemRenderer::onRaid});
        button_team->initialize(translate("UI_DIALOG_ROBBER_TEAM"), {this, &RobberItemRenderer::onTeam});
    }

    const RobberDesc* robber() const { return _robber; }
    /// Shows the robber's progress as it is now.
    void refresh() {
        // The local Ref keeps the argument apart from _robber, which setData assigns. An entry
        // that has not been given a robber yet stays as it is.
        if (const Ref<RobberDesc> robber = _robber)
            setData(robber);
    }

    // Runs when the list binds a robber and again on each refresh, so it must set both states of
    // whatever can change, such as open and locked, and must not add anything that piles up.
    void setData(const Ref<RobberDesc>& robber) override {
        _robber = robber;
        // Tests and the tutorial find an entry by its robber.
        graphics()->setName("robber_" + robber->id->toString());
        const RobbersModel& model = robbers().model();
        // Colours count from 1 and wrap around the frames there are: with three frames, colour 4
        // gives 3 % 3 = 0, the first frame. The default colour 0 gives -1 % 3 = -1, which matches
        // none, so no frame shows.
        for (size_t n = 0; n < frame.size(); ++n)
            frame[n]->graphics()->setVisible(static_cast<int>(n) ==
                                             (robber->frameColor - 1) % int(frame.size()));
        tf_name->setText(robber->name());
        // Without a boss the portrait gets no data, since there is no unit to look up.
        if (robber->boss && robber->boss->id > 0)
            portrait->setDataDesc(DataStorage::hero().getUnitById(robber->boss->id));
        tf_power->setText(
            translateArgs("UI_DIALOG_ROBBER_POWER", NumberUtils::numberToString(robber->power())));
        const int best = model.getStarsCount(robber->id);
        // With a best of 2, the stars at 0 and 1 are opaque and the one at 2 is faded to a
        // quarter.
        for (size_t n = 0; n < star.size(); ++n)
            star[n]->graphics()->setAlpha(static_cast<int>(n) < best ? 1 : 0.25);
        tf_wins->setText(translateArgs("UI_DIALOG_ROBBER_WINS", model.getWinsCount(robber->id)));
        showRewards(*robber);
        // The lock and the fight and team buttons exclude each other. The raid needs both an open
        // robber and a best of three stars, so a robber that is locked again hides it whatever its
        // stars.
        const bool open = core().requirements->isMet(robber->requirements());
        lock->graphics()->setVisible(!open);
        tf_locked->setVisible(!open);
        tf_locked->setText(translate("UI_DIALOG_ROBBER_LOCKED"));
        button_fight->graphics()->setVisible(open);
        button_team->graphics()->setVisible(open);
        button_raid->graphics()->setVisible(open && best == STAR_COUNTS);
    }

    /// The raid's first reward item flies from the raid button; the others reach their counters at once.
    void onRaidComplete(RewardAnimations& animations) {
        // The reward for three stars, because a raid is counted as a three-star win. This comes
        // from the static data, not from the command's answer.
        const RewardData& reward = _robber->getReward(STAR_COUNTS);
        // A reward with nothing to display skips the whole animation, and with it the locking of
        // the panels.
        if (const Ref<InventoryItem> first = reward.outputDisplayFirst()) {
            // The panels are locked before the first item takes off, and the unlocking comes after
            // it, when it is settled which item flies and which do not.
            animations.showAndLockPanels(reward);
            animations.animItem(*button_raid->graphics(), *first, reward);
            animations.unlockUnflown(reward);
        }
    }

    // The chips are disposed here by hand, before the base class takes the clip apart.
    void dispose() override {
        for (const Ref<QuestRewardItemRenderer>& chip : reward)
            chip->dispose();
        ClipListItem::dispose();
    }

private:
    void showRewards(const RobberDesc& robber) {
        for (int stars = 1; stars <= STAR_COUNTS; ++stars) {
            // Star counts start at 1 and the labels at 0, so the label for two stars is the one at
            // 1.
            tf_reward_stars[stars - 1]->setText(translateArgs("UI_DIALOG_ROBBER_REWARD_STARS", stars));
            const InventoryItemList items = robber.getReward(stars).outputDisplay();
            // For two stars the chips are those at 3, 4 and 5. Chips beyond the reward's items get
            // null, and items beyond the third are not shown.
            for (size_t n = 0; n < CHIPS_PER_REWARD; ++n)
                reward[(stars - 1) * CHIPS_PER_REWARD + n]->setData(n < items.size() ? items[n] : nullptr);
        }
    }

    /// Fights with the saved team, unless the fights or the cooldown stand in the way.
    void onFight() {
        const RobbersModel& model = robbers().model();
        // Comes before the checks, so a tap that ends in a message goes through the stash too.
        Stash::click(concat("fight_", _robber->id->id()), _source);
        if (model.tries() && model.tries()->value() == 0)
            return PopupList::instance().message(translate("UI_DIALOG_ROBBER_NO_FIGHTS"));
        // A value of 0 means that the last victory's cooldown is still running; the message gives
        // the time left.
        if (model.cooldown() && model.cooldown()->value() == 0)
            return PopupList::instance().message(translateArgs(
                "UI_DIALOG_ROBBER_COOLDOWN", TimeFormatter::toMS2(model.cooldown()->refillTimeLeft())));
        // startBattle throws without a team, so an empty one leads to the gathering first, which
        // then goes on to the fight.
        if (core().teams->model.getTeam({std::string(RobbersLib::MECHANIC_ID)}).empty())
            return gatherTeam(true);
        robbers().service().startBattle(_robber->id);
    }

    void onRaid() {
        // Two taps can land before the raid leaves and locks the screen; a second would take another fight.
        if (_raid && !_raid->isAnswered())
            return;
        Stash::click(concat("raid_", _robber->id->id()), _source);
        if (robbers().model().tries()->value() == 0)
            return PopupList::instance().message(translate("UI_DIALOG_ROBBER_NO_FIGHTS"));
        // Kept so that the next tap can ask whether this raid has been answered.
        _raid = robbers().service().raid(_robber->id);
    }

    void onTeam() { gatherTeam(false); }

    /// The team is saved for every band; a fight that had no team to go with goes on with the one gathered.
    void gatherTeam(bool thenFight) {
        const auto gathering = make<TeamGatherByActivityPopupMediator>(RobbersLib::mechanic());
        // The other label is set just for a gathering that ends with saving; one that leads into a
        // fight keeps the mediator's own.
        if (!thenFight)
            gathering->startButtonLabel = translate("UI_DIALOG_ARENA_DEFENDER_TEAM_GATHER_START");
        // The handler holds the robber that was tapped, so the fight goes to that one even if the
        // entry is given another robber while the team is being gathered.
        const Ref<RobberDesc> robber = _robber;
        gathering->signal_teamGatherComplete.addOnce(this,
                                                     [thenFight, robber](TeamGatherPopupMediator& done) {
                                                         // The team must be set before the fight starts,
                                                         // because startBattle does not take a team but reads
                                                         // the one stored for the robbers, and throws when
                                                         // there is none.
                                                         robbers().service().setTeam(done.descriptionList());
                                                         done.close();
                                                         if (thenFight)
                                                             robbers().service().startBattle(robber->id);
                                                     });
        gathering->open(Stash::click("team", _source));
    }

    PopupStashEventParams _source;
    Ref<RobberDesc> _robber;
    Ref<CommandRobberRaid> _raid;
};

/// The best stars of all bands together, and the reward of the next total that the static data gives.
class RobbersTotalStarsClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_total_stars{this, "tf_total_stars"};
    Children<QuestRewardItemRenderer> total_reward{this, "total_reward"};

    void show(const RobbersLib& lib, int stars) {
        // Takes the first entry above the total, so the rewards must stand in rising order of
        // stars. The comparison is strict: with rewards at 10 and 20, a total of 10 already points
        // to 20. Past the last reward there is no next one, and the text for a finished series
        // shows with empty chips.
        const auto next =
            std::ranges::find_if(lib.rewards(), [stars](const RobberReward& r) { return r.stars > stars; });
        const InventoryItemList items =
            next != lib.rewards().end() ? next->reward.outputDisplay() : InventoryItemList();
        tf_total_stars->setText(next != lib.rewards().end()
                                    ? translateArgs("UI_DIALOG_ROBBER_TOTAL_STARS", stars, next->stars)
                                    : translateArgs("UI_DIALOG_ROBBER_TOTAL_STARS_ALL", stars));
        for (size_t n = 0; n < total_reward.size(); ++n)
            total_reward[n]->setData(n < items.size() ? items[n] : nullptr);
    }

    void dispose() override {
        for (const Ref<QuestRewardItemRenderer>& chip : total_reward)
            chip->dispose();
        GuiClipNestedContainer::dispose();
    }
};

class RobbersPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> header{this, "header"};
    Child<GuiClipScale3Image> ribbon_image{this, "ribbon_image"};
    Child<ClipSprite> header_bg{this, "header_bg"};
    Child<ClipLabel> tf_label_desc{this, "tf_label_desc"};
    Child<SpecialClipLabel> tf_label_tries{this, "tf_label_tries"};
    Child<ClipButtonLabeled> button_shop{this, "button_shop"};
    Child<RobbersTotalStarsClip> total_stars{this, "total_stars"};
    Child<ClipButton> leftArrow{this, "leftArrow"};
    Child<ClipButton> rightArrow{this, "rightArrow"};
    Child<ClipListBase> list_clip{this, "list_clip",
                                  make<ClipListBase>(make<List>(Layout::horizontal(TILE_GAP)))};
    // The list's factory creates its robber entries from this part of the layout.
    Child<ClipDataProvider> robber_item{this, "robber_item"};
};

/// Shows the stars and the reward of a won fight.
class RobberRewardPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Children<ClipSprite> star{this, "star"};
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Child<RewardList> reward_list{this, "reward_list"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

// Opened for victories; a defeat goes to another window. The Ref keeps the battle's result alive
// for as long as the window may read it.
class RobberRewardPopup : public ThemePopup<RobberRewardPopupClip> {
public:
    explicit RobberRewardPopup(Ref<MultiBattleResult> result)
        : ThemePopup(nullptr, "dialog_robber_reward", "robberReward"), _result(std::move(result)) {}

private:
    void build() override {
        clip->tf_header->setText(translate("UI_DIALOG_ROBBER_VICTORY"));
        for (size_t n = 0; n < clip->star.size(); ++n)
            clip->star[n]->graphics()->setAlpha(static_cast<int>(n) < _result->stars() ? 1 : 0.25);
        clip->tf_label_reward->setText(translate("UI_COMMON_YOUR_REWARD"));
        // The result's reward is optional, and a missing one shows as an empty list.
        clip->reward_list->setItems(_result->reward().value_or(RewardData()).outputDisplay());
        clip->button_ok->initialize(translate("UI_COMMON_OK"), {this, &PopupBase::close});
    }

    Ref<MultiBattleResult> _result;
};

class RobbersPopup : public AsyncPopupBase {
public:
    RobbersPopup() : AsyncPopupBase("dialog_outlands_selector.rsx", nullptr, true, "outlandsRobbers") {}

    /// A band's team, its reward and the others opened here stand on the robbers' camp, not on the town.
    Texture* backdrop() const override { return backdropFrom(asset(), "robbers_back_picture"); }
    /// Once built: its dusk is opaque, and every resize spreads it over the screen again at once.
    bool hidesStage() const override { return _clip && coversScreen(*this, *_clip->bg->graphics()); }

    // The timer lets go first, so that no tick reaches a disposed clip. The clip and the
    // animations are null if the window closes before its asset has loaded, hence the checks.
    void dispose() override {
        GameTimer::instance().oneSecTimer.removeAll(this);
        if (_animations)
            _animations->dispose();
        if (_clip)
            _clip->total_stars->dispose();
        AsyncPopupBase::dispose();
    }

protected:
    void onActivate() override {
        AsyncPopupBase::onActivate();
        // The window can become active before its asset has loaded. Nothing is drawn then, and
        // onAssetLoaded calls this method again once the clip exists.
        if (!_clip)
            return;
        // Must come before tick, which overwrites _page with the list's present index: the first
        // update fills the list and scrolls to the remembered page.
        update();
        tick();
        GameTimer::instance().oneSecTimer.add(this, &RobbersPopup::tick);
    }

    void onDeactivate() override {
        AsyncPopupBase::onDeactivate();
        if (!_clip)
            return;
        // Remembers where the player stood before the timer stops.
        _page = list().horizontal().pageIndex();
        GameTimer::instance().oneSecTimer.removeAll(this);
    }

private:
    // The order matters: the clip is placed before the list is set up, the list is filled by
    // onActivate, and the first page is chosen after that. The signals are connected last, when
    // everything that their handlers touch has been made.
    void onAssetLoaded() override {
        _clip = setupClip<RobbersPopupClip>("dialog_outlands_robbers");
        _clip->header->setText(translate("UI_MAINMENU_ROBBERS"));
        _clip->tf_label_desc->setText(translate("UI_MAINMENU_ROBBERS__LIST_DESCRIPTION"));
        _clip->button_shop->initialize(translate("UI_DIALOG_ROBBER_SHOP"), {this, &RobbersPopup::openShop});
        // Measured before placeOnScreen changes the band's height for the first time; a later
        // measurement would give the stretched band instead of the layout's.
        _bandBottom = _clip->header_bg->graphics()->getBounds(_clip->graphics()).bottom();
        placeOnScreen();
        setupList();
        _animations = make<RewardAnimations>();
        onActivate();
        // Set after onActivate, whose tick has just written the list's own index into _page.
        _page = startPage();
        list().validate();
        list().scrollToPageIndex(_page, -1, 0);
        // Connected after the opening jump; the arrows for that first position are set by the
        // direct call at the end.
        list().signal_scrollComplete.add(this, &RobbersPopup::updateArrows);
        _clip->leftArrow->signal_click.add(this, [this] { turnPage(-1); });
        _clip->rightArrow->signal_click.add(this, [this] { turnPage(1); });
        robbers().model().battleComplete.add(this, &RobbersPopup::onBattleComplete);
        robbers().model().raidComplete.add(this, &RobbersPopup::onRaidComplete);
        updateArrows();
    }

    List& list() const { return *_clip->list_clip->list; }

    /// A window of another shape moves the edges that the bands and the arrows keep to.
    void onScreenResize() override {
        AsyncPopupBase::onScreenResize();
        const FullScreenPopupParams screen;
        // A resize that leaves the local size as it was changes nothing here, so the list is not
        // laid out again and a scroll under way is not cut short.
        if (!_clip || (screen.localAppWidth == _placedWidth && screen.localAppHeight == _placedHeight))
            return;
        // Read before the new layout moves the bands, then restored without animation, so the same
        // robber stays at the left.
        const int page = list().horizontal().pageIndex();
        placeOnScreen();
        list().validate();
        list().scrollToPageIndex(page, -1, 0);
        updateArrows();
    }

    void placeOnScreen() {
        const FullScreenPopupParams screen = takeFullScreen();
        _placedWidth = screen.localAppWidth;
        _placedHeight = screen.localAppHeight;
        screen.cover(*_clip->bg->graphics());
        // The band reaches the screen's top edge and ends as far under the title as in the frame, the title
        // keeping to the top of the UI area; on a taller screen the bands stand in the middle and the shop's
        // line keeps to the UI area's foot.
        DisplayObject* band = _clip->header_bg->graphics();
        // The height is the foot minus the top, with the foot raised by uiOffsetY like the title.
        // With a foot at 100, an offset of 40 and a top of -40, the height is 100 - 40 + 40 = 100,
        // so the band runs from -40 to 60.
        band->setHeight(_bandBottom - screen.uiOffsetY - screen.top());
        band->setPosition(screen.left(), screen.top());
        band->setWidth(screen.localAppWidth);
        const std::array<DisplayObject*, 3> top{_clip->ribbon_image->graphics(), _clip->header->graphics(),
                                                _clip->tf_label_desc->graphics()};
        for (DisplayObject* part : top)
            _places.moveBy(*part, 0, -screen.uiOffsetY);
        _places.moveBy(*_clip->tf_label_tries->graphics(), 0, screen.uiOffsetY);
        _clip->button_close->graphics()->setPosition(screen.closeButtonPosition());
        // The shop keeps to the left edge of the UI area, as the close button keeps to its right.
        _places.moveBy(*_clip->button_shop->graphics(), -screen.uiOffsetX, screen.uiOffsetY);
        _places.moveBy(*_clip->total_stars->graphics(), screen.uiOffsetX, screen.uiOffsetY);
        // Only the bands in full view show, centred, with an arrow beside each outer one: a band cut by the
        // screen's edge would hide its buttons under the arrow.
        const double inView = bandsInView() * PAGE_WIDTH - TILE_GAP;
        const double pad = TILE_GAP / 2;
        // The list starts half a gap further out than its first band, and the same padding inside
        // brings the band back to the centred place. In the example the list starts 92.5 from the
        // left edge and is 1095 wide.
        const double listX = screen.left() + (screen.localAppWidth - inView) / 2 - pad;
        const double listWidth = inView + 2 * pad;
        _clip->list_clip->graphics()->setX(listX);
        list().setWidth(listWidth);
        list().setLayout(Layout::horizontal(TILE_GAP).padded({.right = pad, .left = pad}));
        DisplayObject* left = _clip->leftArrow->graphics();
        DisplayObject* right = _clip->rightArrow->graphics();
        // The arrows stand 8 outside the list, but no closer than 8 to the screen's edge, so on a
        // narrow screen they may lie over the list instead of leaving the screen.
        left->setX(std::max<double>(screen.left() + 8, listX - 8 - left->width()));
        right->setX(std::min<double>(screen.right() - 8 - right->width(), listX + listWidth + 8));
    }

    /// As many bands as fit whole between the arrows.
    int bandsInView() const {
        // One gap is added because the last band needs none. Three bands need a width of 1219:
        // 1219 - 144 + 20 = 1095 = 3 * 365. One less gives two bands.
        const double room = _placedWidth - 2 * ARROW_ROOM + TILE_GAP;
        // A screen too narrow for one whole band still counts one, which keeps the list's width
        // positive.
        return std::max(1, static_cast<int>(room / PAGE_WIDTH));
    }

    void setupList() {
        // Without recycling an entry is not handed from robber to robber while scrolling, which
        // suits the redrawing in place and the search for a raided robber's entry.
        list().setRecycling(false);
        list().setSnapToPages(true);
        // A page is one band and not one screenful, so page numbers here are the position of the
        // leftmost band in view.
        list().setPageWidth(PAGE_WIDTH);
        list().setScrollPolicy(ScrollPolicy::On, ScrollPolicy::Off);
        list().setItemRendererFactory([this]() -> Ref<ItemRenderer> {
            const auto entry = _clip->robber_item->create<RobberItemRenderer>(stashParams());
            // Noted here because the list offers its renderers to nobody else in this class;
            // update and onRaidComplete reach the entries through this record.
            _entries.push_back(entry);
            return make<ClipListItemRenderer<RobberItemRenderer>>(entry);
        });
    }

    /// The robber before the last open one, so that both are in view.
    int startPage() const {
        // Stays 0 when no robber is open, so the list then starts at its beginning. A locked
        // robber between open ones does not end the search.
        int last = 0;
        const auto& all = robbers().lib().getAll();
        for (int n = 0; n < static_cast<int>(all.size()); ++n)
            if (core().requirements->isMet(all[n]->requirements()))
                last = n;
        return last > 0 ? last - 1 : 0;
    }

    /// The entries are made once and redrawn after that, so that the list keeps its place under a finger.
    void update() {
        if (list().length() == 0) {
            // A copy, so that sorting by id leaves the library's own order alone.
            std::vector<Ref<RobberDesc>> all = robbers().lib().getAll();
            std::ranges::stable_sort(all, {}, [](const Ref<RobberDesc>& robber) { return robber->id->id(); });
            list().setItems(all);
            // The new items are laid out at once, because the jump to a page that follows needs
            // them in place.
            list().validate();
            list().scrollToPageIndex(_page, -1, 0);
            return;
        }
        // The references are weak, so an entry that is gone is passed over.
        for (const WeakRef<RobberItemRenderer>& entry : _entries)
            if (RobberItemRenderer* shown = entry.get())
                shown->refresh();
    }

    void tick() {
        _page = list().horizontal().pageIndex();
        update();
        _clip->total_stars->show(robbers().lib(), robbers().model().stars());
        const RobbersModel& model = robbers().model();
        const PlayerRefillableEntry* tries = model.tries();
        const PlayerRefillableEntry* cooldown = model.cooldown();
        // Before the login there are no refillables; the bands and stars are drawn, and the line
        // about fights keeps its text.
        if (!tries || !cooldown)
            return;
        const std::string count = concat(tries->value(), "/", tries->maxValue());
        const auto value = [](const std::string& text) { return ColorUtils::colored(text, VALUE_COLOR); };
        const auto caption = [](const std::string& text) { return ColorUtils::colored(text, CAPTION_COLOR); };
        // Having no fights left goes before the cooldown, since the end of the cooldown would not
        // allow another fight. The countdown then runs to the next day's timestamp instead.
        if (tries->value() == 0) {
            const int64_t untilTomorrow = GameTimer::instance().nextDayTimestamp() - serverNow();
            _clip->tf_label_tries->setText(
                value(concat(translateArgs("UI_MAINMENU_ROBBERS__LIST_BATTLECOUNT", count), "(",
                             TimeFormatter::toMS2(untilTomorrow), ")")));
        } else if (cooldown->refillTimeLeft() > 0) {
            // The count is left out of the caption's arguments and added after it, so that it can
            // have the brighter colour of a value.
            _clip->tf_label_tries->setText(
                concat(caption(translateArgs("UI_MAINMENU_ROBBERS__LIST_BATTLECOUNT", "")), value(count),
                       "  ", caption(translate("UI_DIALOG_ARENA_TIMER_CAPTION") + ": "),
                       value(TimeFormatter::toMS2(cooldown->refillTimeLeft()))));
        } else {
            _clip->tf_label_tries->setText(
                value(translateArgs("UI_MAINMENU_ROBBERS__LIST_BATTLECOUNT", count)));
            GameTimer::instance().oneSecTimer.removeAll(this);
        }
    }

    int lastPage() const {
        // Ten robbers with three in view give 7, where the last three fill the view. When they all
        // fit, it is 0 and neither arrow shows.
        return std::max(0, static_cast<int>(robbers().lib().getAll().size()) - bandsInView());
    }

    void updateArrows() {
        const int page = list().horizontal().pageIndex();
        _clip->rightArrow->graphics()->setVisible(page < lastPage());
        _clip->leftArrow->graphics()->setVisible(page > 0);
    }

    void turnPage(int step) {
        const int page = list().horizontal().pageIndex() + step;
        // Taps during a scroll are dropped, so the next page is counted from a list at rest. The
        // bounds are checked again here and do not rest on the arrows being hidden.
        if (list().isScrolling() || page < 0 || page > lastPage())
            return;
        list().scrollToPageIndex(page, -1, ARROW_SECONDS);
    }

    void openShop() { gameNavigator().navigateToShopFrom(std::string(ShopType::SOCIAL_SHOP), stashParams()); }

    void onBattleComplete(const RobberBattleResultDTO& result) {
        // The battle screen closes first, so the next window opens over this one. The result
        // already carries its stars and reward, because the end command fills them in before it
        // dispatches.
        closeBattleScreen();
        if (result.battleResult->victory())
            openPopup<RobberRewardPopup>(stashParams(), result.battleResult);
        else
            MissionDefeatPopupMediator::show(result.battleResult, RobbersLib::mechanic());
    }

    void onRaidComplete(const RobberId* id) {
        // Drops the entries that have died since the last raid, so that the record does not grow
        // with them.
        std::erase_if(_entries, [](const WeakRef<RobberItemRenderer>& entry) { return !entry.get(); });
        // Ids compare by address, as there is one instance for each robber. An entry without a
        // robber yet is passed over.
        for (const WeakRef<RobberItemRenderer>& entry : _entries)
            if (RobberItemRenderer* shown = entry.get();
                shown && shown->robber() && shown->robber()->id == id)
                shown->onRaidComplete(*_animations);
        // Shows the new win and the spent fight at once; the raid command has updated the model
        // before it sends this signal.
        tick();
    }

    Ref<RobbersPopupClip> _clip;
    Ref<RewardAnimations> _animations;
    // Weak, so that this record does not keep alive entries that the list has let go.
    std::vector<WeakRef<RobberItemRenderer>> _entries;
    // The leftmost band in view, kept by tick and onDeactivate and used when the list is filled.
    int _page = 0;
    /// Where the layout puts the parts that keep to the UI area's edges.
    LayoutPlaces _places;
    /// Where the layout ends the title's band.
    double _bandBottom = 0;
    /// The size of the screen that the window was laid out for.
    int _placedWidth = 0;
    int _placedHeight = 0;
};

} // namespace

// The way in from outside, as the window's class is local to these lines; the source goes along to
// the window's stash parameters.
Ref<PopupBase> openRobbers(const PopupStashEventParams& source) {
    return openPopup<RobbersPopup>(source);
}

} // namespace velmora
