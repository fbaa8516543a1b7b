/*
 * Builds the window that tells what a gift box may hold. The mediator turns the box's description
 * into lists of items and skins, and createPopup picks one of two windows, depending on whether
 * the box names skins. Both windows share a base for the title, the closing and the list, and fill
 * themselves in onAssetLoaded. The plain window lists the drops of the loot box or, failing those,
 * the fixed reward; the other shows skins in the slots of its clip, with the fixed reward below.
 */
#include "features/new_year/ui/gift_info_popup.h"

#include "base/numbers.h"
#include "controls/layout.h"
#include "features/chests/model/loot_box.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/skins/model/skin_description.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_description.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/scrolled_list.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

namespace {

constexpr const char* ASSET = "dialog_ny_gift_info.rsx";
/// So many items fit the small window without scrolling.
constexpr size_t SMALL_LIST = 6;
constexpr double GAP = 10;

// An item without a colour counts as 0, and so comes after items whose colour has a positive id.
int rarity(const InventoryItem& entry) {
    const InventoryItemColor* color = entry.item()->color;
    return color ? color->id : 0;
}

bool isCoin(const InventoryItem& entry) {
    return entry.item()->type == InventoryItemType::COIN;
}

} // namespace

// Coins come first, then the higher rarity, then the higher id. A coin, items 10 and 12 of rarity
// 5 and item 40 without a colour end up as coin, 12, 10, 40. Each test returns only when the two
// sides differ, which keeps the comparison a strict ordering, as the sort requires; full ties keep
// their order.
void sortGiftContents(InventoryItemList& items) {
    std::ranges::stable_sort(items, [](const Ref<InventoryItem>& a, const Ref<InventoryItem>& b) {
        if (isCoin(*a) != isCoin(*b))
            return isCoin(*a);
        if (rarity(*a) != rarity(*b))
            return rarity(*a) > rarity(*b);
        return a->id() > b->id();
    });
}

NYGiftInfoPopupMediator::NYGiftInfoPopupMediator(Player& player, const NYGiftDescription& gift)
    : NYPopupMediatorBase(player), _gift(gift) {}

std::string NYGiftInfoPopupMediator::giftTitle() const {
    return _gift.name();
}

bool NYGiftInfoPopupMediator::hasSkins() const {
    return _gift.recipientRewardSkins().has_value();
}

// The ids come as text and are parsed one by one; an id that the skin storage does not know is
// left out. The result runs from the highest id down, so "12,30" gives 30 and then 12 when both
// exist. A box without skins gives an empty list.
std::vector<const SkinDescription*> NYGiftInfoPopupMediator::skins() const {
    std::vector<const SkinDescription*> found;
    for (const std::string& id : _gift.recipientRewardSkins().value_or(std::vector<std::string>{}))
        if (const SkinDescription* skin = DataStorage::skin().getSkinById(toInt32(parseNumber(id))))
            found.push_back(skin);
    std::ranges::sort(found, std::greater{}, &SkinDescription::id);
    return found;
}

// Gathers the rewards of all drops into one RewardData before making items of them, so the list
// tells what may come out, not what a single opening gives. An empty result, from a box without a
// loot box or without drops, sends the plain window to rewardItems.
InventoryItemList NYGiftInfoPopupMediator::lootBoxItems() const {
    const LootBoxDescription* box = _gift.recipientRewardLootBox();
    if (!box || !box->drop)
        return {};
    RewardData all;
    for (const LootBoxDropItemDescription& drop : *box->drop)
        all.add(drop.reward);
    InventoryItemList items = all.outputDisplay();
    sortGiftContents(items);
    return items;
}

InventoryItemList NYGiftInfoPopupMediator::rewardItems() const {
    return _gift.recipientReward() ? _gift.recipientReward()->outputDisplay() : InventoryItemList{};
}

// The click is recorded before the skin's own window is opened.
void NYGiftInfoPopupMediator::action_showSkinInfo(const SkinDescription& skin) {
    stashClick("skin");
    PopupList::instance().dialog_skin_info(skin.id);
}

/// One thing that a box may give: its tile and its name.
class NYGiftLootBoxItemClip : public GuiClipNestedContainer {
public:
    Child<InventoryItemRenderer> item{this, "item"};
    Child<ClipLabel> tf_name{this, "tf_name"};
};

// Draws one entry of the lists in both windows. The list creates it with the window's loaded
// asset, from which it takes its clip.
class NYGiftLootBoxItemRenderer : public ListItemRenderer<Ref<InventoryItem>> {
public:
    explicit NYGiftLootBoxItemRenderer(RsxGameAsset* asset)
        : _clip(asset->create<NYGiftLootBoxItemClip>("ny_gift_loot_box_item")) {
        addChild(_clip->graphics());
        // A name of one line keeps the room of two, so that the tiles of a row stand level.
        const ClipLabel& name = *_clip->tf_name;
        // Measured from the label's place and its height in the asset, not from its text: a label
        // at 90 with a height of 40 makes each tile 130 high.
        setHeight(name.y() + name.assetHeight());
    }

    void dispose() override {
        _clip->dispose();
        ListItemRenderer::dispose();
    }

private:
    void commitData() override {
        _clip->item->setData(data());
        _clip->tf_name->setText(data()->name());
    }

    Ref<NYGiftLootBoxItemClip> _clip;
};

class NYGiftInfoPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    Child<GuiClipLayoutContainer> scroll_slider_container{this, "scroll_slider_container"};
    Child<ClipSpriteUntouchable> gradient_top{this, "gradient_top"};
    Child<ClipSpriteUntouchable> gradient_bottom{this, "gradient_bottom"};
    Child<GuiClipLayoutContainer> list_container{this, "list_container"};
};

/// A skin that the box may hold; a tap tells more of it.
class NYGiftSkinSlot : public ClipButton {
public:
    Child<InventoryItemRenderer> item{this, "item"};
    Child<ClipLabel> tf_name{this, "tf_name"};

    // A null skin empties the slot and hides it, which is how slots beyond the number of skins
    // disappear.
    void setData(const SkinDescription* skin) {
        _skin = skin;
        graphics()->setVisible(skin != nullptr);
        if (!skin)
            return;
        item->setData(make<InventoryItem>(skin, 1));
        // The tile must not take the tap, which is meant for the slot around it.
        item->graphics()->setTouchable(false);
        // The item is made with an amount of 1 just to fill the tile, so its counter would tell
        // nothing.
        item->item_counter->graphics()->setVisible(false);
        tf_name->setText(skin->name());
    }
    const SkinDescription* skin() const { return _skin; }

private:
    const SkinDescription* _skin = nullptr;
};

class NYGiftWithSkinInfoPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_skin_title{this, "tf_skin_title"};
    Child<ClipLabel> tf_skin_desc{this, "tf_skin_desc"};
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    // The clip decides how many slots there are; skins beyond that number are not shown.
    Children<NYGiftSkinSlot> skin_{this, "skin_"};
    Child<GuiClipLayoutContainer> list_container{this, "list_container"};
};

namespace {

/// What both windows share: their asset, their backdrop and the list of what the box gives.
class NYGiftInfoPopupBase : public AsyncPopupBase, public IEscClosable {
public:
    NYGiftInfoPopupBase(NYGiftInfoPopupMediator* owner, const char* windowName)
        : AsyncPopupBase(ASSET, owner, true, windowName), mediator(owner) {
        setBgData(newYearBackdrop("ny_fireplace_bg"));
    }

protected:
    // A template because the two windows have different clip classes; it needs a clip with
    // setTitle and button_close.
    template <class Clip>
    void setUp(Clip& clip) {
        // A tap on the backdrop is a tap beside the window, which closes it.
        if (DisplayObject* back = bg())
            back->setTouchable(false);
        clip.setTitle(mediator->giftTitle());
        // Clears this window's earlier listeners on the button first, so that a click closes
        // through the mediator once.
        clip.button_close->signal_click.removeAll(this);
        clip.button_close->signal_click.add(this, [this] { mediator->close(); });
    }

    // Hands over _bar as it is at this moment, so a window that wants a scroll bar has to create
    // it before the call. The renderers need asset(), so the call belongs in onAssetLoaded or
    // later.
    Ref<List> makeList(InventoryItemList items, const Layout& layout) {
        auto list = make<GameScrolledList>(_bar.get());
        list->setItemRenderer<NYGiftLootBoxItemRenderer>(asset());
        list->setLayout(layout);
        list->setItems(std::move(items));
        return list;
    }

    const Ref<NYGiftInfoPopupMediator> mediator;
    // Stays null in the window with skins, whose list gets no bar.
    Ref<GameScrollBar> _bar;
};

class NYGiftInfoPopup : public NYGiftInfoPopupBase {
public:
    explicit NYGiftInfoPopup(NYGiftInfoPopupMediator* owner)
        : NYGiftInfoPopupBase(owner, "NYGiftInfoPopup") {}

private:
    void onAssetLoaded() override {
        InventoryItemList items = mediator->lootBoxItems();
        // A box of a fixed reward alone would show nothing else.
        if (items.empty())
            items = mediator->rewardItems();
        // Up to 6 items choose the small clip, 7 or more the large one. The choice comes first
        // because everything below works on the clip it picks.
        const bool small = items.size() <= SMALL_LIST;
        _clip = setupClip<NYGiftInfoPopupClip>(small ? "ny_small_gift_info" : "ny_gift_info");
        setUp(*_clip);
        _clip->tf_desc->setText(translate("UI_DIALOG_NY_GIFT_INFO_DESC"));
        // Created before makeList, which passes it on to the list.
        _bar = Ref<GameScrollBar>(_clip->scroll_slider_container->container()->add<GameScrollBar>());
        _bar->setHeight(_clip->scroll_slider_container->graphics()->height());
        _clip->gradient_top->graphics()->setVisible(false);
        _clip->gradient_bottom->graphics()->setVisible(false);

        // A last row that is not full stands in the middle, as in the other windows of rewards.
        Layout tiles = Layout::tiledRows().withGaps(GAP, GAP).withShortLineCentred();
        LayoutGroup& container = *_clip->list_container->layoutGroup();
        if (small) {
            // A short list keeps its own size, in the middle of the frame, in rows of three; four stand
            // in one row, rather than leave one alone under the others.
            tiles = tiles.withTilesPerLine(items.size() == 4 ? 4 : 3);
            container.setLayout(Layout::vertical().centered());
        }
        _list = makeList(std::move(items), tiles);
        // A long list gets the size of its frame, so that what does not fit is scrolled; a short
        // one keeps its own size for the centring set above.
        if (!small)
            _list->setSize(container.width(), container.height());
        container.addChild(_list);
        showBarWhileScrollable(*_list, *_bar);
    }

    Ref<NYGiftInfoPopupClip> _clip;
    Ref<List> _list;
};

class NYGiftWithSkinInfoPopup : public NYGiftInfoPopupBase {
public:
    explicit NYGiftWithSkinInfoPopup(NYGiftInfoPopupMediator* owner)
        : NYGiftInfoPopupBase(owner, "NYGiftWithSkinInfoPopup") {}

    // The slots are disposed of here one by one, before the base class. There is no clip, and so
    // no slots, when the window goes before its asset has loaded.
    void dispose() override {
        if (_clip)
            for (const Ref<NYGiftSkinSlot>& slot : _clip->skin_)
                slot->dispose();
        NYGiftInfoPopupBase::dispose();
    }

private:
    void onAssetLoaded() override {
        _clip = setupClip<NYGiftWithSkinInfoPopupClip>("ny_gift_with_skin_info");
        setUp(*_clip);
        _clip->tf_skin_title->setText(translate("UI_DIALOG_NY_GIFT_WITH_SKIN_INFO_SKIN_TITLE"));
        _clip->tf_skin_desc->setText(translate("UI_DIALOG_NY_GIFT_WITH_SKIN_INFO_SKIN_DESC"));
        _clip->tf_desc->setText(translate("UI_DIALOG_NY_GIFT_WITH_SKIN_INFO_DESC"));
        const std::vector<const SkinDescription*> skins = mediator->skins();
        // Runs over the slots, not the skins: with three slots and two skins, the third is given
        // null and hides.
        for (size_t n = 0; n < _clip->skin_.size(); ++n) {
            NYGiftSkinSlot& slot = *_clip->skin_[n];
            slot.setData(n < skins.size() ? skins[n] : nullptr);
            // The listener reads the skin from the slot at the time of the click, and an empty
            // slot does nothing. Its reference to the slot holds as long as _clip keeps the slots.
            slot.signal_click.add(this, [this, &slot] {
                if (slot.skin())
                    mediator->action_showSkinInfo(*slot.skin());
            });
        }

        InventoryItemList items = mediator->rewardItems();
        // From 6 items on the list takes the full width of the container and wraps its tiles
        // within it; with fewer it keeps its own width and is centred. Here 6 already counts as
        // many, while the plain window still treats 6 as few. The size is read before the items
        // are moved away.
        const bool wide = items.size() >= SMALL_LIST;
        LayoutGroup& container = *_clip->list_container->layoutGroup();
        container.setLayout(Layout::vertical().centered());
        _list = makeList(std::move(items), Layout::tiledRows().withGaps(GAP, GAP).centered());
        _list->setScrollPolicy(ScrollPolicy::Auto, ScrollPolicy::Off);
        if (wide)
            _list->setWidth(container.width());
        // The height is that of the container in both cases, whatever the number of items.
        _list->setHeight(container.height());
        container.addChild(_list);
    }

    Ref<NYGiftWithSkinInfoPopupClip> _clip;
    Ref<List> _list;
};

} // namespace

// What counts is that the box names skins, not that they are found: if none of the ids is known,
// the window with skins still opens, with its slots hidden.
Ref<PopupBase> NYGiftInfoPopupMediator::createPopup() {
    if (hasSkins())
        return make<NYGiftWithSkinInfoPopup>(this);
    return make<NYGiftInfoPopup>(this);
}

} // namespace velmora
