/*
 * Fills and places the clips of the chest windows and keeps their price buttons current.
 * followPrice runs showFirstCost again on each change of the offers; that puts the price on the
 * button and hands it to showPayable, which updates the button as money or inventory changes. The
 * subscriptions sit in the player's signals with the button as owner, and followPrice and
 * showPayable drop the old ones before adding new. The rest sets up built clips, refills reward
 * cells and fits the stage to the screen.
 */
#include "features/chests/ui/chest_clips.h"

#include "base/formatters.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "features/heroes/model/unit_description.h"
#include "game/assets/atlas_storages.h"
#include "game/assets/popup_theme.h"
#include "game/data/item_description.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/touch_controllers.h"

#include <array>

namespace velmora {

void ChestFullscreenPopupBG::placeCurtains() {
    const FullScreenPopupParams screen;
    if (backdrop)
        screen.coverKeepingShape(*backdrop->graphics());
    DisplayObject* left = blindSideLeft->graphics();
    DisplayObject* right = blindSideRight->graphics();
    DisplayObject* top = blindSideTop->graphics();
    left->setPosition(screen.left(), screen.top());
    left->setHeight(screen.localAppHeight);
    // The right curtain is placed by its left edge, so its width comes off: with the screen's
    // right at 1100 and a curtain 300 wide, x is 800.
    right->setPosition(screen.right() - right->width(), screen.top());
    right->setHeight(screen.localAppHeight);
    top->setPosition(screen.left(), screen.top());
    top->setWidth(screen.localAppWidth);
}

void ChestFullscreenPopupBG::standBehind(IGuiClip& window) {
    Sprite* popup = window.graphics()->parent();
    // Taking the window's own index pushes the window one up: a window at 2 moves to 3 and the
    // clip gets 2. The window must already have a parent.
    popup->addChildAt(graphics(), popup->getChildIndex(window.graphics()));
}

bool ChestFullscreenPopupBG::backCoversScreen(const DisplayObject& window) const {
    // A clip without a back answers false, even where its backdrop fills the screen.
    return back && coversScreen(window, *back->graphics());
}

void showFirstCost(CostButton& button, const ResourceListData& price) {
    if (const Ref<InventoryItem> first = price.outputDisplayFirst())
        button.setCost(*first);
    // The button displays one item, but the whole price goes on, so being payable is judged on all
    // of it.
    showPayable(button, price);
}

namespace {

// The one list that both followMoney and stopFollowingMoney walk, so a signal added here is also
// unsubscribed.
std::array<Signal<>*, 3> moneySignals() {
    PlayerUpdateSignalDispatcher& updates = GameModel::player().signal_update;
    return {&updates.initSignal, &updates.gold, &updates.starmoney};
}

} // namespace

void followMoney(const Delegate<>& show) {
    for (Signal<>* money : moneySignals())
        money->add(show);
    show();
}

void stopFollowingMoney(const Object* owner) {
    for (Signal<>* money : moneySignals())
        money->removeAll(owner);
}

// Replaces whatever price the button followed before. The old subscriptions must go first, or the
// earlier price would keep updating the button alongside the new one. The price is taken by value
// because the callback keeps it beyond this call.
void showPayable(CostButton& button, ResourceListData price) {
    Inventory& items = GameModel::player().inventory->getItemCollection();
    stopFollowingMoney(&button);
    items.updateSignal().removeAll(&button);
    items.addSignal().removeAll(&button);
    // Called only while the button lives, which owns the subscriptions.
    const auto show = [&button, price = std::move(price)] {
        button.showAffordable(GameModel::player().canSpend(price));
    };
    items.updateSignal().add(&button, show);
    items.addSignal().add(&button, show);
    // Comes last because it also runs show at once, which gives the button its first state; the
    // inventory signals above only act on later changes.
    followMoney({&button, show});
}

void followPrice(CostButton& button, std::function<ResourceListData()> price) {
    Signal<>& offers = GameModel::player().specialOffer->signal_updated;
    offers.removeAll(&button);
    // The price is asked for anew on each run, not stored. showFirstCost renews the money and
    // inventory subscriptions but leaves the offers signal alone, so this one outlasts every price
    // it shows.
    const auto show = [&button, price = std::move(price)] { showFirstCost(button, price()); };
    offers.add(&button, show);
    show();
}

MiniHeroStarDisplay::MiniHeroStarDisplay() : _stars(make<HeroStarDisplay>()) {
    setLayout(Layout::horizontal().aligned(HAlign::Center));
    addChild(_stars);
    setTouchable(false);
}

void MiniHeroStarDisplay::setValue(int stars) {
    _stars->setValue(stars);
}

void ChestRewardNewPlaque::setNode(const Node&) {
    tf_discount->setText(Translate::translate("UI_CHEST_NEW"));
}

void ChestActionDiscount::setNode(const Node&) {
    graphics()->setTouchable(false);
}

void ChestQuestArrow::setReward(const InventoryItem& item) {
    icon_currency->image()->setTexture(InventoryAssetStorage::getItemGUIIconTexture(*item.item()));
    tf_value->setText(NumberUtils::numberToString(item.amount()));
}

void ChestDropPresentationRenderer::setData(const ChestRewardPresentationValueObject* entry) {
    // Set before the early return, so that a hidden cell answers null from item() and not its
    // former hero.
    _item = entry ? entry->item : nullptr;
    graphics()->setVisible(entry != nullptr);
    if (!entry)
        return;
    portrait->setDataDesc(entry->item->as<UnitDescription>());
    if (icon_new)
        icon_new->graphics()->setVisible(entry->is_new);
    if (frame_unique)
        frame_unique->graphics()->setVisible(entry->is_unique);
}

void ChestIdleButton::setupState(ButtonState state, bool newTouch) {
    ClipButton::setupState(state, newTouch);
    if (animation)
        animation->setPlaybackSpeed(state == ButtonState::Down ? 2 : 1);
    // Runs after the base class has set the state, so a filter stays on the button only while it
    // is pressed.
    if (state != ButtonState::Down)
        graphics()->setFilter(nullptr);
}

void ChestFullscreenPopupBG::setNode(const Node&) {
    for (ClipSprite* curtain : {blindSideLeft.get(), blindSideRight.get(), blindSideTop.get()})
        curtain->graphics()->setTouchable(false);
    for (GuiAnimation* draping : {drapingLeft.get(), drapingRight.get()})
        if (draping)
            draping->playOnce();
}

void ChestRewardPopupRenderer::setData(const Ref<InventoryItem>& item) {
    item_icon->setData(item);
    if (clip_animation)
        clip_animation->graphics()->setTouchable(false);
    // A null item counts as no whole hero, so an emptied cell loses its stars and shine too.
    const bool wholeHero = item && !item->isFragment() && item->item()->type == InventoryItemType::HERO;
    // The cell can be filled repeatedly; without removing the old row, a second hero would add its
    // stars beside the first one's.
    if (_starDisplay) {
        _starDisplay->removeFromParent();
        _starDisplay = nullptr;
    }
    if (wholeHero) {
        _starDisplay = star_container->layoutGroup()->add<MiniHeroStarDisplay>();
        _starDisplay->setWidth(star_container->layoutGroup()->width());
        _starDisplay->setValue(item->item()->as<UnitDescription>()->startingStarNum());
    }
    // A whole hero hides the counter and shows the shine; anything else does the reverse, which
    // also undoes what the previous item left.
    if (item_icon->item_counter)
        item_icon->item_counter->graphics()->setVisible(!wholeHero);
    if (clip_animation)
        clip_animation->graphics()->setVisible(wholeHero);
}

void ChestRewardFullscreenPopupClip::showRibbon(const std::string& title) {
    if (!placeholder_ribbon)
        return;
    const auto ribbon = popupTheme().create<RewardDialogRibbonHeader>("ribbon_header");
    ribbon->tf_header->setText(title);
    placeholder_ribbon->container()->addChild(ribbon->graphics());
}

void ChestRewardFullscreenPopupClip::fillScreen() {
    const FullScreenPopupParams screen;
    if (DisplayObject* stage = bg->graphics())
        screen.cover(*stage);
    if (button_close)
        button_close->graphics()->setPosition(screen.closeButtonPosition());
}

} // namespace velmora
