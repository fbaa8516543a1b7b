/*
 * Builds the plates of the side panel, and the plainer panels that put an icon beside an amount.
 * `PlayerResourcePanel` sorts an item into a kind and makes that kind's plate, which reads its
 * figure from the player or the clan. Rewards on their way lock their share of the figure, and
 * each unlock gives a share back, so the plate counts up as they land. `ResourcePackPanel` and
 * `CostItemPanel` know no locks: the first shows a reward's amounts as they are when set, the
 * second follows one item's updates.
 */
#include "game/ui/resources/player_resource_panel.h"

#include "base/formatters.h"
#include "base/global.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "game/assets/item_textures.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/profile_storages.h"
#include "game/data/reward.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/user_info.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/tooltips/tooltip.h"

namespace velmora {

namespace {

bool isAvatar(const InventoryItemDescription* item) {
    return as<const PlayerAvatarDescription>(item) != nullptr;
}

} // namespace

/// A plate at the side of the screen that rewards fly into, with the amount of the item that called for it.
class BasePanelItem : public GuiClipNestedContainer, public IPanelItem {
public:
    Child<GuiClipImage> icon{this, "icon"};
    Child<ClipLabel> tf_value{this, "tf_value"};

    void setItem(const InventoryItemDescription* item) {
        _item = item;
        // Read while the icon is at rest. An arrival knocks the icon aside and brings it back to
        // this point, whatever arrival was still playing.
        _iconPlace = icon->graphics()->position();
        showAmount();
    }

    const InventoryItemDescription* item() const override { return _item; }
    DisplayObject* getTargetPlacer() override { return icon->graphics(); }
    bool getLock() const override { return _locks.any(); }

    void lock(LockKey key, int amount) override {
        const Share share{key, amount};
        lockAll({&share, 1});
    }

    void lockAll(std::span<const Share> shares) override {
        // The whole batch is held before the label is written, so the figure drops once, not share
        // by share.
        _locks.hold(shares);
        showAmount();
    }

    void unlockAll(std::span<const LockKey> keys) override {
        if (_locks.release(keys))
            showAmount();
    }

    void unlock(LockKey key, bool animate, double angle) override {
        // A key that holds nothing, such as one already released, changes no figure and plays no
        // arrival.
        if (!_locks.release(key))
            return;
        showAmount();
        if (animate)
            playPanelArrival(*graphics(), *icon->graphics(), _iconPlace, angle);
    }

protected:
    /// Nothing for an item that has no count to show.
    virtual std::optional<int> amount() const {
        const Player& player = GameModel::player();
        const PseudoResourceStorage& pseudo = DataStorage::pseudo();
        if (_item == pseudo.COIN)
            return player.gold();
        if (_item == pseudo.STARMONEY)
            return player.starmoney();
        if (_item == pseudo.STAMINA)
            return player.stamina();
        if (_item == pseudo.XP)
            return player.experience();
        if (_item == pseudo.VIP)
            return player.vipPoints();
        // Nothing in the bag stands for these, so the result is empty and the label stays blank.
        if (_item->type == InventoryItemType::PSEUDO || isAvatar(_item))
            return {};
        // Fragments count only while there is no whole item: 3 whole and 20 fragments give 3, none
        // whole and 20 fragments give 20.
        const int whole = player.inventory->getItemCount(_item);
        return whole > 0 ? whole : player.inventory->getFragmentCount(_item);
    }

    void showAmount() {
        // The clan's plate follows its clan as it is built, before it is given its item.
        if (!_item)
            return;
        const std::optional<int> owned = amount();
        const int shown = owned ? shownOf(*owned) : 0;
        // Until the first of an item new to the bag lands, there is nothing of it to count.
        const bool none = shown <= 0 && _item->type != InventoryItemType::PSEUDO;
        // A pseudo item writes out its zero, while another item goes blank: 5 owned with 5 in the
        // air shows nothing.
        tf_value->setText(owned && !none ? NumberUtils::numberToString(shown) : "");
    }

private:
    /// What is left of an amount while some of it is in the air. Experience counts within a level, and what
    /// is in the air may have raised the team a level or more: the plate then shows what the team had in the
    /// level that it stood at. The last level keeps no experience, so there nothing is carried back.
    int shownOf(int owned) const {
        const PlayerTeamLevel* level = GameModel::player().levelData().level();
        // The plain case is a subtraction that stops at zero: 120 owned with 30 in the air shows
        // 90.
        if (_item != DataStorage::pseudo().XP || !level || !level->nextLevel)
            return _locks.shown(owned);
        // Experience is carried back as a total. At 50 into a level that begins at 1000, with 200
        // in the air, the total is 850; if the level there begins at 600, the plate shows 250.
        const int total = _locks.shown(level->exp + owned);
        return total - DataStorage::level().getTeamLevel(total)->exp;
    }

    const InventoryItemDescription* _item = nullptr;
    // Holding a key again replaces its amount instead of adding to it.
    PanelLocks _locks;
    Point _iconPlace;
};

namespace {

class PortraitPanelItem : public BasePanelItem {
public:
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<ClipLabel> tf_name{this, "tf_name"};

    void setData(const UserInfo& user) {
        portrait->setData(&user);
        tf_name->setText(user.nickname());
    }
};

// Plates read the painter each time they show the icon, so one set later appears at the next
// change of clan or icon.
struct ClanIconPainterSlot {
    ClanIconPainter painter;
};

/// Counts the clan's activity of the day, which activity rewards add to, beside the clan's icon. Outside a
/// clan nothing counts them, and the plate stays hidden.
class ClanPanelItem : public BasePanelItem {
public:
    void setNode(const Node& node) override {
        BasePanelItem::setNode(node);
        _membership = GameModel::player().clan.get();
        _membership->signal_clanUpdate.add(this, [this] { followClan(_membership->clan()); });
        // The signal tells of changes, so the clan that the player is already in is taken up here.
        followClan(_membership->clan());
    }

    void dispose() override {
        if (_membership)
            _membership->signal_clanUpdate.removeAll(this);
        forgetClan();
        BasePanelItem::dispose();
    }

protected:
    std::optional<int> amount() const override {
        return _clan ? std::optional(_clan->activityPoints.value()) : std::nullopt;
    }

private:
    // The figure comes from the server some time after the reward is taken.
    void followClan(ClanPrivateInfoValueObject* clan) {
        // The old clan's listeners go first, or its updates would still redraw this plate, and
        // following the same clan again would double them.
        forgetClan();
        _clan = clan;
        if (_clan) {
            _clan->activityPoints.signal_update.add(this, [this](const int&) { showAmount(); });
            _clan->signal_iconUpdated.add(this, &ClanPanelItem::showIcon);
        }
        graphics()->setVisible(_clan != nullptr);
        showIcon();
        showAmount();
    }

    void forgetClan() {
        if (!_clan)
            return;
        _clan->activityPoints.signal_update.removeAll(this);
        _clan->signal_iconUpdated.removeAll(this);
    }

    // The clan's icon covers the activity's picture, which rewards still fly to.
    void showIcon() {
        // The old icon goes before the checks below, so leaving a clan removes it too.
        if (_icon)
            _icon->removeFromParent();
        _icon = nullptr;
        const ClanIconPainter& painter = global<ClanIconPainterSlot>().painter;
        DisplayObject* picture = icon->graphics();
        if (!_clan || !painter || !picture)
            return;
        _icon = painter(_clan->icon());
        _icon->setPosition(picture->x(), picture->y());
        // An icon 128 wide over a picture 64 wide is scaled by 0.5. One without a width keeps its
        // scale, as there is nothing to divide by.
        if (_icon->width() > 0)
            _icon->setScale(picture->width() / _icon->width());
        container()->addChild(_icon);
    }

    WeakRef<PlayerClanData> _membership;
    WeakRef<ClanPrivateInfoValueObject> _clan;
    Ref<DisplayObject> _icon;
};

} // namespace

void setClanIconPainter(ClanIconPainter painter) {
    global<ClanIconPainterSlot>().painter = std::move(painter);
}

PlayerResourcePanel::Kind PlayerResourcePanel::kindOf(const InventoryItemDescription* item) {
    const PseudoResourceStorage& pseudo = DataStorage::pseudo();
    if (item == pseudo.VIP || item == pseudo.XP || isAvatar(item))
        return Kind::Portrait;
    return item == pseudo.CLAN_ACTIVITY ? Kind::Clan : Kind::Inventory;
}

Ref<BasePanelItem> PlayerResourcePanel::createItem(Kind kind) {
    if (kind == Kind::Clan)
        return popupTheme().create<ClanPanelItem>("clanPanel");
    if (kind == Kind::Inventory)
        return popupTheme().create<BasePanelItem>("inventoryPanel");
    const auto portrait = popupTheme().create<PortraitPanelItem>("playerPortraitPanel");
    portrait->setData(*GameModel::player().getUserInfo());
    return portrait;
}

bool PlayerResourcePanel::addPanelItem(const InventoryItemDescription* item) {
    const Kind kind = kindOf(item);
    // False also when another item holds the plate of this kind: with gold shown, stamina is
    // turned away.
    if (!_filter->isCompatible(item) || _items.contains(kind))
        return false;
    const auto added = _items.emplace(kind, createItem(kind)).first;
    added->second->setItem(item);
    // The portrait's plate counts experience or VIP points, and shows the picture of what it counts.
    if (kind == Kind::Portrait && item->type == InventoryItemType::PSEUDO)
        added->second->icon->image()->setTexture(AssetStorageUtil::getItemGUIIcon(*item));
    // The map is sorted by kind, so the distance from its start is the plate's place among the
    // children. A clan plate added between a portrait and an inventory plate gets index 1.
    addChildAt(added->second->graphics(), static_cast<int>(std::distance(_items.begin(), added)));
    validate();
    return true;
}

// Looks up the kind, not the item: while the inventory plate counts gold, asking for stamina
// returns that same plate. Its `item()` tells what it counts.
IPanelItem* PlayerResourcePanel::getPanelItemByDesc(const InventoryItemDescription* item) const {
    const auto found = _items.find(kindOf(item));
    return found == _items.end() ? nullptr : found->second.get();
}

void PlayerResourcePanel::removePanelItem(const InventoryItemDescription* item) {
    // The extracted node keeps the plate alive until its graphics have left the panel.
    if (const auto removed = _items.extract(kindOf(item)))
        removeChild(removed.mapped()->graphics(), true);
}

void PlayerResourcePanel::clear() {
    removeChildren(true);
    _items.clear();
}

bool PortraitPanelFilter::isCompatible(const InventoryItemDescription* item) const {
    return isAvatar(item) || _compatible.contains(item);
}

ResourcePanel::ResourcePanel() = default;

void ResourcePanel::setItem(const InventoryItem& item) {
    icon->image()->setTexture(AssetStorageUtil::getItemGUIIcon(*item.item()));
    tf->setText(NumberUtils::numberToString(item.amount()));
    announceResize(*graphics());
}

ResourcePackPanel& ResourcePackPanel::setReward(const RewardData& reward, const IItemFilter* filter) {
    // Panels are reused from the front. Going from four items to two refills the first two, and
    // the second loop takes off the rest. The count skips filtered items, so they leave no gap.
    size_t count = 0;
    for (const Ref<InventoryItem>& item : reward.outputDisplay())
        if (!filter || filter->isCompatible(item->item()))
            panelAt(count++).setItem(*item);
    for (; _panels.size() > count; _panels.pop_back())
        _panels.back()->graphics()->removeFromParent(true);
    return *this;
}

ResourcePanel& ResourcePackPanel::panelAt(size_t index) {
    // The index may be at most one past the last panel, where a new one is appended; `setReward`
    // keeps to this by counting up from zero.
    if (index == _panels.size()) {
        _panels.push_back(_template ? _template->create<ResourcePanel>()
                                    : popupTheme().create<ResourcePanel>("resource_panel_clip"));
        _panels.back()->tf->setAutoSize(_autoSize);
        _container->addChild(_panels.back()->graphics());
    }
    return *_panels[index];
}

void ResourcePackPanel::setAutoSize(bool autoSize) {
    // Kept for panels made later, besides being applied to those that stand now.
    _autoSize = autoSize;
    for (const Ref<ResourcePanel>& panel : _panels)
        panel->tf->setAutoSize(autoSize);
}

namespace {

Ref<GameLabel> costAmountLabel(const LabelLook* look) {
    const Ref<GameLabel> label = GameLabel::label(look ? *look : VelmoraThemeBase::STYLE_DEFAULT_FONT);
    label->setWidth(100);
    return label;
}

} // namespace

CostItemPanel::CostItemPanel()
    : LayoutGroup(Layout::horizontal(2).aligned(VAlign::Middle).padded({2, 2, 2, 2})),
      _icon(make<Image>(popupTheme().missing_texture())),
      _amount(costAmountLabel(nullptr)) {
    _icon->setSize(48, 48);
    addChild(_icon);
    addChild(_amount);
    setVisible(false);
}

void CostItemPanel::setData(Ref<InventoryItem> item) {
    // The old item's listener goes first, or its updates would go on redrawing this panel after
    // the change.
    if (_item)
        _item->signal_update.removeAll(this);
    _item = std::move(item);
    setVisible(_item);
    if (!_item)
        return;
    _item->signal_update.add(this, &CostItemPanel::onAmount);
    _icon->setTexture(AssetStorageUtil::getItemGUIIcon(*_item->item()));
    TooltipHelper::setTooltip(this, TooltipVO::text(_item->name()));
    // This only marks the data as changed. The text is written in `draw`, so several updates
    // before a redraw cost one.
    onAmount();
}

void CostItemPanel::setLabelStyle(const LabelLook* look) {
    // Looks are compared by address, and the same one again rebuilds nothing.
    if (std::exchange(_labelStyle, look) == look)
        return;
    const Ref<GameLabel> amount = costAmountLabel(look);
    amount->setText(_amount->text());
    // The new label enters at the old one's index before that one leaves, so the amount keeps its
    // place in the row.
    addChildAt(amount, getChildIndex(_amount));
    removeChild(_amount, true);
    _amount = amount;
}

void CostItemPanel::draw(Invalid what) {
    // Written before the base draws, so the row is laid out with the new text.
    if (_item && what & Invalid::Data)
        _amount->setText(NumberUtils::numberToString(_item->amount()));
    LayoutGroup::draw(what);
}

void CostItemPanel::dispose() {
    // Stops listening to the item, which others may keep alive longer than this panel.
    setData(nullptr);
    LayoutGroup::dispose();
}

} // namespace velmora
