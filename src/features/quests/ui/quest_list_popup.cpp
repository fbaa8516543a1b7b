/*
 * Shows the player's normal or daily quests as a sorted list in which a finished quest can be
 * collected and another one followed to where it is done. The mediator turns quest entries into
 * rows and keeps them current from the quest data's signals; when it replaces the whole collection
 * it dispatches signal_tabUpdate, and the popup binds the new one. A collect tap goes from the row
 * through the popup to action_farm(), and the rewards fly once the command completes. The mediator
 * owns the rows and disposes them on removal, on a rebuild and at its own end.
 */
#include "features/quests/ui/quest_list_popup.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "display/stage.h"
#include "features/notifications/model/notifications_model.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "game/assets/popup_theme.h"
#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/device/platform_facade.h"
#include "game/player/game_model.h"
#include "game/server/command_manager.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/images/game_image.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_list.h"
#include "game/ui/widgets/scrolled_list.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

class QuestListPopupClip : public PopupClipBase {
public:
    Child<GuiClipLayoutContainer> quest_list_container{this, "quest_list_container"};
    Child<ClipSprite> gradient_top{this, "gradient_top"};
    Child<ClipSprite> gradient_bottom{this, "gradient_bottom"};
    Child<GuiClipLayoutContainer> scroll_slider_container{this, "scroll_slider_container"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};

    void setNode(const Node& node) override {
        PopupClipBase::setNode(node);
        // The frame and the gradients are decoration; if they were touchable, they could catch a
        // tap or drag meant for the rows.
        dialog_frame->graphics()->setTouchable(false);
        for (ClipSprite* gradient : {gradient_top.get(), gradient_bottom.get()})
            gradient->graphics()->setTouchable(false);
    }
};

class QuestListItemClip : public GuiClipNestedContainer {
public:
    Child<SpecialClipLabel> label_questTask{this, "label_questTask", make<SpecialClipLabel>()};
    Child<ClipLabel> label_questProgress{this, "label_questProgress"};
    Child<ClipLabel> tf_label_questReward{this, "tf_label_questReward"};
    Children<QuestRewardItemRenderer> reward_items{this, "reward_items"};
    Child<ClipButtonLabeled> button_finish{this, "button_finish"};
    Child<ClipButtonLabeled> button_go{this, "button_go"};
    Child<GuiClipImage> item_container{this, "item_container"};
    Child<GuiClipScale9Image> bg{this, "bg"};
};

Ref<QuestListPopupClip> create_dialog_quest_list() {
    return popupTheme().create<QuestListPopupClip>("dialog_quest_list");
}

Ref<QuestListItemClip> create_dialog_quest_list_item() {
    return popupTheme().create<QuestListItemClip>("dialog_quest_list_panel");
}

namespace {

using Row = Ref<PlayerQuestValueObject>;

constexpr double TUTORIAL_SCROLL_SECONDS = 0.5;

QuestGoal goalOf(const PlayerQuestValueObject& row) {
    return QuestGoal::of(*row.entry().desc());
}

/// The highest `sortValue` first.
void sortQuestRows(std::vector<Row>& rows) {
    // The sort is stable, so rows of equal value keep their order and do not swap places each time
    // progress sorts the list again. Values 5, 9, 5 become 9, 5, 5 with the earlier 5 still ahead.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a->sortValue() > b->sortValue(); });
}

bool isDayTime(const PlayerQuestValueObject& row) {
    return row.entry().desc()->farmCondition.isDayTime();
}

/// One quest: its task, progress and rewards, and the button that collects it or leads to where it is done.
class QuestListItemRenderer : public ListItemRenderer<Row>, public ITutorialActionProvider {
public:
    // This one carries only the row's data, since the mediator handles it directly. signal_farm
    // carries the renderer, because the popup also needs the places of its reward chips.
    Signal<const Row&> signal_select;
    Signal<QuestListItemRenderer&> signal_farm;

    const QuestListItemClip& clip() const { return *_clip; }

    // Without data a null quest is passed, and questRowTutorial() then answers with a holder that
    // has no buttons.
    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        return questRowTutorial(this, hasData() ? data().get() : nullptr, _clip->button_finish,
                                _clip->button_go);
    }

    void dispose() override {
        Tutorial::removeActionsFrom(this);
        ListItemRenderer::dispose();
    }

private:
    void initialize() override {
        _clip = create_dialog_quest_list_item();
        addChild(_clip->graphics());
        // Both handlers look up the data at the time of the tap, so the buttons are set up once
        // and still act for whichever quest the renderer shows by then.
        _clip->button_finish->initialize(translate("UI_DIALOG_QUEST_FARM"),
                                         {this, [this] { signal_farm.dispatch(*this); }});
        _clip->button_go->initialize(translate("UI_DIALOG_QUEST_INFO"),
                                     {this, [this] { signal_select.dispatch(data()); }});
        _clip->tf_label_questReward->setText(translate("UI_DIALOG_QUEST_REWARD"));
        const auto& chips = _clip->reward_items;
        // The gap comes from the layout's own columns and has to be measured before packChips()
        // first moves them. With the first chip at 0 and 50 wide and the second at 60, it is 10. A
        // single chip leaves it at 0, where it is not needed.
        if (chips.size() > 1)
            _chipGap = chips[1]->graphics()->x() - chips[0]->graphics()->x() - chips[0]->width();
    }

    /// The chips stand in fixed columns in the layout; a short amount would leave a hole before the next one.
    void packChips() {
        const auto& chips = _clip->reward_items;
        // Runs from left to right, since each place builds on the one just set; the first chip
        // stays put. With a gap of 10, a first chip at 0 and 30 wide puts the second at 40, and if
        // that is 20 wide the third goes to 70.
        for (size_t chip = 1; chip < chips.size(); ++chip) {
            QuestRewardItemRenderer& before = *chips[chip - 1];
            chips[chip]->graphics()->setX(before.graphics()->x() + before.width() + _chipGap);
        }
    }

    void commitData() override {
        const PlayerQuestValueObject& row = *data();
        setName(concat("quest_", row.id()));
        // Paired with releaseData(), which must drop it again, or a renderer given another quest
        // would still answer to the old one.
        row.signal_progressUpdate().add(this, &QuestListItemRenderer::updateProgress);
        _clip->label_questTask->setText(row.taskDescription());
        GameImage::from(_clip->item_container).setImage(row.questIcon());
        const InventoryItemList& rewards = row.rewards();
        // Chips beyond the last reward are given null, which clears what an earlier quest left in
        // them. Rewards beyond the last chip are not shown in the row.
        for (size_t chip = 0; chip < _clip->reward_items.size(); ++chip)
            _clip->reward_items[chip]->setData(chip < rewards.size() ? rewards[chip] : nullptr);
        // Packing reads the chips' widths, so it has to follow the loop that fills them.
        packChips();
        // Whenever there is a reward, whatever the number of chips.
        _clip->tf_label_questReward->setVisible(!rewards.empty());
        // The state function may be missing; the empty name then matches nothing, and the label
        // depends on isDayTime() alone.
        const std::string function = row.entry().desc()->farmCondition.stateFunc
                                         ? row.entry().desc()->farmCondition.stateFunc->ident
                                         : std::string();
        _clip->button_go->setLabel(translate(function == "pushNewdayQuest" || isDayTime(row)
                                                 ? "LIB_QUEST_TRANSLATE_NEWDAY_RECALL"
                                                 : "UI_DIALOG_QUEST_INFO"));
        updateProgress();
        Tutorial::addActionsFrom(this);
    }

    void releaseData() override { data()->signal_progressUpdate().removeAll(this); }

    void updateProgress() {
        const PlayerQuestValueObject& row = *data();
        _clip->label_questProgress->setText(concat(NumberUtils::numberToString(row.progressCurrent()), "/",
                                                   NumberUtils::numberToString(row.progressMax())));
        // The two buttons are never visible together, as canGo() turns down a quest that can be
        // collected. Both are hidden when the quest is unfinished and leads nowhere.
        _clip->button_finish->graphics()->setVisible(row.canFarm());
        _clip->button_go->graphics()->setVisible(canGo(row));
    }

    /// A day-time quest's button asks for a reminder, which needs a push service that can send one.
    static bool canGo(const PlayerQuestValueObject& row) {
        if (row.canFarm() || !row.hasNavigator())
            return false;
        if (!isDayTime(row))
            return true;
        const NotificationsModel& notifications = *core().notifications->model;
        // All three must hold: the service is ready, the setting is still off, and the player has
        // not been asked before. Otherwise the button would offer a reminder there is no use in
        // asking for.
        return notifications.FCMisInited() && !notifications.isNotificationSettingOn() &&
               !notifications.notificationAccessWasAsked();
    }

    Ref<QuestListItemClip> _clip;
    double _chipGap = 0;
};

class QuestListPopup : public ThemePopup<QuestListPopupClip, QuestListPopupMediator>,
                       public IEscClosable,
                       public ITutorialNodePresenter,
                       public ITutorialActionProvider {
public:
    QuestListPopup(QuestListPopupMediator* owner, std::string windowName)
        : ThemePopup(owner, create_dialog_quest_list, std::move(windowName)) {
        // Both signals end in the same rebuild. The second is needed because the state of
        // notifications decides whether a day-time quest shows its button.
        mediator->signal_tabUpdate.add(this, &QuestListPopup::onTabUpdate);
        core().notifications->model->fakeNewDayQuestShowed.add(this, &QuestListPopup::onTabUpdate);
    }

    TutorialNode tutorialNode() const override { return mediator->tutorialNode(); }

    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override {
        TutorialActionsHolder holder = TutorialActionsHolder::create(this);
        // The tutorial may ask before the window is built, when there is neither a list nor a
        // close button to offer.
        if (!clip)
            return holder;
        if (const QuestDescription* quest = target.quest()) {
            const auto& rows = mediator->items()->items();
            // The search runs from the end, so the distance to rend() gives the index from the
            // front plus one. With five rows and the match at index 3, the distance is 4 and the
            // list scrolls to 3.
            const auto found = std::find_if(rows.rbegin(), rows.rend(),
                                            [&](const Row& row) { return row->id() == quest->id; });
            if (found != rows.rend())
                list().scrollToDisplayIndex(static_cast<int>(rows.rend() - found) - 1,
                                            TUTORIAL_SCROLL_SECONDS);
            // Scrolling is switched off while the tutorial points at a quest, so that the player
            // cannot move its row away; the other branch gives vertical scrolling back.
            list().setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Off);
        } else {
            list().setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Auto);
        }
        return holder.addCloseButton(clip->button_close);
    }

    void dispose() override {
        mediator->signal_tabUpdate.removeAll(this);
        core().notifications->model->fakeNewDayQuestShowed.removeAll(this);
        // Made in build(), so a window disposed before it was built has none.
        if (_rewardAnimations)
            _rewardAnimations->dispose();
        ThemePopup::dispose();
    }

private:
    void build() override {
        _rewardAnimations = make<RewardAnimations>();
        auto* bar = clip->scroll_slider_container->container()->add<GameScrollBar>();
        bar->setHeight(clip->scroll_slider_container->graphics()->height());
        _list =
            make<GameScrolledList>(bar, clip->gradient_top->graphics(), clip->gradient_bottom->graphics());
        _list->matchContainer(clip->quest_list_container->container());
        showBarWhileScrollable(*_list, *bar);
        _list->setLayout(Layout::vertical(10).aligned(HAlign::Center).padded({.top = 20, .bottom = 20}));
        _list->setItemRenderer<QuestListItemRenderer>();
        // Connected before showRows() hands over the data, so that the first renderers do not miss
        // their handlers.
        _list->signal_rendererAdd.add(this, &QuestListPopup::onRowAdded);
        _list->signal_rendererRemove.add(this, &QuestListPopup::onRowRemoved);
        clip->tf_empty->setText(translate("UI_DIALOG_QUEST_LIST_EMPTY"));
        clip->setTitle(mediator->name());
        showRows();
    }

    // A quest done while a Go led away has moved up to the top, out of sight of a list scrolled down to that
    // Go: on coming back the list shows its top.
    void onActivate() override {
        if (_list)
            list().scrollToDisplayIndex(0);
        Tutorial::updateActionsFrom(this);
    }

    void onDeactivate() override {
        if (!clip)
            return;
        if (_awaited)
            _awaited->completeExpectant().isReady({this, &QuestListPopup::onFarmed}, false);
        _rewardAnimations->complete();
    }

    List& list() const { return *_list; }

    void showRows() {
        list().setDataProvider(mediator->items());
        // The listener belongs to one collection. onTabUpdate() has the mediator make a new one
        // before it comes here, so each collection gets the listener once.
        mediator->items()->signal_change.add(this, &QuestListPopup::updateEmpty);
        updateEmpty();
        Tutorial::updateActionsFrom(this);
    }

    void updateEmpty() { clip->tf_empty->setVisible(mediator->items()->length() == 0); }

    void onTabUpdate() {
        // Nothing to refresh yet; build() reads the mediator's current rows itself.
        if (!clip)
            return;
        mediator->filterItems();
        showRows();
    }

    void onRowAdded(ItemRenderer& renderer) {
        auto& row = dynamic_cast<QuestListItemRenderer&>(renderer);
        row.signal_farm.add(this, &QuestListPopup::onFarmTap);
        // The listener is registered under the mediator, not the popup, so onRowRemoved() has to
        // remove it under the mediator as well.
        row.signal_select.add(mediator.get(), &QuestListPopupMediator::action_select);
        Tutorial::updateActionsFrom(this);
    }

    void onRowRemoved(ItemRenderer& renderer) {
        auto& row = dynamic_cast<QuestListItemRenderer&>(renderer);
        row.signal_farm.removeAll(this);
        row.signal_select.removeAll(mediator.get());
        Tutorial::updateActionsFrom(this);
    }

    void onFarmTap(QuestListItemRenderer& row) {
        const Ref<CommandQuestFarm> command = mediator->action_farm(row.data());
        // While a farm is under way, action_farm() returns that same command whichever row was
        // tapped. Stopping here keeps the first tap's flights from being overwritten and
        // onFarmed() from being attached twice.
        if (!command || command == _awaited)
            return;
        _awaited = command;
        // The chips' places, taken now: the row goes before the answer is handled.
        _flights.clear();
        for (const Ref<QuestRewardItemRenderer>& chip : row.clip().reward_items)
            if (InventoryItem* item = chip->data())
                _flights.push_back({chip->icon->graphics()->getBounds(stage()), item});
        // Attached last, so that `_awaited` and `_flights` are ready however soon the answer
        // comes.
        command->completeExpectant().isReady(this, &QuestListPopup::onFarmed);
    }

    void onFarmed() {
        // Cleared on taking it, so that the next farm is seen as a new one.
        const Ref<CommandQuestFarm> command = std::exchange(_awaited, nullptr);
        const RewardData& reward = *command->reward();
        // The order matters: the counters are locked first, the flights are started next, and what
        // has no flight is released last.
        _rewardAnimations->showAndLockPanels(reward);
        for (const Flight& flight : _flights)
            _rewardAnimations->animItemFrom(flight.from, *flight.item, reward);
        // A reward item that the row had no chip for would hold its counter back until the window goes.
        _rewardAnimations->unlockUnflown(reward);
    }

    // Start of one reward's flight. The item is held by a Ref, so it outlives the chip it was read
    // from.
    struct Flight {
        Rect from;
        Ref<InventoryItem> item;
    };

    Ref<GameScrolledList> _list;
    Ref<RewardAnimations> _rewardAnimations;
    Ref<CommandQuestFarm> _awaited;
    std::vector<Flight> _flights;
};

} // namespace

// Offers the row's two buttons to the tutorial, both keyed by the quest's description. That is
// looked up by id in the static data, so a tutorial step can name a quest without knowing its row.
TutorialActionsHolder questRowTutorial(DisplayObject* row, const PlayerQuestValueObject* quest,
                                       ITutorialButton* finish, ITutorialButton* go) {
    TutorialActionsHolder holder = TutorialActionsHolder::create(row);
    if (!quest)
        return holder;
    const QuestDescription* description = DataStorage::quest().getQuestById(quest->id());
    return holder.addButtonWithKey(TutorialNavigator::ACTION_QUEST_FARM, finish, description)
        .addButtonWithKey(TutorialNavigator::ACTION_QUEST_GO, go, description);
}

QuestListPopupMediator::QuestListPopupMediator(Player& owner, int tab)
    : PopupMediator(owner),
      _tab(tab),
      _tabs{translate("UI_DIALOG_QUEST_LIST_NORMAL"), translate("UI_DIALOG_QUEST_LIST_DAILY")} {
    PlayerQuestData& quests = *owner.questData;
    quests.added.add(this, &QuestListPopupMediator::onAdded);
    quests.removed.add(this, &QuestListPopupMediator::onRemoved);
    quests.progress.add(this, &QuestListPopupMediator::onProgress);
    quests.updated.add(this, &QuestListPopupMediator::onUpdated);
    // Fills the collection that already exists, since nobody has bound to it yet; later rebuilds
    // put a new one in its place.
    _items->setItems(makeRows());
}

NavigateExecutor QuestListPopupMediator::getExecutor() {
    return [](const Navigation& request) {
        // Any target other than the daily window's name opens the normal tab.
        const int tab = request.target == WINDOW_NAME_DAILY ? TAB_DAILY : TAB_NORMAL;
        make<QuestListPopupMediator>(GameModel::player(), tab)->open(request.source);
    };
}

std::string QuestListPopupMediator::name() const {
    return translate(_tab == TAB_DAILY ? "UI_DIALOG_QUESTS_HEADER_DAILY" : "UI_DIALOG_QUESTS_HEADER");
}

TutorialNode QuestListPopupMediator::tutorialNode() const {
    return _tab == TAB_DAILY ? TutorialNavigator::DAILY_QUESTS : TutorialNavigator::QUESTS;
}

const QuestMechanicNavigator& QuestListPopupMediator::navigator() const {
    return gameNavigator().questHelper;
}

void QuestListPopupMediator::action_selectTab(int tab) {
    if (tab == _tab)
        return;
    // The tab is set first, because makeRows() reads it, and the signal goes out last, because its
    // listeners read the finished rows.
    _tab = tab;
    filterItems();
    signal_tabUpdate.dispatch();
}

Ref<CommandQuestFarm> QuestListPopupMediator::action_farm(const Row& row) {
    // One farm at a time: until the running one ends, a call for another row returns the running
    // command and sends nothing for that row.
    if (_farming)
        return _farming;
    // The quest's id becomes part of the click's name: quest 17 gives "get_reward:17".
    const PopupStashEventParams click = stashClick(concat("get_reward:", row->id()));
    _farming = core().commandManager->quest->questFarm(row->entry());
    _farming->stashClick = click;
    // Forgotten however it ends, so that a refused or failed farm does not hold back the next tap.
    const auto forget = [this] { _farming = nullptr; };
    _farming->onClientExecute(this, forget);
    _farming->signal_error.add(this, forget);
    _farming->signal_soft_error.add(this, forget);
    return _farming;
}

void QuestListPopupMediator::action_select(const Row& row) {
    Tutorial::events().triggerEqualDataCondition(TutorialEvents::QUEST_GO, row->id());
    navigator().helpWithQuest(goalOf(*row), stashParams());
}

Ref<PopupBase> QuestListPopupMediator::createPopup() {
    // One popup class serves both tabs; the window's name is fixed by the tab in force when it is
    // created.
    return make<QuestListPopup>(this, _tab == TAB_DAILY ? WINDOW_NAME_DAILY : WINDOW_NAME_NORMAL);
}

// Decides by the class of the description, so a quest that is neither daily nor normal belongs to
// neither tab and onAdded() passes over it.
bool QuestListPopupMediator::isShown(const PlayerQuestEntry& entry) const {
    const QuestDescription& quest = *entry.desc();
    return _tab == TAB_DAILY ? quest.as<QuestDailyDescription>() != nullptr
                             : quest.as<QuestNormalDescription>() != nullptr;
}

Row QuestListPopupMediator::makeRow(PlayerQuestEntry& entry) const {
    // Whether the quest leads anywhere is settled once, when the row is made; canGo() later reads
    // it from the row.
    return make<PlayerQuestValueObject>(entry,
                                        navigator().hasNavigatorForQuestEntry(QuestGoal::of(*entry.desc())));
}

std::vector<Row> QuestListPopupMediator::makeRows() const {
    const PlayerQuestData& quests = *player.questData;
    const PlayerQuestList entries =
        _tab == TAB_DAILY ? quests.getDailyList() : quests.getByType(QuestType::NORMAL);
    const std::optional<int> socialQuest = DataStorage::rule().getSocialQuestId();
    const bool social = core().context->platformFacade->socialAvailable().isReady();
    std::vector<Row> rows;
    for (const Ref<PlayerQuestEntry>& entry : entries)
        if (social || entry->id() != socialQuest)
            rows.push_back(makeRow(*entry));
    sortQuestRows(rows);
    return rows;
}

void QuestListPopupMediator::filterItems() {
    // Disposed while the old collection can still be walked. The new one is a different object, so
    // whoever holds the old one has to bind again, as showRows() does.
    disposeRows();
    _items = make<QuestRows>(makeRows());
}

void QuestListPopupMediator::onAdded(PlayerQuestEntry& entry) {
    // A new quest goes to the top whatever its sort value, and takes its sorted place at the next
    // progress signal or rebuild.
    if (isShown(entry))
        _items->addItemAt(makeRow(entry), 0);
}

void QuestListPopupMediator::onRemoved(PlayerQuestEntry& entry) {
    for (const Row& row : _items->items())
        if (&row->entry() == &entry) {
            // The loop's reference points into the collection, so a Ref of its own keeps the row
            // alive through the removal. The loop must not go on afterwards, as its iterators may
            // no longer be valid.
            const Row removed = row;
            _items->removeItem(removed);
            removed->dispose();
            return;
        }
}

void QuestListPopupMediator::onProgress() {
    // Sorted in a copy and put back in one call, so the list does not see half-sorted states. The
    // row objects are the same ones, hence nothing is disposed.
    std::vector<Row> rows = _items->items();
    sortQuestRows(rows);
    _items->setItems(std::move(rows));
}

void QuestListPopupMediator::onUpdated() {
    filterItems();
    signal_tabUpdate.dispatch();
}

void QuestListPopupMediator::disposeRows() {
    // Leaves the disposed rows in the collection, so the caller must replace it or be finished
    // with it.
    for (const Row& row : _items->items())
        row->dispose();
}

void QuestListPopupMediator::dispose() {
    PlayerQuestData& quests = *player.questData;
    // The signals are let go before the rows are disposed, so that no late change of a quest can
    // reach a disposed row.
    for (auto* signal : {&quests.added, &quests.removed, &quests.progress})
        signal->removeAll(this);
    quests.updated.removeAll(this);
    disposeRows();
    PopupMediator::dispose();
}

} // namespace velmora
