/*
 * Turns the general item popup into one for a single gear slot of a hero. The popup lets the base
 * class fill the window, then corrects what depends on the slot: the note, the icon, the craft
 * glow and the wear button. It asks the mediator for those facts, and the mediator derives them
 * from the slot, its hero and the item's colour. A click on the wear button sends the insert
 * command, whose client execution announces the change and closes the window.
 */
#include "features/heroes/ui/window/slot_popup.h"

#include "features/campaign/model/player_missions.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/commands.h"
#include "features/inventory/ui/item_info_popup.h"
#include "game/core/game_core.h"
#include "game/data/enum_storage.h"
#include "game/server/command_manager.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

class HeroSlotPopup : public ItemInfoPopup, public ITutorialNodePresenter, public ITutorialActionProvider {
public:
    explicit HeroSlotPopup(HeroSlotPopupMediator* owner) : ItemInfoPopup(owner, "hero_slot"), _slot(*owner) {}

    TutorialNode tutorialNode() const override { return TutorialNavigator::HERO_SLOT; }

    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        TutorialActionsHolder actions = TutorialActionsHolder::create(this);
        // The wear button is offered to the tutorial only when it would insert the item; the shop
        // and close buttons are offered regardless.
        if (_slot.itemIsInsertable())
            actions.addButton(TutorialNavigator::ACTION_INSERT_ITEM, clip->button_wear);
        actions.addButtonWithKey(TutorialNavigator::ITEM_TO_SHOP, clip->current_drop_sources->button_shop,
                                 _slot.item());
        return actions.addCloseButton(clip->button_close);
    }

private:
    void build() override {
        ItemInfoPopup::build();
        // The base build comes first, so the note can be overwritten here. For a level that is too
        // low only its colour changes and the text stays.
        ClipLabel& note = *clip->item_description->tf_green_item_requirements;
        if (_slot.itemInserted())
            note.setText(wornText());
        else if (!_slot.heroLevelAcceptable())
            note.setTextColor(0xFF7D6B);
    }

    std::string wornText() const {
        if (_slot.enchantLevel() == 0)
            return translate("UI_DIALOG_HERO_INVENTORY_SLOT_WORN");
        return translateArgs("UI_DIALOG_HERO_INVENTORY_SLOT_ENCHANTED", _slot.enchantLevel(),
                             _slot.maxEnchantLevel());
    }

    void updateItemAmount() override {
        ItemInfoPopup::updateItemAmount();
        // A worn item is never greyed, whatever amount is left in the inventory.
        if (_slot.itemInserted())
            clip->item_description->item_icon->applyFilterDisabled(false);
    }

    void updateSelectedCraft() override {
        ItemInfoPopup::updateSelectedCraft();
        // Crafting is urged only if it would help fill the slot: nothing is worn and no such item
        // is owned.
        const bool needed = !_slot.itemInserted() && !_slot.itemOwned();
        clip->current_craft->button_craft->setGlow(needed && _slot.itemIsCraftableRightNow());
    }

    void updateTwoMainButtons() override {
        ItemInfoPopup::updateTwoMainButtons();
        if (_slot.itemIsInsertable()) {
            // Earlier listeners are dropped first; otherwise a click would run them along with the
            // insertion, and repeated updates would add more.
            clip->button_wear->signal_click.clear();
            clip->button_wear->initialize(translate("UI_DIALOG_HERO_INVENTORY_SLOT_INSERT"),
                                          {&_slot, &HeroSlotPopupMediator::action_insertItem});
            clip->button_wear->setGlow(true);
        }
        // The actions offered depend on whether the item can be inserted, so they are registered
        // again after the buttons change.
        Tutorial::updateActionsFrom(this);
    }

    HeroSlotPopupMediator& _slot;
};

} // namespace

HeroSlotPopupMediator::HeroSlotPopupMediator(HeroInventorySlotValueObject& slot)
    : ItemInfoPopupMediator(slot.item()), _slot(&slot) {}

Ref<PopupBase> HeroSlotPopupMediator::createPopup() {
    return make<HeroSlotPopup>(this);
}

bool HeroSlotPopupMediator::heroLevelAcceptable() const {
    // The bound is inclusive: a hero of level 30 may wear an item that requires 30.
    return _slot->requiredLevel() <= _slot->hero().levelNumber();
}

bool HeroSlotPopupMediator::itemIsDroppable() const {
    return !player.missions->getItemDropList(item()).empty();
}

bool HeroSlotPopupMediator::itemIsEnchantable() const {
    return item()->color && item()->color->getNextEnchantLevel(_slot->enchantValue());
}

// Gives 0 both for an item without a colour and for a value that has reached no level; `wornText`
// takes 0 as not enchanted.
int HeroSlotPopupMediator::enchantLevel() const {
    const auto* level = item()->color ? item()->color->getEnchantLevel(_slot->enchantValue()) : nullptr;
    return level ? level->level : 0;
}

int HeroSlotPopupMediator::maxEnchantLevel() const {
    const auto* level = item()->color ? item()->color->getMaxEnchantLevel() : nullptr;
    return level ? level->level : 0;
}

// Nothing is announced here; that waits until the command executes on the client.
void HeroSlotPopupMediator::action_insertItem() {
    core()
        .commandManager->hero->heroInsertItem(_slot->hero(), _slot->slot())
        ->onClientExecute(this, &HeroSlotPopupMediator::onInserted);
}

void HeroSlotPopupMediator::onInserted() {
    signal_amountChanged.dispatch();
    insertItemSignal.dispatch(*_slot);
    close();
}

} // namespace velmora
