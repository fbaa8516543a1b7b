#pragma once

#include "base/property.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class HeroDescription;
class InventoryItem;
class InventoryItemCountProxy;
class PlayerHeroEntry;
class PlayerHeroListValueObject;

/// Feeds experience potions to the player's heroes, one at a time or a level's worth.
class HeroUseConsumablePopupMediator : public PopupMediator {
public:
    using Kinds = std::vector<Ref<InventoryItemCountProxy>>;
    using Heroes = std::vector<Ref<PlayerHeroListValueObject>>;

    /// Another kind is selected.
    Signal<> signal_consumeableChanged;
    /// The owned amount of a kind has changed.
    Signal<> signal_itemAmountUpdate;

    /// Either may be null. The window points out the hero, and starts with that kind of potion.
    explicit HeroUseConsumablePopupMediator(PlayerHeroEntry* hero = nullptr, InventoryItem* item = nullptr);

    Ref<PopupBase> createPopup() override;
    void dispose() override;

    /// Every kind, owned or not, the smallest first.
    const Kinds& consumables() const { return _consumables; }
    /// Null until the player has had a potion to select.
    InventoryItemCountProxy* selected() const {
        return _selected < 0 ? nullptr : _consumables[_selected].get();
    }
    /// Some potion is owned.
    const BooleanProperty& property_hasConsumable() const { return _property_hasConsumable; }
    /// A kind is selected.
    bool hasConsumable() const { return selected() != nullptr; }
    /// Those that can still grow come first.
    const Heroes& heroes() const { return _heroes; }
    const HeroDescription* preselectedHero() const { return _preselectedHero; }
    int maxLevel() const;
    /// The first team level that lets a hero rise past `heroLevel`; 0 when none does.
    int teamLevelLifting(int heroLevel) const;

    void action_select(int tier);
    /// Selects the kind of that item, or the smallest owned kind when the player has none of it. False for
    /// an item that is no potion.
    bool trySelectConsumable(const InventoryItem& item);
    void action_useItem(const Ref<PlayerHeroListValueObject>& hero);
    /// Uses the selected kind and smaller ones if they suffice; when not even all potions do, uses them all.
    void action_oneLevel(const Ref<PlayerHeroListValueObject>& hero);
    void action_toMissions();
    void action_toShop();

private:
    void listHeroes();
    void selectAvailableConsumable();
    void feed(PlayerHeroListValueObject& hero, const std::vector<int>& amounts);
    void onAmountChange();

    const HeroDescription* _preselectedHero;
    Kinds _consumables;
    Heroes _heroes;
    int _selected = -1;
    BooleanProperty _property_hasConsumable;
};

class HeroListDialogConsumableItemClip;
/// A hero row of the experience potion window.
Ref<HeroListDialogConsumableItemClip> create_dialog_hero_list_consumable_item();

} // namespace velmora
