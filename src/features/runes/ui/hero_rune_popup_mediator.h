#pragma once

#include "features/heroes/model/battle_stat_line.h"
#include "features/heroes/model/hero_list_value_object.h"
#include "features/runes/model/rune_enchant.h"
#include "game/ui/popups/popup_mediator.h"

#include <map>
#include <optional>

namespace velmora {

class ConsumableDescription;
class RPCCommandBase;
class InventoryItem;
class InventoryItemCountProxy;

/// An enchant material, with how many of it the player owns and has picked.
class HeroRunePopupInventoryItemValueObject : public Object {
public:
    /// With the object.
    Signal<HeroRunePopupInventoryItemValueObject&> signal_selectedAmountChanged;
    Signal<> signal_ownedAmountChanged;

    /// Fewest points first.
    static bool sort(const HeroRunePopupInventoryItemValueObject* a,
                     const HeroRunePopupInventoryItemValueObject* b);

    HeroRunePopupInventoryItemValueObject(Player& player, const ConsumableDescription* material);
    void dispose() override;

    const ConsumableDescription* item() const { return _item; }
    const InventoryItem& inventoryItem() const { return *_inventoryItem; }
    int ownedAmount() const;
    int selectedAmount() const { return _selectedAmount; }
    /// Enchant points a unit.
    int value() const;
    bool canIncrease() const { return _selectedAmount < ownedAmount(); }
    bool canDecrease() const { return _selectedAmount > 0; }
    void increaseAmount() { setSelectedAmount(_selectedAmount + 1); }
    void decreaseAmount() { setSelectedAmount(_selectedAmount - 1); }
    void clearAmount() { setSelectedAmount(0); }

private:
    void setSelectedAmount(int amount);

    const ConsumableDescription* _item;
    Ref<InventoryItem> _inventoryItem;
    Ref<InventoryItemCountProxy> _owned;
    int _selectedAmount = 0;
};

/// The forge's rune page: the hero and the slot that are shown, the materials picked for them, and the two
/// ways of enchanting.
class HeroRunePopupMediator : public PopupMediator {
public:
    using Material = Ref<HeroRunePopupInventoryItemValueObject>;
    using Materials = std::vector<Material>;
    using Heroes = std::vector<Ref<PlayerHeroListValueObject>>;

    Signal<const HeroDescription*> signal_heroUpdated;
    Signal<> signal_runeUpdated;
    /// The selection or what it would do has changed.
    Signal<> signal_selectionUpdated;
    /// A rune of the shown hero has gained points.
    Signal<> signal_runeEnchanted;
    /// The stat lines that the enchant changed, each holding its gain.
    Signal<const BattleStatList&> signal_statsUpdated;

    HeroRunePopupMediator(Player& player, const HeroDescription* hero);
    /// It drives a page, not a window of its own.
    Ref<PopupBase> createPopup() override { return nullptr; }
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    PlayerHeroEntry& hero() const { return *_hero; }
    PlayerHeroRuneValueObject* rune() const { return _rune; }
    PlayerHeroRuneMediator& runeMediator() const { return *_runeMediator; }
    const HeroRuneEnchantProgress& enchantProgress() const { return _enchantProgress; }
    /// The rune raised to its next level with gems.
    const HeroRuneEnchantProgress& getGemProgress();
    const Materials& inventoryItemListDataProvider() const { return _materials; }
    /// The player owns none of the materials.
    bool noItems() const;
    const Heroes& miniHeroListDataProvider() const { return _miniHeroList; }
    PlayerHeroListValueObject* miniHeroListSelectedItem() const;

    /// Showing the hero that is shown does nothing.
    void setHero(const HeroDescription* hero);
    void action_miniListSelectionUpdate(PlayerHeroListValueObject& item) { setHero(item.hero()); }
    void action_selectRune(PlayerHeroRuneValueObject& rune);
    void action_enchant();
    void action_enchantStarmoney();
    void action_toActivityRewards();
    void clear();

private:
    void onSelection(HeroRunePopupInventoryItemValueObject& material);
    void updateProgress();
    void noteStats();
    /// Whether the last enchant, of either kind, still waits for its answer.
    bool isEnchanting() const;
    /// Only an enchant of the shown hero is announced.
    void onEnchanted(PlayerHeroEntry& enchanted, bool spentMaterials);
    void trimToCap();

    Ref<PlayerHeroEntry> _hero;
    Ref<PlayerHeroRuneValueObject> _rune;
    Ref<PlayerHeroRuneMediator> _runeMediator;
    HeroRuneEnchantProgress _enchantProgress;
    HeroRuneEnchantProgress _gemProgress;
    Materials _materials;
    std::map<const HeroRunePopupInventoryItemValueObject*, int> _contributions;
    int _selectedTotal = 0;
    std::optional<BattleStatList> _statsBefore;
    Heroes _miniHeroList;
    /// An enchant until its answer: a second tap would hand the same materials in again, or name a price that
    /// the first has made stale.
    Ref<RPCCommandBase> _enchanting;
};

} // namespace velmora
