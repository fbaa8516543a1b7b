#include "features/adventures/ui/adventure_clips.h"

#include "base/translate.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/ui/popups/popup_background.h"

namespace velmora {

namespace {

void show(const Ref<ClipSprite>& sprite, bool shown) {
    if (sprite)
        sprite->graphics()->setVisible(shown);
}

} // namespace

RsxGameAsset* adventureAsset(const AdventureDesc& adventure) {
    return AssetStorage::rsx().getByName(adventure.asset);
}

void AdventureActionButtonBase::setNode(const Node& node) {
    ClipButton::setNode(node);
    setState(AdventureActionState::INACTIVE);
    setSelect(false);
}

void AdventureActionButtonBase::setSelect(bool selected) {
    show(select, selected);
}

void AdventureActionButtonBase::dispatchClickSignal() {
    ClipButton::dispatchClickSignal();
    if (AdventureAction* action = _action.get())
        signal_action.dispatch(*action);
}

void AdventureQuestButton::setState(AdventureActionState state) {
    show(state_inactive, state == AdventureActionState::INACTIVE);
    show(state_active, state == AdventureActionState::ACTIVE);
    show(state_ready, state == AdventureActionState::READY_TO_FARM);
    show(state_completed, state == AdventureActionState::COMPLETED);
}

void AdventureBossButton::setState(AdventureActionState state) {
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
    if (action && action->isCreated()) {
        if (state == AdventureActionState::ACTIVE)
            action->show(container());
        else
            action->hide();
    }
    setSelect(_selected);
}

void AdventureShopButton::setSelect(bool selected) {
    _selected = selected;
    show(active->select, selected);
}

void AdventureSectorClip::setOpened(bool isOpened) {
    show(opened, isOpened);
    show(closed, !isOpened);
}

std::vector<std::string> AdventureSectorClip::getActionsTypes() const {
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
    layout_item_list->setVisible(!items.empty());
}

void AdventureMapInterfaceClip::place() {
    const FullScreenPopupParams screen;
    if (decorTopLeft)
        decorTopLeft->graphics()->setPosition(-screen.leftOffset(), -screen.topOffset());
    if (decorTopRight)
        decorTopRight->graphics()->setPosition(decorTopRight->graphics()->x() + screen.rightOffset(),
                                               -screen.topOffset());
    if (placer_spider)
        placer_spider->graphics()->setPosition(placer_spider->graphics()->x() + screen.rightOffset(),
                                               placer_spider->graphics()->y() - screen.topOffset());
    if (decorBottomLeft)
        decorBottomLeft->graphics()->setPosition(-screen.leftOffset(),
                                                 decorBottomLeft->graphics()->y() + screen.bottomOffset());
    if (decorBottomRight)
        decorBottomRight->graphics()->setPosition(decorBottomRight->graphics()->x() + screen.rightOffset(),
                                                  decorBottomRight->graphics()->y() + screen.bottomOffset());
    top->graphics()->setY(top->graphics()->y() - screen.topOffset());
    // The close button keeps to the UI area's right corner, as on every other window.
    DisplayObject& close = *top->button_close->graphics();
    close.setX(close.x() + screen.uiOffsetX);
    // The bottom group keeps to the bottom edge.
    const auto down = [&](DisplayObject* part) {
        if (part)
            part->setY(part->y() + screen.bottomOffset());
    };
    down(message_panel->graphics());
    down(timer->graphics());
    down(button_desc->graphics());
    down(button_rules->graphics());
    for (ClipButton* button :
         {static_cast<ClipButton*>(button_shop.get()), static_cast<ClipButton*>(button_top.get()),
          static_cast<ClipButton*>(button_event.get())})
        if (button)
            down(button->graphics());
}

} // namespace velmora
