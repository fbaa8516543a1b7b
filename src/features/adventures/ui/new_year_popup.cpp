/*
 * Runs the window in which an adventure's tree is grown step by step, each step being a quest that
 * is paid for and rewarded. The navigation executor picks between the shop and this window; once
 * the assets are loaded, the clip is built, placed and wired, and listeners for the second timer
 * and for phase starts are added. A tap on the grow button runs the nearest action of the model's
 * growing item, and the action's own state change then opens the reward and redraws the steps, the
 * tree and the price. `_awaited` and `_growArmed` keep one step in flight at a time. `dispose` has
 * to take back the listeners, since they point at the window.
 */
#include "features/adventures/ui/new_year_popup.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/strings.h"
#include "clip/gui/gui_animation.h"
#include "features/adventures/model/action_services.h"
#include "features/adventures/model/adventure_utils.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_clips.h"
#include "features/adventures/ui/new_year_layout.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/description_popups.h"
#include "features/quests/model/quest_entries.h"
#include "features/quests/ui/reward_popup.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/core/resource_manager.h"
#include "game/offers/offer_manager.h"
#include "game/player/game_model.h"
#include "game/requirements/requirements.h"
#include "game/server/command.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/tiles/cost_button.h"

namespace velmora {

/// One visible step of the growing phase: its number, and whether it is done, next or still ahead.
class NewYearStepButton : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ClipSprite> state_locked{this, "state_locked"};
    Child<ClipSprite> state_next{this, "state_next"};
    Child<ClipSprite> state_done{this, "state_done"};

    // Shows exactly one of the three sprites. `highlighted` counts only for a step that is not
    // completed, so a done step looks done whatever the caller passes.
    void setAction(const AdventureAction& action, bool highlighted) {
        const bool done = action.state() == AdventureActionState::COMPLETED;
        state_done->graphics()->setVisible(done);
        state_next->graphics()->setVisible(!done && highlighted);
        state_locked->graphics()->setVisible(!done && !highlighted);
    }
    void setLevel(int level) { tf_level->setText(std::to_string(level)); }
};

/// The grow button: its text stands before the price.
class NewYearGrowButton : public CostButton {
public:
    Child<ClipLabel> tf_growup{this, "tf_growup", make<ClipLabel>(true)};
    // Members are initialised in the order they are declared, so this must stay below `tf_growup`;
    // the icon and the cost label come from the base class, which is built earlier still.
    Child<ClipLayout> layout_cost{
        this, "layout_cost", ClipLayout::horizontalMiddleCentered(4, tf_growup, icon_currency, tf_item_cost)};
};

class NewYearLevelCounter : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
};

class NewYearPopupContentClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipButtonLabeled> button_gift{this, "button_gift"};
    Child<ClipButtonLabeled> button_guild{this, "button_guild"};
    Child<ClipButtonLabeledGlow> button_top{this, "button_top"};
    Child<ClipButton> button_rules{this, "button_rules"};
    Child<NewYearGrowButton> button_upgrade{this, "button_upgrade"};
    Child<NewYearLevelCounter> level_counter{this, "level_counter"};
    Child<GuiClipLayoutContainer> fir_container{this, "fir_container"};
    // `updateSteps` matches these to the key actions by index and checks the size first, so the
    // clip may hold fewer buttons than there are steps.
    Children<NewYearStepButton> questButton{this, "questButton"};
};

class NewYearClip : public PopupClipBase {
public:
    Child<ClipSprite> decorationTop{this, "decorationTop"};
    Child<ClipSprite> decorationLeft{this, "decorationLeft"};
    Child<ClipSprite> decorationRight{this, "decorationRight"};
    Child<ClipSprite> snow{this, "snow"};
    Child<ClipSprite> background{this, "background"};
    Child<GuiClipScale3Image> ribbon_154_154_2_inst0{this, "ribbon_154_154_2_inst0"};
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<NewYearPopupContentClip> content{this, "content"};
    Child<ClipLabel> time_left_label{this, "time_left_label", make<ClipLabel>(true)};
    Child<ClipLabel> time_left_value{this, "time_left_value", make<ClipLabel>(true)};
    // Takes the two labels above it, so it has to be declared after them.
    Child<ClipLayout> time_layout{this, "time_layout",
                                  ClipLayout::horizontalMiddleLeft(8, time_left_label, time_left_value)};
};

namespace {

// Must equal the 8 given to `time_layout`, because `onTime` adds it to the widths of both labels
// to get the width of the row.
constexpr int TIME_GAP = 8;

// Gives null for a null action, for one whose payload is not a quest, and for a quest without a
// model, so callers can pass on whatever `nearestAction` returned.
PlayerQuestEntry* questOf(const AdventureAction* action) {
    const auto* quest = action ? action->payloadAs<AdventureActionPayloadQuest>() : nullptr;
    return quest ? quest->getModel() : nullptr;
}

/// The step's price, which its quest names.
std::optional<ResourceListData> costOf(const AdventureAction* action) {
    const PlayerQuestEntry* entry = questOf(action);
    return entry ? entry->desc()->cost : std::nullopt;
}

/// The tree's asset is named after the town button's.
RsxGameAsset* treeAssetOf(const AdventureDesc& desc) {
    // An adventure without a button description has no tree asset; the constructor and
    // `updateTree` both check for that null.
    return desc.buttonDescription ? AssetStorage::rsx().getByName(desc.buttonDescription->asset + ".rsx")
                                  : nullptr;
}

void centreX(DisplayObject* object, double width) {
    object->setX((width - object->width()) / 2);
}

} // namespace

// The tree's asset is added to the required ones here because `updateTree`, first called from
// `onAssetLoaded`, takes its clips from it.
NewYearPopup::NewYearPopup(AdventureId id) : AdventureWindow(&adventures().model->get(id)) {
    _showPreloader = true;
    if (RsxGameAsset* tree = treeAssetOf(*_model->desc))
        addRequiredAsset(tree);
}

NewYearPopup::~NewYearPopup() = default;

NavigateExecutor NewYearPopup::getExecutor() {
    return [](const Navigation& request) {
        const auto* id = request.required<AdventureId>("its adventure");
        if (!id)
            return;
        const AdventureDesc& desc = *adventures().model->get(*id).desc;
        const AdventurePhaseDesc* phase = adventures().utils->getCurrentPhase(*id);
        // The shop takes over only in a shop phase and for a player who meets the adventure's
        // requirements. Without a current phase, in any other phase, or with the requirements
        // unmet, this window opens.
        if (phase && phase->type == AdventurePhaseType::SHOP &&
            core().requirements->isMet(*desc.requirements))
            return view().navigator->navigateTo(AdventureWindowKeys::SHOP, request.source, *id);
        openPopup<NewYearPopup>(request.source, *id);
    };
}

void NewYearPopup::onAssetLoaded() {
    _clip = setupClip<NewYearClip>("dialog_adventure");
    // Comes before the first `onTime` and `onPhaseStart`, as it sets the `_areaWidth` in which the
    // time row is centred.
    place();
    wireControls();
    GameTimer::instance().oneSecTimer.add(this, &NewYearPopup::onTime);
    onTime();
    closeWhenTheRunEnds();
    _model->phaseStart.add(this, [this](const AdventurePhaseDesc& phase) { onPhaseStart(&phase); });
    // Null means that no phase has just begun: this call fetches the current phase and starts the
    // clock, but cannot close the window.
    onPhaseStart(nullptr);
    update();
    updateResourcePanel();
}

void NewYearPopup::place() {
    takeFullScreen();
    _areaWidth =
        layOutNewYearWindow(*_clip, _layout, *_clip->background, *_clip->content->graphics(),
                            {_clip->decorationTop->graphics(), _clip->snow->graphics()},
                            {_clip->tf_header->graphics(), _clip->ribbon_154_154_2_inst0->graphics()});
    placeSideDecorations();
}

// The garlands at the sides belong to the picture: they grow with the background, from where it drew them,
// and stand at the area's edges, the right one mirrored.
void NewYearPopup::placeSideDecorations() {
    const DisplayObject& back = *_clip->background->graphics();
    DisplayObject& left = *_clip->decorationLeft->graphics();
    DisplayObject& right = *_clip->decorationRight->graphics();
    for (DisplayObject* side : {&left, &right}) {
        // `copysign` takes the size from the background and the sign from the garland, so the
        // mirrored one stays mirrored however often the window is placed.
        side->setScaleX(std::copysign(back.scaleY(), side->scaleX()));
        side->setScaleY(back.scaleY());
        // Starts from the y kept in `_layout`, not the present one, so repeated resizes do not add
        // up. With a kept y of 100, a scale of 1.5 and the background at -50, the garland lands at
        // 100.
        side->setY(back.y() + _layout.of(*side).y * back.scaleY());
    }
    // Moves each garland by the distance between its visible edge and the area's edge, which works
    // wherever its origin lies. In an area 1000 wide, a right garland at x 900 whose edge is at
    // 950 moves to 950. The scale must be set first, as it changes the bounds.
    left.setX(left.x() - left.bounds().x);
    right.setX(right.x() + _areaWidth - right.bounds().right());
}

void NewYearPopup::onScreenResize() {
    AdventureWindow::onScreenResize();
    // A resize may come before the clip exists; `onAssetLoaded` then places it for the first time.
    if (_clip)
        place();
}

void NewYearPopup::wireControls() {
    NewYearPopupContentClip& content = *_clip->content;
    _clip->tf_header->setText(text("_UI_MAIN_TITLE"));
    content.tf_header->setText(text("_UI_MAIN_PRESENT_HINT"));
    _clip->time_left_label->setText(
        Translate::translateArgs(concat("ADVENTURE_", _label, "_UI_MAIN_TIMER"), {std::string()}));
    // Stands only until `onTime` has a current phase to count down.
    _clip->time_left_value->setText("00:00:01");
    content.button_upgrade->tf_growup->setText(text("_UI_MAIN_GROW_BUTTON") + "   ");
    content.button_gift->initialize(text("_UI_MAIN_PRESENT_BUTTON"), {this, &NewYearPopup::onGift});
    content.button_guild->initialize(text("_UI_MAIN_GUILD_BUTTON"), {this, &NewYearPopup::onGuild});
    content.button_top->initialize(text("_UI_MAIN_RATING_BUTTON"), {this, &NewYearPopup::onRating});
    content.button_rules->signal_click.add(this, &NewYearPopup::onHero);
    updateRatingGlow();
    armGrow(true);
}

// Adds or removes the grow button's listener. The early return keeps a second `armGrow(true)` from
// adding the listener twice, which would make one tap call `onGrow` twice.
void NewYearPopup::armGrow(bool armed) {
    if (armed == _growArmed)
        return;
    _growArmed = armed;
    if (armed)
        _clip->content->button_upgrade->signal_click.add(this, &NewYearPopup::onGrow);
    else
        _clip->content->button_upgrade->signal_click.removeAll(this);
}

void NewYearPopup::update() {
    AdventureGrowingItem* growing = _model->growingItem();
    NewYearPopupContentClip& content = *_clip->content;
    AdventureAction* next = growing ? growing->nearestAction() : nullptr;
    const std::optional<ResourceListData> cost = costOf(next);
    const Ref<InventoryItem> price = cost ? cost->outputDisplayFirst() : nullptr;
    // Without a price the button keeps its former cost, which is not seen, since the button is
    // hidden just below.
    if (price)
        content.button_upgrade->setCost(*price);
    const int completed = growing ? growing->completed() : 0;
    content.button_upgrade->graphics()->setVisible(price && growing && completed < growing->total());
    updateSteps();
    content.level_counter->graphics()->setVisible(completed > 0);
    content.level_counter->tf_header->setText(std::to_string(completed));
    // Tree levels start at 1: with no key action completed the tree is at level 1, with two
    // completed at level 3. Ordinary steps raise the counter above but leave the tree as it is.
    _treeLevel = (growing ? growing->keyActionsCompleted() : 0) + 1;
    updateTree();
}

void NewYearPopup::updateSteps() {
    AdventureGrowingItem* growing = _model->growingItem();
    if (!growing)
        return;
    const std::vector<const AdventureActionDesc*>& steps = growing->keyActions();
    // Starts true so that the first step can be the next one. With steps done, done, open, open,
    // the third is highlighted and the fourth is locked, because the one before it is not done.
    bool previousDone = true;
    const AdventureAction* last = nullptr;
    for (size_t n = 0; n < steps.size(); ++n) {
        const AdventureAction* action = _model->getAction(steps[n]->id);
        // A step without an action is passed over: its button is left alone, `previousDone` still
        // speaks of the step before it, and later steps keep their own buttons.
        if (!action)
            continue;
        const bool done = action->state() == AdventureActionState::COMPLETED;
        if (n < _clip->content->questButton.size()) {
            NewYearStepButton& button = *_clip->content->questButton[n];
            button.setAction(*action, !done && previousDone);
            // The queue index counts from 0, so index 4 is shown as 5.
            button.setLevel(steps[n]->phaseQueueIdx() + 1);
        }
        previousDone = done;
        // Recorded even for steps beyond the last button, so that `_heroReward` comes from the
        // last key action found, which `onHero` then presents.
        last = action;
    }
    const PlayerQuestEntry* entry = questOf(last);
    _heroReward = entry ? entry->reward().outputDisplayFirst() : nullptr;
}

void NewYearPopup::updateTree() {
    RsxGameAsset* asset = treeAssetOf(*_model->desc);
    const std::string name = concat("tree", _treeLevel, "_animation_idle");
    const Clip* clip = asset ? asset->getClip(name) : nullptr;
    // With no asset or no clip for this level, the tree already on show stays.
    if (!clip)
        return;
    LayoutGroup* place = _clip->content->fir_container->container();
    // One animation object serves all levels: it is created once, and later taken out of its
    // parent, given the new clip and added again below.
    if (!_tree) {
        _tree = asset->create<GuiAnimation>(name, false);
    } else {
        _tree->graphics()->removeFromParent();
        _tree->setClip(clip);
    }
    _tree->graphics()->setName(name);
    _tree->setIsLooping(true);
    _tree->graphics()->setTouchable(false);
    place->addChild(_tree->graphics());
}

void NewYearPopup::updateRatingGlow() {
    _clip->content->button_top->setGlow(!adventures().utils->isModelHaveRattingReward(*_model).empty());
}

// Lists the currency of the next step's price. Gives null when there is no next step or it has no
// price, and `updateResourcePanel` then leaves the panel as it is.
Ref<ResourcePanelValueObjectGroup> NewYearPopup::resourcePanelList() {
    AdventureGrowingItem* growing = _model->growingItem();
    const std::optional<ResourceListData> cost = costOf(growing ? growing->nearestAction() : nullptr);
    const Ref<InventoryItem> price = cost ? cost->outputDisplayFirst() : nullptr;
    if (!price)
        return nullptr;
    auto group = make<ResourcePanelValueObjectGroup>(GameModel::player());
    group->require_item(price->item(), true);
    return group;
}

void NewYearPopup::updateResourcePanel() {
    if (Ref<ResourcePanelValueObjectGroup> group = resourcePanelList())
        GamePopupManager::instance().resourcePanel().setResourcePanelList(std::move(group), stashParams());
}

void NewYearPopup::onActivate() {
    if (!_clip)
        return;
    // The glow and the panel are renewed on each activation, since rewards and resources may have
    // changed while another window was in front.
    updateRatingGlow();
    updateResourcePanel();
}

void NewYearPopup::onGrow() {
    // Drops a listener left from an earlier step, so that one state change cannot reach `onGrown`
    // twice.
    forgetAwaited();
    AdventureGrowingItem* growing = _model->growingItem();
    AdventureAction* next = growing ? growing->nearestAction() : nullptr;
    const std::optional<ResourceListData> cost = costOf(next);
    if (!next || !cost || !core().resources->checkCost(*cost))
        return;
    armGrow(false);
    _awaited = next;
    // Worked out before the step runs, from the player's heroes as they are now; `onGrown` only
    // shows the result. `questOf(next)` is not null here, because `costOf` found a cost through
    // the same quest.
    _awaitedReward = GameModel::player().heroes->asPaid(questOf(next)->reward());
    // Added before `runAction`, so that a state change arriving during that call is not missed.
    _awaited->stateUpdate.add(this, [this](AdventureAction&) { onGrown(); });
    const AdventureActionRun run = adventures().service->runAction(*next);
    // A step that cannot be farmed yet sends nothing, and a refused farm changes nothing: either way the
    // button takes the next tap.
    if (!run.sent())
        return forgetAwaited();
    run.command->onRefused(this, &NewYearPopup::forgetAwaited);
}

void NewYearPopup::onGrown() {
    // Holds the action in a reference of its own, because `forgetAwaited` clears `_awaited` while
    // its quest is still needed for the reward window.
    const Ref<AdventureAction> step = _awaited;
    forgetAwaited();
    if (PlayerQuestEntry* entry = questOf(step.get()))
        openPopup<RewardPopup>(stashParams(), _awaitedReward, Ref<PlayerQuestEntry>(entry));
    update();
    updateResourcePanel();
}

// Ends the wait whatever its outcome: done, not sent, refused, or the window disposed of. Calling
// it with nothing awaited does no harm, and without a clip there is no button to arm.
void NewYearPopup::forgetAwaited() {
    if (_awaited)
        _awaited->stateUpdate.removeAll(this);
    _awaited = nullptr;
    if (_clip)
        armGrow(true);
}

void NewYearPopup::onGift() {
    view().navigator->navigateTo(AdventureWindowKeys::NEW_YEAR_GIFT, stashClick("gift"), _model);
}

void NewYearPopup::onGuild() {
    // A player without a clan is led to the clan navigation instead of the guild gift window.
    if (!GameModel::player().clan->clan())
        return gameNavigator().navigateToClan(stashClick("guild"));
    view().navigator->navigateTo(AdventureWindowKeys::NEW_YEAR_GUILD_GIFT, stashClick("guild"), _model);
}

void NewYearPopup::onRating() {
    view().navigator->navigateTo(AdventureWindowKeys::RATING, stashClick("rating"), _model);
}

void NewYearPopup::onHero() {
    // The last step's reward may be missing or be something other than a hero; the tap then does
    // nothing.
    const auto* hero = _heroReward ? dynamic_cast<const HeroDescription*>(_heroReward->item()) : nullptr;
    if (hero)
        view().navigator->navigateTo(HeroPresentationPopup::WINDOW_NAME, stashClick("hero"),
                                     HeroPresentationPopup::Request{hero});
}

void NewYearPopup::onTime() {
    if (!_currentPhase || !_clip)
        return;
    _clip->time_left_value->setText(TimeFormatter::getTimerStringConstrainedShort(
        adventures().utils->getPhaseTimeLeft(_currentPhase->id, _model->id())));
    _clip->time_layout->setWidth(_clip->time_left_label->width() + _clip->time_left_value->width() +
                                 TIME_GAP);
    // `place` does not centre this row, so it is done here, after the width is set; a resize
    // therefore shows in the row at the next tick.
    centreX(_clip->time_layout.get(), _areaWidth);
}

void NewYearPopup::onPhaseStart(const AdventurePhaseDesc* started) {
    // Asks for the current phase anew instead of using `started`, which is null on the first call.
    // With no current phase, `onTime` stops changing the clock.
    _currentPhase = adventures().utils->getCurrentPhase(_model->id());
    if (!_currentPhase)
        return;
    onTime();
    // Only a real phase start can close the window, and only when the phase now current is not of
    // an active type.
    if (started && !AdventurePhaseType::isActiveType(_currentPhase->type))
        return close();
    updateSteps();
}

void NewYearPopup::dispose() {
    GameTimer::instance().oneSecTimer.removeAll(this);
    _model->phaseStart.removeAll(this);
    forgetAwaited();
    if (_clip)
        armGrow(false);
    if (_tree)
        _tree->dispose();
    AdventureWindow::dispose();
}

} // namespace velmora
