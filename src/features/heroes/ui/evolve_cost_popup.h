#pragma once

#include "features/heroes/model/unit_value_object.h"
#include "game/ui/popups/popup.h"

namespace velmora {

class CostButton;
class HeroPortrait;
class HeroStarDisplay;

/// Asks before a hero is summoned or, if the player owns it, raised by a star.
class HeroEvolveCostPopupMediator : public PopupMediator {
public:
    /// The hero has been summoned or evolved, and the window is about to close.
    Signal<> signal_complete;

    explicit HeroEvolveCostPopupMediator(const HeroDescription* hero);
    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override { return resourcePanels({Panel::Gold}); }

    bool isSummon() const { return !_entryValueObject->owned(); }
    std::string name() const { return _entryValueObject->name(); }
    HeroEntryValueObject& entryValueObject() const { return *_entryValueObject; }
    /// The gold that the step takes; null when it is free.
    Ref<InventoryItem> evolveCost() const;

    void action_evolve();

private:
    void onComplete();

    Ref<PlayerHeroEntryValueObject> _entryValueObject;
};

/// The theme's clip "popup_hero_evolve", which serves heroes and titans.
class HeroEvolveCostPopupClip : public PopupClipBase {
public:
    HeroEvolveCostPopupClip();

    Child<HeroPortrait> portrait{this, "portrait"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<HeroStarDisplay> stars{this, "stars"};
    Child<ClipLabel> tf_cost_label{this, "tf_cost_label"};
    Child<CostButton> button_evolve{this, "button_evolve"};

    /// Offers to summon the unit, or to evolve it if it is owned.
    void show(UnitEntryValueObject& unit, const InventoryItem* cost);
};

} // namespace velmora
