#include "features/billing/ui/bundle_reward_popup.h"

#include "game/data/level_storage.h"
#include "game/player/game_model.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

using Translate::translate;

namespace {

class BundlePopupRewardClip : public GuiClipNestedContainer {
public:
    Child<RewardItemClip> tile{this, "tile"};
    Child<ClipLabel> tf_name{this, "tf_name"};
};

} // namespace

class HeroBundleRewardPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<SpecialClipLabel> tf_label_desc{this, "tf_label_desc"};
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Children<BundlePopupRewardClip> reward_item{this, "reward_item"};
    Child<ClipLayout> layout_items{this, "layout_items", ClipLayout::horizontalCentered(8, reward_item)};
    Child<ClipLabel> raid_promo{this, "raid_promo"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

void HeroBundleRewardPopup::dispose() {
    _flight.stop();
    AsyncPopupBase::dispose();
}

void HeroBundleRewardPopup::onAssetLoaded() {
    _clip = setupClip<HeroBundleRewardPopupClip>("dialog_bundle_reward_1");
    _clip->tf_header->setText(_content.title);
    _clip->tf_label_desc->setText(_content.description);
    _clip->tf_label_reward->setText(translate("UI_POPUP_PURCHASE_SUCCESS_CAPTION"));
    _clip->button_ok->initialize(_content.buttonLabel, {this, &HeroBundleRewardPopup::onButton});
    // TODO(billing): a press on it opens GoldRaidTicketPromoPopup
    _clip->raid_promo->setText(translate("UI_POPUP_PURCHASE_RAID_PROMO"));
    _clip->raid_promo->setVisible(GameModel::player().vipLevel()->level == 0);

    const InventoryItemList items = _content.reward.getOutputDisplay(true);
    for (size_t index = 0; index < _clip->reward_item.size(); ++index) {
        BundlePopupRewardClip& slot = *_clip->reward_item[index];
        slot.graphics()->setVisible(index < items.size());
        if (index < items.size()) {
            slot.tile->setData(items[index]);
            slot.tf_name->setText(items[index]->name());
        }
    }

    _rewardAnimations = make<RewardAnimations>();
    _rewardAnimations->showAndLockPanels(_content.reward);
    _flight.start(FLIGHT_DELAY_MS, {this, &HeroBundleRewardPopup::letItemsFly});
}

void HeroBundleRewardPopup::onActivate() {
    // The window that covered this one has released the counters.
    if (_flight.running())
        _rewardAnimations->showAndLockPanels(_content.reward);
}

void HeroBundleRewardPopup::letItemsFly() {
    if (!active())
        return;
    for (const Ref<BundlePopupRewardClip>& slot : _clip->reward_item)
        if (const InventoryItem* item = slot->tile->item())
            _rewardAnimations->animItem(*slot->tile->item_image->graphics(), *item, _content.reward);
}

} // namespace velmora
