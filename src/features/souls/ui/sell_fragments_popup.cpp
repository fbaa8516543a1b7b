/*
 * Shows the spare soul stones of heroes or titans with the total that they would bring, and sells
 * them on request. The mediator recomputes the stones and the reward whenever the player's
 * holdings change, then dispatches signal_update, on which the popup redraws. Selling goes through
 * SoulService, whose latch closes the window once the exchange is done.
 */
#include "features/souls/ui/sell_fragments_popup.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "features/souls/model/soul_manager.h"
#include "game/core/game_core.h"
#include "game/player/player_inventory.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

using Translate::translate;

namespace {

class SoulShopSellFragmentsPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_description{this, "tf_description"};
    Child<RewardList> stones{this, "stones"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
    Child<ClipLabel> tf_reward_label{this, "tf_reward_label"};
    Child<QuestRewardItemRenderer> reward{this, "reward"};
    Child<ClipButtonLabeled> button_sell{this, "button_sell"};
};

class SoulShopSellFragmentsPopup
    : public ThemePopup<SoulShopSellFragmentsPopupClip, SoulShopSellFragmentsPopupMediator> {
public:
    explicit SoulShopSellFragmentsPopup(SoulShopSellFragmentsPopupMediator* owner)
        : ThemePopup(owner, "popup_soul_sale", "soulshop_sell_fragments") {}

private:
    void build() override {
        clip->setTitle(translate("UI_SOUL_SALE_TITLE"));
        clip->tf_description->setText(translate(description()));
        clip->tf_empty->setText(translate("UI_SOUL_SALE_EMPTY"));
        clip->tf_reward_label->setText(translate("UI_INVENTORY_YOU_GET"));
        clip->button_sell->initialize(translate("UI_SOUL_SALE_EXCHANGE"),
                                      {mediator, &SoulShopSellFragmentsPopupMediator::action_sell});
        mediator->signal_update.add(this, &SoulShopSellFragmentsPopup::update);
        // The mediator's first update ran in its constructor, before this popup could listen, so
        // the first drawing is done by hand.
        update();
    }

    // The titan text takes precedence: notEnoughCoins matters only for heroes.
    const char* description() const {
        if (mediator->titans())
            return "UI_SOUL_SALE_TITANS_DESC";
        return mediator->notEnoughCoins() ? "UI_SOUL_SALE_NOT_ENOUGH" : "UI_SOUL_SALE_DESC";
    }

    void update() {
        // The mediator's signal may still arrive after the popup is disposed, when the clip must
        // not be touched.
        if (disposed())
            return;
        const bool isEmpty = mediator->collection().empty();
        clip->stones->setItems(mediator->collection());
        clip->tf_empty->setVisible(isEmpty);
        clip->reward->setData(mediator->reward());
        RsxPopupTheme::setDisabledFilter(clip->button_sell->graphics(), isEmpty);
    }
};

} // namespace

SoulShopSellFragmentsPopupMediator::SoulShopSellFragmentsPopupMediator(bool notEnoughCoins, bool titans)
    : _notEnoughCoins(notEnoughCoins), _titans(titans) {
    using Self = SoulShopSellFragmentsPopupMediator;
    player.inventory->signal_update.add(this, &Self::update);
    // The inventory is silent when only the amount of an entry changes.
    player.signal_takeReward.add(this, &Self::update);
    player.signal_spendCost.add(this, &Self::update);
    // Fills the collection and the reward before createPopup or resourcePanelList can ask for
    // them.
    update();
}

Ref<PopupBase> SoulShopSellFragmentsPopupMediator::createPopup() {
    return make<SoulShopSellFragmentsPopup>(this);
}

Ref<ResourcePanelValueObjectGroup> SoulShopSellFragmentsPopupMediator::resourcePanelList() {
    const Ref<ResourcePanelValueObjectGroup> panels = resourcePanels();
    // The reward stays null when the rule names none; the panels are then just the base ones.
    if (_reward)
        panels->require_item(_reward->item());
    return panels;
}

void SoulShopSellFragmentsPopupMediator::action_sell() {
    SoulService& service = *core().soul->service;
    // An empty optional means that there was nothing to sell, and the window stays open. It also
    // stays open after a failed exchange, whose latch never becomes ready.
    if (const std::optional<IExpectant> sold = _titans ? service.sellTitanStones() : service.sellHeroStones())
        sold->isReady(this, &PopupMediator::close);
}

void SoulShopSellFragmentsPopupMediator::update() {
    const SoulUtils& souls = *core().soul->utils;
    _collection = _titans ? souls.getTitansFragmentsToSell() : souls.getFragmentsToSell();
    // Summed in 64 bits, which also makes the product below 64-bit. Stacks of 300 and 200 stones
    // at 10 each give 5000; 3,000,000 stones at 1000 each would give 3,000,000,000 and are shown
    // as 2,147,483,647.
    int64_t stones = 0;
    for (const Ref<InventoryItem>& entry : _collection)
        stones += entry->amount();
    // A full stock of stones, times what each pays, is past the ints that an amount holds: the window shows
    // the largest.
    if (const InventoryItem* each =
            _titans ? souls.rewardPerTitanSoulStone() : souls.rewardPerHeroSoulStone())
        _reward = make<InventoryItem>(each->item(),
                                      static_cast<int>(std::min<int64_t>(stones * each->amount(), INT_MAX)));
    // Last, because the popup reads both the collection and the reward while handling it.
    signal_update.dispatch();
}

} // namespace velmora
