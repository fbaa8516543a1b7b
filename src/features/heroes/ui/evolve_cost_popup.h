#pragma once

#include "features/heroes/model/unit_value_object.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/resources/resource_panel_model.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class CostCommand;
class CostPanel;
class ResourceListData;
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
    /// The gold that the step takes, empty when it is free.
    const ResourceListData& evolvePrice() const;
    /// The same as one item; null when it is free.
    Ref<InventoryItem> evolveCost() const;

    void action_evolve();

private:
    void onComplete();

    Ref<PlayerHeroEntryValueObject> _entryValueObject;
    /// The summon or the star until its answer: a summon is applied by the answer alone, and a second click
    /// would ask again.
    Ref<CostCommand> _sent;
};

/// The theme's clip "popup_hero_evolve", which serves heroes and titans: the price stands on its plate, and
/// the button says what it does.
class HeroEvolveCostPopupClip : public PopupClipBase {
public:
    HeroEvolveCostPopupClip();

    Child<ClipLabel> tf_label_header{this, "tf_label_header"};
    Child<HeroPortrait> hero_portrait{this, "hero_portrait"};
    Child<ClipLabel> tf_hero_name{this, "tf_hero_name"};
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<HeroStarDisplay> stars{this, "stars"};
    Child<CostPanel> cost_panel{this, "cost_panel"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};

    /// Offers to summon the unit, or to evolve it if it is owned, for the price; the button then does it.
    void show(UnitEntryValueObject& unit, const ResourceListData& price, const Delegate<>& onConfirm);
    /// Colours the price by whether the player can pay it now; a free step has no price to colour.
    void showAffordable(const ResourceListData& price);
};

} // namespace velmora
