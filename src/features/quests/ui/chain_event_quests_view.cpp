#include "features/quests/ui/chain_event_quests_view.h"

#include "controls/layout.h"
#include "display/filters.h"
#include "display/stage.h"
#include "display/tween.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/ui/quest_list_popup.h"
#include "features/quests/ui/special_quest_event_popup.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/touch_controllers.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace velmora {

using Translate::translate;

namespace {

using Row = Ref<PlayerQuestValueObject>;
using Tab = Ref<SpecialQuestEventChainTabValueObject>;

constexpr double ROW_GAP = 10;
constexpr double REMOVE_SECONDS = 0.5;
/// A row is wholly transparent once this share of its removal has passed.
constexpr double FADE_SHARE = 0.8;
constexpr size_t TABS_IN_A_ROW = 4;
/// How much lower the quests stand under a second row of tabs.
constexpr double TAB_ROW_HEIGHT = 56;
/// How far tall content reaches up over the caption's place.
constexpr double CAPTION_ROOM = 34;

RsxGameAsset& eventAsset() {
    return *AssetStorage::rsx().getByName("event_quest.rsx");
}

/// The price of a repeat before the button that pays it.
class RepeatCostBlock : public GuiClipNestedContainer {
public:
    Child<ClipButtonLabeled> action_button{this, "action_button"};
    Child<CostPanel> cost_panel{this, "cost_panel"};
    Child<ClipLayout> layout{this, "layout",
                             ClipLayout::horizontalMiddleCentered(12, cost_panel, action_button)};
};

class RepeatPanel : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<RepeatCostBlock> cost_block{this, "cost_block"};

    /// Without a cost the button stands alone.
    void setCost(const std::optional<ResourceListData>& cost) {
        const Ref<InventoryItem> price = cost ? cost->outputDisplayFirst() : nullptr;
        if (price)
            cost_block->cost_panel->setCostData(price);
        cost_block->cost_panel->graphics()->setVisible(price != nullptr);
        cost_block->layout->invalidate();
    }
};

class SpecialQuestListItemRendererClip : public GuiClipNestedContainer {
public:
    Child<SpecialClipLabel> label_questTask{this, "label_questTask", make<SpecialClipLabel>()};
    Children<RewardItemClip> reward_items{this, "reward_items"};
    Child<ClipButtonLabeled> button_finish{this, "button_finish"};
    Child<ClipButtonLabeled> button_go{this, "button_go"};
};

/// A quest of the chain: its task and progress, its rewards, and the button that collects it or leads to it.
class SpecialQuestListItemRenderer : public ListItemRenderer<Row>, public ITutorialActionProvider {
public:
    SpecialQuestListItemRenderer(PopupStashEventParams stashParams, Ref<RewardAnimations> rewardAnimations)
        : _stashParams(std::move(stashParams)), _rewardAnimations(std::move(rewardAnimations)) {}

    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        return questRowTutorial(this, hasData() ? data().get() : nullptr, _clip->button_finish,
                                _clip->button_go);
    }

    void setHeight(double height) override { ListItemRenderer::setHeight(std::trunc(height)); }

    void dispose() override {
        if (_farm)
            _farm->signal_complete.removeAll(this);
        Tutorial::removeActionsFrom(this);
        ListItemRenderer::dispose();
    }

private:
    void initialize() override {
        _clip = eventAsset().create<SpecialQuestListItemRendererClip>("special_quest_list_panel");
        addChild(_clip->graphics());
        _clip->button_finish->initialize(translate("UI_DIALOG_QUEST_FARM"),
                                         {this, &SpecialQuestListItemRenderer::onFarm});
        _clip->button_go->initialize(translate("UI_DIALOG_QUEST_INFO"),
                                     {this, &SpecialQuestListItemRenderer::onGo});
    }

    void commitData() override {
        PlayerQuestValueObject& row = *data();
        setName(concat("quest_", row.id()));
        row.signal_progressUpdate().add(this, &SpecialQuestListItemRenderer::updateProgress);
        row.removeAnimationProgress.signal_update.add(this, &SpecialQuestListItemRenderer::updateRemoval);
        showItemsInTiles(_clip->reward_items, row.rewards());
        updateProgress();
        updateRemoval(row.removeAnimationProgress.value());
        Tutorial::addActionsFrom(this);
    }

    void releaseData() override {
        data()->signal_progressUpdate().removeAll(this);
        data()->removeAnimationProgress.signal_update.removeAll(this);
    }

    void updateProgress() {
        const PlayerQuestValueObject& row = *data();
        _clip->label_questTask->setText(
            concat(row.taskDescription(), "\n(", row.progressCurrent(), "/", row.progressMax(), ")"));
        _clip->button_finish->graphics()->setVisible(row.canFarm());
        _clip->button_go->graphics()->setVisible(row.hasNavigator() && !row.canFarm());
    }

    /// The row fades within the first part of its removal and shrinks to minus one gap, so that the rows
    /// below close up.
    void updateRemoval(double progress) {
        setAlpha(1 - std::min(std::max(progress, 0.0), FADE_SHARE) / FADE_SHARE);
        setTouchable(progress <= 0);
        if (progress <= 0) {
            setHeight(_clip->graphics()->height());
            return;
        }
        setHeight(_clip->graphics()->height() * (1 - progress) - progress * ROW_GAP);
    }

    void onFarm() {
        // Two taps can land before the collection leaves and locks the screen; a second would find it taken.
        if (_farm && !_farm->isAnswered())
            return;
        const Row row = data();
        const PopupStashEventParams click = Stash::click(concat("get_reward:", row->id()), _stashParams);
        if (_farm)
            _farm->signal_complete.removeAll(this);
        _farm = core().commandManager->quest->questFarm(row->entry());
        _farm->stashClick = click;
        // The places of the tiles are taken now, since the row goes with the quest.
        _from.clear();
        for (const Ref<RewardItemClip>& tile : _clip->reward_items)
            if (tile->graphics()->visible() && tile->item())
                _from.push_back({tile->graphics()->getBounds(stage()), tile->item()});
        _farm->signal_complete.add(this, &SpecialQuestListItemRenderer::onFarmed);
    }

    void onFarmed(CommandQuestFarm& command) {
        const RewardData& reward = *command.reward();
        if (reward.outputDisplay().empty())
            return PopupList::instance().message(translate("UI_POPUP_QUEST_REWARD_HEADER"));
        _rewardAnimations->showAndLockPanels(reward);
        for (const auto& [bounds, item] : _from)
            _rewardAnimations->animItemFrom(bounds, *item, reward);
        // An item that the row had no tile for, or one that the answer brings besides, would hold its counter
        // back until the window goes.
        _rewardAnimations->unlockUnflown(reward);
    }

    void onGo() {
        Tutorial::events().triggerEqualDataCondition(TutorialEvents::QUEST_GO, data()->id());
        gameNavigator().questHelper.helpWithQuest(QuestGoal::of(*data()->entry().desc()), _stashParams);
    }

    PopupStashEventParams _stashParams;
    Ref<RewardAnimations> _rewardAnimations;
    Ref<SpecialQuestListItemRendererClip> _clip;
    Ref<CommandQuestFarm> _farm;
    std::vector<std::pair<Rect, Ref<InventoryItem>>> _from;
};

class ChainQuestsListRendererClip : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> bg_selected{this, "bg_selected"};
    Child<ClipLabel> tf_text{this, "tf_text"};
    Child<ClipLabel> tf_text_selected{this, "tf_text_selected"};
    Child<GuiClipLayoutContainer> red_dot{this, "red_dot"};
};

/// The tab of one chain, marked while one of its quests can be collected or it can be started again free.
class ChainQuestsListRenderer : public ListItemRenderer<Tab> {
public:
    void dispose() override {
        if (_notify)
            _notify->dispose();
        if (_hover)
            _hover->dispose();
        ListItemRenderer::dispose();
    }

private:
    void initialize() override {
        _clip = eventAsset().create<ChainQuestsListRendererClip>("chain_quests_list_renderer");
        addChild(_clip->graphics());
        _marker = make<NotifyIconOwnerDefault>(_clip->red_dot->container());
        DisplayObject& zone = *_clip->graphics();
        TouchClickController::attachTo(zone).onClick.add(this, [this] { select(); });
        _hover = make<TouchHoverContoller>(&zone);
        _hover->signal_hoverChanger.add(this, &ChainQuestsListRenderer::showHover);
    }

    /// A hovered tab is brighter; its own filter comes back afterwards.
    void showHover() {
        DisplayObject& zone = *_clip->graphics();
        if (_hover->hover()) {
            _setAside = zone.filter();
            zone.setFilter(ColorMatrixFilter::brightness(0.1));
        } else {
            zone.setFilter(std::exchange(_setAside, nullptr));
        }
    }

    void commitData() override {
        const SpecialQuestEventChainTabValueObject& tab = *data();
        setName(tab.chainDescription() ? concat("tab_", tab.chainDescription()->id)
                                       : concat("tab_custom_", tab.sortOrder()));
        _clip->tf_text->setText(tab.name());
        _clip->tf_text_selected->setText(tab.name());
        // A tab drawn for another chain keeps its one marker, which must not show the last chain's state.
        if (_notify)
            _notify->dispose();
        _notify = nullptr;
        _marker->setIcon(NotifyIcon::EMPTY_ICON);
        if (const auto* chain = tab.chainDescription()) {
            Player& player = GameModel::player();
            _notify = make<NotifyIconComponent>(_marker);
            _notify->addController(make<SpecialQuestFarmNotifyIconController>(player, EventChains{chain}))
                .addController(make<SpecialQuestRepeatNotifyIconController>(player, EventChains{chain}));
        }
    }

    void commitSelection() override {
        _clip->bg_selected->graphics()->setVisible(isSelected());
        _clip->tf_text_selected->setVisible(isSelected());
        _clip->tf_text->setVisible(!isSelected());
    }

    Ref<ChainQuestsListRendererClip> _clip;
    Ref<NotifyIconOwnerDefault> _marker;
    Ref<NotifyIconComponent> _notify;
    Ref<TouchHoverContoller> _hover;
    Ref<Filter> _setAside;
};

} // namespace

/// The tabs of an event, in rows of four; a short second row stands in the middle, as a single row does.
class ChainQuestsList : public GameScrolledListBase {
public:
    ChainQuestsList() {
        setLayout(Layout::tiledRows(5).withShortLineCentred());
        setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Off);
        setItemRenderer<ChainQuestsListRenderer>();
    }
};

class ChainEventQuestsViewClip : public GuiClipNestedContainer {
public:
    Child<GuiClipLayoutContainer> chain_list_container{this, "chain_list_container"};
    Child<ClipLabel> tf_quest_caption{this, "tf_quest_caption"};
    Child<GuiClipLayoutContainer> quest_list_container{this, "quest_list_container"};
    Child<GuiClipLayoutContainer> scroll_bar{this, "scroll_bar"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
    Child<RepeatPanel> repeat_panel{this, "repeat_panel"};
    Child<GuiClipScale9Image> dialog_frame{this, "dialog_frame"};
    Child<GuiClipLayoutContainer> custom_content{this, "custom_content"};
    Ref<GameScrolledAlphaGradientList> quest_list;

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        dialog_frame->graphics()->setTouchable(false);
        auto* bar = scroll_bar->container()->add<GameScrollBar>();
        quest_list = make<GameScrolledAlphaGradientList>(bar, 20);
        quest_list->matchContainer(quest_list_container->container());
        showBarWhileScrollable(*quest_list, *bar);
        for (DisplayObject* part : parts())
            _base.push_back({part, part->y(), part->height()});
        applyFrame();
    }

    /// The frame that the flags make: 0 and 1 show the quests, 2 and 3 the quests as tall as custom content,
    /// 4 and 5 custom content; the odd ones have one row of tabs.
    int frame() const { return (_showQuestList ? (_tallContent ? 2 : 0) : 4) + (_twoRowsOfTabs ? 0 : 1); }
    void setShowQuestList(bool showQuestList) { apply(_showQuestList, showQuestList); }
    void setTallContent(bool tallContent) { apply(_tallContent, tallContent); }
    void setTwoRowsOfTabs(bool twoRowsOfTabs) { apply(_twoRowsOfTabs, twoRowsOfTabs); }
    void setDeltaHeight(double delta) { apply(_deltaHeight, delta); }

private:
    struct Part {
        DisplayObject* object;
        double y;
        double height;
    };

    template <class T>
    void apply(T& flag, T value) {
        flag = value;
        applyFrame();
    }

    std::vector<DisplayObject*> parts() const {
        return {tf_quest_caption->graphics(), dialog_frame->graphics(), quest_list_container->container(),
                scroll_bar->container(),      tf_empty->graphics(),     repeat_panel->graphics(),
                custom_content->container()};
    }

    /// The quests stand higher under a single row of tabs, and every part grows with the screen. Tall content
    /// takes the caption's place as well, and the frame reaches up with it, so that it stays put as the tabs
    /// of quests and of custom content take turns.
    void applyFrame() {
        const bool tall = frame() >= 2;
        const double lift = _twoRowsOfTabs ? 0 : TAB_ROW_HEIGHT;
        // The list and its frame take the room; what stands over an empty list stays in its middle.
        const std::set<const DisplayObject*> growing = {dialog_frame->graphics(),
                                                        quest_list_container->container(),
                                                        scroll_bar->container(), custom_content->container()};
        const std::set<const DisplayObject*> centred = {tf_empty->graphics(), repeat_panel->graphics()};
        for (const Part& part : _base) {
            part.object->setY(part.y + (centred.contains(part.object) ? (_deltaHeight - lift) / 2 : -lift));
            if (growing.contains(part.object))
                part.object->setHeight(part.height + lift + _deltaHeight);
        }
        if (tall) {
            DisplayObject& frame = *dialog_frame->graphics();
            frame.setY(frame.y() - CAPTION_ROOM);
            frame.setHeight(frame.height() + CAPTION_ROOM);
        }
        for (DisplayObject* part : std::initializer_list<DisplayObject*>{
                 tf_quest_caption->graphics(), quest_list_container->container(), scroll_bar->container()})
            part->setVisible(_showQuestList);
        custom_content->container()->setVisible(!_showQuestList);
        quest_list->setHeight(quest_list_container->container()->height());
        quest_list->verticalScrollBar()->setHeight(scroll_bar->container()->height());
    }

    std::vector<Part> _base;
    bool _showQuestList = true;
    bool _tallContent = false;
    bool _twoRowsOfTabs = true;
    double _deltaHeight = 0;
};

ChainEventQuestsView::ChainEventQuestsView(SpecialQuestEventPopupMediator& mediator,
                                           Ref<RewardAnimations> rewardAnimations)
    : _mediator(mediator), _rewardAnimations(std::move(rewardAnimations)), _clock(make<AnimationClock>()) {
    _mediator.signal_questRemoved().add(this, &ChainEventQuestsView::onQuestRemoved);
    GameModel::player().questData->added.add(this, &ChainEventQuestsView::onQuestAdded);
    signal_addedToStage.add(this, [this] { onStage(true); });
    signal_removedFromStage.add(this, [this] { onStage(false); });
}

void ChainEventQuestsView::setEvent(QuestEventSpecialValueObject* event) {
    if (event == _event)
        return;
    _event = event;
    _eventChanged = true;
    invalidate(Invalid::Data);
}

void ChainEventQuestsView::setDeltaHeight(double delta) {
    _deltaHeight = delta;
    if (_clip)
        _clip->setDeltaHeight(delta);
}

void ChainEventQuestsView::initialize() {
    _clip = eventAsset().create<ChainEventQuestsViewClip>("chain_event_quests_view_sizeable");
    addChild(_clip->graphics());
    RepeatPanel& repeat = *_clip->repeat_panel;
    repeat.tf_message->setText(translate("UI_SPECIALQUEST_CHAIN_REPEAT_MESSAGE"));
    repeat.cost_block->action_button->initialize(translate("UI_SPECIALQUEST_CHAIN_REPEAT_LABEL"),
                                                 {this, &ChainEventQuestsView::onRepeat});
    _tabs = make<ChainQuestsList>();
    _tabs->matchContainer(_clip->chain_list_container->container());
    _tabs->signal_change.add(this, &ChainEventQuestsView::onTabChange);
    GameScrolledAlphaGradientList& quests = *_clip->quest_list;
    quests.setLayout(Layout::vertical(ROW_GAP).aligned(HAlign::Center).padded({.top = 14, .bottom = 12}));
    quests.setItemRenderer<SpecialQuestListItemRenderer>(_mediator.stashParams(), _rewardAnimations);
    _clip->setDeltaHeight(_deltaHeight);
}

void ChainEventQuestsView::draw(Invalid what) {
    LayoutGroup::draw(what);
    if (!_clip)
        return;
    const bool questsCame = std::exchange(_questsCame, false);
    if (std::exchange(_eventChanged, false))
        rebuildTabs();
    else if (questsCame && _selected)
        showTab(_selected);
}

void ChainEventQuestsView::rebuildTabs() {
    const EventTabs& tabs = _mediator.getChainByEventId(_event->eventId());
    int selected = 0;
    bool custom = false;
    for (int index = static_cast<int>(tabs.size()) - 1; index >= 0; --index) {
        const auto* chain = tabs[index]->chainDescription();
        custom = custom || !chain;
        if (chain)
            for (const auto& entry : GameModel::player().questData->getSpecialListByEventChainId(chain->id))
                if (entry->canFarm())
                    selected = index;
    }
    _clip->setTallContent(custom);
    _clip->setTwoRowsOfTabs(tabs.size() > TABS_IN_A_ROW);
    _tabs->setItems(tabs);
    _tabs->setSelectedIndex(selected);
    _tabs->validate();
    onTabChange();
}

void ChainEventQuestsView::onTabChange() {
    if (const Tab* tab = _tabs->selectedItem<Tab>(); tab && *tab != _selected)
        showTab(*tab);
}

void ChainEventQuestsView::showTab(SpecialQuestEventChainTabValueObject* tab) {
    _selected = tab;
    _clock->purge();
    _clip->custom_content->container()->removeChildren();
    if (const auto* custom = dynamic_cast<CustomSpecialQuestEventChainTabValueObject*>(tab))
        return showCustomTab(custom->tab());
    const SpecialQuestEventChainElementDescription& chain = *tab->chainDescription();
    _clip->setShowQuestList(true);
    _clip->quest_list->setItems(_mediator.getQuestListByEventChainId(chain.id));
    refreshEmpty();
    const bool daily = _mediator.getSpecialListDailyFlagByEventChainId(chain.id);
    _clip->tf_quest_caption->setText(translate(chain.repeatable ? "UI_DIALOG_REPEATABLE_QUESTS_DESC"
                                               : daily          ? "UI_DIALOG_ACTIVITY_DAILY_QUESTS_DESC"
                                                                : "UI_DIALOG_ACTIVITY_QUESTS_DESC"));
    _clip->tf_empty->setText(
        translate(daily ? "UI_SPECIALQUEST_CHAIN_COMPLETE_DAILY" : "UI_SPECIALQUEST_CHAIN_COMPLETE"));
}

void ChainEventQuestsView::showCustomTab(ISpecialQuestEventCustomTab& tab) {
    _clip->setShowQuestList(false);
    _clip->custom_content->container()->addChild(tab.graphics());
    _clip->quest_list->setItems(std::vector<Row>{});
    refreshEmpty();
}

const SpecialQuestEventChainElementDescription* ChainEventQuestsView::selectedChain() const {
    return _selected ? _selected->chainDescription() : nullptr;
}

void ChainEventQuestsView::refreshEmpty() {
    const SpecialQuestEventChainElementDescription* chain = selectedChain();
    const bool empty = chain && _clip->quest_list->length() == 0;
    const bool repeatable = chain && chain->repeatable;
    _clip->tf_empty->setVisible(empty && !repeatable);
    _clip->repeat_panel->graphics()->setVisible(empty && repeatable);
    if (empty && repeatable)
        _clip->repeat_panel->setCost(chain->repeatCost);
}

void ChainEventQuestsView::onRepeat() {
    const SpecialQuestEventChainElementDescription* chain = selectedChain();
    if (!chain)
        return;
    PlayerQuestData& quests = *GameModel::player().questData;
    if (!std::exchange(_followsRepeats, true))
        quests.eventChainUpdate.add(this, &ChainEventQuestsView::onChainRepeated);
    quests.eventChainRepeat(chain->id);
}

void ChainEventQuestsView::onChainRepeated(int chainId) {
    if (const auto* chain = selectedChain(); chain && chain->id == chainId)
        showTab(_selected);
}

// Quests that come to the chain shown, as those of a new day or of the event's next run do, are listed at
// once, all that one answer brings in one go: the list would otherwise stand empty, or offer a repeat for a
// price, over quests that wait to be done.
void ChainEventQuestsView::onQuestAdded(PlayerQuestEntry& entry) {
    const auto* quest = entry.desc()->as<QuestSpecialDescription>();
    const SpecialQuestEventChainElementDescription* chain = selectedChain();
    if (!chain || !quest || quest->eventChainId != chain->id || quest->hidden)
        return;
    _questsCame = true;
    invalidate(Invalid::Data);
}

void ChainEventQuestsView::onQuestRemoved(PlayerQuestEntry& entry) {
    if (!_clip || !_clip->quest_list->dataProvider())
        return;
    const auto& rows = dynamic_cast<const ListCollection<Row>&>(*_clip->quest_list->dataProvider()).items();
    const auto found = std::ranges::find_if(rows, [&](const Row& row) { return &row->entry() == &entry; });
    if (found == rows.end())
        return;
    const Row row = *found;
    _clock->tween(row.get(), REMOVE_SECONDS, Ease::OutQuad)
        ->animate(row->removeAnimationProgress.value(), 1,
                  [row](double progress) { row->removeAnimationProgress.setValue(progress); })
        ->onComplete(this, [this, row] {
            auto& shown = dynamic_cast<ListCollection<Row>&>(*_clip->quest_list->dataProvider());
            shown.removeItem(row);
            row->dispose();
            refreshEmpty();
        });
}

void ChainEventQuestsView::onStage(bool added) {
    if (added)
        animationClock().join(_clock.get());
    else
        animationClock().leave(_clock.get());
}

void ChainEventQuestsView::dispose() {
    LayoutGroup::dispose();
    _mediator.signal_questRemoved().removeAll(this);
    GameModel::player().questData->eventChainUpdate.removeAll(this);
    GameModel::player().questData->added.removeAll(this);
    animationClock().leave(_clock.get());
    _clock->purge();
}

} // namespace velmora
