/*
 * Shows the window from which a boss chest is opened and the window that plays out what the chest
 * gave. Each window is a pair: a mediator holds the data, prices and commands, and a popup draws
 * them on a clip. A tap runs from the chest popup to action_open, which sends the command; the
 * boss entry's signal_chestOpened then leads to onOpened, which makes a reward window or refills
 * the one still open. A wish to buy more goes back through reOpen to the chest mediator, which
 * repeats the last amount as a paid opening. The reward mediator keeps one reward in two forms,
 * stacks that fly as icons and merged entries that form the row, and the reward popup counts the
 * first into the second.
 */
#include "features/boss/ui/chest_popups.h"

#include "base/collections.h"
#include "base/numbers.h"
#include "display/tween.h"
#include "features/billing/model/bundle_hero_reward.h"
#include "features/boss/model/boss_commands.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/model/player_boss.h"
#include "features/boss/ui/flying_drops.h"
#include "features/chests/model/loot_box.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/offers/ui/boss_chest_sale.h"
#include "features/shops/model/shop_data.h"
#include "features/skins/model/skin_description.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/rule_storage.h"
#include "game/offers/cost_replace.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/icon_cycling.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/tooltips/tooltip.h"
#include "game/ui/view_services.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

namespace {

constexpr const char* ASSET = "dialog_boss.rsx";
// Serves both as the period of the cycle's timer and as the duration given to the icon change, so
// the two keep step.
constexpr int SUPER_PRIZE_MS = 3000;
/// Where the chest's opening ends and its idle loop begins, at 60 frames a second.
constexpr int IDLE_FRAME = 132;
// A refill starts the chest's animation here and not at 0, which at 60 frames a second skips its
// first quarter of a second.
constexpr int REOPEN_FRAME = 15;
// Turns the measured width of a row tile into the scale of the icon that flies to it: a tile 80
// wide gives 80 / 84, about 0.95.
constexpr double ENTRY_BASE_SIZE = 84;
constexpr double LAUNCH_Y = 380;

// Returned by value and let go at the end of the caller's expression. The drops found through it
// are still good afterwards, because lootBoxOf takes only an ident from the rule and gets the box
// from the loot box storage.
Json chestRule() {
    return DataStorage::rule().getValue("bossChest");
}

/// The loot box that a reward record names by the key of its "lootBox"; the last key wins.
const LootBoxDescription* lootBoxOf(const Json& reward) {
    const std::vector<std::string> idents = reward["lootBox"].keys();
    return idents.empty() ? nullptr : DataStorage::lootBox().getByIdent(idents.back());
}

// A null box and a box without drops both give the one static empty list, so callers can loop over
// the reference without a check.
const std::vector<LootBoxDropItemDescription>& dropsOf(const LootBoxDescription* box) {
    static const std::vector<LootBoxDropItemDescription> none;
    return box && box->drop ? *box->drop : none;
}

// A drop is represented by the first item of its display. A drop with nothing to display gives
// null, which callers have to test for.
Ref<InventoryItem> shownItem(const LootBoxDropItemDescription& drop) {
    const InventoryItemList items = drop.reward.getOutputDisplay(true);
    return items.empty() ? nullptr : items.front();
}

// Amounts play no part, and a fragment is kept apart from the whole item it belongs to. Merging a
// reward and finding the tile for a landing icon both rest on this one test, so they agree on what
// counts as one entry.
bool sameItem(const InventoryItem& a, const InventoryItem& b) {
    return a.item() == b.item() && a.isFragment() == b.isFragment();
}

// Makes a new object, so that a count can change without touching the item it came from. The
// fragment kind has to be carried over, or sameItem would no longer match the copy with its
// source.
Ref<InventoryItem> withAmount(const InventoryItem& item, int amount) {
    if (item.isFragment())
        return make<InventoryFragmentItem>(item.item(), amount);
    return make<InventoryItem>(item.item(), amount);
}

// Without a cost the button keeps the price it had.
void showCost(CostButton& button, const Ref<InventoryItem>& cost) {
    if (cost)
        button.setCost(*cost);
}

// The chest window

class BossChestBackground : public GuiClipNestedContainer {
public:
    // The wall, which fill spreads over the screen and hidesScreenUnder measures. The floor is
    // left_bottom and the rock is right_bottom.
    Child<ClipSprite> bottom{this, "bottom"};
    Child<ClipSprite> left_bottom{this, "left_bottom"};
    Child<ClipSprite> right_bottom{this, "right_bottom"};

    /// Over the whole application area, with its lower corners at the area's. On a screen wider than the
    /// design the floor grows sideways to the area's right edge, under the rock, where it would stop short of
    /// it: its edge stands above the rock's low left slope.
    void fill(const FullScreenPopupParams& screen) {
        screen.cover(*bottom->graphics());
        DisplayObject& floor = *left_bottom->graphics();
        DisplayObject& rock = *right_bottom->graphics();
        floor.setPosition(screen.left(), screen.bottom() - floor.height());
        rock.setPosition(screen.right() - rock.width(), screen.bottom() - rock.height());
        // With the area from -100 to 1100 and a floor 1000 wide, the floor ends at 900 and is
        // widened to 1200. A floor that already reaches the right edge keeps its width.
        if (floor.x() + floor.width() < screen.right())
            floor.setWidth(screen.right() - floor.x());
    }

    /// Whether the hall hides the screen beneath the window: its wall is opaque, and every resize spreads it
    /// over the screen again.
    bool hidesScreenUnder(const DisplayObject& window) const {
        return coversScreen(window, *bottom->graphics());
    }
};

/// Spreads the hall over the screen and puts the close button in its corner, on build and on every resize.
template <class Clip>
void placeHall(Clip& clip, const FullScreenPopupParams& screen) {
    // The template asks a clip for no more than bg and button_close, which is how the two windows
    // share it.
    clip.bg->fill(screen);
    clip.button_close->graphics()->setPosition(screen.closeButtonPosition());
}

class BossChestPopupClip : public PopupClipBase {
public:
    Child<BossChestBackground> bg{this, "bg"};
    Child<ClipLabel> header_tf{this, "header_tf"};
    Child<ClipLabel> tf_drop_pack1{this, "tf_drop_pack1"};
    Child<ClipLabel> tf_drop_pack2{this, "tf_drop_pack2"};
    Child<ClipLabel> tf_drop_pack3{this, "tf_drop_pack3"};
    Child<ClipLabel> tf_drop{this, "tf_drop"};
    Child<ClipLabel> tf_super{this, "tf_super"};
    Children<GuiClipContainer> slot{this, "slot"};
    Child<PlayerInventoryItemTile> item_icon{this, "item_icon"};
    Child<CostButton> cost_button_single{this, "cost_button_single"};
    // The free opening, which takes the place of cost_button_single while the player has a free
    // chest.
    Child<ClipButtonLabeled> cost_button_pack_key{this, "cost_button_pack_key"};
    Child<CostButton> cost_button_pack{this, "cost_button_pack"};
    Child<CostButton> cost_button_pack100{this, "cost_button_pack100"};
    // Members are initialised in the order of their declaration, so the four buttons have to stay
    // declared above the group that takes them. The same holds for the labels and their group
    // below.
    Child<ClipLayout> buttons_layout_group{
        this, "buttons_layout_group",
        ClipLayout::horizontalMiddleCentered(4, cost_button_single, cost_button_pack_key, cost_button_pack,
                                             cost_button_pack100)};
    Child<ClipLabel> tf_open_single{this, "tf_open_single"};
    Child<ClipLabel> tf_open_pack_key{this, "tf_open_pack_key"};
    Child<ClipLabel> tf_open_pack{this, "tf_open_pack"};
    Child<ClipLabel> tf_open_pack100{this, "tf_open_pack100"};
    // The labels stand in the same order as the buttons they caption; changing one order without
    // the other would put captions under the wrong buttons.
    Child<ClipLayout> labels_layout_group{this, "labels_layout_group",
                                          ClipLayout::horizontalMiddleCentered(6, tf_open_single,
                                                                               tf_open_pack_key, tf_open_pack,
                                                                               tf_open_pack100)};
    Child<GuiAnimation> anim_idle{this, "anim_idle"};
};

// The view of the chest window. It stores no prices or availability: it asks the mediator for them
// whenever one of the signals it listens to fires, so what it shows follows the player's data.
class BossChestPopup : public AssetPopup<BossChestPopupClip, BossChestPopupMediator> {
public:
    explicit BossChestPopup(BossChestPopupMediator* owner)
        : AssetPopup(owner, ASSET, "dialog_boss_chest", std::string(BossChestPopupMediator::WINDOW_NAME)) {}

    // With no clip there is no wall to hide the stage, so the answer is then false.
    bool hidesStage() const override { return clip && clip->bg->hidesScreenUnder(*this); }

    // The timer stops first because its step starts _superPrize. That queue and _drops exist only
    // once build has run, hence the tests, while _sale is made together with the window. The
    // player's offer signal does not belong to this window, so the handler that bindButtons added
    // has to be removed here.
    void dispose() override {
        _superPrizeCycle.stop();
        if (_superPrize)
            _superPrize->dispose();
        if (_drops)
            _drops->dispose();
        _sale->dispose();
        if (clip)
            GameModel::player().specialOffer->signal_updated.removeAll(this);
        AssetPopup::dispose();
    }

protected:
    // The timer goes before the queue, as a later step would start the queue again.
    void onDeactivate() override {
        _superPrizeCycle.stop();
        if (_superPrize)
            _superPrize->stop();
    }

private:
    void build() override {
        view().graphicsLinker->link(BossChestPopupMediator::WINDOW_NAME, clip->graphics());
        // A boss chest sale puts its buttons in place of the packs' before they are priced and wired.
        _sale->init(BossChestPopupMediator::WINDOW_NAME);
        // Only the two packs are handed to the sale, which is why showPrices looks for sale
        // buttons among those two and not at the single opening.
        _sale->setTargets(clip->cost_button_pack, clip->cost_button_pack100, *clip->anim_idle);
        _sale->start(nullptr);
        fillSlots();
        _drops = make<FlyingDropLayer>();
        addChild(_drops->graphics());
        placeOnScreen();
        setTexts();
        bindButtons();
        mediator->signal_update.add(this, &BossChestPopup::updateButtons);
        // An opening may have won one of the prizes on show, so the list is worked out again after
        // each one.
        mediator->signal_opened.add(this, [this] { showSuperPrize(); });
        updateButtons();
        showSuperPrize();
    }

    void placeOnScreen() override { placeHall(*clip, takeFullScreen()); }

    /// The boss's coins in the upper row, everything else in the lower; each row's first place is its
    /// caption, the name of its item, or a word for all of them when the row holds several items.
    void fillSlots() {
        // The slots are one list holding both rows. With ten of them half is 5: coins fill 1 to 4,
        // the rest fill 6 to 9, and 0 and 5 are left to the captions.
        const size_t half = clip->slot.size() / 2;
        size_t coins = 1;
        size_t others = half + 1;
        std::string othersName;
        for (const LootBoxDropItemDescription& drop : mediator->drops()) {
            const Ref<InventoryItem> item = shownItem(drop);
            if (!item)
                continue;
            const bool coin = item->id() == mediator->type().coinId;
            size_t& next = coin ? coins : others;
            // Items beyond the end of their row are passed over before the captions are touched,
            // so a caption speaks only of items that are shown.
            if (next >= (coin ? half : clip->slot.size()))
                continue;
            const auto tile = popupTheme().create<InventoryItemRenderer>("inventory_item_small");
            tile->setData(item);
            clip->slot[next++]->container()->addChild(tile->graphics());
            // The lower caption starts as the first item's name and stays so while the names
            // repeat. A second, different name turns it into the general word, which then differs
            // from the names that follow and so remains.
            if (coin)
                clip->tf_drop_pack2->setText(item->name());
            else
                othersName = othersName.empty() || othersName == item->name()
                                 ? item->name()
                                 : translate("UI_OUTLAND_CHEST_OTHER_DROPS");
        }
        clip->tf_drop_pack3->setText(othersName);
    }

    void setTexts() {
        clip->header_tf->setText(translate("UI_OUTLAND_CHEST_TITLE"));
        clip->tf_drop_pack1->setText(translate("UI_OUTLAND_CHEST_LIST_TITLE"));
        clip->tf_drop->setText(translate("UI_OUTLAND_CHEST_SUPERPRIZE_TITLE"));
        clip->tf_super->setText(translate("UI_OUTLAND_CHEST_SUPERPRIZE"));
        clip->tf_open_single->setText(translate("UI_DIALOG_OUTLAND_CHEST_OPEN_SINGLE"));
        // The free and the paid single opening share a text, as updateButtons shows one of them at
        // a time.
        clip->tf_open_pack_key->setText(translate("UI_DIALOG_OUTLAND_CHEST_OPEN_SINGLE"));
        clip->tf_open_pack->setText(translate("UI_DIALOG_OUTLAND_CHEST_OPEN_PACK"));
        clip->tf_open_pack100->setText(translate("UI_DIALOG_OUTLAND_CHEST_OPEN_PACK100"));
    }

    /// The prices as they stand: a sale that ends while the window is open takes its price with it, and the
    /// sale's buttons then show the regular price alone.
    void showPrices() {
        showCost(*clip->cost_button_single, mediator->cost(1));
        for (const auto& [button, amount] :
             {std::pair{clip->cost_button_pack.get(), 10}, std::pair{clip->cost_button_pack100.get(), 100}}) {
            showCost(*button, mediator->cost(amount));
            // The cast leaves ordinary cost buttons alone; only a sale's button has an old price
            // to take away.
            if (auto* sale = dynamic_cast<CostButtonWithSale*>(button); sale && !mediator->onSale(amount))
                sale->setOldCost(nullptr);
        }
    }

    void bindButtons() {
        showPrices();
        GameModel::player().specialOffer->signal_updated.add(this, &BossChestPopup::showPrices);
        const auto opens = [this](int amount, bool free) {
            // The amount and the flag are copied into each handler, because the arguments of opens
            // are gone by the time of a tap.
            return [this, amount, free] { mediator->action_open(amount, free); };
        };
        clip->cost_button_single->signal_click.add(this, opens(1, false));
        clip->cost_button_pack_key->initialize(translate("UI_DIALOG_CHEST_FREE"), {this, opens(1, true)});
        clip->cost_button_pack->signal_click.add(this, opens(10, false));
        clip->cost_button_pack100->signal_click.add(this, opens(100, false));
    }

    // Exactly one of the paid and the free single opening is shown, the pack of ten is left as it
    // is, and the pack of a hundred depends on x100Available. Buttons and captions lie in separate
    // groups, so each button has to be switched together with its caption to keep the two rows
    // matched.
    void updateButtons() {
        const bool free = mediator->hasFreeChest();
        const bool x100 = mediator->x100Available();
        clip->cost_button_single->graphics()->setVisible(!free);
        clip->tf_open_single->setVisible(!free);
        clip->cost_button_pack_key->graphics()->setVisible(free);
        clip->tf_open_pack_key->setVisible(free);
        clip->cost_button_pack100->graphics()->setVisible(x100);
        clip->tf_open_pack100->setVisible(x100);
    }

    /// Cycles through the super prizes that the player may still win. A cycle's step fades to its next prize
    /// as it begins, so the first prize is held for a step's time before the cycle starts; it would otherwise
    /// fade away as the window opens.
    void showSuperPrize() {
        _superPrizeCycle.stop();
        if (_superPrize)
            _superPrize->dispose();
        _superPrize = make<RunnableQueue>();
        // The icon is first set from the unfiltered list, so it shows a prize even when the player
        // can win none of the filtered ones and the method returns early below.
        const auto& prizes = mediator->superPrize();
        if (const Ref<InventoryItem> first = prizes.empty() ? nullptr : shownItem(prizes.front())) {
            clip->item_icon->setData(*first);
            TooltipHelper::setTooltip(clip->item_icon->graphics(), TooltipVO::item(first));
        }
        const std::vector<Ref<InventoryItem>> items = mediator->superPrizeItems();
        if (items.empty())
            return;
        _superPrize->add(
            make<ChangeIconsAnimItem>(clip->item_icon, make<InventoryItemHolder>(items), SUPER_PRIZE_MS));
        // A lone prize has nothing to change to, so its queue is built but no timer is started.
        if (items.size() > 1)
            _superPrizeCycle.start(SUPER_PRIZE_MS, {this, [this] { _superPrize->start(); }});
    }

    // Replaced by every showSuperPrize. The timer's step reads this field when it runs, so it
    // starts the current queue and not one already disposed.
    Ref<RunnableQueue> _superPrize;
    Timer _superPrizeCycle;
    Ref<FlyingDropLayer> _drops;
    Ref<OfferCostReplaceBossChestAddGraphicsBossChestController> _sale =
        make<OfferCostReplaceBossChestAddGraphicsBossChestController>();
};

// The reward window

class BossChestRewardFullScreenPopupClip : public PopupClipBase {
public:
    Child<BossChestBackground> bg{this, "bg"};
    // Only its height is used: the entries hang on the popup's own _row, which is centred across
    // the screen.
    Child<GuiClipContainer> reward_list_container{this, "reward_list_container"};
    Child<GuiAnimation> chest_animation{this, "chest_animation"};
    Child<CostButton> cost_button_more{this, "cost_button_more"};
    Child<ClipLabel> tf_open_pack{this, "tf_open_pack"};
    Child<RewardDialogRibbonHeader> ribbon{this, "ribbon"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

/// An entry of the reward row, which counts the icons that land on it.
struct RewardEntry {
    Ref<InventoryItemRenderer> tile;
    // Holds the count shown so far and not the amount won: it starts at 0 and grows with every
    // icon that lands.
    Ref<InventoryItem> shown;
    // The fixed middle of the tile, around which placeAt scales it.
    Point centre;
};

// The view of the reward window. One instance can play many openings: startOpening runs from build
// and again on every signal_refill, each time replacing the flying layer, the entries and the
// stacks.
class BossChestRewardPopup
    : public AssetPopup<BossChestRewardFullScreenPopupClip, BossChestRewardPopupMediator> {
public:
    static constexpr double ENTRY_SIZE = 80;
    // An unscaled tile counts as 96 across, so 80 / 96, about 0.83, brings it to ENTRY_SIZE.
    static constexpr double ENTRY_SCALE = ENTRY_SIZE / 96;
    static constexpr double ENTRY_GAP = 8;

    explicit BossChestRewardPopup(BossChestRewardPopupMediator* owner)
        : AssetPopup(owner, ASSET, "boss_chest_reward_popup", "bossChestReward") {}

    bool hidesStage() const override { return clip && clip->bg->hidesScreenUnder(*this); }

    // The timer and the flying layer both call back into this popup, so they go before the base
    // class takes the window down.
    void dispose() override {
        _reveal.stop();
        dropLayer();
        if (clip)
            GameModel::player().specialOffer->signal_updated.removeAll(this);
        AssetPopup::dispose();
    }

private:
    void build() override {
        placeOnScreen();
        // Made once and kept through all openings; startOpening puts it into the window and
        // setReward fills it.
        _row = make<Sprite>();
        // The row is centred across the screen at the height of its place.
        _rowCentre = {FullScreenPopupParams().baseWidth / 2.0,
                      clip->reward_list_container->graphics()->y() + ENTRY_SIZE / 2};
        clip->ribbon->tf_header->setText(translate("UI_OUTLAND_CHEST_TITLE"));
        clip->tf_open_pack->setText(translate("UI_DIALOG_ARTIFACT_CHEST_REWARD_MORE"));
        clip->button_ok->initialize(translate("UI_POPUP_CHEST_REWARD_OK"), {this, &PopupBase::close});
        clip->button_ok->graphics()->setVisible(false);
        clip->cost_button_more->signal_click.add(mediator.get(),
                                                 &BossChestRewardPopupMediator::action_buyMore);
        // Each time the animation ends it jumps back to the idle part, so the opening plays once
        // and its tail repeats.
        clip->chest_animation->signal_completed.add(
            this, [this] { clip->chest_animation->gotoAndPlay(IDLE_FRAME); });
        mediator->signal_refill.add(this, [this] { startOpening(REOPEN_FRAME); });
        // An offer that starts or ends while the window is open changes the price of another
        // chest.
        GameModel::player().specialOffer->signal_updated.add(
            this, [this] { showCost(*clip->cost_button_more, mediator->reBuyCost()); });
        startOpening(0);
    }

    void placeOnScreen() override { placeHall(*clip, takeFullScreen()); }

    /// One opening: a new layer, the row of its reward, the icons launched, the chest from that frame.
    void startOpening(int fromFrame) {
        dropLayer();
        _layer = make<ArtifactFlyingDropLayer>();
        _layer->simplifiedAnimation = true;
        _layer->signal_item().add(this, &BossChestRewardPopup::showDropItem);
        _layer->complete().add(this, &BossChestRewardPopup::reveal);
        // The order of adding sets what lies on top. The row and the close button are added again
        // at every opening, since the new layer would otherwise cover them.
        addChild(_layer->graphics());
        addChild(_layer->overlay());
        addChild(_row);
        addChild(clip->button_close->graphics());
        // Has to follow the adding of _row and precede the launches: dropItem finds its target by
        // measuring, in this window's coordinates, the tiles made here.
        setReward();
        for (size_t n = 0; n < _stacks.size(); ++n)
            dropItem(*_stacks[n], static_cast<int>(n));
        showCost(*clip->cost_button_more, mediator->reBuyCost());
        setRevealed(false);
        clip->chest_animation->gotoAndPlay(fromFrame);
        // A new opening cancels the reveal of the one before.
        _reveal.start(BossChestRewardPopupMediator::REOPEN_TIMEOUT, {this, &BossChestRewardPopup::reveal});
    }

    // Graphics and overlay were added to the window separately, so both are taken out. Clearing
    // the field lets startOpening and dispose call this whether or not a layer exists.
    void dropLayer() {
        if (!_layer)
            return;
        _layer->graphics()->removeFromParent();
        _layer->overlay()->removeFromParent();
        _layer->dispose();
        _layer = nullptr;
    }

    void setReward() {
        _row->removeChildren(true);
        _entries.clear();
        // Splitting changes the number of icons but not the sum of their amounts, so the counts in
        // the row end at the merged totals.
        _stacks = BossChestRewardPopupMediator::splitAndShuffle(mediator->stacks());
        const std::vector<Ref<InventoryItem>>& merged = mediator->merged();
        // Three entries take 3 * 88 - 8 = 256. Around a centre of 500 their middles fall at 412,
        // 500 and 588. An empty reward gives -8, which is not used because the loop does not run.
        const double width = merged.size() * (ENTRY_SIZE + ENTRY_GAP) - ENTRY_GAP;
        for (size_t n = 0; n < merged.size(); ++n) {
            RewardEntry entry{
                popupTheme().create<InventoryItemRenderer>("inventory_tile"),
                withAmount(*merged[n], 0),
                {_rowCentre.x - width / 2 + n * (ENTRY_SIZE + ENTRY_GAP) + ENTRY_SIZE / 2, _rowCentre.y}};
            entry.tile->setData(entry.shown);
            DisplayObject* view = entry.tile->graphics();
            placeAt(*view, entry.centre, ENTRY_SCALE);
            // Shown by showDropItem when the first icon for this entry lands.
            view->setVisible(false);
            _row->addChild(view);
            _entries.push_back(std::move(entry));
        }
    }

    // The pointer leads into _entries and holds until setReward clears them. It is null when no
    // entry matches, and both callers then pass the item over.
    const RewardEntry* entryOf(const InventoryItem& item) const {
        const auto found = std::find_if(_entries.rbegin(), _entries.rend(), [&](const RewardEntry& entry) {
            return sameItem(*entry.shown, item);
        });
        return found == _entries.rend() ? nullptr : &*found;
    }

    void dropItem(const InventoryItem& item, int index) {
        const RewardEntry* entry = entryOf(item);
        if (!entry)
            return;
        const Rect target = entry->tile->graphics()->getBounds(this);
        // The integer division sends the icons off in groups of ten, 0.1 apart, with a slight
        // stagger inside each group. Icon 0 has a delay of 1.8 and icon 23 has 1.8 + 0.0135 + 0.2
        // = 2.0135; later icons also fly a little longer.
        const double delay = 1.8 + 0.0045 * (index % 10) + 0.1 * (index / 10);
        const double flight = 0.3 + 0.0025 * index;
        // The starting points are spread over a width of 50 around the middle of the screen, so
        // that the icons do not leave from a single point.
        _layer->addChestItem(FullScreenPopupParams().baseWidth / 2.0 + (randomUnit() - 0.5) * 50, LAUNCH_Y,
                             withAmount(item, item.amount()), target.x + target.width / 2,
                             target.y + target.height / 2, delay, flight, target.width / ENTRY_BASE_SIZE);
    }

    // Runs for each icon the layer reports. If 10 of an item fly as 7 and 3 and the 7 lands first,
    // the tile appears with 7 and then reads 10.
    void showDropItem(InventoryItem& item) {
        const RewardEntry* entry = entryOf(item);
        if (!entry)
            return;
        DisplayObject* view = entry->tile->graphics();
        view->setVisible(true);
        entry->shown->setAmount(entry->shown->amount() + item.amount());
        entry->tile->setData(entry->shown);
        push(*view, entry->centre);
    }

    // The size works out as 96 * scale. At rest that is 80, so the corner lies 40 from the centre;
    // at the peak of the bump it is 89.6 and the corner lies 44.8 away. Moving the corner with the
    // scale is what keeps the centre still.
    static void placeAt(DisplayObject& view, Point centre, double scale) {
        const double size = ENTRY_SIZE * scale / ENTRY_SCALE;
        view.setScale(scale);
        view.setPosition(centre.x - size / 2, centre.y - size / 2);
    }

    /// The tile's bump as an icon lands on it.
    static void push(DisplayObject& view, Point centre) {
        // Icons may land on one tile faster than a bump lasts. Dropping the running tween keeps
        // two of them from setting the scale at once, and the new one ends at the resting scale
        // wherever the old one was cut off.
        animationClock().removeTweens(&view);
        tween(&view, 0.15)->animate(ENTRY_SCALE * 1.12, ENTRY_SCALE, [&view, centre](double scale) {
            placeAt(view, centre, scale);
        });
    }

    // Reached either when the layer completes or when the timer runs out, whichever comes first.
    // It stops the timer and detaches the layer's signal, so the later of the two does not reveal
    // again.
    void reveal() {
        _reveal.stop();
        if (_layer)
            _layer->complete().removeAll(this);
        setRevealed(true);
    }

    // While an opening plays, the button for another chest is hidden and deaf to touches. The
    // close button is left out of this, so the window can be closed midway.
    void setRevealed(bool revealed) {
        clip->cost_button_more->graphics()->setVisible(revealed);
        clip->cost_button_more->graphics()->setTouchable(revealed);
        clip->tf_open_pack->setVisible(revealed);
        clip->ribbon->graphics()->setVisible(revealed);
    }

    Ref<ArtifactFlyingDropLayer> _layer;
    Ref<Sprite> _row;
    Point _rowCentre;
    std::vector<RewardEntry> _entries;
    // The split and shuffled stacks of the current opening, from which the icons are launched in
    // order.
    std::vector<Ref<InventoryItem>> _stacks;
    Timer _reveal;
};

} // namespace

// The chest window

BossChestPopupMediator::BossChestPopupMediator(Player& player, PlayerBossEntry& boss)
    : PopupMediator(player), _boss(&boss) {
    boss.signal_chestOpened.add(this, &BossChestPopupMediator::onOpened);
    // The entry and the player's boss data can both change which buttons apply, so both are passed
    // on as the one signal that updateButtons listens to.
    boss.signal_update.add(this, [this] { signal_update.dispatch(); });
    player.boss->chestUpdate.add(this, [this] { signal_update.dispatch(); });
}

// Handles the answer to an opening. A command without a reward is treated as an empty reward, so
// the reward window still appears or is refilled.
void BossChestPopupMediator::onOpened(CommandBossOpenChest& command) {
    // The reward window is refilled while it stays open.
    const RewardData reward = command.reward().value_or(RewardData());
    // The closure holds a Ref to this mediator, so the price can be asked for as long as the
    // reward window keeps the closure. The amount is copied because _reopenAmount changes with the
    // next opening. The price is worked out at each call, which lets it follow a sale.
    auto reBuyCost = [chest = Ref<BossChestPopupMediator>(this), amount = _reopenAmount] {
        return chest->cost(amount);
    };
    // A reward window that has been closed is disposed and cannot be refilled, so a new one is
    // made and its reOpen is wired afresh.
    if (BossChestRewardPopupMediator* window = _rewardWindow.get(); window && !window->disposed()) {
        window->reopen(reward, std::move(reBuyCost));
    } else {
        const auto opened = make<BossChestRewardPopupMediator>(player, reward, std::move(reBuyCost), type());
        opened->reOpen.add(this, &BossChestPopupMediator::action_reopen);
        _rewardWindow = opened;
        opened->open(stashParams());
    }
    signal_opened.dispatch(command);
}

// Takes either a boss entry or the id of a coin. For a coin it looks among today's bosses for one
// whose chest may be opened and whose type uses that coin, and failing that takes the last of
// today's bosses if its chest may be opened. If no boss is found, or it has no type, no window
// opens.
NavigateExecutor BossChestPopupMediator::getExecutor() {
    return [](const Navigation& request) {
        Player& player = GameModel::player();
        PlayerBossEntry* boss = nullptr;
        if (const auto* entry = request.dataAs<Ref<PlayerBossEntry>>()) {
            boss = entry->get();
        } else if (const auto* coinId = request.dataAs<int>()) {
            const std::vector<PlayerBossEntry*>& today = player.boss->getTodayBosses();
            const auto matches = std::ranges::find_if(today, [&](const PlayerBossEntry* entry) {
                return entry->mayOpenChest() && entry->type() && entry->type()->coinId == *coinId;
            });
            if (matches != today.end())
                boss = *matches;
            else if (!today.empty() && today.back()->mayOpenChest())
                boss = today.back();
        }
        // The window's statistics are not told what led to it.
        if (boss && boss->type())
            make<BossChestPopupMediator>(player, *boss)->open();
    };
}

// The entry has to have a type, as the pointer is followed without a test. The executor checks
// this before it makes the mediator, and other callers have to do the same.
const BossTypeDescription& BossChestPopupMediator::type() const {
    return *_boss->type();
}

// The rule keys its rewards by the boss type's id as text, so type 3 reads the entry "3".
const std::vector<LootBoxDropItemDescription>& BossChestPopupMediator::drops() const {
    return dropsOf(lootBoxOf(chestRule()["reward"][std::to_string(type().id)]));
}

// Unlike the drops, this does not depend on the boss type: all bosses share one list.
const std::vector<LootBoxDropItemDescription>& BossChestPopupMediator::superPrize() const {
    return dropsOf(lootBoxOf(chestRule()["superPrize"]["reward"]));
}

// A prize without a hero bundle is kept as it is. A bundle is kept when the player has its hero
// and the skin is still at level 0, and it is then shown as the skin. A bundle for a hero the
// player lacks is left out, so the result can be empty while superPrize is not.
std::vector<Ref<InventoryItem>> BossChestPopupMediator::superPrizeItems() const {
    std::vector<Ref<InventoryItem>> items;
    for (const LootBoxDropItemDescription& drop : superPrize()) {
        const Ref<InventoryItem> item = shownItem(drop);
        if (!item)
            continue;
        if (drop.reward.bundleHeroReward.empty()) {
            items.push_back(item);
            continue;
        }
        // A skin is worth showing only for a hero who has it not.
        const BundleHeroReward& bundle = *drop.reward.bundleHeroReward.front();
        const PlayerHeroEntry* hero = bundle.hero ? player.heroes->getById(bundle.hero->id) : nullptr;
        if (hero && bundle.skin && hero->skinData().getSkinLevelByID(bundle.skin->id) == 0)
            items.push_back(make<InventoryFragmentSkinItem>(bundle.skin, item->amount()));
    }
    return items;
}

// What a running boss chest sale charges, as the command does.
Ref<InventoryItem> BossChestPopupMediator::cost(int amount) const {
    return bossChestCost(amount).outputDisplayFirst();
}

// A cost that no offer has replaced carries the offer id 0.
bool BossChestPopupMediator::onSale(int amount) const {
    return bossChestCost(amount).offerId() != 0;
}

bool BossChestPopupMediator::hasFreeChest() const {
    return player.boss->hasFreeChest(type().id);
}

// Reaching the threshold is enough: with a rule of 500, a player who has spent 500 sees the pack
// of a hundred and one who has spent 499 does not.
bool BossChestPopupMediator::x100Available() const {
    return player.boss->starmoneySpent() >= chestRule()["packX100UnlockStarmoney"].asInt();
}

Ref<PopupBase> BossChestPopupMediator::createPopup() {
    return make<BossChestPopup>(this);
}

Ref<ResourcePanelValueObjectGroup> BossChestPopupMediator::resourcePanelList() {
    Ref<ResourcePanelValueObjectGroup> panels = resourcePanels({Panel::Starmoney});
    panels->require_item(DataStorage::coin().getByIdent("boss"));
    panels->require_item(DataStorage::coin().getById(type().coinId));
    return panels;
}

void BossChestPopupMediator::dispose() {
    // With this empty, a reOpen that still arrives after disposal finds nothing to repeat.
    _reopen = nullptr;
    signal_opened.clear();
    signal_update.clear();
    PopupMediator::dispose();
}

void BossChestPopupMediator::action_open(int amount, bool free) {
    // Two taps can land before the opening leaves and locks the screen; a second one would be paid again.
    if (_opening && !_opening->isAnswered())
        return;
    // Set before the command is sent, because onOpened reads it to price the next chest when the
    // answer comes.
    _reopenAmount = amount;
    _opening = core().commandManager->boss->bossOpenChest(*_boss, amount, free);
    // A paid ten is recorded as "open_10" and a free single as "open_1_free".
    stashClick(concat("open_", amount, free ? "_free" : ""));
    // The free chest is followed by a paid one.
    _reopen = [this, amount] { action_open(amount, false); };
}

// Goes through action_open again, so the guard against a second command while one is unanswered
// covers repeats too.
void BossChestPopupMediator::action_reopen() {
    if (_reopen)
        _reopen();
}

// The reward window

BossChestRewardPopupMediator::BossChestRewardPopupMediator(Player& player, const RewardData& reward,
                                                           ReBuyCost reBuyCost,
                                                           const BossTypeDescription& bossType)
    : PopupMediator(player), _bossType(bossType) {
    take(reward, std::move(reBuyCost));
}

std::vector<Ref<InventoryItem>> BossChestRewardPopupMediator::makeStacks(const RewardData& reward) {
    std::vector<Ref<InventoryItem>> stacks;
    for (const Ref<InventoryItem>& item : reward.outputDisplay()) {
        // A bundle's skin is what the player gets, not its hero; it flies in one piece.
        const auto* bundled = dynamic_cast<const BundleRewardHeroInventoryItem*>(item.get());
        // A bundle without a skin goes on below and is stacked like any other item.
        if (const SkinDescription* skin = bundled ? bundled->bundleHeroReward()->skin : nullptr) {
            stacks.push_back(make<InventoryFragmentSkinItem>(skin, item->amount()));
            continue;
        }
        // Gold comes by the ten thousand: its icons carry more, so that no item flies as more than ten.
        // Counted wide: an answer may name an amount so near the largest int that rounding up would wrap.
        const auto share = static_cast<int>((int64_t(item->amount()) + MAX_STACKS - 1) / MAX_STACKS);
        // With the ten and the ten thousand named above, 25,000 gold has a share of 2,500, so
        // stacks carry 10,000, 10,000 and 5,000. For 250,000 the share of 25,000 is the larger and
        // gives exactly ten stacks. An amount of 0 gives none.
        const int carried = std::max(COIN_COUNT, share);
        for (int left = item->amount(); left > 0; left -= carried)
            stacks.push_back(withAmount(*item, std::min(left, carried)));
    }
    return stacks;
}

std::vector<Ref<InventoryItem>>
BossChestRewardPopupMediator::mergeStacks(const std::vector<Ref<InventoryItem>>& stacks) {
    // Entries keep the order in which their items first appear. The first stack of each is copied,
    // because the sums are written into the entry and would otherwise alter the stack.
    std::vector<Ref<InventoryItem>> merged;
    for (const Ref<InventoryItem>& stack : stacks) {
        const auto same = std::ranges::find_if(
            merged, [&](const Ref<InventoryItem>& entry) { return sameItem(*entry, *stack); });
        if (same == merged.end())
            merged.push_back(withAmount(*stack, stack->amount()));
        else
            (*same)->setAmount((*same)->amount() + stack->amount());
    }
    return merged;
}

std::vector<Ref<InventoryItem>>
BossChestRewardPopupMediator::splitAndShuffle(std::vector<Ref<InventoryItem>> stacks) {
    // Walks down from the original last index, so the parts appended at the end are not split
    // again and the number of stacks at most doubles. The form of the condition also covers an
    // empty list.
    for (size_t n = stacks.size(); n-- > 0;) {
        const int amount = stacks[n]->amount();
        if (amount < 2)
            continue;
        // The part lies between 1 and amount - 1, so neither half is empty. For 10 and a draw of
        // 0.25 it is 1 + 2 = 3, leaving 7; for 2 it is 1 whatever the draw.
        const int part = std::min(amount - 1, 1 + toInt32(randomUnit() * (amount - 1)));
        stacks[n] = withAmount(*stacks[n], amount - part);
        stacks.push_back(withAmount(*stacks[n], part));
    }
    shuffleVector(stacks);
    return stacks;
}

// The merged entries are made from the stacks and not from the reward, so every icon has an entry
// to land on. The stacks are kept whole here, and the popup splits a copy for each opening.
void BossChestRewardPopupMediator::take(const RewardData& reward, ReBuyCost reBuyCost) {
    _stacks = makeStacks(reward);
    _merged = mergeStacks(_stacks);
    _reBuyCost = std::move(reBuyCost);
}

// Everything is replaced before the signal goes out, because the popup's handler reads the stacks,
// the entries and the price at once.
void BossChestRewardPopupMediator::reopen(const RewardData& reward, ReBuyCost reBuyCost) {
    take(reward, std::move(reBuyCost));
    signal_refill.dispatch();
}

Ref<PopupBase> BossChestRewardPopupMediator::createPopup() {
    return make<BossChestRewardPopup>(this);
}

// The same balances as in the chest window, so they stay in view while the reward is shown.
Ref<ResourcePanelValueObjectGroup> BossChestRewardPopupMediator::resourcePanelList() {
    Ref<ResourcePanelValueObjectGroup> panels = resourcePanels({Panel::Starmoney});
    panels->require_item(DataStorage::coin().getByIdent("boss"));
    panels->require_item(DataStorage::coin().getById(_bossType.coinId));
    return panels;
}

void BossChestRewardPopupMediator::dispose() {
    reOpen.clear();
    signal_refill.clear();
    PopupMediator::dispose();
}

// Sends no command itself: the chest mediator behind reOpen knows which boss and amount to repeat.
void BossChestRewardPopupMediator::action_buyMore() {
    stashClick("buy_more");
    reOpen.dispatch();
}

} // namespace velmora
