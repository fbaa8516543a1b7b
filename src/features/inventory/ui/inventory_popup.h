#pragma once

#include "controls/list.h"
#include "game/data/inventory.h"
#include "game/tutorial/actions.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class PlayerInventoryPopupClip;
class InventoryPageClip;

/// What the player owns, by kind, and what can be done with each item.
class PlayerInventoryPopupMediator : public PopupMediator {
public:
    /// What an item's main button does.
    struct Use {
        std::string labelKey;
        std::function<void()> run;
    };

    /// An item or its amount has changed.
    Signal<> signal_update;

    PlayerInventoryPopupMediator();

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    /// The whole items and the fragments of a kind, rarest first; with `NONE`, of all kinds.
    InventoryItemList items(InventoryItemType kind) const;
    static bool canSell(const InventoryItem& item);
    /// None for an item that is only spent elsewhere.
    std::optional<Use> useOf(InventoryItem& item) const;

    void action_sell(InventoryItem& item) const;

private:
    std::optional<Use> useOfConsumable(InventoryItem& item) const;
};

class PlayerInventoryPopup : public ThemePopup<PlayerInventoryPopupClip, PlayerInventoryPopupMediator>,
                             public ITutorialNodePresenter {
public:
    /// Carries the kind's text, or "all" for the tab of all items.
    Signal<const std::string&> tabSelectedSignal;

    explicit PlayerInventoryPopup(PlayerInventoryPopupMediator* owner);

    TutorialNode tutorialNode() const override { return TutorialNodes::INVENTORY; }

private:
    void build() override;
    void onTab();
    void refresh();
    void showSelected();
    InventoryItem* selected() const;
    InventoryItemType currentKind() const;

    Ref<InventoryPageClip> _page;
    Ref<ListCollection<Ref<InventoryItem>>> _items;
};

/// The inventory.
Ref<PlayerInventoryPopupClip> create_dialog_player_inventory();

} // namespace velmora
