#pragma once

#include "features/titans/model/titan_value_object.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class CostCommand;
class InventoryItem;

/// Asks before a titan is summoned or, if the player owns it, raised by a star.
class TitanEvolveCostPopupMediator : public PopupMediator {
public:
    /// The titan has been summoned or evolved, and the window is about to close.
    Signal<> signal_complete;

    TitanEvolveCostPopupMediator(Player& player, const TitanDescription* titan);
    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override { return resourcePanels({Panel::Gold}); }

    TitanEntryValueObject& entryValueObject() const { return *_entryValueObject; }
    bool isSummon() const { return !_entryValueObject->owned(); }
    std::string name() const { return _entryValueObject->name(); }
    /// The gold that the step takes, empty when it is free.
    const ResourceListData& evolvePrice() const;
    /// The same as one item; null when it is free.
    Ref<InventoryItem> evolveCost() const;

    void action_evolve();

private:
    void onComplete();

    Ref<TitanEntryValueObject> _entryValueObject;
    /// The summon or the star until its answer, which alone applies it: a second click would ask again.
    Ref<CostCommand> _sent;
};

} // namespace velmora
