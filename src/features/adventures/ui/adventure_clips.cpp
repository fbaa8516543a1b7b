/*
 * Drives the visual side of the adventure map: action buttons, sectors, the timer panel, the
 * mentor and the placement of the map's interface. Buttons turn an action's state into visible or
 * hidden sprites and report clicks together with the action they hold. Sectors gather their
 * buttons by action type, so that callers need not know which ones an asset contains. Many parts
 * are optional in the asset and are tested before use, while others must be present.
 */
#include "features/adventures/ui/adventure_clips.h"

#include "base/translate.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/ui/popups/popup_background.h"

namespace velmora {

namespace {

// Tolerates a null sprite, so button code can switch states whose picture the asset lacks.
void show(const Ref<ClipSprite>& sprite, bool shown) {
    if (sprite)
        sprite->graphics()->setVisible(shown);
}

} // namespace

RsxGameAsset* adventureAsset(const AdventureDesc& adventure) {
    return AssetStorage::rsx().getByName(adventure.asset);
}

void AdventureActionButtonBase::setNode(const Node& node) {
    // The base call comes first, and only then are state and selection applied, so that a new node
    // starts out inactive and unselected whatever it displayed before.
    ClipButton::setNode(node);
    setState(AdventureActionState::INACTIVE);
    setSelect(false);
}

void AdventureActionButtonBase::setSelect(bool selected) {
    show(select, selected);
}

void AdventureActionButtonBase::dispatchClickSignal() {
    // Listeners of the plain click run first. The action is read after them, and signal_action
    // stays silent when the button holds none.
    ClipButton::dispatchClickSignal();
    if (AdventureAction* action = _action.get())
        signal_action.dispatch(*action);
}

void AdventureQuestButton::setState(AdventureActionState state) {
    // The four tests exclude one another, so at most one state sprite is visible after a call.
    show(state_inactive, state == AdventureActionState::INACTIVE);
    show(state_active, state == AdventureActionState::ACTIVE);
    show(state_ready, state == AdventureActionState::READY_TO_FARM);
    show(state_completed, state == AdventureActionState::COMPLETED);
}

void AdventureBossButton::setState(AdventureActionState state) {
    // A boss has a single state picture, so a completed one looks the same as one not yet open;
    // only the active state hides it.
    show(state_inactive, state != AdventureActionState::ACTIVE);
}

void AdventureBossButton::setUnlocksCount(int count) {
    tf_count->setText(std::to_string(count));
}

void AdventureShopButton::setNode(const Node& node) {
    AdventureActionButtonBase::setNode(node);
    setState(AdventureActionState::INACTIVE);
}

void AdventureShopButton::setState(AdventureActionState state) {
    // The inner action clip may be missing or not yet created, in which case only the selection is
    // refreshed.
    if (action && action->isCreated()) {
        if (state == AdventureActionState::ACTIVE)
            action->show(container());
        else
            action->hide();
    }
    setSelect(_selected);
}

void AdventureShopButton::setSelect(bool selected) {
    // Remembered because setState applies the selection again after it has shown or hidden the
    // inner clip.
    _selected = selected;
    show(active->select, selected);
}

void AdventureSectorClip::setOpened(bool isOpened) {
    show(opened, isOpened);
    show(closed, !isOpened);
}

std::vector<std::string> AdventureSectorClip::getActionsTypes() const {
    // Types come in the fixed order quest, boss, shop, and only those with at least one button are
    // listed. Gifts have no button in a sector and so never appear.
    std::vector<std::string> types;
    if (!quest.empty())
        types.push_back(AdventureActionType::QUEST);
    if (boss)
        types.push_back(AdventureActionType::BOSS);
    if (!shop.empty())
        types.push_back(AdventureActionType::SHOP);
    return types;
}

std::vector<IAdventureActionButton*> AdventureSectorClip::getButtonsByType(const std::string& type) const {
    // The pointers are borrowed from the clip, which keeps ownership, so they must not outlive its
    // buttons. A type without buttons here, such as gifts, gives an empty list.
    std::vector<IAdventureActionButton*> buttons;
    if (type == AdventureActionType::QUEST)
        for (const auto& button : quest)
            buttons.push_back(button.get());
    if (type == AdventureActionType::BOSS && boss)
        buttons.push_back(boss.get());
    if (type == AdventureActionType::SHOP)
        for (const auto& button : shop)
            buttons.push_back(button.get());
    return buttons;
}

void AdventureTimerPanel::setLabel(const std::string& key) {
    tf_label->setText(Translate::translate(key));
}

// Returns the clip to its plain look: no text, progress or rewards, but with navigation and button
// visible. Content is to be filled in afterwards, since this call would wipe it.
void AdventureMentorClip::reset() {
    message->setText("");
    progress_tf->setText("");
    progress_tf->setVisible(false);
    layout_item_list->setVisible(false);
    navigateBlock->graphics()->setVisible(true);
    button->graphics()->setVisible(true);
}

void AdventureMentorClip::showRewards(const InventoryItemList& items) {
    layout_item_list->setItems(items);
    // An empty list hides the whole layout, which also clears away rewards shown earlier.
    layout_item_list->setVisible(!items.empty());
}

void AdventureMapInterfaceClip::place() {
    const FullScreenPopupParams screen;
    const auto move = [this](DisplayObject* part, double dx, double dy) { _layout.moveBy(*part, dx, dy); };
    // Set outright rather than moved: with a left offset of 40 and a top offset of 20 the corner
    // lands at -40, -20.
    if (decorTopLeft)
        decorTopLeft->graphics()->setPosition(-screen.leftOffset(), -screen.topOffset());
    if (decorTopRight) {
        move(decorTopRight->graphics(), screen.rightOffset(), 0);
        // The move above settles x; y is then set directly to the screen's top edge, so the order
        // of the two matters.
        decorTopRight->graphics()->setY(-screen.topOffset());
    }
    if (placer_spider)
        move(placer_spider->graphics(), screen.rightOffset(), -screen.topOffset());
    if (decorBottomLeft) {
        move(decorBottomLeft->graphics(), 0, screen.bottomOffset());
        decorBottomLeft->graphics()->setX(-screen.leftOffset());
    }
    if (decorBottomRight)
        move(decorBottomRight->graphics(), screen.rightOffset(), screen.bottomOffset());
    // The top middle keeps to the UI area's top right, where the resource panels stand.
    if (decorTopMiddle)
        move(decorTopMiddle->graphics(), screen.uiOffsetX, -screen.uiOffsetY);
    // From here on top, its close button and the four parts of the bottom group are used without a
    // test, so the asset must contain them.
    move(top->graphics(), 0, -screen.topOffset());
    // The close button keeps to the UI area's right corner, as on every other window.
    move(top->button_close->graphics(), screen.uiOffsetX, 0);
    // The bottom group keeps to the bottom edge.
    for (DisplayObject* part :
         {message_panel->graphics(), timer->graphics(), button_desc->graphics(), button_rules->graphics()})
        move(part, 0, screen.bottomOffset());
    // The casts bring the buttons to one common type for the list. A null button stays null
    // through the cast and is skipped in the loop.
    for (ClipButton* button :
         {static_cast<ClipButton*>(button_shop.get()), static_cast<ClipButton*>(button_top.get()),
          static_cast<ClipButton*>(button_event.get())})
        if (button)
            move(button->graphics(), 0, screen.bottomOffset());
}

} // namespace velmora
