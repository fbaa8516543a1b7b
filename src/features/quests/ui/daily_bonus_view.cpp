/*
 * Draws the daily bonus calendar and sends the takes its tiles ask for. DailyBonusView follows the
 * mediator's signal_update for the caption and the list, while a tile follows its own day's
 * updateSignal and redraws without a rebuild of the list. A tap picks a farm type from the day's
 * two availability flags and the player's VIP level, and the answered command starts the reward
 * animation from that tile. Where VIP holds back the second reward, the tap opens a small popup
 * leading to the bank. Height changes go from the view to its clip, which stretches the frame,
 * list and scroll bar.
 */
#include "features/quests/ui/daily_bonus_view.h"

#include "base/formatters.h"
#include "features/heroes/model/hero_description.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/ui/daily_bonus_list.h"
#include "game/assets/asset_storage.h"
#include "game/assets/disabled_color_filter.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/data/inventory.h"
#include "game/data/level_storage.h"
#include "game/player/game_model.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/tooltips/tooltip.h"

#include <utility>

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

using Day = Ref<DailyBonusValueObject>;

} // namespace

class DailyBonusPopupVipNeededClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    Child<ClipButtonLabeled> button_bank{this, "button_bank"};
};

Ref<DailyBonusPopupVipNeededClip> create_popup_daily_bonus_vip_needed() {
    return popupTheme().create<DailyBonusPopupVipNeededClip>("popup_daily_bonus_vip_needed");
}

namespace {

/// Says which VIP level the day's second reward needs, and leads to the bank where it can be reached.
class DailyBonusPopupVipNeeded : public ThemePopup<DailyBonusPopupVipNeededClip>, public IEscClosable {
public:
    explicit DailyBonusPopupVipNeeded(int vipLevel)
        : ThemePopup(nullptr, create_popup_daily_bonus_vip_needed, "daily_bonus_vip_needed"),
          _vipLevel(vipLevel) {}

private:
    void build() override {
        clip->setTitle(translate("UI_POPUP_DAILY_BONUS_VIP_NEEDED_TITLE"));
        clip->tf_message->setText(translateArgs("UI_POPUP_DAILY_BONUS_VIP_NEEDED", _vipLevel));
        clip->button_ok->initialize(translate("UI_COMMON_OK"), {this, &DailyBonusPopupVipNeeded::close});
        clip->button_bank->initialize(translate("UI_POPUP_DAILY_BONUS_TO_BANK"),
                                      {this, [this] {
                                           // The stash source is worked out into a local before
                                           // close(), so nothing after the close reads this
                                           // popup's members.
                                           const PopupStashEventParams source =
                                               Stash::click("bank", stashParams());
                                           close();
                                           PopupList::instance().dialog_bank(source);
                                       }});
    }

    int _vipLevel;
};

class GemRewardClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> item_counter{this, "item_counter"};
};

} // namespace

class DailyBonusPopupTileClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_day{this, "tf_day"};
    Child<GuiClipScale3Image> vip_plate{this, "vip_plate"};
    Child<ClipLabel> tf_vip{this, "tf_vip"};
    // Shares its place with inventory_item: showDay() shows one and hides the other by
    // isGemReward().
    Child<GemRewardClip> gem_reward{this, "gem_reward"};
    Child<InventoryItemRenderer> inventory_item{this, "inventory_item"};
    Child<ClipSprite> sun_glow{this, "sun_glow"};
    Child<ClipButton> bg{this, "bg"};
    Child<ClipButton> bg_current_day{this, "bg_current_day"};
    Child<ClipSprite> icon_check{this, "icon_check"};
    // Gives the tile its size in initialize() and is kept hidden by showFarmState().
    Child<ClipSprite> layout_quad{this, "layout_quad"};
};

Ref<DailyBonusPopupTileClip> create_renderer_daily_bonus() {
    return popupTheme().create<DailyBonusPopupTileClip>("renderer_daily_bonus");
}

namespace {

/// One day of the calendar. A tap takes what today still has: the reward, its VIP second take, or both.
class DailyBonusPopupTile : public ListItemRenderer<Day> {
public:
    DailyBonusPopupTile(PopupStashEventParams stashParams, Ref<RewardAnimations> rewardAnimations)
        : _stashParams(std::move(stashParams)), _rewardAnimations(std::move(rewardAnimations)) {}

private:
    void initialize() override {
        _clip = create_renderer_daily_bonus();
        addChild(_clip->graphics());
        // Above the clip, so that the grey of a taken day leaves the check mark bright.
        addChild(_clip->icon_check->graphics());
        // Whatever lies over the background lets a tap through to it.
        for (DisplayObject* shown : std::initializer_list<DisplayObject*>{
                 _clip->gem_reward->graphics(), _clip->inventory_item->graphics(),
                 _clip->sun_glow->graphics(), _clip->vip_plate->graphics(), _clip->icon_check->graphics(),
                 _clip->tf_day.get(), _clip->tf_vip.get()})
            shown->setTouchable(false);
        // Both backgrounds lead to onTap() because showFarmState() shows just one of them at a
        // time, and a closed day must still answer a tap with a message.
        for (ClipButton* button : {_clip->bg.get(), _clip->bg_current_day.get()})
            button->signal_click.add(this, &DailyBonusPopupTile::onTap);
        const Rect size = _clip->layout_quad->graphics()->bounds();
        setWidth(size.width);
        setHeight(size.height);
    }

    void commitData() override {
        setName(concat("day_", data()->day()));
        // Paired with releaseData(): the subscription sits on the day, not on the tile, so it has
        // to be dropped before the tile takes another day.
        data()->updateSignal.add(this, &DailyBonusPopupTile::showDay);
        showDay();
    }

    // Redraws the whole tile from its day, both on binding and on each update of the day, so it
    // must be safe to repeat. The VIP plate and its label appear together; a vipLevelDouble() of 3
    // reads "VIP 3 x2". A null reward skips the counter, the item and the tooltip.
    void showDay() {
        const DailyBonusValueObject& day = *data();
        _clip->tf_day->setText(translateArgs("UI_DIALOG_DAILY_BONUS_DAY_N", day.day()));
        _clip->vip_plate->graphics()->setVisible(day.vipHasDoubleReward());
        _clip->tf_vip->setVisible(day.vipHasDoubleReward());
        _clip->tf_vip->setText(concat("VIP ", day.vipLevelDouble(), " x2"));
        const Ref<InventoryItem> reward = day.rewardItem();
        _clip->gem_reward->graphics()->setVisible(day.isGemReward());
        _clip->inventory_item->graphics()->setVisible(!day.isGemReward());
        if (reward && day.isGemReward())
            _clip->gem_reward->item_counter->setText(NumberUtils::numberToString(reward->amount()));
        else if (reward)
            _clip->inventory_item->setData(reward);
        if (reward)
            TooltipHelper::setTooltip(this, TooltipVO::item(reward));
        // The glow is for a complete hero: a reward whose item is a HeroDescription but which
        // comes as a fragment goes without it.
        const bool wholeHero =
            reward && reward->item()->as<HeroDescription>() && !as<InventoryFragmentItem>(reward);
        _clip->sun_glow->graphics()->setVisible(wholeHero);
        showFarmState();
    }

    // Keeps a tile reused for another day from redrawing on the updates of the one it showed
    // before.
    void releaseData() override { data()->updateSignal.removeAll(this); }

    void showFarmState() {
        const DailyBonusValueObject& day = *data();
        // Either take still open is enough for the highlighted background. This is independent of
        // farmed, so a farmed day whose availableDouble is still set shows the highlight under the
        // grey and the check mark.
        const bool open = day.availableSingle || day.availableDouble;
        _clip->bg_current_day->graphics()->setVisible(open);
        _clip->bg->graphics()->setVisible(!open);
        _clip->icon_check->graphics()->setVisible(day.farmed);
        _clip->layout_quad->graphics()->setVisible(false);
        DisplayObject& graphics = *_clip->graphics();
        // The filter is touched just when it disagrees with farmed, so repeated updates do not set
        // it again, and a reused tile loses the grey left by a taken day.
        if (day.farmed && !graphics.filter())
            graphics.setFilter(RsxPopupTheme::filter_disabled());
        else if (!day.farmed && graphics.filter())
            graphics.setFilter(nullptr);
    }

    void onTap() {
        // Two taps can land before the take leaves and locks the screen; a second take is refused as taken.
        if (_command && !_command->isAnswered())
            return;
        const Day day = data();
        // A player without a VIP level object counts as level 0.
        const int vip = GameModel::player().vipLevel() ? GameModel::player().vipLevel()->level : 0;
        const int needed = day->vipLevelDouble();
        Ref<CommandDailyBonusFarm> command;
        // The order of the cases matters. With needed 3 and both takes open, VIP 3 takes both at
        // once, while VIP 2 falls to the next case and takes the normal reward alone. If the
        // double is then the one left, VIP 2 gets the popup and VIP 3 takes it by FARM_VIP_ONLY. A
        // needed of 0 never takes both in one command.
        if (day->availableSingle && day->availableDouble && needed > 0 && vip >= needed)
            command = farm(CommandDailyBonusFarm::FARM_NORMAL_AND_VIP);
        else if (day->availableSingle)
            command = farm(CommandDailyBonusFarm::FARM_NORMAL);
        else if (day->availableDouble && vip < needed)
            return openDailyBonusVipNeeded(needed, _stashParams);
        else if (day->availableDouble)
            command = farm(CommandDailyBonusFarm::FARM_VIP_ONLY);
        // Reached with null when neither take is open, and also when farm() gave no command back.
        if (!command)
            return PopupList::instance().message(
                translateArgs("UI_DIALOG_DAILY_BONUS_WRONG_DAY", day->day()));
        // dispose() detaches from the current command alone, so the earlier one is let go before
        // its reference is replaced.
        if (_command)
            _command->signal_complete.removeAll(this);
        _command = command;
        _command->signal_complete.add(this, &DailyBonusPopupTile::onFarmed);
    }

    Ref<CommandDailyBonusFarm> farm(int type) {
        return core().commandManager->quest->dailyBonusFarm(type, data());
    }

    // Runs when the command completes; its reward must be set by then, as it is dereferenced at
    // once. The day comes from the command's own vo, and the animation starts from whichever cell,
    // gem or item, showed that reward.
    void onFarmed(CommandDailyBonusFarm& command) {
        const RewardData& reward = *command.reward();
        _rewardAnimations->showAndLockPanels(reward);
        const DisplayObject& cell =
            command.vo->isGemReward() ? *_clip->gem_reward->graphics() : *_clip->inventory_item->graphics();
        if (const Ref<InventoryItem> item = command.vo->rewardItem())
            _rewardAnimations->animItem(cell, *item, reward);
    }

    void dispose() override {
        // The command can outlive the tile, and its completion must not call into a disposed one.
        if (_command)
            _command->signal_complete.removeAll(this);
        ListItemRenderer::dispose();
    }

    PopupStashEventParams _stashParams;
    Ref<RewardAnimations> _rewardAnimations;
    Ref<DailyBonusPopupTileClip> _clip;
    // Null until the first take is sent. It is kept after the answer, since onTap() asks it
    // whether a take is still waiting.
    Ref<CommandDailyBonusFarm> _command;
};

} // namespace

class DailyBonusViewClip : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> dialog_frame{this, "dialog_frame"};
    Child<ClipLabel> tf_caption{this, "tf_caption"};
    Child<GuiClipLayoutContainer> scroll_slider_container{this, "scroll_slider_container"};
    Child<GuiClipLayoutContainer> list_container{this, "list_container"};
    Child<ClipSprite> gradient_top{this, "gradient_top"};
    Child<ClipSprite> gradient_bottom{this, "gradient_bottom"};
    // Null until setNode() has run, as it is built around the clip's own containers and gradients.
    Ref<DailyBonusPopupList> list;

    void setNode(const Node& node) override {
        // The base call comes first because the code below already uses the child elements it sets
        // up.
        GuiClipNestedContainer::setNode(node);
        for (ClipSprite* gradient : {gradient_top.get(), gradient_bottom.get()})
            gradient->graphics()->setTouchable(false);
        auto* bar = scroll_slider_container->container()->add<GameScrollBar>();
        bar->setHeight(scroll_slider_container->graphics()->height());
        list = make<DailyBonusPopupList>(bar, gradient_top->graphics(), gradient_bottom->graphics());
        list->matchContainer(list_container->container());
    }

    /// Grows by the difference from what the calendar has grown by.
    void setDeltaHeight(double delta) {
        // delta is a total, not a step: 100 and then 150 grow the parts by 100 and then 50, a
        // repeated 150 adds nothing, and a return to 0 shrinks them by 150.
        const double grow = delta - std::exchange(_deltaHeight, delta);
        dialog_frame->graphics()->setHeight(dialog_frame->graphics()->height() + grow);
        list->growHeight(grow);
        for (DisplayObject* bar : std::initializer_list<DisplayObject*>{scroll_slider_container->container(),
                                                                        list->verticalScrollBar()})
            bar->setHeight(bar->height() + grow);
        // The top gradient stays put; the bottom one moves down to keep to the list's lower edge.
        gradient_bottom->graphics()->setY(gradient_bottom->graphics()->y() + grow);
    }

private:
    double _deltaHeight = 0;
};

// The mediator is held by plain pointer and used again in dispose(), so it must outlive the view.
DailyBonusView::DailyBonusView(DailyBonusMediator& mediator, PopupStashEventParams stashParams,
                               Ref<RewardAnimations> rewardAnimations)
    : _mediator(&mediator),
      _stashParams(std::move(stashParams)),
      _rewardAnimations(std::move(rewardAnimations)) {}

// Can be called before initialize(): the value is then just stored, and initialize() hands it to
// the new clip.
void DailyBonusView::setDeltaHeight(double delta) {
    _deltaHeight = delta;
    if (_clip)
        _clip->setDeltaHeight(delta);
}

void DailyBonusView::initialize() {
    _clip = AssetStorage::rsx().getByName("event_quest.rsx")->create<DailyBonusViewClip>("daily_bonus_view");
    addChild(_clip->graphics());
    // The height is settled before update() below, because the scroll to the active day depends on
    // how much of the list is in view.
    _clip->setDeltaHeight(_deltaHeight);
    _list = _clip->list;
    // The factory captures its own copies, so making a tile later does not reach back into the
    // view.
    _list->setItemRendererFactory([stash = _stashParams, animations = _rewardAnimations] {
        return make<DailyBonusPopupTile>(stash, animations);
    });
    _mediator->signal_update.add(this, &DailyBonusView::update);
    update();
}

void DailyBonusView::update() {
    _clip->tf_caption->setText(
        translateArgs("UI_DIALOG_DAILYBONUS_FARMED_X", _mediator->farmedThisMonthTimes()));
    // With the number of days unchanged, the caption is all that is refreshed here: the list keeps
    // its tiles and scroll position, and the tiles redraw through their days' updateSignal.
    if (_shownDays == _mediator->getItems().size())
        return;
    // The first showing, or a new month of another length.
    _shownDays = _mediator->getItems().size();
    _list->setItems(_mediator->getItems());
    // The new items are laid out before the scroll, which needs the active day's tile to measure
    // its row.
    _list->validate();
    _list->scrollToRowOf(_mediator->activeItemIndex());
}

void DailyBonusView::dispose() {
    _mediator->signal_update.removeAll(this);
    LayoutGroup::dispose();
}

// The way in for code outside this file, since the popup class is local to it. The source goes to
// openPopup() and the level on to the popup's constructor.
void openDailyBonusVipNeeded(int vipLevel, const PopupStashEventParams& source) {
    openPopup<DailyBonusPopupVipNeeded>(source, vipLevel);
}

} // namespace velmora
