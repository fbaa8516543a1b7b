/*
 * Builds three chest windows: the town chest itself, the reward shown after opening it, and the
 * list of heroes it can give. Each is created by its mediator's createPopup at the end, reads its
 * state from that mediator and sends clicks back to it. The town chest window fills its clip once
 * in build and then refreshes parts of it on signals from the chest, the quest promo, the special
 * offers and the player's money. The pack sale is looked up afresh wherever a price or label
 * depends on it, because a sale can begin or end while the window is open.
 */
#include "base/formatters.h"
#include "controls/layout.h"
#include "features/chests/ui/chest_clips.h"
#include "features/chests/ui/chest_popup_mediator.h"
#include "features/community/model/community.h"
#include "features/heroes/model/unit_description.h"
#include "features/heroes/ui/reward_handler.h"
#include "features/inventory/model/reward_lists.h"
#include "features/quests/model/quest_value_object.h"
#include "game/assets/asset_storage.h"
#include "game/assets/game_sounds.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/data/data_storage.h"
#include "game/data/item_description.h"
#include "game/data/rule_storage.h"
#include "game/offers/hooks.h"
#include "game/offers/offer_entries.h"
#include "game/offers/offer_library.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/touch_controllers.h"

namespace velmora {

using Translate::translate;

namespace {

/// The running sale of town chest packs, if any.
PlayerSpecialOfferCostReplaceTownChestPack* packSale() {
    // Asked anew on each call and not kept, so a caller sees a sale that began or ended since the
    // last look. The result can be null and has to be tested before use.
    return GameModel::player().specialOffer->getSpecialOffer<PlayerSpecialOfferCostReplaceTownChestPack>(
        OfferTypes::COST_REPLACE_TOWN_CHEST_PACK());
}

/// The chest's name on the gold header of its own asset.
class ChestPopupTitle : public PopupTitle {
public:
    ChestPopupTitle(std::string text, RsxGameAsset& art) : PopupTitle(std::move(text)) {
        bg = make<Scale3Image>(art.getScale3Textures("header_220_199_100"));
        headerLabelDefaultY = 27;
        paddingSide = 170;
    }

    // Marks the data invalid because the ribbon's width depends on this floor and has to be worked
    // out again.
    void setMinBgWidth(double width) {
        _minBgWidth = width;
        invalidate(Invalid::Data);
    }

protected:
    // The floor only widens: with 550 set, a name that needs 400 gets a ribbon of 550, while one
    // that needs 600 keeps its 600.
    double ribbonWidth() const override { return std::max(PopupTitle::ribbonWidth(), _minBgWidth); }

private:
    // Holds until setMinBgWidth is called; the town chest window raises it to 550.
    double _minBgWidth = 519;
};

// The town chest window: drop lists, prices for one opening and for a pack, the free opening with
// its cooldown, and the marks of a quest or a sale. Everything bound in build to the chest, the
// offers and the money is unbound in dispose.
class TownChestFullscreenPopup : public AssetPopup<TownChestFullscreenPopupClip, ChestPopupMediator>,
                                 public ITutorialActionProvider,
                                 public ITutorialNodePresenter {
public:
    explicit TownChestFullscreenPopup(ChestPopupMediator* owner)
        : AssetPopup(owner, AssetStorage::rsx().chest_graphics(), "town_chest_popup_gui", "chest") {}

    TutorialNode tutorialNode() const override { return TutorialNodes::CHESTS; }
    /// The chest's heroes and the others opened here stand on its stage, not on the town.
    Texture* backdrop() const override { return backdropFrom(asset(), "chest_back_picture"); }
    /// Once built: its backdrop is opaque, and every resize covers the screen with it again at once.
    bool hidesStage() const override {
        // False before build has set _bg, and for a background that has no backdrop, so the stage
        // stays drawn while there is nothing to cover it.
        return _bg && _bg->backdrop && drawsAsItIs(*this, *_bg->backdrop->graphics());
    }

    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        // Without the clip there are no buttons to register. The last step of build asks for the
        // actions again, so an early empty answer is replaced.
        if (!clip)
            return {};
        const ChestDescription* chest = mediator->townChest().chest;
        // The paid and the free button share one action and one key, since onFreeUpdate shows just
        // one of the two at a time and the tutorial step must find whichever it is.
        return TutorialActionsHolder::create(this)
            .addButtonWithKey(TutorialNodes::ACTION_CHEST, clip->cost_button_single, chest)
            .addButtonWithKey(TutorialNodes::ACTION_CHEST, clip->free_button_single, chest);
    }

    // The player may have received the super hero while another window was in front, so the choice
    // between hero and coin is made again on return.
    void onActivate() override {
        if (clip)
            applySuperPrize();
    }

private:
    // The window's own clip comes from the common theme, while the background, the title and the
    // quest arrow are created from the chest graphics given to the constructor.
    RsxGameAsset& clipAsset() const override { return popupTheme(); }

    // The order matters: the background comes before placeOnScreen, the sale's button before the
    // prices, and the arrow and the title before the handlers that fill them.
    void build() override {
        _bg = asset()->create<ChestFullscreenPopupBG>("chest_popup_graphic");
        _bg->standBehind(*clip);
        // A pack sale puts its own pack button in, which the prices below then fill.
        offerHooks().registerTownChestFullscreenPopupClip(clip);
        // Taken right after the hook has had the clip, so showOffer can later tell this sale,
        // whose button may be in, from one that began afterwards.
        _buttonSale = packSale();
        offerHooks().registerChestPopupChestIcon(_bg->chest->idle_gold);
        // Needs _bg, whose curtains are placed in the same step.
        placeOnScreen();
        _arrow = asset()->create<ChestQuestArrow>("chest_quest_arrow");
        DisplayObject* timer = clip->action_timer->graphics();
        // The arrow takes the timer's place in the layout; the two do not collide because
        // showOffer keeps the timer hidden.
        _arrow->graphics()->setPosition(timer->x(), timer->y());
        // Stays hidden until onQuestPromo finds a quest to show.
        _arrow->graphics()->setVisible(false);
        addChild(_arrow->graphics());

        ChestPopupValueObject& chest = mediator->townChest();
        _title = make<ChestPopupTitle>(chest.name, *asset());
        _title->setMinBgWidth(550);
        clip->header_layout_container->layoutGroup()->setLayout(Layout::horizontal().aligned(HAlign::Center));
        clip->header_layout_container->layoutGroup()->addChild(_title);

        bindButtons(chest);
        fillDropBlock(chest);
        applySuperPrize();
        showPrices(chest);
        // The signal reports later changes only, so the handler is also called once by hand to
        // draw the first state. The quest promo below follows the same pattern.
        chest.signal_update().add(this, &TownChestFullscreenPopup::onFreeUpdate);
        onFreeUpdate();
        setTexts();
        mediator->signal_questPromoUpdate.add(this, &TownChestFullscreenPopup::onQuestPromo);
        // Also runs showOffer, which gives the discount label its first text and hides the
        // discount badge that showPrices has filled.
        onQuestPromo();
        // A sale that starts while the window is open changes the pack's price and discount at once.
        GameModel::player().specialOffer->signal_updated.add(this, &TownChestFullscreenPopup::onOffersUpdate);
        // Money can change while the window is open, for instance after a purchase. The prices
        // stay as they are and just their colour is worked out again.
        followMoney({this, [this] { showAffordable(); }});
        // Comes last, when the buttons are bound and the right one of the free and paid pair is
        // visible.
        Tutorial::updateActionsFrom(this);
    }

    /// The backdrop covers the screen and the curtains keep to its edges; the close button sits under the
    /// resource panels.
    void placeOnScreen() override {
        clip->button_close->graphics()->setPosition(takeFullScreen().closeButtonPosition());
        _bg->placeCurtains();
    }

    void bindButtons(const ChestPopupValueObject& chest) {
        // Drops whatever this window had already attached to the button, so that one click does
        // not close it twice.
        clip->button_close->signal_click.removeAll(this);
        clip->button_close->signal_click.add(this, [this] { mediator->close(); });
        clip->cost_button_single->signal_click.add(mediator.get(), &ChestPopupMediator::action_buySingle);
        clip->cost_button_pack->signal_click.add(mediator.get(), &ChestPopupMediator::action_buyPack);
        clip->drop_block->button_hero_list->initialize(
            translate("UI_CHEST_DROP_BLOCK_HERO_LIST"),
            {mediator.get(), &ChestPopupMediator::action_showHeroDropList});
        // The clip may come without this button, so it is bound only when present.
        if (ClipButton* chances = clip->drop_block->button_chances.get())
            chances->signal_click.add(this, [this] {
                view().navigator->navigateTo("dropChances", stashClick("chances"),
                                             CommunityPage::DROP_CHANCES_PAGE);
            });
        clip->free_button_single->initialize(translate("UI_POPUP_CHEST_OPEN"),
                                             {mediator.get(), &ChestPopupMediator::action_getFreeOne});
        clip->free_button_single->setFontSize(26);
        // One phrase serves both labels: with a pack of 10 the single label is filled with 1 and
        // the pack label with 10.
        clip->tf_open_single->setText(Translate::translateArgs("UI_DIALOG_CHEST_BUTTON_GET_PACK", 1));
        clip->tf_open_pack->setText(
            Translate::translateArgs("UI_DIALOG_CHEST_BUTTON_GET_PACK", chest.chest->packAmount));
    }

    // Fills the three groups of cells from the chest's reward lists and makes each cell open its
    // hero or item.
    void fillDropBlock(const ChestPopupValueObject& chest) {
        ChestDropBlockClip& block = *clip->drop_block;
        // The loop runs over the cells, not the rewards: with 4 cells and 2 rewards the last two
        // cells get null, and with 6 rewards the last two are not shown. The cell pointer is
        // copied into the click handler, since the loop's variables are gone by then, and the item
        // is read at the click, not at binding.
        const auto fill = [this](auto& cells, const ChestRewardPresentation::List& list) {
            for (size_t i = 0; i < cells.size(); ++i) {
                cells[i]->setData(i < list.size() ? &list[i] : nullptr);
                TouchClickController::attachTo(*cells[i]->graphics())
                    .onClick.add(this,
                                 [this, cell = cells[i].get()] { mediator->action_showHero(cell->item()); });
            }
        };
        fill(block.hero_list, chest.heroReward);
        fill(block.gear_list, chest.heroMiscReward);
        fill(block.special_hero_list, chest.specialHeroReward);
    }

    // Swaps the super hero for its coin once the player owns the hero: the first special hero cell
    // and the coin cell are never visible together. Runs after fillDropBlock in build and again on
    // each activation, so it has to work in both directions.
    void applySuperPrize() {
        ChestDropBlockClip& block = *clip->drop_block;
        const bool owned = mediator->playerHasSuperHero();
        block.coin_super_prize->graphics()->setVisible(owned);
        if (!block.special_hero_list.empty())
            block.special_hero_list.front()->graphics()->setVisible(!owned);
        // The coin cell is hidden in this case, so its texts need no filling.
        if (!owned)
            return;
        ChestDropCoinSuperPrizeRenderer& cell = *block.coin_super_prize;
        cell.tf_1->setText(translate("UI_CHES_DROP_BLOCK_TF_SUPER_PRIZE"));
        // Without a coin from the mediator the cell shows its heading and leaves name, amount and
        // icon untouched.
        if (const Ref<InventoryItem> coin = mediator->coinSuperPrize()) {
            cell.tf_2->setText(coin->name());
            cell.tf_3->setText(NumberUtils::numberToString(coin->amount()));
            cell.item_icon->setData(coin);
            // The amount already stands in tf_3, so the icon's own counter would repeat it.
            if (cell.item_icon->item_counter)
                cell.item_icon->item_counter->graphics()->setVisible(false);
        }
    }

    // Runs once, from build. Later changes go through showPackPrice, which is why the pack's part
    // is a method of its own.
    void showPrices(const ChestPopupValueObject& chest) {
        if (const Ref<InventoryItem> single = chest.cost_single())
            clip->cost_button_single->setCost(*single);
        showPackPrice(chest);
        const std::optional<int> discount = chest.chest->packDiscount();
        clip->action_discount->tf_discount->setText(translate("UI_COMMON_DISCOUNT"));
        // A discount of 30 reads "-30%"; without one the text is emptied.
        clip->action_discount->old_discount->setText(discount ? concat("-", *discount, "%") : "");
        clip->action_timer->tf_desc->setText(translate("UI_TOWN_CHEST_POPUP_ACTION_DESC"));
    }

    // Without a discount the label is emptied, which also clears the sale text that showOffer may
    // have left in it.
    void showOwnDiscount(const ChestPopupValueObject& chest) {
        const std::optional<int> discount = chest.chest->packDiscount();
        clip->tf_chest_desc->setText(
            discount ? Translate::translateArgs("UI_TOWN_CHEST_POPUP_DISCOUNT", *discount) : "");
    }

    // Sets the price to pay and the crossed-out one beside it. Used for the first fill and
    // whenever a sale starts or ends, so it works out both from scratch.
    void showPackPrice(const ChestPopupValueObject& chest) {
        // The regular price of a pack is the price of one times the pack's size: 100 for one and a
        // pack of 10 give 1000. It stays null when the chest has no cost to display.
        Ref<InventoryItem> old = chest.chest->cost.outputDisplayFirst();
        if (old)
            old->setAmount(old->amount() * chest.chest->packAmount);
        // During a sale the regular pack price is crossed out.
        if (const PlayerSpecialOfferCostReplaceTownChestPack* sale = packSale())
            old = sale->oldCost().outputDisplayFirst();
        // The price to pay comes from the value object, not from the product above, so the two can
        // differ.
        if (const Ref<InventoryItem> pack = chest.cost_multi())
            clip->cost_button_pack->setCost(*pack);
        clip->cost_button_pack->setOldCost(old.get());
        // A new price can change what the player can afford, so the colours follow it. This is
        // also how build gets its first colouring.
        showAffordable();
    }

    /// A price that the player cannot pay reads in the warning colour, as on every price button.
    void showAffordable() {
        const ChestPopupValueObject& chest = mediator->townChest();
        // The single price is coloured even while the free button stands in its place, so it is
        // right when onFreeUpdate brings it back.
        clip->cost_button_single->showAffordable(chest.canPaySingle());
        clip->cost_button_pack->showAffordable(chest.canPayPack());
    }

    // Exactly one of the free and the paid button is visible at any time; both must be switched
    // together. The cooldown text stays visible in either state.
    void onFreeUpdate() {
        const ChestPopupValueObject& chest = mediator->townChest();
        const bool free = chest.availableFreeNow();
        clip->free_button_single->graphics()->setVisible(free);
        clip->cost_button_single->graphics()->setVisible(!free);
        clip->tf_cooldown->setText(chest.cooldownFormatted());
        clip->tf_cooldown->graphics()->setVisible(true);
    }

    void setTexts() {
        ChestDropBlockClip& block = *clip->drop_block;
        block.tf_hero_rest->setText(translate("UI_CHEST_DROP_BLOCK_TF_HERO_REST"));
        block.tf_drop_desc->setText(translate("UI_CHEST_DROP_BLOCK_TF_DROP_DESC"));
        block.tf_gear_rest->setText(translate("UI_CHEST_DROP_BLOCK_TF_GEAR_REST"));
        clip->tf_chest_promt->setText(translate("UI_TOWN_CHEST_POPUP_GUI_TF_CHEST_PROMT"));
        clip->tf_hero_drop_desc->setText(translate("UI_TOWN_CHEST_POPUP_GUI_TF_HERO_DROP_DESC"));
    }

    // Runs on each change of the promoted quest; null means there is none, and the arrow goes
    // away.
    void onQuestPromo() {
        PlayerQuestValueObject* quest = mediator->questPromo();
        _arrow->graphics()->setVisible(quest != nullptr);
        if (quest) {
            _arrow->tf_desc->setText(translate("UI_POPUP_TOWER_CHEST_QUEST_DESC"));
            _arrow->tf_reward->setText(translate("UI_POPUP_TOWER_CHEST_REWARD"));
            // The arrow has room for one reward, so the first is taken, and only after checking
            // that there is one.
            if (!quest->rewards().empty())
                _arrow->setReward(*quest->rewards().front());
        }
        showOffer();
    }

    // Hears of a sale that starts while the window is open. The end of a sale arrives separately,
    // through the handler that showOffer attaches.
    void onOffersUpdate() {
        showPackPrice(mediator->townChest());
        showOffer();
    }

    /// Without a pack offer the window's own discount shows. A pack sale shows itself on the chest and on the
    /// pack button in its place; when it ends, the regular price and discount are back. A sale that began
    /// after the window was built put no button of its own in, so the window's label names its discount.
    void showOffer() {
        PlayerSpecialOfferCostReplaceTownChestPack* sale = packSale();
        // The sale's button counts as in only if this very sale was running at build and its
        // button is found in the clip by name. If sale A ran then, its button speaks for it and
        // the label is hidden. If sale B began later, it fails the comparison and the label names
        // its discount.
        const bool saleButtonIn = sale && sale == _buttonSale.get() &&
                                  clip->container()->getChildByName(sale->assetClipButtonBuy());
        clip->tf_chest_desc->graphics()->setVisible(!saleButtonIn);
        if (sale && !saleButtonIn)
            clip->tf_chest_desc->setText(
                Translate::translateArgs(sale->localeSaleKey(), sale->saleDiscountString()));
        else
            showOwnDiscount(mediator->townChest());
        // Both stay hidden in every case, with or without a sale, because the label or the sale's
        // button carries the message.
        clip->action_discount->graphics()->setVisible(false);
        clip->action_timer->graphics()->setVisible(false);
        // This method runs on each quest and offer update, so a sale already followed is skipped;
        // otherwise its removal handler would be attached again and again.
        if (!sale || _sale == sale)
            return;
        _sale = sale;
        sale->signal_removed.add(this, [this] {
            // Cleared before showOffer runs, because that method compares the running sale with it
            // to decide whether to attach a handler.
            _sale = nullptr;
            showPackPrice(mediator->townChest());
            showOffer();
        });
    }

    // Unbinds what build attached, so that no signal calls into a closed window. Without a clip
    // nothing was attached, hence the check.
    void dispose() override {
        if (clip) {
            mediator->townChest().signal_update().removeAll(this);
            GameModel::player().specialOffer->signal_updated.removeAll(this);
            stopFollowingMoney(this);
        }
        // The reference is weak: it gives null if the sale is already gone, and then there is no
        // signal to leave.
        if (PlayerSpecialOfferCostReplaceTownChestPack* sale = _sale.get())
            sale->signal_removed.removeAll(this);
        // The base comes last, since the steps above still use the clip and the mediator.
        AssetPopup::dispose();
    }

    Ref<ChestFullscreenPopupBG> _bg;
    Ref<ChestQuestArrow> _arrow;
    Ref<ChestPopupTitle> _title;
    // The sale whose removal this window listens to, or null. Held weakly, so an open window does
    // not keep an ended sale alive.
    WeakRef<PlayerSpecialOfferCostReplaceTownChestPack> _sale;
    /// The run of the sale that put its pack button in as the window was built.
    WeakRef<PlayerSpecialOfferCostReplaceTownChestPack> _buttonSale;
};

/// However it closes, the new heroes' windows may come out.
class ChestRewardFullscreenPopup
    : public ReleasesHeldRewards<ThemePopup<ChestRewardFullscreenPopupClip, ChestRewardPopupMediator>>,
      public ITutorialNodePresenter {
public:
    explicit ChestRewardFullscreenPopup(ChestRewardPopupMediator* owner)
        : ReleasesHeldRewards(owner, "chest_reward_popup", "chest_reward") {}

    TutorialNode tutorialNode() const override { return TutorialNodes::REWARD_CHEST; }

    // The check covers a resize that comes before the clip is there; build calls fillScreen
    // itself.
    void onScreenResize() override {
        ReleasesHeldRewards::onScreenResize();
        if (clip)
            clip->fillScreen();
    }

private:
    // Shows either a pack as tiles or a single reward with its name. The pack flag of the reward
    // decides, not the number of items.
    void build() override {
        clip->fillScreen();
        const ChestRewardPopupValueObject& reward = mediator->reward();
        const InventoryItemList items = reward.reward->rewardList();
        const bool multi = reward.pack;
        clip->multi_reward_list->graphics()->setVisible(multi);
        clip->reward_item->graphics()->setVisible(!multi);
        // The ribbon says what the labels would, as over the game's other reward windows.
        clip->tf_label_item_name_multi->graphics()->setVisible(false);
        clip->tf_label_item_name->graphics()->setVisible(false);
        clip->tf_item_name->graphics()->setVisible(!multi);
        clip->showRibbon(translate(multi ? "UI_CHEST_REWARD_MULTI" : "UI_CHEST_REWARD_SINGLE"));
        if (multi) {
            showItemsInTiles(clip->multi_reward_list->items, items);
        } else if (!items.empty()) {
            // A single opening shows its first item only; an empty list leaves the item and its
            // name as the clip has them.
            clip->reward_item->setData(items.front());
            clip->tf_item_name->setText(items.front()->name());
        }

        clip->button_ok->initialize(translate("UI_COMMON_OK"), {this, &ChestRewardFullscreenPopup::close});
        // During parts of the tutorial buying again is not offered; the button and its label must
        // vanish together.
        const bool reBuy = !Tutorial::flags().hideChestReBuyButton();
        clip->cost_button_more->graphics()->setVisible(reBuy);
        clip->tf_open_pack->graphics()->setVisible(reBuy);
        // The price is passed as a function and not as a value, so that the current one can be
        // asked for whenever it is needed.
        if (reBuy)
            followPrice(*clip->cost_button_more, [owner = mediator] { return owner->reward().reBuyPrice(); });
        clip->cost_button_more->signal_click.add(mediator.get(), &ChestRewardPopupMediator::action_reBuy);
        // Names the same quantity as was just opened: after a pack of 10 it says 10, after a
        // single one it says 1.
        clip->tf_open_pack->setText(Translate::translateArgs("UI_DIALOG_CHEST_BUTTON_GET_PACK",
                                                             multi ? reward.chest->packAmount : 1));
        // Waits until the window is on screen, so that neither the sound nor the held hero windows
        // come ahead of it.
        whenDisplayed({this, [] {
                           AssetStorage::sound().heroUp()->play();
                           HeroRewardPopupHandler::instance().release();
                       }});
    }
};

} // namespace

/// One hero of the chest's list: portrait, name and what marks it.
class ChestRewardHeroesListRendererClip : public GuiClipNestedContainer {
public:
    Child<HeroPortraitBase> portrait{this, "portrait"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_mark{this, "tf_mark"};
};

Ref<ChestRewardHeroesListRendererClip> create_dialog_chest_reward_hero_list_item() {
    return popupTheme().create<ChestRewardHeroesListRendererClip>("chest_reward_hero_list_item");
}

namespace {

class ChestRewardHeroesListRenderer : public ListItemRenderer<ChestRewardPresentationValueObject> {
public:
    static constexpr std::string_view EVENT_SHOW = "ChestHero.EVENT_SHOW";

    // The whole tile is the click area. The tile knows no mediator, so it only dispatches
    // EVENT_SHOW, and the window that owns the list decides what to do.
    ChestRewardHeroesListRenderer() : _clip(create_dialog_chest_reward_hero_list_item()) {
        addChild(_clip->graphics());
        TouchClickController::attachTo(*_clip->graphics()).onClick.add(this, [this] {
            dispatchDataEvent(EVENT_SHOW);
        });
    }

private:
    // Unique wins over new, so a hero that is both reads as unique. One that is neither gets an
    // empty mark, which also clears the text of an entry the tile showed before.
    void commitData() override {
        const ChestRewardPresentationValueObject& entry = data();
        _clip->portrait->setDataDesc(entry.item->as<UnitDescription>());
        _clip->tf_name->setText(entry.item->name());
        _clip->tf_mark->setText(entry.is_unique ? translate("UI_CHEST_HERO_UNIQUE")
                                : entry.is_new  ? translate("UI_CHEST_HERO_NEW")
                                                : "");
    }

    Ref<ChestRewardHeroesListRendererClip> _clip;
};

} // namespace

class ChestRewardHeroesListPopUpClip : public PopupClipBase {
public:
    /// Its bar shows only while there are more heroes than fit, as in the other lists.
    Child<GameScrolledListClip> heroes{this, "heroes"};
};

Ref<ChestRewardHeroesListPopUpClip> create_dialog_chest_reward_hero_list() {
    return popupTheme().create<ChestRewardHeroesListPopUpClip>("popup_chest_reward_hero_list");
}

namespace {

// The heroes the chest can give, as tiles; a click on one passes its item on to the mediator.
class ChestRewardHeroesListPopUp
    : public ThemePopup<ChestRewardHeroesListPopUpClip, ChestRewardHeroesListPopUpMediator>,
      public IEscClosable {
public:
    explicit ChestRewardHeroesListPopUp(ChestRewardHeroesListPopUpMediator* owner)
        : ThemePopup(owner, create_dialog_chest_reward_hero_list, "chest_hero_list") {}

private:
    void build() override {
        clip->setTitle(translate("UI_CHEST_HERO_LIST_TITLE"));
        GameScrolledList& list = *clip->heroes->list;
        list.setLayout(Layout::tiledRows(8));
        list.setItemRenderer<ChestRewardHeroesListRenderer>();
        list.setItems(mediator->rewardHeros());
        // Listens on the list for all its tiles at once, so tiles need no handlers of their own
        // here; the handler receives the entry of the clicked one.
        list.onItemEvent<ChestRewardPresentationValueObject>(
            ChestRewardHeroesListRenderer::EVENT_SHOW, this,
            [this](const ChestRewardPresentationValueObject& entry) {
                mediator->action_showHero(entry.item);
            });
    }
};

} // namespace

// The three createPopup bodies stand here because the window classes are in unnamed namespaces and
// cannot be named from another file.
Ref<PopupBase> ChestPopupMediator::createPopup() {
    return make<TownChestFullscreenPopup>(this);
}

Ref<PopupBase> ChestRewardPopupMediator::createPopup() {
    return make<ChestRewardFullscreenPopup>(this);
}

Ref<PopupBase> ChestRewardHeroesListPopUpMediator::createPopup() {
    return make<ChestRewardHeroesListPopUp>(this);
}

} // namespace velmora
