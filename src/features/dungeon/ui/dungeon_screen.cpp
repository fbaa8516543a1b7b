/*
 * Shows the clan dungeon as rows of rooms that a party walks through, with a panel for the dungeon
 * quest and the clan's titanite, and passes taps on to the dungeon model. The mediator listens to
 * the player's dungeon, clan, quest and titan data and turns them into rooms and properties, which
 * the screen draws. A floor change refreshes the rooms, marks the panel for redrawing and then
 * starts the walk, or finishes a save if one was under way. The screen is built once both its data
 * and its assets have arrived, in either order. The rows share one static horizontal scroll, so
 * each row's list joins it when the row is added and leaves it when the row is removed.
 */
#include "features/dungeon/ui/dungeon_screen.h"

#include "base/scheduler.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "controls/layout_group.h"
#include "display/tween.h"
#include "features/clan/model/clan_activity_rewards.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/dungeon/model/dungeon_commands.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/dungeon/ui/dungeon_battle_floor.h"
#include "features/dungeon/ui/dungeon_floor_list.h"
#include "features/dungeon/ui/dungeon_team_renderer.h"
#include "features/dungeon/ui/titanite_progress_bar.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_value_object.h"
#include "features/quests/ui/reward_popup.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_watcher.h"
#include "game/assets/asset_storage.h"
#include "game/assets/hero_assets.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/inventory.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "game/tutorial/actions.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/view_services.h"

namespace velmora {

namespace {

using Config = DungeonScreenConfig;
using Translate::translate;
using Translate::translateArgs;

// Dungeon quests are told apart by the ident of the condition that measures them, not by their
// type or id. A quest without a condition function is not one.
bool isDungeonQuest(const PlayerQuestEntry& quest) {
    const QuestConditionFunction* function = quest.desc()->farmCondition.stateFunc;
    return function && function->ident == "dungeonMaxFloor";
}

/// Moves parts of a clip into a layout made in code, which takes the place of the first of them.
Ref<LayoutGroup> gather(const Layout& layout, std::initializer_list<DisplayObject*> parts) {
    const auto group = make<LayoutGroup>(layout);
    // The first part is read before anything moves, so the list must not be empty. Its place and
    // parent have to be taken now, since adding it to the group gives it another parent.
    DisplayObject* first = *parts.begin();
    group->setPosition(first->x(), first->y());
    if (Sprite* parent = first->parent())
        parent->addChild(group);
    for (DisplayObject* part : parts)
        group->addChild(part);
    return group;
}

/// Parts that keep the places that the clip gave them, as one member of a layout.
Ref<LayoutGroup> keepPlaces(std::initializer_list<DisplayObject*> parts) {
    // Infinity lets the first part set both edges, whatever its coordinates. Parts at (10, 40) and
    // (30, 25) give left 10 and top 25; they move to (0, 15) and (20, 0) inside a group at (10,
    // 25), so nothing shifts on the screen.
    double left = std::numeric_limits<double>::infinity(), top = left;
    for (const DisplayObject* part : parts) {
        left = std::min(left, part->x());
        top = std::min(top, part->y());
    }
    const auto group = make<LayoutGroup>();
    for (DisplayObject* part : parts) {
        part->setPosition(part->x() - left, part->y() - top);
        group->addChild(part);
    }
    group->setPosition(left, top);
    // The group has no parent yet; the caller has to add it to one, or its parts are not shown.
    return group;
}

} // namespace

/// The panel at the bottom of the screen: the dungeon quest, the clan's titanite, the rules and the titans.
class DungeonScreenClip : public GuiClipNestedContainer {
public:
    Child<ClipButtonLabeled> button_finish{this, "button_finish"};
    Child<ClipButtonLabeled> button_guide{this, "button_guide"};
    Child<ClipButtonLabeled> button_titans{this, "button_titans"};
    Child<ClipSprite> icon_new{this, "icon_new"};
    Child<ClipLabel> tf_label_questReward{this, "tf_label_questReward", make<ClipLabel>(true)};
    Child<ClipLabel> tf_quest{this, "tf_quest"};
    Child<ClipLabel> tf_titanite{this, "tf_titanite"};
    Child<ClipLabel> tf_titanite_yours{this, "tf_titanite_yours"};
    Child<ClipSprite> dungeonActivityIcon50_inst0{this, "dungeonActivityIcon50_inst0"};
    Child<TitaniteProgressBarClip> progress_titanite{this, "progress_titanite"};
    Child<InventoryItemRenderer> reward_item{this, "reward_item"};
    Child<QuestRewardItemRenderer> quest_reward{this, "quest_reward"};

    // Null until setNode makes them, and the screen uses them only after the clip has been
    // created.
    Ref<LayoutGroup> layout_reward;
    Ref<LayoutGroup> layout_quest;
    Ref<LayoutGroup> layout_titanite_progress;
    Ref<LayoutGroup> layout_titanite;

    // The base class takes the node first, because the regrouping below reads the places and
    // parents that the parts have got from the clip.
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        // The dot takes no touches itself, so it cannot catch a tap meant for what it lies over.
        icon_new->graphics()->setTouchable(false);
        layout_quest = gather(Layout::vertical(12).aligned(HAlign::Center, VAlign::Middle), {tf_quest.get()});
        layout_reward = make<LayoutGroup>(Layout::horizontal(8).centered());
        // The casts give the braced list one element type; without them the compiler could not
        // deduce it from pointers to different display classes.
        for (DisplayObject* part : {static_cast<DisplayObject*>(tf_label_questReward.get()),
                                    static_cast<DisplayObject*>(quest_reward->graphics()),
                                    static_cast<DisplayObject*>(button_finish->graphics())})
            layout_reward->addChild(part);
        // The reward row goes in after the quest text, and the vertical layout places its members
        // in that order.
        layout_quest->addChild(layout_reward);
        layout_titanite =
            gather(Layout::vertical(8).aligned(HAlign::Center, VAlign::Middle), {tf_titanite.get()});
        // The icon, the bar, the player's figure and the reward overlap by design of the clip, so
        // they go into the vertical layout as one block instead of being stacked one under
        // another.
        layout_titanite_progress =
            keepPlaces({dungeonActivityIcon50_inst0->graphics(), progress_titanite->graphics(),
                        tf_titanite_yours.get(), reward_item->graphics()});
        layout_titanite->addChild(layout_titanite_progress);
    }
};

namespace {

/// The party walks from room to room on the screen's own clock, which stands while the screen gets no
/// frames.
class DungeonScreen : public AsyncClipBasedPopup, public ITutorialNodePresenter {
public:
    // The figures of the party are loaded together with the screen's own art. Titans are asked for
    // with skin 0, heroes with the skin they wear now; a hero the player has no entry for, or a
    // unit without an asset, is passed over.
    explicit DungeonScreen(DungeonScreenMediator* owner)
        : AsyncClipBasedPopup(owner, AssetStorage::rsx().dungeon_floors(),
                              DungeonScreenMediator::WINDOW_NAME),
          mediator(owner) {
        Player& player = owner->owner();
        for (const UnitDescription* titan : player.dungeon->getActiveTitans(player))
            if (HeroRsxAsset* asset = AssetStorage::hero().getByHeroAndSkin(titan->id, 0))
                addRequiredAsset(asset);
        for (const UnitDescription* hero : player.dungeon->getActiveHeroes(player))
            if (const PlayerHeroEntry* entry = player.heroes->getById(hero->id))
                if (HeroRsxAsset* asset =
                        AssetStorage::hero().getByHeroAndSkin(hero->id, entry->currentSkin()))
                    addRequiredAsset(asset);
    }

    TutorialNode tutorialNode() const override { return TutorialNodes::CLAN_DUNGEON; }
    /// A floor's window and the others opened here stand on the caverns, not on the clan's town.
    Texture* backdrop() const override { return backdropFrom(asset(), "dungeon_back_picture"); }
    /// Once built, while the far dark that stands behind everything is as large as the screen: after a resize
    /// it keeps the old size until the rows are made anew.
    bool hidesStage() const override {
        const FullScreenPopupParams screen;
        return _built && screen.localAppWidth == _screen.localAppWidth &&
               screen.localAppHeight == _screen.localAppHeight;
    }

    void dispose() override {
        // With both flags down, a data or asset callback that still arrives cannot get through
        // tryBuild.
        initializationDataReady = initializationAssetReady = false;
        Scheduler::instance().signal_frame.removeAll(this);
        _refit.stop();
        if (_heroes)
            std::exchange(_heroes, nullptr)->dispose();
        if (_list) {
            // The row callbacks are cut before the base class takes the screen apart, so rows that
            // go with it do not call back into a half-disposed screen.
            _list->signal_rendererAdd.removeAll(this);
            _list->signal_rendererRemove.removeAll(this);
        }
        // What still runs on the clock is dropped before the display objects it may move are
        // disposed.
        _clock->purge();
        AsyncClipBasedPopup::dispose();
    }

    void onScreenResize() override {
        AsyncClipBasedPopup::onScreenResize();
        if (!_built)
            return;
        // This pass still works with the old `_screen`, which the rows were made for; the new size
        // is taken over in refitFloors, once the timer has run out.
        layOut();
        _refit.start(REFIT_AFTER_MS, {this, &DungeonScreen::refitFloors});
    }

protected:
    void load() override {
        view().memory->dispatchOutOfMemory(this);
        AsyncClipBasedPopup::load();
        // The callback may run at once, inside this call, when the data is already there. The
        // assets may then still be on their way, which is why it goes through tryBuild and does
        // not build directly.
        mediator->whenDataReady({this, [this] {
                                     initializationDataReady = true;
                                     tryBuild();
                                 }});
        // Off the stage the screen gets no frames, and everything on its clock waits.
        Scheduler::instance().signal_frame.add(this, [this](double seconds) {
            if (stage())
                _clock->advanceTime(seconds);
        });
    }

    void onAssetLoaded() override {
        initializationAssetReady = true;
        tryBuild();
    }

    void onActivate() override {
        AsyncClipBasedPopup::onActivate();
        // Shows floor updates that were marked while another window was active; without a mark
        // this does nothing.
        updateElements();
    }

private:
    // Both halves of the loading end here, and the later one builds. The check on `clip` keeps a
    // second call from building the screen twice.
    void tryBuild() {
        if (initializationDataReady && initializationAssetReady && !clip && !disposed())
            build();
    }

    // The order matters: the clip comes before showQuest, which returns without it, and the layers
    // before the transition controller, which takes the finished list. `_built` is raised last, so
    // a resize or a redraw that comes in the middle leaves the unfinished screen alone.
    void build() {
        RsxGameAsset& art = *asset();
        clip = art.create<DungeonScreenClip>("dungeon_view_main");
        mediator->property_currentQuest.signal_update.add(this, [this](const auto&) { showQuest(); });
        // Listening alone brings only later changes, so the quest that is already set is shown by
        // hand.
        showQuest();
        setSize(_screen.baseWidth, _screen.baseHeight);

        addLayers(art);
        initializeButtons();
        followTitanite();

        mediator->signal_currentQuestProgressUpdate.add(this, &DungeonScreen::showQuestProgress);
        mediator->signal_floorUpdate.add(this, &DungeonScreen::markElements);

        mediator->transitionController()->initialize(*_list);
        // The scroll belongs to all rows together and not to one list, so it is listened to once
        // here and needs no new listener when the rows are remade.
        DungeonFloorGroupValueObject::property_horizontalScrollPosition().signal_update.add(
            this, [this](const int&) { placeBackLayer(); });
        mediator->property_titanWatcherIconState.onValue(this, [this](bool) { showTitansDot(); });

        _heroes = make<DungeonFloorTeamRenderer>(mediator->state, *_clock, mediator->owner());
        _heroes->start();
        mediator->transitionController()->addToJuggler(*_clock);
        _built = true;
    }

    /// From the back: the two parallax layers, the floors, the screen's own clip and its close button.
    void addLayers(RsxGameAsset& art) {
        _farBack = art.create<GuiAnimation>("parallaxLayer_far_back");
        addChild(_farBack->graphics());
        _back = art.create<GuiAnimation>("parallaxLayerTest_back");
        // The width is taken once, as the art comes. Only the far layer is stretched to the
        // screen; this one is just moved, so the figure stays right after a resize.
        parallaxLayerTest_back_width = _back->graphics()->width();
        addChild(_back->graphics());

        addChild(makeFloorList());

        addChild(clip->graphics());
        _close = art.create<ClipButton>("dungeon_close_button");
        _close->signal_click.add(this, &PopupBase::close);
        addChild(_close->graphics());
        // Comes last, since it places the far layer, the list, the clip and the close button, and
        // each of them must exist by now.
        layOut();
    }

    void initializeButtons() {
        clip->tf_label_questReward->setText(translate("UI_DIALOG_QUEST_REWARD"));
        clip->button_finish->initialize(translate("UI_DIALOG_QUEST_FARM"),
                                        {mediator, &DungeonScreenMediator::action_farmCurrentQuest});
        clip->tf_titanite->setText(translate("UI_DUNGEON_VIEW_MAIN_TF_TITANITE"));
        clip->button_guide->initialize(translate("UI_TOWER_RULES"),
                                       {mediator, &DungeonScreenMediator::action_showGuide});
        clip->button_titans->initialize(translate("UI_DIALOG_HERO_ELEMENT_NAVIGATE_TO_TITAN"),
                                        {mediator, &DungeonScreenMediator::action_showTitans});
    }

    /// The bar of titanite follows the player's and the clan's figures and the next reward.
    void followTitanite() {
        // One handler serves the three figures: each change redraws the whole bar from the
        // properties, so it does not matter which of them moved or in which order.
        const auto titanite = [this](const int&) { showTitanite(); };
        mediator->property_playerDungeonActivityPoints.signal_update.add(this, titanite);
        mediator->property_dungeonActivityPoints.signal_update.add(this, titanite);
        mediator->property_dungeonMaxActivityPoints.signal_update.add(this, titanite);
        mediator->property_nextTitaniteReward.signal_update.add(this,
                                                                [this](const auto&) { showTitanite(); });
        // The listeners are in place before the mediator takes its figures afresh. The call after
        // it fills the bar even if no property has changed.
        mediator->action_initUIValues();
        showTitanite();
    }

    Ref<DungeonFloorGroupList> makeFloorList() {
        _list = make<DungeonFloorGroupList>(_screen);
        // The listeners go on before the data provider, so that rows made as soon as the list has
        // its data are connected and join the shared scroll too.
        _list->signal_rendererAdd.add(this, &DungeonScreen::onRowAdd);
        _list->signal_rendererRemove.add(this, &DungeonScreen::onRowRemove);
        _list->setDataProvider(mediator->floorList);
        _list->property_verticalScrollPosition.signal_update.add(this, &DungeonScreen::placeBackLayer);
        return _list;
    }

    /// A window dragged by its edge changes its size at every frame, and the rows are made anew only once it
    /// has kept one for that long.
    static constexpr int REFIT_AFTER_MS = 200;

    /// The rows of rooms, the party on them and the view's course are laid out for the screen's size, so a
    /// screen of another size takes new ones. Not while the party walks or the lever is pulled: the passage
    /// or the save would be lost with the old rows' course, so they wait for it to end.
    void refitFloors() {
        // Made anew, it holds the size of this moment, while `_screen` holds the size the rows
        // were built for. A window dragged out and back to its old size therefore keeps its rows.
        const FullScreenPopupParams screen;
        if (screen.localAppWidth == _screen.localAppWidth && screen.localAppHeight == _screen.localAppHeight)
            return;
        // The timer starts itself again every 200 ms until no step is pending, so a resize during
        // a walk is put off and not forgotten.
        if (mediator->transitionController()->pendingSteps() > 0)
            return _refit.start(REFIT_AFTER_MS, {this, &DungeonScreen::refitFloors});
        // Set before the rows are made, because makeFloorList and layOut both read the size from
        // here.
        _screen = screen;
        remakeFloors();
        layOut();
    }

    /// New rows, party and course for `_screen`, with the view on the party's floor.
    void remakeFloors() {
        // The controller lets go of its course first, then the party leaves, and only then are the
        // rows they stood on replaced.
        mediator->transitionController()->action_reset();
        std::exchange(_heroes, nullptr)->dispose();
        // makeFloorList puts the new list into `_list`, so this reference is what keeps the old
        // one alive until it has been taken out and disposed.
        const Ref<DungeonFloorGroupList> old = _list;
        // Without its rows first, so that each room list leaves the shared scroll as it goes.
        old->setDataProvider(nullptr);
        // The new list takes the old one's index. Added at the end it would cover the panel and
        // the close button.
        addChildAt(makeFloorList(), getChildIndex(old.get()));
        old->removeFromParent();
        old->dispose();
        // From here on the steps repeat those of build: the controller gets the new list, the
        // party is made afresh, and the controller joins the clock.
        mediator->transitionController()->initialize(*_list);
        _heroes = make<DungeonFloorTeamRenderer>(mediator->state, *_clock, mediator->owner());
        _heroes->start();
        mediator->transitionController()->addToJuggler(*_clock);
    }

    // Works from `_screen` alone and can be run again at any time after the layers exist. The far
    // layer and the list cover the whole window, while the panel and the close button keep to the
    // bounds meant for controls.
    void layOut() {
        DisplayObject* far = _farBack->graphics();
        far->setPosition(_screen.left(), _screen.top());
        far->setSize(_screen.localAppWidth, _screen.localAppHeight);
        _list->setPosition(_screen.left(), _screen.top());
        _list->setSize(_screen.localAppWidth, _screen.localAppHeight);
        clip->graphics()->setPosition(_screen.baseWidth / 2.0, _screen.uiBottom());
        _close->graphics()->setPosition(_screen.uiRight(), _screen.uiTop());
        placeBackLayer();
    }

    void placeBackLayer() {
        // Scroll signals may come before the screen has both parts, so there is nothing to place
        // until then.
        if (!_back || !_list)
            return;
        // The layer is offset sideways by the rows' shared scroll and up or down by the list's
        // own, so a change of either one brings the control here.
        const int scroll = DungeonFloorGroupValueObject::property_horizontalScrollPosition().value();
        _back->graphics()->setPosition(
            _screen.left() + Config::backLayerX(scroll, parallaxLayerTest_back_width, _screen.localAppWidth),
            _screen.top() + Config::backLayerY(_list->property_verticalScrollPosition.value()));
    }

    void onRowAdd(ItemRenderer& renderer) {
        auto* row = as<DungeonFloorGroupRenderer>(&renderer);
        if (!row)
            return;
        // Taps go straight to the mediator, which is also the key under which onRowRemove takes
        // these listeners off again. Whatever is added here must be undone there, or a row that is
        // removed stays connected.
        row->signal_select.add(mediator, &DungeonScreenMediator::action_selectFloor);
        row->signal_saveProgress.add(mediator, &DungeonScreenMediator::action_initiateSaving);
        DungeonFloorGroupValueObject::action_registerList(row->list());
    }

    void onRowRemove(ItemRenderer& renderer) {
        auto* row = as<DungeonFloorGroupRenderer>(&renderer);
        if (!row)
            return;
        row->signal_select.removeAll(mediator);
        row->signal_saveProgress.removeAll(mediator);
        DungeonFloorGroupValueObject::action_unregisterList(row->list());
    }

    /// A floor update only marks the panel: what it shows is taken again before the next frame that draws the
    /// screen, or when the screen is the active window again, once for any number of updates.
    void markElements() {
        _elementsVisible = true;
        whenDisplayed({this, &DungeonScreen::updateElements});
    }

    void updateElements() {
        // While the screen is not built the mark stays up, so the update is not lost. Once built,
        // the next frame and onActivate may both come here; the first does the work and the second
        // finds the mark lowered.
        if (!_elementsVisible || !_built)
            return;
        _elementsVisible = false;
        showQuest();
        showTitanite();
        showTitansDot();
    }

    void showTitansDot() {
        clip->icon_new->graphics()->setVisible(mediator->property_titanWatcherIconState.value());
    }

    void showQuest() {
        if (!clip)
            return;
        const Ref<PlayerQuestValueObject>& quest = mediator->property_currentQuest.value();
        // Without a quest the label, the reward and the button vanish together, and the text line
        // carries a general message instead.
        clip->layout_reward->setVisible(quest != nullptr);
        if (!quest) {
            clip->tf_quest->setText(translate("UI_DUNGEON_VIEW_MAIN_TF_QUEST"));
            return;
        }
        // Only the first reward has a place on the panel; a quest with none hands over null.
        clip->quest_reward->setData(quest->rewards().empty() ? nullptr : quest->rewards().front());
        showQuestProgress();
    }

    // Kept apart from showQuest so that a step of progress redraws only the text and the button.
    // With 3 of 10 done the line ends in "(3/10)".
    void showQuestProgress() {
        const Ref<PlayerQuestValueObject>& quest = mediator->property_currentQuest.value();
        if (!quest)
            return;
        clip->tf_quest->setText(
            concat(quest->taskDescription(), " (", quest->progressCurrent(), "/", quest->progressMax(), ")"));
        // The button appears only when the reward can be collected; action_farmCurrentQuest checks
        // the same condition again on the tap.
        clip->button_finish->graphics()->setVisible(quest->canFarm());
    }

    void showTitanite() {
        clip->tf_titanite_yours->setText(
            translateArgs("UI_DUNGEON_VIEW_MAIN_TF_TITANITE_YOURS",
                          mediator->property_playerDungeonActivityPoints.value()));
        clip->progress_titanite->setMaxValue(mediator->property_dungeonMaxActivityPoints.value());
        clip->progress_titanite->setValue(mediator->property_dungeonActivityPoints.value());
        const Ref<InventoryItem>& reward = mediator->property_nextTitaniteReward.value();
        // No reward reaches this point either as null or as the item of amount 0 that
        // updateTitanite puts in its place, and both hide the icon.
        const bool hasReward = reward && reward->amount() > 0;
        clip->reward_item->graphics()->setVisible(hasReward);
        if (hasReward)
            clip->reward_item->setData(reward);
    }

    // The screen holds a strong reference, so the mediator outlives every callback that uses it
    // here.
    const Ref<DungeonScreenMediator> mediator;
    Ref<DungeonScreenClip> clip;
    // The size that the present rows were built for, not necessarily that of the window: only
    // refitFloors replaces it.
    FullScreenPopupParams _screen;
    // Drives the party and the transition controller. It moves on only in frames in which the
    // screen is on the stage.
    const Ref<AnimationClock> _clock = make<AnimationClock>();
    Ref<GuiAnimation> _farBack;
    Ref<GuiAnimation> _back;
    double parallaxLayerTest_back_width = 0;
    Ref<DungeonFloorGroupList> _list;
    Ref<ClipButton> _close;
    Ref<DungeonFloorTeamRenderer> _heroes;
    Timer _refit;
    bool initializationDataReady = false;
    bool initializationAssetReady = false;
    bool _built = false;
    /// The redraw flag "elements_visible", raised on every floor update.
    bool _elementsVisible = false;
};

} // namespace

DungeonScreenMediator::DungeonScreenMediator(Player& player) : ClanPopupMediatorBase(player) {
    if (dungeon().initialized()) {
        onDataReady();
    } else {
        // The listener is added before the request goes out, so an answer that comes at once is
        // not missed. It also stands ahead of the callback that the screen adds in whenDataReady.
        dungeon().signal_init.addOnce(this, &DungeonScreenMediator::onDataReady);
        dungeon().initRequest({this, &DungeonScreenMediator::onNotOpen});
    }
    player.questData->added.add(this, [this](PlayerQuestEntry& quest) {
        // A newly added dungeon quest takes the place of the one shown, in line with updateQuest,
        // which keeps the last it finds.
        if (isDungeonQuest(quest))
            setCurrentQuest(&quest);
    });
    player.questData->removed.add(this, [this](PlayerQuestEntry& quest) {
        // Compared by address, so the removal of another quest leaves the panel as it is.
        if (const auto& current = property_currentQuest.value(); current && &current->entry() == &quest)
            setCurrentQuest(nullptr);
    });
    // The signals above tell only of later changes; this finds the quest the player already has.
    updateQuest();
    if (auto* clan = player.clan->clan()) {
        clan->dungeonActivityPoints.signal_update.add(this, &DungeonScreenMediator::updateTitanite);
        // The player's own part may change alone, as the day's turn starts it afresh after the clan's.
        clan->stat.todayDungeonActivity.signal_update.add(
            this, [this, clan](const int&) { updateTitanite(clan->dungeonActivityPoints.value()); });
    }
    const auto watchTitans = [this] {
        property_titanWatcherIconState.setValue(this->player.titans->watcher->hasAvailableTitanUpgrades());
    };
    player.titans->watcher->signal_update.add(this, watchTitans);
    watchTitans();
}

void DungeonScreenMediator::onDataReady() {
    // The rows come before the floor listener, as onFloorChange counts on `_lastFloor` and on
    // rooms to refresh.
    buildList();
    dungeon().floor().signal_update.add(this, &DungeonScreenMediator::onFloorChange);
    dungeon().signal_batlleEnd.add(this, &DungeonScreenMediator::onBattleEnd);
    dungeon().signal_saveLeverIsAvailable.add(this, [this] {
        if (_transitionController)
            _transitionController->action_scrollToSaveLever();
    });
    _transitionController = make<DungeonScreenFloorTransitionController>(*this);
}

void DungeonScreenMediator::whenDataReady(const Delegate<>& callback) {
    // The controller is checked as well, because onDataReady makes it last: data without it means
    // that the rows may not be ready yet.
    if (dungeon().initialized() && _transitionController)
        callback();
    else
        dungeon().signal_init.addOnce(callback);
}

/// From the first floor of the current row, or the uncaptured entrance below it, to the row under the
/// current one. The server holds the party on the lever above that entrance, so it lies a few rows down; one
/// further than the model's own reach is left out, for the rows between would be built all at once.
void DungeonScreenMediator::buildList() {
    const int floor = currentFloor();
    // Integer division finds the start of the row. With three rooms to a row, floor 8 gives 7 / 3
    // * 3 + 1 = 7, and floor 9 gives 7 too.
    _firstFloor = (floor - 1) / Config::ROOMS_PER_FLOOR * Config::ROOMS_PER_FLOOR + 1;
    if (const int entrance = dungeon().getNextNotCapturedSaveEntrance();
        entrance > 0 && entrance < _firstFloor && floor - entrance <= PlayerDungeonData::SEARCH_DEPTH)
        _firstFloor = entrance;
    // No room exists yet, so the last floor lies just before the first. With three rooms to a row
    // and floor 8, rows 7-9 and 10-12 are added, and the loop stops as 12 is above 8 + 3. Floor 9
    // takes 13-15 as well, since 12 is not above 9 + 3.
    _lastFloor = _firstFloor - 1;
    while (_lastFloor <= floor + Config::ROOMS_PER_FLOOR)
        addRow();
}

void DungeonScreenMediator::addRow() {
    const auto row = make<DungeonFloorGroupValueObject>(state);
    const int lastSaved = dungeon().findLastCapturedSaveLeverFloor();
    const int floor = currentFloor();
    const int rooms = Config::ROOMS_PER_FLOOR;
    for (int i = 0; i < rooms; ++i) {
        const int number = _lastFloor + 1 + i;
        const auto room = make<DungeonFloorValueObject>(
            DataStorage::dungeon().getDescriptionByFloorNumber(number), number, i == 0, i == rooms - 1);
        // The room's exit tells which way the row is walked, and with it the side on which the
        // room is added below.
        const bool right = room->rightExit;
        if (number == floor) {
            room->setPlayerFloor(dungeon().currentFloor());
            // The column is counted from the left of the screen. In a row of three walked to the
            // left, the first room ends up rightmost, so i = 0 gives column 2.
            state.setCurrentState(row, room, right ? i : rooms - 1 - i);
        } else {
            // Floors below the party's count as passed, and those up to the last captured lever as
            // saved.
            room->setFloorState(number < floor, number <= lastSaved);
        }
        // The rooms run left to right on the screen, whichever way the row is walked.
        row->data.insert(right ? row->data.end() : row->data.begin(), room);
    }
    // The count moves on before the row is handed over, so whatever reacts to the new item finds
    // the row and the last floor in agreement.
    _lastFloor += rooms;
    floorList->addItem(row);
}

void DungeonScreenMediator::onFloorChange(int floor) {
    // Keeps at least one row's worth of floors ahead. With three rooms to a row and a last floor
    // of 12, reaching floor 9 adds nothing, while floor 10 adds 13-15.
    if (floor + Config::ROOMS_PER_FLOOR > _lastFloor)
        addRow();
    const int lastSaved = dungeon().findLastCapturedSaveLeverFloor();
    for (const Ref<DungeonFloorGroupValueObject>& row : floorList->items())
        for (size_t column = 0; column < row->data.size(); ++column) {
            // Every room is refreshed, not just the two the party moves between, as a save can
            // change the state of many floors at once. The index is already the screen column
            // here, so it needs no mirroring as in addRow.
            DungeonFloorValueObject& room = *row->data[column];
            if (room.number == floor) {
                room.setPlayerFloor(dungeon().currentFloor());
                state.setCurrentState(row, &room, static_cast<int>(column));
            } else {
                room.setPlayerFloor(nullptr);
                room.setFloorState(room.number < floor, room.number <= lastSaved);
            }
        }
    // Sent only after all rooms have their new state, and before any walk starts.
    signal_floorUpdate.dispatch();
    // A window over the screen takes it off the stage; the walk waits until the screen is back.
    PopupBase* screen = popup();
    if (!screen || screen->stage())
        return startTransition();
    // Replaces a listener still waiting from an earlier change, so several changes behind a window
    // lead to one walk. startTransition reads the floor itself and so goes to the newest.
    screen->signal_addedToStage.removeAll(this);
    screen->signal_addedToStage.addOnce(this, &DungeonScreenMediator::startTransition);
}

void DungeonScreenMediator::startTransition() {
    if (!_transitionController)
        return;
    const int floor = currentFloor();
    // Reads and lowers the flag in one step, so just one floor change ends a save and the one
    // after it is a walk again.
    if (std::exchange(_saving, false)) {
        _transitionController->action_completeSave(floor - 1, floor);
        return;
    }
    // The heroes get ready before the controller sets out from the previous floor, for example
    // from 6 to 7.
    state.signal_prepareHeroesToMovement.dispatch();
    _transitionController->action_transition(floor - 1, floor);
}

void DungeonScreenMediator::onBattleEnd() {
    // The controller drops its pending course before the listeners hear of the end of the battle
    // and begin something new.
    if (_transitionController)
        _transitionController->action_reset();
    state.signal_battleEnd.dispatch();
}

int DungeonScreenMediator::currentFloor() const {
    return dungeon().floor().value();
}

int DungeonScreenMediator::currentFloorGroupIndex() const {
    // Counts rows from 0 in the order of `floorList`. With a first floor of 7 and three rooms to a
    // row, floor 11 gives 4 / 3 = 1, the second row.
    return (currentFloor() - _firstFloor) / Config::ROOMS_PER_FLOOR;
}

// Gives null for a floor outside the rows built so far, so the result has to be checked.
DungeonFloorValueObject* DungeonScreenMediator::findFloorValueObject(int floor) const {
    for (const Ref<DungeonFloorGroupValueObject>& row : floorList->items())
        for (const Ref<DungeonFloorValueObject>& room : row->data)
            if (room->number == floor)
                return room;
    return nullptr;
}

void DungeonScreenMediator::action_initUIValues() {
    if (disposed())
        return;
    updateQuest();
    const auto* clan = player.clan->clan();
    updateTitanite(clan ? clan->dungeonActivityPoints.value() : 0);
}

/// The next threshold above the clan's points, or the highest once all are passed, and its first reward.
void DungeonScreenMediator::updateTitanite(int clanPoints) {
    const auto* clan = player.clan->clan();
    property_playerDungeonActivityPoints.setValue(clan ? clan->stat.todayDungeonActivity.value() : 0);
    property_dungeonActivityPoints.setValue(clanPoints);
    const auto& thresholds = DataStorage::clanDungeonActivityReward();
    const int next = thresholds.getPointsForNextKey(clanPoints);
    // The reward is looked up only when the threshold changes. With thresholds of 100 and 300,
    // going from 120 to 150 points keeps 300 and its reward. At 350 the threshold is still 300,
    // and the second condition has the reward taken again.
    if (property_dungeonMaxActivityPoints.value() != next || clanPoints > next) {
        property_dungeonMaxActivityPoints.setValue(next);
        Ref<InventoryItem> reward = thresholds.getNextRewardItem(clanPoints);
        property_nextTitaniteReward.setValue(reward ? reward : make<InventoryItem>(nullptr, 0));
    }
}

Ref<PopupBase> DungeonScreenMediator::createPopup() {
    return make<DungeonScreen>(this);
}

// The player's data lives on after the screen, so every listener put on it must come off here. The
// controller goes before the state and the rows it works with, and the base class last.
void DungeonScreenMediator::dispose() {
    if (auto* clan = player.clan->clan()) {
        clan->dungeonActivityPoints.signal_update.removeAll(this);
        clan->stat.todayDungeonActivity.signal_update.removeAll(this);
    }
    // Also disposes the quest's wrapper and takes the listener off its progress.
    setCurrentQuest(nullptr);
    player.questData->added.removeAll(this);
    player.questData->removed.removeAll(this);
    player.titans->watcher->signal_update.removeAll(this);
    dungeon().floor().signal_update.removeAll(this);
    dungeon().signal_batlleEnd.removeAll(this);
    dungeon().signal_saveLeverIsAvailable.removeAll(this);
    dungeon().signal_init.removeAll(this);
    if (PopupBase* screen = popup())
        screen->signal_addedToStage.removeAll(this);
    DungeonFloorGroupValueObject::action_dispose();
    if (_transitionController)
        _transitionController->dispose();
    state.dispose();
    for (const Ref<DungeonFloorGroupValueObject>& row : floorList->items())
        row->dispose();
    ClanPopupMediatorBase::dispose();
}

namespace {

WeakRef<DungeonScreenMediator>& openScreen() {
    // A weak reference, so remembering the screen does not keep it alive; it is created empty on
    // the first call.
    static WeakRef<DungeonScreenMediator> screen;
    return screen;
}

} // namespace

DungeonScreenMediator* DungeonScreenMediator::current() {
    DungeonScreenMediator* screen = openScreen().get();
    // A disposed mediator may still be referenced somewhere, so being alive is not enough to count
    // as open.
    return screen && !screen->disposed() ? screen : nullptr;
}

/// One dungeon screen at a time: an open one is not opened again, but comes up over the windows above it.
void DungeonScreenMediator::navigate(const PopupStashEventParams& source) {
    const MechanicNavigator& mechanics = gameNavigator().mechanicHelper;
    // The titans are checked only once the clan check has passed.
    if (!mechanics.checkIfInClanAndSearchForClanIfNot(source) || !mechanics.checkTitansForDungeon(source))
        return;
    if (DungeonScreenMediator* open = current()) {
        if (open->popup())
            GamePopupManager::instance().addPopUp(open->popup());
        return;
    }
    const auto screen = make<DungeonScreenMediator>(GameModel::player());
    // Remembered before it opens, so that a second call made during the opening finds this screen
    // and does not make another.
    openScreen() = screen;
    screen->open(Stash::click("clan_dungeon", source));
}

PlayerDungeonData& DungeonScreenMediator::dungeon() const {
    return *player.dungeon;
}

/// Rather than wait behind the loader for a state that never comes, the screen says so and closes.
void DungeonScreenMediator::onNotOpen() {
    close();
    PopupList::instance().message(translate("UI_DUNGEON_NOT_OPEN"));
}

bool DungeonScreenMediator::leverIsUsable() const {
    const PlayerDungeonBattleFloor* floor = dungeon().currentFloor();
    // `_saving` covers the time between sending the save and its outcome, when the floor itself
    // may still say CAN_SAVE.
    return !_saving && floor && floor->state_save.value() == DungeonFloorSaveState::CAN_SAVE;
}

void DungeonScreenMediator::action_selectFloor(DungeonFloorValueObject*) {
    dungeon().action_openFloorPopup(stashClick("dungeon_floor"));
}

/// The lever's room and the entrance that it captures play their save, and the save goes once its lead-in
/// is over.
void DungeonScreenMediator::action_initiateSaving(DungeonFloorValueObject*) {
    if (!leverIsUsable() || !_transitionController)
        return;
    // The flag `_saving` is not yet up during the lead-in, so the lever can be pulled again.
    // Removing the old listener first means that one signal sends one save.
    state.signal_readyToSave.removeAll(this);
    state.signal_readyToSave.addOnce(this, &DungeonScreenMediator::action_save);
    _transitionController->action_startSave(currentFloor(), dungeon().getNextNotCapturedSaveEntrance());
}

void DungeonScreenMediator::action_save() {
    // Raised before the command is made, so a floor change that follows from it is taken as the
    // end of the save and not as a walk.
    _saving = true;
    const Ref<CommandDungeonSaveProgress> save = dungeon().action_saveProgress();
    save->onRefused(this, &DungeonScreenMediator::onSaveFailed);
}

/// The lever is usable again, and the next floor change is a walk, not the end of a save.
void DungeonScreenMediator::onSaveFailed() {
    _saving = false;
    // Both sides are put back: the model's state, which leverIsUsable reads, and the flag on the
    // room that the row shows. Either may be absent, the room when its floor has no row.
    if (PlayerDungeonBattleFloor* floor = dungeon().currentFloor())
        floor->setSaveState(DungeonFloorSaveState::CAN_SAVE);
    if (DungeonFloorValueObject* lever = findFloorValueObject(currentFloor()))
        lever->state_saveCanBeCaptured.setValue(true);
    if (_transitionController)
        _transitionController->action_transition(-1, currentFloor());
}

void DungeonScreenMediator::updateQuest() {
    PlayerQuestEntry* last = nullptr;
    for (const Ref<PlayerQuestEntry>& quest : player.questData->getByType(QuestType::NORMAL))
        if (isDungeonQuest(*quest))
            last = quest;
    setCurrentQuest(last);
}

void DungeonScreenMediator::setCurrentQuest(PlayerQuestEntry* entry) {
    const Ref<PlayerQuestValueObject> old = property_currentQuest.value();
    // The same quest keeps its wrapper and listeners; only another one, or none, replaces it.
    if (old && &old->entry() == entry)
        return;
    if (old) {
        // The old wrapper is silenced before it is disposed. The local reference keeps it alive
        // until the property has its new value.
        old->signal_progressUpdate().removeAll(this);
        old->dispose();
    }
    Ref<PlayerQuestValueObject> quest = entry ? make<PlayerQuestValueObject>(*entry, false) : nullptr;
    if (quest)
        quest->signal_progressUpdate().add(this, [this] { signal_currentQuestProgressUpdate.dispatch(); });
    property_currentQuest.setValue(std::move(quest));
}

void DungeonScreenMediator::action_farmCurrentQuest() {
    const Ref<PlayerQuestValueObject> quest = property_currentQuest.value();
    // A second tap does nothing while the first claim is unanswered; a claim that has its answer
    // no longer blocks the next.
    if (!quest || !quest->canFarm() || (_collecting && !_collecting->isAnswered()))
        return;
    // Quest 12 gives "get_reward:12". The same source goes with the command and the reward window,
    // and the callback holds a copy because it may run after this method has returned.
    const PopupStashEventParams click = stashClick(concat("get_reward:", quest->entry().desc()->id));
    const Ref<CommandQuestFarm> farm = core().commandManager->quest->questFarm(quest->entry());
    farm->stashClick = click;
    farm->onClientExecute(this, [click](CommandQuestFarm& farmed) {
        if (farmed.reward())
            openPopup<RewardPopup>(click, *farmed.reward(), farmed.entry);
    });
    _collecting = farm;
}

void DungeonScreenMediator::action_showGuide() {
    make<DungeonRulesPopupMediator>(player)->open(stashClick("rules"));
}

void DungeonScreenMediator::action_showTitans() {
    gameNavigator().navigateToTitans(stashClick("titans"));
}

} // namespace velmora
