/*
 * Runs the shop flow of an offer with up to three loot boxes, from a navigation request to the
 * rewards of an opening. The executor finds a running offer and its asset and opens the window of
 * three columns; a column's button opens that box's own window, which sends the purchase command.
 * When the command completes, a reward window shows what came out, and its buy-again signal leads
 * back into the same purchase method. The two offer windows hold the offer weakly and check it on
 * a shared one-second timer, so both close once it ends or is gone. Purchase data travels to the
 * reward window as a value object with its own copy of the box.
 */
#include "features/chests/ui/three_boxes_popups.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/strings.h"
#include "controls/layout.h"
#include "display/tween.h"
#include "features/chests/model/loot_box.h"
#include "features/chests/ui/chest_clips.h"
#include "features/heroes/ui/reward_handler.h"
#include "features/inventory/model/reward_lists.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/offers/bundle_offers.h"
#include "game/offers/offer_manager.h"
#include "game/offers/offer_models.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_list.h"

#include <array>

namespace velmora {

using Translate::translate;

namespace {

/// The reward window's box opens, then glows on from this frame each time it ends.
constexpr int BOX_GLOW_FRAME = 207;
// Added to the placeholder's height to set the box's vertical position, and used again for the
// foot from which a single reward's cell is placed.
constexpr double BOX_BELOW_PLACE = 70;
/// One open's cell stands this far under the box's foot, clear of it and closer to the buttons.
constexpr double CELL_BELOW_BOX = 50;
/// The reward's content shows after the box has opened; until then the window stays.
constexpr int CONTENT_DELAY_MS = 1400;
// Counted from the end of the content delay: with 1400 ms of waiting, the cells are fully opaque
// 1.9 seconds after loading.
constexpr double CONTENT_FADE_SECONDS = 0.5;
/// The one-box window's saving on ten openings, which the boxes' prices are set to keep.
constexpr int PACK_DISCOUNT_PERCENT = 20;
// A limit, not a fixed count: a box with two drops shows two tiles, and one with five shows its
// first three.
constexpr int DROPS_PER_ROW = 3;

Player& player() {
    return GameModel::player();
}

// A missing offer counts as ended, so callers may dereference the pointer once this returns false.
// The end second itself is already over: with an end time of 1000, the offer runs at 999 and has
// ended at 1000.
bool ended(const PlayerSpecialOfferThreeBoxes* offer) {
    return !offer || offer->endTime() <= serverNow();
}

// A new group is built on each call, asking for the starmoney panel alone; the box window and the
// reward window both use it.
Ref<ResourcePanelValueObjectGroup> gemPanel() {
    auto panels = make<ResourcePanelValueObjectGroup>(player());
    panels->require_starmoney();
    return panels;
}

/// A clip of the offer's asset, or null for a name that it lacks.
template <class T>
Ref<T> createIfThere(const RsxGameAsset& asset, const std::string& name) {
    // The name is looked up before anything is created, so callers can treat art as optional and
    // simply test the result for null.
    return asset.getClip(name) ? asset.create<T>(name) : nullptr;
}

/// The box on its cushion, bobbing; a box that the asset does not draw leaves the place empty.
void showBoxArt(GuiClipLayoutContainer& place, const RsxGameAsset& asset,
                const PlayerSpecialOfferLootBox& box) {
    // The holder is emptied first because the box window calls this again on each refresh; without
    // that, every activation would stack another cushion and animation on the old ones.
    Sprite& holder = *place.container();
    holder.removeChildren();
    // The cushion is centred on the place and stands on its lower edge. In a place 200 wide and
    // 150 high, a cushion of 120 by 40 goes to x 100 - 60 = 40 and y 150 - 40 = 110.
    const double middle = place.graphics()->width() / 2;
    const double floor = place.graphics()->height();
    if (const auto pillow = createIfThere<ClipSprite>(asset, box.id + "_pillow")) {
        DisplayObject* picture = pillow->graphics();
        picture->setPosition(middle - picture->width() / 2, floor - picture->height());
        holder.addChild(picture);
    }
    if (const auto idle = createIfThere<GuiAnimation>(asset, box.id + "_idle_animation")) {
        // The animation is set by its own origin, so its width is not subtracted as the cushion's
        // is. It is added after the cushion and therefore draws over it.
        idle->graphics()->setPosition(middle, floor - 40);
        holder.addChild(idle->graphics());
        idle->playLoop();
    }
}

/// The title that the offer's asset draws; its label is "tf_title".
class MapTitleClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_title{this, "tf_title"};
};

/// The curtains keep to the screen's edges, and the title to the header place. The boxes stand in the windows
/// themselves, and the stage's own chest would be one box too many beside them.
void placeStage(ChestFullscreenPopupBG& bg, const RsxGameAsset& asset, const std::string& title) {
    bg.placeCurtains();
    bg.chest->graphics()->setVisible(false);
    // Without a header container the curtains and the hidden chest still apply; only the title is
    // left out. The same holds when the asset has no title clip.
    if (!bg.header_layout_container)
        return;
    if (const auto plate = createIfThere<MapTitleClip>(asset, "map_title_clip")) {
        plate->tf_title->setText(title);
        LayoutGroup& place = *bg.header_layout_container->layoutGroup();
        place.setLayout(Layout::horizontal().centered());
        place.addChild(plate->graphics());
    }
}

/// One finished purchase of a box.
struct LootBoxRewardVO : Object {
    // The box is taken by value, so the reward window can still name it and show its prices when
    // the offer has gone.
    LootBoxRewardVO(PlayerSpecialOfferLootBox opened, bool ten, Ref<RewardValueObjectList> given)
        : box(std::move(opened)), pack(ten), reward(std::move(given)) {}

    const PlayerSpecialOfferLootBox box;
    const bool pack;
    const Ref<RewardValueObjectList> reward;
};

/// What one purchase gave, over the box bursting open, with the way to buy the same again.
class LootBoxRewardPopup : public ReleasesHeldRewards<ClipBasedPopup> {
public:
    Signal<const LootBoxRewardVO&, const PopupStashEventParams&> signal_reBuy;

    LootBoxRewardPopup(Ref<LootBoxRewardVO> reward, Ref<RsxGameAsset> asset)
        : ReleasesHeldRewards(nullptr, "loot_box_reward"),
          _reward(std::move(reward)),
          _asset(std::move(asset)) {}

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override { return gemPanel(); }

    /// Ignored while the box is still opening.
    void close() override {
        // The content timer serves as the lock here: while it runs, a close request is dropped,
        // not postponed, and the player has to ask again.
        if (!_contentTimer.running())
            ReleasesHeldRewards::close();
    }

    void action_reBuy() {
        // This needs its own test of the timer. While the box opens, close() would do nothing, yet
        // the signal below would still go out and start another paid opening.
        if (_contentTimer.running())
            return;
        // The click's data is collected while the window is still open, and the local reference
        // keeps the reward alive through the dispatch, whatever close() lets go of.
        const PopupStashEventParams click = stashClick("get_more");
        const Ref<LootBoxRewardVO> reward = _reward;
        close();
        signal_reBuy.dispatch(*reward, click);
    }

private:
    /// An offer asset without a reward window of its own uses the theme's.
    RsxGameAsset& clipAsset() const override {
        // Only the window's layout falls back to the theme. The box's opening animation is still
        // looked up in the offer's asset, so the two can come from different places.
        return _asset->getClip("chest_reward_popup") ? *_asset : popupTheme();
    }

    void onScreenResize() override {
        ReleasesHeldRewards::onScreenResize();
        // The clip exists only after load(), so a resize before that has nothing to stretch;
        // load() fills the screen itself.
        if (_clip)
            _clip->fillScreen();
    }

    // The order matters. The items and buttons are set up first, playBox() may then move the
    // single cell, and revealContent() comes last because it makes the cells transparent and its
    // fade also works on the box that playBox() created.
    void load() override {
        _clip = setupClip<ChestRewardFullscreenPopupClip>("chest_reward_popup");
        _clip->fillScreen();
        showItems();
        showButtons();
        _clip->showRibbon(getTitleByBox(_reward->box));
        playBox();
        revealContent();
    }

    void showItems() {
        const InventoryItemList items = _reward->reward->rewardList();
        const bool ten = _reward->pack;
        for (ClipLabel* name : {_clip->tf_label_item_name.get(), _clip->tf_label_item_name_multi.get(),
                                _clip->tf_item_name.get()})
            name->graphics()->setVisible(false);
        // Exactly one of the two displays is visible, chosen by the kind of purchase and not by
        // the number of items. A single opening that gave several items shows just the first, and
        // an empty one sets no data.
        _clip->reward_item->graphics()->setVisible(!ten);
        _clip->multi_reward_list->graphics()->setVisible(ten);
        if (!ten) {
            if (!items.empty())
                _clip->reward_item->setData(items.front());
            return;
        }
        showItemsInTiles(_clip->multi_reward_list->items, items);
    }

    void showButtons() {
        const PlayerSpecialOfferLootBox& box = _reward->box;
        // The price follows the kind of opening just made: after ten it shows the price of ten,
        // otherwise the single price, even if that opening was free, because buying again from
        // here is paid.
        showFirstCost(*_clip->cost_button_more, _reward->pack ? box.x10Cost : box.x1Cost);
        _clip->tf_open_pack->setText(translate("UI_POPUP_CHEST_REWARD_MORE"));
        _clip->cost_button_more->signal_click.add(this, &LootBoxRewardPopup::action_reBuy);
        _clip->button_ok->initialize(translate("UI_POPUP_CHEST_REWARD_OK"),
                                     {this, &LootBoxRewardPopup::close});
        // While the tutorial leads, the reward window only says OK.
        const bool onlyOk = Tutorial::flags().hideChestReBuyButton();
        if (_clip->button_close)
            _clip->button_close->graphics()->setVisible(!onlyOk);
        _clip->cost_button_more->graphics()->setVisible(!onlyOk);
        _clip->tf_open_pack->graphics()->setVisible(!onlyOk);
        _clip->button_ok->graphics()->setVisible(true);
    }

    void playBox() {
        if (!_clip->placeholder_chest)
            return;
        _box = createIfThere<GuiAnimation>(*_asset, _reward->box.id + "_animation");
        // With no animation for this box, the single cell stays where the clip put it, and the
        // fade later skips the box.
        if (!_box)
            return;
        LayoutGroup& place = *_clip->placeholder_chest->layoutGroup();
        // Under the ribbon, standing where the reward comes out.
        _box->graphics()->setPosition(place.width() / 2, place.height() + BOX_BELOW_PLACE);
        place.addChild(_box->graphics());
        // The box is positioned inside the place, while the cell's position is reckoned outside
        // it, so the place's own y is added here. With y 100 and height 200, the box stands at 270
        // within the place, the foot is at 370 and the cell goes to 420.
        const double foot = place.y() + place.height() + BOX_BELOW_PLACE;
        if (!_reward->pack)
            _clip->reward_item->graphics()->setY(foot + CELL_BELOW_BOX);
        // Over the dimmed stage, behind the cells and the buttons.
        if (Sprite* content = place.parent())
            content->setChildIndex(&place, _clip->bg->graphics()->parent() == content ? 1 : 0);
        // Playing once ends with the completed signal, whose handler jumps back to the glow frame
        // and plays on. Each further end does the same, so the opening part is seen once and the
        // glow repeats.
        _box->signal_completed.add(this, [this] { _box->gotoAndPlay(BOX_GLOW_FRAME); });
        _box->playOnce();
    }

    /// The cells fade in once the box has opened, the held hero windows come out with them, and then the
    /// rewards fly to their panels.
    void revealContent() {
        // These are plain pointers into the parts of the clip, so they are usable only while the
        // clip lives. Both reward displays are listed; the visibility set earlier decides which of
        // them is seen.
        _content = {_clip->multi_reward_list->graphics(), _clip->reward_item->graphics(),
                    _clip->cost_button_more->graphics(), _clip->tf_open_pack->graphics(),
                    _clip->button_ok->graphics()};
        // The fade sets its first value only after its delay, so the parts are made transparent
        // now; otherwise they would show at once over the opening box.
        for (DisplayObject* part : _content)
            part->setAlpha(0);
        // The callback is empty on purpose: only the running state is used, by close() and
        // action_reBuy(). The timer counts milliseconds and the tween seconds, so both waits come
        // from one constant, 1400 ms and 1.4 s.
        _contentTimer.start(CONTENT_DELAY_MS, {this, [] {}});
        _fade = make<Tween>(this, CONTENT_FADE_SECONDS);
        _fade->delay(CONTENT_DELAY_MS / 1000.0)
            ->animate(0, 1,
                      [this](double alpha) {
                          for (DisplayObject* part : _content)
                              part->setAlpha(alpha);
                          // Ten cells fill the stage where the box stands: it gives way to them, as the
                          // town chest's pack shows no chest.
                          if (_box && _reward->pack)
                              _box->graphics()->setAlpha(1 - alpha);
                      })
            ->onStart(this,
                      [this] {
                          if (_reward->reward->hasHeroes() || _reward->reward->hasShardedHeroes())
                              HeroRewardPopupHandler::instance().release();
                      })
            ->onComplete(this, &LootBoxRewardPopup::flyRewards);
        animationClock().add(_fade);
    }

    void flyRewards() {
        // Set before the early returns, so the flight counts as done even when there is nothing to
        // fly. A later activation then does not lock the resource panels again.
        _flown = true;
        const std::vector<RewardData>& rewards = _reward->reward->rewards();
        if (!_rewardAnimations || rewards.empty())
            return;
        // A single opening has one visible cell, so one flight starts from its icon, paired with
        // the first reward.
        if (!_reward->pack) {
            if (const Ref<InventoryItem> item = _clip->reward_item->item_icon->item())
                _rewardAnimations->animItem(*_clip->reward_item->item_icon->graphics(), *item,
                                            rewards.front());
            return;
        }
        const std::vector<Ref<ChestRewardPopupRenderer>>& cells = _clip->multi_reward_list->items;
        // Cells and rewards are matched by position, so both lists must keep the same order. The
        // loop stops at the shorter one: ten cells with eight rewards give at most eight flights,
        // and a cell without an item is passed over.
        for (size_t i = 0; i < cells.size() && i < rewards.size(); ++i)
            if (InventoryItem* item = cells[i]->item_icon->item())
                _rewardAnimations->animItem(*cells[i]->item_icon->graphics(), *item, rewards[i]);
    }

    /// The reveal waits while another window covers this one.
    void onActivate() override {
        // Deactivation stops the fade, so it is handed to the clock again here unless it has
        // finished. The tests also cover a first activation before the fade exists and one where
        // it already runs.
        if (_fade && !_fade->isComplete() && !_fade->isRunning())
            animationClock().add(_fade);
        if (_flown)
            return;
        if (!_rewardAnimations)
            _rewardAnimations = make<RewardAnimations>();
        // The panels are locked until the rewards fly, so that the totals do not jump ahead of the
        // animation. Before the flight this runs on each activation, with one shared animations
        // object.
        _rewardAnimations->showAndLockPanels(_reward->reward->rewards());
    }

    void onDeactivate() override {
        if (_fade)
            _fade->stop();
    }

    void dispose() override {
        // The timer and the fade are stopped before the base class tears the window down, since
        // the fade's callbacks reach into the clip's parts.
        _contentTimer.stop();
        if (_fade)
            _fade->stop();
        if (_rewardAnimations)
            _rewardAnimations->dispose();
        ClipBasedPopup::dispose();
    }

    const Ref<LootBoxRewardVO> _reward;
    const Ref<RsxGameAsset> _asset;
    Ref<ChestRewardFullscreenPopupClip> _clip;
    Ref<GuiAnimation> _box;
    std::vector<DisplayObject*> _content;
    Timer _contentTimer;
    Ref<Tween> _fade;
    bool _flown = false;
};

/// The parts of one box's column, "tf_box_1" and so on.
struct ThreeBoxesColumn {
    // The parts differ only in the number at the end of their names, so column 2 binds to
    // "tf_box_2", "box_art_2" and so on. The numbers start at 1.
    ThreeBoxesColumn(INeedNestedParsing* owner, int n)
        : tf_box{owner, concat("tf_box_", n)},
          box_art{owner, concat("box_art_", n)},
          layout_box{owner, concat("layout_box_", n)},
          button_open{owner, concat("button_open_", n)},
          marker_button_open{owner, concat("marker_button_open_", n)} {}

    Child<ClipLabel> tf_box;
    Child<GuiClipLayoutContainer> box_art;
    Child<GuiClipLayoutContainer> layout_box;
    Child<ClipButtonLabeled> button_open;
    Child<ClipSprite> marker_button_open;
};

class ThreeBoxesFullScreenPopUpClip : public PopupClipBase {
public:
    Child<SpecialClipLabel> timer_text{this, "timer_text"};
    Child<ClipSprite> marker{this, "marker"};
    Child<ClipLabel> info_text{this, "info_text", make<ClipLabel>(true)};
    // The layout is built from the marker and the info text, so those two must stay declared above
    // it: members are initialised in the order of declaration.
    Child<ClipLayout> layout_info{this, "layout_info",
                                  ClipLayout::horizontalMiddleCentered(5, marker, info_text)};
    ThreeBoxesColumn box_1{this, 1};
    ThreeBoxesColumn box_2{this, 2};
    ThreeBoxesColumn box_3{this, 3};
    Child<ClipSprite> box_bottom{this, "box_bottom"};
    Child<GuiClipContainer> three_boxes_place_holder{this, "three_boxes_place_holder"};

    // The index counts from 0 while the clip's names count from 1, so index 0 gives box_1. Any
    // index above 1 gives box_3; callers are expected to stay below COLUMNS.
    ThreeBoxesColumn& column(size_t index) { return index == 0 ? box_1 : index == 1 ? box_2 : box_3; }
    static constexpr size_t COLUMNS = 3;
};

class ThreeBoxesFullScreenPopUpCurrentBoxClip : public PopupClipBase {
public:
    Child<ClipLabel> reward_text{this, "reward_text"};
    Child<ClipButtonLabeled> btn_back{this, "btn_back"};
    // The declaration order of the next three members is binding: the list is built with this
    // scrollbar, and the item template below takes its provider from the list.
    Child<GameScrollBar> scrollbar{this, "scrollbar", make<GameScrollBar>()};
    Child<ClipListWithScroll<InventoryItemRenderer>> list{
        this, "list", make<ClipListWithScroll<InventoryItemRenderer>>(scrollbar.get())};
    Child<ClipDataProvider> list_item{this, "list_item", list->itemClipProvider};
    Child<ClipLabel> tf_open_single{this, "tf_open_single"};
    Child<ClipLabel> tf_open_pack{this, "tf_open_pack"};
    Child<ClipLabel> tf_cooldown{this, "tf_cooldown"};
    Child<ClipLabel> tf_discount{this, "tf_discount"};
    Child<CostButton> cost_button_pack{this, "cost_button_pack"};
    Child<CostButton> cost_button_single{this, "cost_button_single"};
    Child<ClipButtonLabeled> free_button_single{this, "free_button_single"};
    Child<GuiClipLayoutContainer> animation_place_holder{this, "animation_place_holder"};
};

/// One box of the offer: all that it may give, and its free, single and ten openings.
class ThreeBoxesOneBoxPopUp : public AssetPopup<ThreeBoxesFullScreenPopUpCurrentBoxClip> {
public:
    ThreeBoxesOneBoxPopUp(RsxGameAsset* asset, PlayerSpecialOfferLootBox box,
                          PlayerSpecialOfferThreeBoxes& offer)
        : AssetPopup(nullptr, asset, "three_box_popup_current_box_gui", "threeBoxesOneBox"),
          _box(std::move(box)),
          _offer(&offer) {
        // Ticks start with construction and can come before the clip is built. Until build() adds
        // a listener, the refill signal reaches nobody and a tick only checks whether the offer
        // has ended.
        GameTimer::instance().oneSecTimer.add(this, &ThreeBoxesOneBoxPopUp::tick);
    }

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override { return gemPanel(); }
    bool hidesStage() const override { return _bg && _bg->backCoversScreen(*this); }

    /// Paid openings cost the offer's own prices.
    void action_boxBuy(bool free, bool pack) {
        const PlayerSpecialOfferThreeBoxes* offer = _offer.get();
        // Two taps can land before the opening leaves and locks the screen; a second one would be paid again.
        if (!offer || (_opening && !_opening->isAnswered()))
            return;
        // The cost stays unset for a free opening, which is reported as "free". For a box with the
        // id "a", the click then reads "lootBox open:a:free"; a paid one ends in its starmoney
        // price.
        std::optional<ResourceListData> cost;
        if (!free)
            cost = pack ? _box.x10Cost : _box.x1Cost;
        const std::string paid = cost ? toText(cost->starmoney) : "free";
        const PopupStashEventParams click = stashClick(concat("lootBox open:", _box.id, ":", paid));
        const Ref<CommandLootBoxBuy> command = lootBoxBuy(_box, offer->id(), free, pack, cost);
        // A command that already carries an error is not stored as the current opening, so it does
        // not block the next tap, and no reward window is awaited for it.
        if (command->errorExpectant().isReady())
            return;
        _opening = command;
        command->stashClick = click;
        command->onComplete(this, [this, command = command.get()] { onBought(*command); });
        // Hero windows caused by this command are held back so that they do not cover the opening
        // box; the reward window releases them when its content begins to fade in.
        HeroRewardPopupHandler::instance().holdFor(*command, *this);
    }

private:
    void placeOnScreen() override {
        if (_bg)
            _bg->placeCurtains();
        clip->button_close->graphics()->setPosition(takeFullScreen().closeButtonPosition());
    }

    void build() override {
        // The background is optional. It has to be created before placeOnScreen(), which sets its
        // curtains, and it goes behind the clip so that the buttons stay on top.
        if ((_bg = createIfThere<ChestFullscreenPopupBG>(*asset(), "easter_popup_graphic"))) {
            _bg->standBehind(*clip);
            placeStage(*_bg, *asset(), getTitleByBox(_box));
        }
        placeOnScreen();

        clip->reward_text->setText(translate("UI_DIALOG_THREE_BOXES_REWARD"));
        clip->btn_back->initialize(translate("UI_DIALOG_THREE_BOXES_BACK"),
                                   {this, &ThreeBoxesOneBoxPopUp::close});
        clip->list->list->setLayout(Layout::tiledRows().withGaps(5, 5).withShortLineCentred());
        // A box of few drops scrolls nothing: they take the bar's room, and no empty track shows.
        showBarWhileScrollable(*clip->list->list, *clip->scrollbar);
        clip->tf_open_single->setText(Translate::translateArgs("UI_DIALOG_CHEST_BUTTON_GET_PACK", 1));
        clip->tf_open_pack->setText(Translate::translateArgs("UI_DIALOG_CHEST_BUTTON_GET_PACK", 10));
        clip->tf_discount->setText(
            Translate::translateArgs("UI_POPUP_BUNDLE_DISCOUNT", PACK_DISCOUNT_PERCENT));
        clip->free_button_single->initialize(translate("UI_DIALOG_CHEST_FREE"),
                                             {this, [this] { action_boxBuy(true, false); }});
        clip->cost_button_single->signal_click.add(this, [this] { action_boxBuy(false, false); });
        clip->cost_button_pack->signal_click.add(this, [this] { action_boxBuy(false, true); });
        // Connected only here, once the clip exists; from then on each tick brings the free button
        // and the cooldown text up to date.
        signalRefillableUpdate.add(this, &ThreeBoxesOneBoxPopUp::showFreeOpening);
        refresh();
    }

    void onActivate() override {
        if (clip)
            refresh();
    }

    // Runs at the end of build() and on each activation, so it must be repeatable: everything
    // below replaces what was shown before instead of adding to it.
    void refresh() {
        tick();
        clip->list->setItems(getDropByBox(_box.id));
        showFirstCost(*clip->cost_button_single, _box.x1Cost);
        showFirstCost(*clip->cost_button_pack, _box.x10Cost);
        showBoxArt(*clip->animation_place_holder, *asset(), _box);
        showFreeOpening();
    }

    void tick() {
        signalRefillableUpdate.dispatch();
        if (ended(_offer.get()))
            close();
    }

    void showFreeOpening() {
        if (!clip)
            return;
        const LootBoxFreeOpenings free(player(), _box);
        const bool now = free.availableNow();
        // The free button and the single price button exclude each other, so a free opening cannot
        // be paid for by mistake. The price for ten stays on offer either way.
        clip->free_button_single->graphics()->setVisible(now);
        clip->cost_button_single->graphics()->setVisible(!now);
        clip->tf_cooldown->setText(free.text());
        clip->tf_cooldown->graphics()->setVisible(true);
    }

    void onBought(CommandLootBoxBuy& command) {
        // The answer can arrive after this window was closed; it then opens no reward window on
        // top of whatever the player sees by now.
        if (disposed())
            return;
        auto reward = make<LootBoxRewardVO>(command.box, command.pack,
                                            make<RewardValueObjectList>(command.rewardList()));
        auto window = make<LootBoxRewardPopup>(std::move(reward), asset());
        window->signal_reBuy.add(this, [this](const LootBoxRewardVO& bought, const PopupStashEventParams&) {
            // Buying again is always paid, even if the first opening was free, and repeats the
            // same size. It goes through the full purchase method, so the checks for a vanished
            // offer and an unanswered opening apply again.
            action_boxBuy(false, bought.pack);
        });
        window->open(command.stashClick);
    }

    void dispose() override {
        // The game timer outlives the window, so the window must take itself off it; otherwise
        // ticks would go on calling a disposed window.
        GameTimer::instance().oneSecTimer.removeAll(this);
        signalRefillableUpdate.clear();
        AssetPopup::dispose();
    }

    // The box is the window's own copy, while the offer is held weakly. If the offer disappears,
    // the reference turns null, which ended() reports as over, and the next tick closes the
    // window.
    const PlayerSpecialOfferLootBox _box;
    WeakRef<PlayerSpecialOfferThreeBoxes> _offer;
    Ref<CommandLootBoxBuy> _opening;
    Ref<ChestFullscreenPopupBG> _bg;
    Signal<> signalRefillableUpdate;
};

/// The three boxes of a running offer side by side, their best drops, the time left and which box opens free.
class ThreeBoxesFullScreenPopUp : public AssetPopup<ThreeBoxesFullScreenPopUpClip> {
public:
    ThreeBoxesFullScreenPopUp(PlayerSpecialOfferThreeBoxes& offer, RsxGameAsset* asset)
        : AssetPopup(nullptr, asset, "three_box_popup_gui", ThreeBoxesWindows::WINDOW_NAME), _offer(&offer) {
        GameTimer::instance().oneSecTimer.add(this, &ThreeBoxesFullScreenPopUp::tick);
    }

    Signal<const std::string&> signalTimerUpdate;

    bool hidesStage() const override { return _bg && _bg->backCoversScreen(*this); }

    // Null past the offer's boxes.
    const PlayerSpecialOfferLootBox* box1() const { return box(0); }
    const PlayerSpecialOfferLootBox* box2() const { return box(1); }
    const PlayerSpecialOfferLootBox* box3() const { return box(2); }

private:
    std::array<const PlayerSpecialOfferLootBox*, ThreeBoxesFullScreenPopUpClip::COLUMNS> boxes() const {
        return {box1(), box2(), box3()};
    }

    // The pointer leads into the offer's own list, so it is looked up afresh for each use and not
    // stored. An offer with two boxes gives null for index 2, and a vanished offer gives null for
    // all.
    const PlayerSpecialOfferLootBox* box(size_t index) const {
        const PlayerSpecialOfferThreeBoxes* offer = _offer.get();
        return offer && index < offer->boxes.size() ? &offer->boxes[index] : nullptr;
    }

    void placeOnScreen() override {
        if (_bg)
            _bg->placeCurtains();
        const FullScreenPopupParams screen = takeFullScreen();
        clip->button_close->graphics()->setPosition(screen.closeButtonPosition());
        // The bottom strip is stretched from the screen's left edge over its whole width, so it
        // also reaches the edges on screens wider than the layout.
        clip->box_bottom->graphics()->setX(screen.left());
        clip->box_bottom->graphics()->setWidth(screen.localAppWidth);
    }

    void build() override {
        // The offer may have ended while its asset loaded.
        PlayerSpecialOfferThreeBoxes* offer = _offer.get();
        // This has to come before the first use of the offer below, which reads its clip name and
        // title key without a further test.
        if (ended(offer))
            return close();
        if ((_bg = createIfThere<ChestFullscreenPopupBG>(*asset(), offer->assetClip()))) {
            _bg->standBehind(*clip);
            placeStage(*_bg, *asset(), translate(offer->localeTitleKey()));
        }
        placeOnScreen();
        clip->info_text->setText(translate("UI_DIALOG_THREE_BOXES_INFO"));
        signalTimerUpdate.add(this, [this](const std::string& text) { clip->timer_text->setText(text); });
        const auto shown = boxes();
        for (size_t index = 0; index < shown.size(); ++index)
            showBox(index, shown[index]);
        refresh();
    }

    /// A box that the offer lacks leaves its column out.
    void showBox(size_t index, const PlayerSpecialOfferLootBox* shown) {
        ThreeBoxesColumn& column = clip->column(index);
        for (DisplayObject* part : std::initializer_list<DisplayObject*>{
                 column.tf_box->graphics(), column.box_art->graphics(), column.layout_box->graphics(),
                 column.button_open->graphics(), column.marker_button_open->graphics()})
            part->setVisible(shown != nullptr);
        if (!shown)
            return;
        column.tf_box->setText(getTitleByBox(*shown));
        showBoxArt(*column.box_art, *asset(), *shown);
        column.button_open->initialize(translate("UI_DIALOG_BOSS_CHEST_OPEN"),
                                       {this, [this, index] { openBox(index); }});
        // Tiles are added without clearing the row, so this method relies on running once per
        // column, from build(). The refresh on activation leaves the rows alone.
        LayoutGroup& row = *column.layout_box->layoutGroup();
        row.setLayout(Layout::horizontal(8).centered());
        const InventoryItemList drops = getDropByBox(shown->id);
        for (size_t i = 0; i < drops.size() && i < DROPS_PER_ROW; ++i) {
            // The tile comes from the popup theme, so the offer's asset need not contain one.
            const auto tile = popupTheme().create<RewardItemClip>("inventory_item_small");
            tile->setData(drops[i]);
            row.addChild(tile->graphics());
        }
    }

    void openBox(size_t index) {
        PlayerSpecialOfferThreeBoxes* offer = _offer.get();
        // Both the offer and the box are looked up at the moment of the tap, as either may have
        // gone since the button was set up. The reported name counts from 1: index 0 gives
        // "box_1".
        if (const PlayerSpecialOfferLootBox* opened = box(index); opened && offer)
            openPopup<ThreeBoxesOneBoxPopUp>(stashClick(concat("box_", index + 1)), asset(), *opened, *offer);
    }

    /// The free markers are right again when a box's window closes.
    void onActivate() override {
        if (clip)
            refresh();
    }

    void refresh() {
        tick();
        const auto shown = boxes();
        // This overrides the visibility that showBox() gave the markers, so after a refresh the
        // free status alone decides whether a marker shows.
        for (size_t index = 0; index < shown.size(); ++index)
            clip->column(index).marker_button_open->graphics()->setVisible(
                getBoxAvailableFreeNowStatus(player(), shown[index]));
    }

    void tick() {
        const PlayerSpecialOfferThreeBoxes* offer = _offer.get();
        if (ended(offer))
            return close();
        // The timer can tick before the clip is built, hence the test. By this point the offer is
        // known to be running, so the time left is above zero.
        if (clip)
            clip->timer_text->setText(timerText(offer->endTime() - serverNow()));
    }

    /// Days, hours and minutes beyond a day; hours, minutes and seconds within it.
    static std::string timerText(int64_t left) {
        // The limit is one day in seconds, and exactly 86400 still takes the second format. With
        // 90061 left, the text is in days, hours and minutes; with 3661 it is in hours, minutes
        // and seconds.
        const std::string time = left > 86400 ? TimeFormatter::toDH(left, TimeFormatter::DHM, " ", true)
                                              : TimeFormatter::toMS2(left, TimeFormatter::HMS, " ", true);
        return Translate::translateArgs("UI_DIALOG_THREE_BOXES_TIMER_TEXT",
                                        ColorUtils::hexToRGBFormat(ColorUtils::NUMBER_WHITE) + time);
    }

    void dispose() override {
        GameTimer::instance().oneSecTimer.removeAll(this);
        signalTimerUpdate.clear();
        AssetPopup::dispose();
    }

    WeakRef<PlayerSpecialOfferThreeBoxes> _offer;
    Ref<ChestFullscreenPopupBG> _bg;
};

/// The player's running three-boxes entry of the group's first active offer.
PlayerSpecialOfferThreeBoxes* offerOfGroup(const OfferGroupType* group) {
    for (const Ref<SpecialOfferModel>& model :
         core().events->specialOffer->model().byGroup(group).getActiveModels())
        if (auto* offer = dynamic_cast<PlayerSpecialOfferThreeBoxes*>(
                player().specialOffer->getSpecialOfferById(model->id())))
            return offer;
    return nullptr;
}

} // namespace

NavigateExecutor ThreeBoxesWindows::getExecutor() {
    return [](const Navigation& request) {
        PlayerSpecialOfferThreeBoxes* offer = nullptr;
        // Two kinds of data are accepted: a group, which is searched for a fitting offer, or a
        // weak reference to an entry, which is null if that entry has gone. Anything else leaves
        // the offer null and the request is refused.
        if (const auto* group = request.dataAs<const OfferGroupType*>())
            offer = offerOfGroup(*group);
        else if (const auto* entry = request.dataAs<WeakRef<PlayerSpecialOfferEntry>>())
            offer = dynamic_cast<PlayerSpecialOfferThreeBoxes*>(entry->get());
        // Without a running offer and its asset there is nothing to show.
        RsxGameAsset* asset = offer ? AssetStorage::rsx().getByName(offer->assetIdent()) : nullptr;
        // A null offer counts as ended, so this one test covers both a missing and an expired
        // offer before the pointer is dereferenced.
        if (!ended(offer) && asset)
            openPopup<ThreeBoxesFullScreenPopUp>(request.source, *offer, asset);
        else
            request.refuse("a running offer of three boxes whose art is known");
    };
}

} // namespace velmora
