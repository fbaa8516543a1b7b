/*
 * Takes a loot-box offer from its shop window to the opened drop. The executor finds a fitting
 * offer and opens the shop popup, whose buy entries go through LootBoxShopPurchase to the offer
 * service. A success there opens the second popup, which plays the box, flies the items into their
 * tiles and then offers the same entries again, so further rounds stay in that window. Each popup
 * has its own purchase object, hears the outcome through its signals and holds the offer weakly.
 * The shop also keeps track of the windows it opened and closes them together with itself when the
 * offer's time is up.
 */
#include "features/offers/ui/loot_box_shop_popups.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "base/translate.h"
#include "clip/gui/gui_animation.h"
#include "clip/gui/gui_elements.h"
#include "display/tween.h"
#include "features/boss/ui/flying_drops.h"
#include "features/chests/model/loot_box.h"
#include "features/inventory/ui/items_list_popup.h"
#include "features/offers/model/loot_box_shop.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/offer_library.h"
#include "game/offers/offer_manager.h"
#include "game/offers/offer_models.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/resource_panel_model.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_holder.h"
#include "game/ui/tiles/item_tiles.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace velmora {

using Translate::translate;

namespace {

// A fraction of the received items, despite its name: 0.5 stands for half of them.
constexpr double START_PROGRESS_PERCENT = 0.5;
constexpr double FADE_IN_SECONDS = 1.2;
/// The opening's tiles stand in rows of this many.
constexpr size_t TILES_IN_ROW = 5;
constexpr const char* DROP_LIST_WINDOW = "getDropByBox";

// The executor opens no shop when this gives null, which lets the windows below use the result
// without asking.
RsxGameAsset* shopAsset() {
    return AssetStorage::rsx().getByName(LootBoxShopWindows::ASSET);
}

Ref<ResourcePanelValueObjectGroup> gemPanel() {
    const auto panels = make<ResourcePanelValueObjectGroup>(GameModel::player());
    panels->require_item(DataStorage::pseudo().STARMONEY);
    return panels;
}

class ActionClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> label{this, "label"};
    Child<CostButton> button{this, "button"};
};

/// The buy entries of a shop: one per item, by id.
class SpecialOfferLootBoxShopActionsView : public Object {
public:
    Signal<const SpecialOfferLootBoxShopItem&> click;

    SpecialOfferLootBoxShopActionsView(const Children<ActionClip>& slots,
                                       std::vector<SpecialOfferLootBoxShopItem> items)
        : _items(std::move(items)) {
        // The list is sorted before the slots are filled, because the click handlers keep an index
        // into it. It must not be reordered or shortened afterwards, or a button would buy another
        // item than its label says.
        std::ranges::sort(_items, {}, &SpecialOfferLootBoxShopItem::id);
        slots.showFirst(_items.size(), [&](ActionClip& slot, size_t index) {
            const SpecialOfferLootBoxShopItem& item = _items[index];
            slot.label->setText(Translate::translateArgs("UI_BUY_X", item.lootBoxCount));
            // An item whose cost has nothing to display leaves the button's price as the clip set
            // it.
            if (const Ref<InventoryItem> cost = item.cost.outputDisplayFirst())
                slot.button->setCost(*cost);
            slot.button->signal_click.add(this, [this, index] { click.dispatch(_items[index]); });
            _buttons.push_back(slot.button.get());
        });
    }

    // The list holds the buttons of the filled slots alone, so the slots without an item stay as
    // showFirst left them.
    void setVisible(bool visible) {
        for (const Ref<CostButton>& button : _buttons)
            button->graphics()->setVisible(visible);
    }

private:
    std::vector<SpecialOfferLootBoxShopItem> _items;
    std::vector<Ref<CostButton>> _buttons;
};

class LootBoxPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> title_tf{this, "title_tf"};
    Child<ClipLabel> drop_list_tf{this, "drop_list_tf"};
    Children<ActionClip> action{this, "action"};
    Children<PlayerInventoryItemTile> item{this, "item"};
    Child<ClipButtonLabeled> info_button{this, "info_button"};
};

class LootBoxPopupUiClip : public GuiClipNestedContainer {
public:
    Children<ActionClip> action{this, "action"};
};

/// The box of the opening window. It rests closed until it is opened, and each opening plays once.
class LootBoxAnimClip : public GuiAnimation {
public:
    // Another name for the animation's own completion signal, not a second signal: removing
    // handlers here removes them there.
    Signal<>& openingComplete = signal_completed;

    void setNode(const Node& node) override {
        GuiAnimation::setNode(node);
        // The base has to take the node first; only then is there a frame to rest on.
        gotoAndStop(0);
    }

    void open() { playOnce(); }
};

// The flights start where source_placer stands, are drawn inside drop_layer and end at the reward
// tiles, which stay hidden until their item lands.
class LootBoxOpeningPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> title_tf{this, "title_tf"};
    Child<LootBoxPopupUiClip> ui{this, "ui"};
    Child<LootBoxAnimClip> box{this, "box"};
    Children<PlayerInventoryItemTile> reward{this, "reward"};
    Child<GuiClipScale9Image> reward_bg{this, "reward_bg"};
    Child<ClipLabel> tf_item_name{this, "tf_item_name"};
    Child<GuiClipContainer> source_placer{this, "source_placer"};
    Child<GuiClipContainer> drop_layer{this, "drop_layer"};
};

/// Buys an offer's shop items through the offer service, which runs one such purchase at a time.
class LootBoxShopPurchase : public Object {
public:
    Signal<const InventoryItemList&> signal_success;
    /// The purchase was refused or failed; nothing changed.
    Signal<> signal_failure;

    explicit LootBoxShopPurchase(SpecialOfferModel& offer) : _offer(&offer) {}

    /// Tells whether the purchase went out.
    bool buy(const SpecialOfferLootBoxShopItem& item) {
        SpecialOffersService& service = core().events->specialOffer->service();
        const auto action = Ref<SpecialOfferLootBoxShopAction>(
            as<SpecialOfferLootBoxShopAction>(service.getAction(OfferTypes::LOOT_BOX_SHOP()).get()));
        // The cast gives null when the service's action is of another class, and the weak
        // reference gives null once the offer is gone; in both cases nothing is sent.
        if (!action || !_offer)
            return false;
        action->init(_offer->desc(), item);
        // A refusal here returns before a handler is added, so neither signal follows. The caller
        // has to go by the returned false, while after true the outcome comes through one of the
        // two signals.
        if (!service.executeAction(action))
            return false;
        // The action keeps its waiters, so a waiter that held it would keep it for ever when the purchase
        // never ends, as when the client is killed; the service holds it until it is ready.
        action->ready().isReady(this, [this, raw = action.get()] {
            if (raw->success())
                signal_success.dispatch(raw->getDrop());
            else
                signal_failure.dispatch();
        });
        return true;
    }

private:
    WeakRef<SpecialOfferModel> _offer;
};

/// Plays the opening of what was bought and flies the items into the list, with the buy entries again.
class SpecialOfferLootBoxShopOpening : public AsyncPopupBase {
public:
    SpecialOfferLootBoxShopOpening(SpecialOfferModel& offer, InventoryItemList received)
        : AsyncPopupBase(LootBoxShopWindows::ASSET, nullptr, true, "lootBoxOpening"),
          _offer(&offer),
          _received(std::move(received)),
          _purchase(make<LootBoxShopPurchase>(offer)) {
        setBgData({shopAsset(), "bg_clip"});
        // A further purchase reuses this window. The new items have to be stored before resetDrop,
        // which reads their number and data, and the box plays last, since its end starts the
        // flights. The clip is there by then, because the buy entries that lead here are made
        // after it.
        _purchase->signal_success.add(this, [this](const InventoryItemList& items) {
            _received = items;
            resetDrop();
            _clip->box->open();
        });
        // The entries were hidden when the purchase went out, and without an opening no landing
        // would bring them back.
        _purchase->signal_failure.add(this, [this] { _actions->setVisible(true); });
    }

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override { return gemPanel(); }

    void dispose() override {
        // The window can be closed before its asset has loaded, so the clip and the layer may
        // still be null.
        if (_clip)
            _clip->box->openingComplete.removeAll(this);
        // The fades run on a shared clock, which does not stop with this window, so they are taken
        // off while their targets still exist.
        for (DisplayObject* faded : fading())
            animationClock().removeTweens(faded);
        if (_layer)
            _layer->dispose();
        AsyncPopupBase::dispose();
    }

private:
    void onAssetLoaded() override {
        _clip = setupClip<LootBoxOpeningPopupClip>("dialog_loot_box_opening");
        _layer = make<ArtifactFlyingDropLayer>();
        _layer->simplifiedAnimation = true;
        _clip->drop_layer->container()->addChild(_layer->graphics());
        _clip->drop_layer->container()->addChild(_layer->overlay());
        _layer->signal_item().add(this, &SpecialOfferLootBoxShopOpening::onLanded);
        // The entries return when the layer reports that the flights are complete, so a new
        // purchase cannot replace the items while some are still in the air.
        _layer->complete().add(this, [this] { _actions->setVisible(true); });
        _clip->title_tf->setText(translate("UI_POPUP_CHEST_REWARD"));
        _actions =
            make<SpecialOfferLootBoxShopActionsView>(_clip->ui->action, lootBoxShopItems(_offer->desc()));
        _actions->click.add(this, [this](const SpecialOfferLootBoxShopItem& item) {
            // The entries are hidden only if the purchase went out; after a refusal no signal
            // would come to show them again.
            if (_purchase->buy(item))
                _actions->setVisible(false);
        });
        // Needs the clip and the buy entries made above, and has to come before the box opens, as
        // it hides the tiles that the flights will uncover.
        resetDrop();
        _clip->box->openingComplete.add(this, &SpecialOfferLootBoxShopOpening::fly);
        _clip->box->open();
    }

    /// The list's background and a lone item's name fade with the interface; its tiles stay out of it, as
    /// each shows on landing.
    std::vector<DisplayObject*> fading() const {
        // The list is empty before the clip exists, so dispose can walk through it at any time.
        if (!_clip)
            return {};
        return {_clip->ui->graphics(), _clip->reward_bg->graphics(), _clip->tf_item_name->graphics()};
    }

    void resetDrop() {
        _actions->setVisible(false);
        _landed = 0;
        // The interface starts to fade in with the landing after this many. Of seven items, 7 *
        // 0.5 is cut to 3 and the fourth landing starts it; a single item gives 0, so its own
        // landing does.
        _startIndex = static_cast<int>(static_cast<double>(_received.size()) * START_PROGRESS_PERCENT);
        _landedItems.clear();
        for (size_t index = 0; index < _clip->reward.size(); ++index) {
            PlayerInventoryItemTile& tile = *_clip->reward[index];
            // Every tile is hidden, including those that the new drop does not fill: after a
            // larger drop they still hold old items.
            tile.graphics()->setVisible(false);
            if (index < _received.size())
                tile.setData(*_received[index]);
        }
        // The tiles are put in place while hidden, because fly later measures where they stand.
        placeTiles();
        // A lone item is named, as a chest's one reward is; a handful is left to the tiles' own hints.
        _clip->tf_item_name->setText(_received.size() == 1 ? _received.front()->name() : "");
        for (DisplayObject* faded : fading()) {
            // A fade left over from the last opening would raise the alpha again after it is set
            // to 0, so it is removed first.
            animationClock().removeTweens(faded);
            faded->setAlpha(0);
        }
    }

    /// What came stands centred in its rows, and a single row in the middle of the list's two.
    void placeTiles() {
        const Children<PlayerInventoryItemTile>& tiles = _clip->reward;
        // With no tile beyond the first row there is no second row to measure, and the tiles stay
        // where the layout put them.
        if (tiles.size() <= TILES_IN_ROW)
            return;
        // The layout's places are noted once, before a tile is moved. Later rounds count from them
        // and not from the tiles' present places, so the shifts of several openings do not add up.
        if (_homes.empty()) {
            for (const Ref<PlayerInventoryItemTile>& tile : tiles)
                _homes.emplace_back(tile->graphics()->x(), tile->graphics()->y());
            const DisplayObject& first = *tiles[0]->graphics();
            _rowStep = tiles[TILES_IN_ROW]->graphics()->getBounds(first.parent()).y - first.y();
        }
        const double step = _homes[1].first - _homes[0].first;
        const size_t shown = std::min(_received.size(), tiles.size());
        for (size_t index = 0; index < tiles.size(); ++index) {
            const size_t rowStart = index / TILES_IN_ROW * TILES_IN_ROW;
            // With ten tiles and seven items, the first row holds min(5, 7) = 5 and the second
            // min(5, 7 - 5) = 2. The comparison comes before the subtraction because the sizes are
            // unsigned and would wrap around. A row that gets nothing counts as full and so is not
            // shifted.
            const size_t inRow = shown > rowStart ? std::min(TILES_IN_ROW, shown - rowStart) : TILES_IN_ROW;
            const auto [x, y] = _homes[index];
            DisplayObject& tile = *tiles[index]->graphics();
            // Two items in a row of five move right by (5 - 2) / 2 = 1.5 steps, which centres
            // them.
            tile.setX(x + static_cast<double>(TILES_IN_ROW - inRow) * step / 2);
            // Up to five items make a single row, which moves down by half the distance between
            // the rows; from six on, both rows keep their height.
            tile.setY(y + (shown <= TILES_IN_ROW ? _rowStep / 2 : 0));
        }
    }

    /// Once the box has opened, each item flies from it to its place in the list.
    void fly() {
        // Nothing to land: the buttons come back at once.
        if (_received.empty()) {
            // The fade normally starts from a landing, and an empty drop has none.
            fadeIn();
            _actions->setVisible(true);
            return;
        }
        const DisplayObject& source = *_clip->source_placer->graphics();
        const DisplayObject& layer = *_layer->graphics();
        for (size_t index = 0; index < _received.size() && index < _clip->reward.size(); ++index) {
            DisplayObject& tile = *_clip->reward[index]->graphics();
            // Start and target are both measured in the layer's coordinates, since that is where
            // the flight is drawn; the tile and the source have other parents.
            const Rect bounds = tile.getBounds(&layer);
            const Rect from = source.getBounds(&layer);
            _layer->addChestItem(from.x, from.y, _received[index], bounds.x, bounds.y, 0,
                                 0.2 + 0.05 * static_cast<double>(index), bounds.width / 84);
        }
    }

    void onLanded(InventoryItem& item) {
        // Items are matched by address and not by kind, so two separate stacks of the same item
        // uncover a tile each.
        const auto found = std::ranges::find_if(_received, [&](const Ref<InventoryItem>& held) {
            return held.get() == &item && !_landedItems.contains(&item);
        });
        if (found != _received.end()) {
            _landedItems.insert(&item);
            const auto index = static_cast<size_t>(found - _received.begin());
            if (index < _clip->reward.size())
                _clip->reward[index]->graphics()->setVisible(true);
        }
        // The value -1 notes that the fade has begun. Of four items the start index is 2: the
        // third landing starts the fade and sets -1, and the fourth, though 4 is greater than -1,
        // is stopped by the second test.
        if (++_landed > _startIndex && _startIndex != -1) {
            _startIndex = -1;
            fadeIn();
        }
    }

    // Raises what resetDrop made transparent; without it the list's background, the item's name
    // and the buy entries would stay invisible even when set visible.
    void fadeIn() {
        for (DisplayObject* faded : fading())
            tween(faded, FADE_IN_SECONDS)->fadeTo(1);
    }

    WeakRef<SpecialOfferModel> _offer;
    InventoryItemList _received;
    Ref<LootBoxShopPurchase> _purchase;
    Ref<LootBoxOpeningPopupClip> _clip;
    Ref<ArtifactFlyingDropLayer> _layer;
    Ref<SpecialOfferLootBoxShopActionsView> _actions;
    // Holds addresses, not items, so it is cleared for each new drop, whose objects may reuse old
    // addresses.
    std::set<const InventoryItem*> _landedItems;
    /// Where the layout put each tile, and how far below the first row it put the second.
    std::vector<std::pair<double, double>> _homes;
    double _rowStep = 0;
    int _landed = 0;
    int _startIndex = 0;
};

/// The shop of a loot-box offer: its buy entries, a preview of the drop that keeps changing, the drop list.
class SpecialOfferLootBoxShopPopup : public AsyncPopupBase {
public:
    explicit SpecialOfferLootBoxShopPopup(SpecialOfferModel& offer)
        : AsyncPopupBase(LootBoxShopWindows::ASSET, nullptr, true, LootBoxShopWindows::WINDOW_NAME),
          _offer(&offer),
          _items(lootBoxShopItems(offer.desc())),
          _purchase(make<LootBoxShopPurchase>(offer)) {
        setBgData({shopAsset(), "bg_clip"});
        // The failure signal needs no handler here, because this window leaves its buy entries
        // visible while a purchase runs.
        _purchase->signal_success.add(this, &SpecialOfferLootBoxShopPopup::onBought);
    }

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override { return gemPanel(); }

    void dispose() override {
        // The timer is shared and outlives the window, so its handler has to go before the window
        // does.
        GameTimer::instance().oneSecTimer.removeAll(this);
        if (_preview)
            _preview->dispose();
        AsyncPopupBase::dispose();
    }

private:
    void onAssetLoaded() override {
        _clip = setupClip<LootBoxPopupClip>("dialog_loot_box_shop");
        _clip->info_button->initialize(translate("UI_DIALOG_ARTIFACT_CHEST_DROP_INFO"),
                                       {this, &SpecialOfferLootBoxShopPopup::showDropList});
        _clip->title_tf->setText(translate("UI_DIALOG_LOOT_BOX_SHOP_TITLE"));
        _clip->drop_list_tf->setText(translate("BLACKFRIDAY_LOOTBOX_CTA"));
        _actions = make<SpecialOfferLootBoxShopActionsView>(_clip->action, _items);
        // The answer of buy can be ignored: nothing was hidden that would have to come back, and a
        // click during a running purchase is turned down by the service.
        _actions->click.add(this, [this](const SpecialOfferLootBoxShopItem& item) { _purchase->buy(item); });
        showPreview();
        // The handler is added before the direct check, so that checkEnd can take it off again.
        // The direct check is needed because the offer may have ended while the asset was loading.
        GameTimer::instance().oneSecTimer.add(this, &SpecialOfferLootBoxShopPopup::checkEnd);
        checkEnd();
    }

    // The preview plays only while the window is the active one. Activation can come before the
    // asset has loaded, when there is no preview yet; showPreview therefore starts it by itself.
    void onActivate() override {
        if (_preview)
            _preview->play(true);
    }

    void onDeactivate() override {
        if (_preview)
            _preview->play(false);
    }

    // The first item's box stands for the whole shop in the preview and the drop list. Items of an
    // unknown box were left out when the list was made, so null here means an empty shop.
    const LootBoxDescription* box() const { return _items.empty() ? nullptr : _items.front().lootBox; }

    void showPreview() {
        if (!box())
            return;
        // The rewards of all the drops are added into one, without regard to their chances, so the
        // preview draws on everything the box can hold.
        RewardData whole;
        for (const LootBoxDropItemDescription& drop : *box()->drop)
            whole.add(drop.reward);
        _preview = make<InventoryItemGroupView>(
            std::vector<Ref<PlayerInventoryItemTile>>(_clip->item.begin(), _clip->item.end()),
            make<InventoryItemHolder>(whole.getOutputDisplay(false), true));
        _preview->init();
        _preview->play(true);
    }

    void showDropList() {
        if (!box())
            return;
        // The list is put together on the first request and kept, since the box's drops do not
        // change while the window is open.
        if (!_dropList) {
            // Sorting works on a copy, as the description belongs to the game's shared data and
            // must keep its order.
            std::vector<LootBoxDropItemDescription> drops = *box()->drop;
            // The rarest drops come first: chances of 5, 1 and 5 are listed as 1, 5, 5, with the
            // two equal ones in the order of the data.
            std::ranges::stable_sort(drops, {}, &LootBoxDropItemDescription::chance);
            _dropList.emplace();
            for (const LootBoxDropItemDescription& drop : drops) {
                const InventoryItemList items = drop.reward.getOutputDisplay(false);
                _dropList->insert(_dropList->end(), items.begin(), items.end());
            }
        }
        remember(openPopup<InventoryItemsListPopup>(
            stashParams(),
            InventoryItemsListPopupData{shopAsset(), "dialog_inventory_list_clip", *_dropList,
                                        translate("UI_DIALOG_LOOT_BOX_SHOP_TITLE"),
                                        translate("UI_DIALOG_LOOT_BOX_DROP_MESSAGE"),
                                        PopupBgData{shopAsset(), "dark_bg"}},
            DROP_LIST_WINDOW));
    }

    void onBought(const InventoryItemList& received) {
        // The answer can arrive after the offer has gone; then no opening is shown.
        if (SpecialOfferModel* offer = _offer.get())
            remember(openPopup<SpecialOfferLootBoxShopOpening>(stashParams(), *offer, received));
    }

    void remember(const Ref<PopupBase>& window) {
        _opened.push_back(window);
        window->closeSignal.add(this, [this](PopupBase& closed) {
            // A closed window leaves the list, so checkEnd later finds just those still open.
            std::erase_if(_opened, [&](const WeakRef<PopupBase>& held) { return held.get() == &closed; });
        });
    }

    // Runs every second and once after loading. An offer that is gone counts as ended, just as one
    // with no time left.
    void checkEnd() {
        const SpecialOfferModel* offer = _offer.get();
        if (offer && offer->timeLeft() > 0)
            return;
        // The handler goes first, so no later tick closes the windows a second time.
        GameTimer::instance().oneSecTimer.removeAll(this);
        // The loop walks over a copy, because closing a window runs the handler from remember,
        // which erases from _opened and would invalidate the iteration.
        for (const WeakRef<PopupBase>& window : std::vector(_opened))
            if (PopupBase* held = window.get())
                held->close();
        close();
    }

    WeakRef<SpecialOfferModel> _offer;
    std::vector<SpecialOfferLootBoxShopItem> _items;
    Ref<LootBoxShopPurchase> _purchase;
    Ref<LootBoxPopupClip> _clip;
    Ref<SpecialOfferLootBoxShopActionsView> _actions;
    Ref<InventoryItemGroupView> _preview;
    std::optional<InventoryItemList> _dropList;
    std::vector<WeakRef<PopupBase>> _opened;
};

// An offer of the right type whose boxes are all unknown does not count, so a shop that the
// executor opens has at least one item when it is built.
bool isLootBoxShop(const SpecialOfferModel& model) {
    return model.desc().type() == OfferType::valueOf("lootBoxShop") &&
           !lootBoxShopItems(model.desc()).empty();
}

} // namespace

NavigateExecutor LootBoxShopWindows::getExecutor() {
    return [](const Navigation& request) {
        // Without the asset neither window could be drawn, so the request ends here with no window
        // and no refusal.
        if (!shopAsset())
            return;
        SpecialOffersModel& models = core().events->specialOffer->model();
        SpecialOfferModel* offer = nullptr;
        // A request names either a group or a single offer's entry. For a group, the first active
        // offer that is a loot-box shop wins, and later ones are not looked at.
        if (const auto* group = request.dataAs<const OfferGroupType*>()) {
            for (const Ref<SpecialOfferModel>& model : models.byGroup(*group).getActiveModels())
                if (isLootBoxShop(*model)) {
                    offer = model.get();
                    break;
                }
        } else if (const auto* entry = request.dataAs<WeakRef<PlayerSpecialOfferEntry>>()) {
            // The entry is held weakly and may be gone. This path does not ask whether the offer
            // is active; if its time is up, the shop's own check closes the window once it has
            // loaded.
            if (const PlayerSpecialOfferEntry* held = entry->get();
                held && isLootBoxShop(models.byId(held->id())))
                offer = &models.byId(held->id());
        }
        // Both paths meet here: a null offer means that the request's data was of another kind or
        // that no fitting shop was found, and the refusal names what was expected.
        if (offer)
            openPopup<SpecialOfferLootBoxShopPopup>(request.source, *offer);
        else
            request.refuse("a running loot box shop, or its group");
    };
}

} // namespace velmora
