/*
 * Opens an adventure's rules, and the window that congratulates the player on a reward. The
 * executors check the data of a navigation request and turn it into a popup; a reward arrives
 * either from an adventure's action or from a battle's result. The reward window lists the items,
 * locks the resource panels and, after a short delay, sends the items flying to them.
 */
#include "features/adventures/ui/reward_windows.h"

#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_clips.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/model/battles_manager.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/offers/offer_manager.h"
#include "game/player/game_model.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/rules_popup.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

class AdventureRewardClip : public PopupClipBase {
public:
    Child<ClipButtonLabeled> button_close{this, "button_close"};
    Child<ClipLabel> message_tf{this, "message_tf"};
    Child<RewardList> list_layout{this, "list_layout"};
};

NavigateExecutor AdventureRulesPopup::getExecutor() {
    return [](const Navigation& request) {
        const auto* data = request.dataAs<std::vector<std::string>>();
        // Both strings are needed: the first names the asset and the second is the key of the
        // text. Anything else is refused before an element is read.
        if (!data || data->size() != 2)
            return request.refuse("the adventure's asset and the key of its rules");
        RsxGameAsset* asset = AssetStorage::rsx().getByName((*data)[0]);
        openPopup<RulesPopup>(request.source, RulesPopupData{Translate::translate((*data)[1]),
                                                             PopupBgData{asset, "adventure_back"}, (*data)[0],
                                                             "dialog_adventure_rules"});
    };
}

// The description is looked up twice because the base class, which needs its asset, is initialised
// before _desc.
AdventureRewardPopup::AdventureRewardPopup(RewardData reward, AdventureId id)
    : AsyncClipBasedPopup(nullptr, adventureAsset(adventures().lib->get(id))),
      _desc(adventures().lib->get(id)),
      _reward(std::move(reward)) {
    setBgData({asset(), "adventure_back"});
}

NavigateExecutor AdventureRewardPopup::getExecutor() {
    return [](const Navigation& request) {
        if (const auto* data = request.required<AdventureActionReward>("an adventure's reward"))
            openPopup<AdventureRewardPopup>(request.source, data->reward, data->id);
    };
}

NavigateExecutor AdventureRewardPopup::getBattleResultExecutor() {
    return [](const Navigation& request) {
        const auto* data = request.required<BattleResultData>("a battle's result");
        // The battle's context can hold any type; the pointer form of any_cast gives null for
        // another one instead of throwing, and then no window opens.
        const auto* id = data ? std::any_cast<AdventureId>(&data->context) : nullptr;
        if (id && data->result)
            openPopup<AdventureRewardPopup>(request.source, data->result->reward().value_or(RewardData()),
                                            *id);
        // Runs on every path, so the battle screen also closes when there was no reward window to
        // open. A result without a reward opens the window with an empty one.
        closeBattleScreen();
    };
}

Ref<ResourcePanelValueObjectGroup> AdventureRewardPopup::resourcePanelList() {
    auto group = make<ResourcePanelValueObjectGroup>(GameModel::player());
    for (const InventoryItemDescription* currency : _desc.getCurrency())
        group->require_item(currency, true);
    return group;
}

void AdventureRewardPopup::onAssetLoaded() {
    _clip = setupClip<AdventureRewardClip>("dialog_adventure_reward");
    _clip->button_close->signal_click.add(this, &AdventureRewardPopup::close);
    _clip->button_close->setLabel(Translate::translate(_desc.keyPrefix() + "_UI_CONGRATULATION_BUTTON"));
    _clip->message_tf->setText(Translate::translate(_desc.keyPrefix() + "_UI_CONGRATULATION_TEXT"));
    _clip->list_layout->setItems(_reward.outputDisplay());
    const FullScreenPopupParams screen;
    DisplayObject* frame = _clip->graphics();
    frame->setPosition((screen.baseWidth - frame->width()) / 2, (screen.baseHeight - frame->height()) / 2);
    setSize(screen.baseWidth, screen.baseHeight);
    _rewardAnimations = make<RewardAnimations>();
    // Locks the panels before the flight is scheduled, so they are already held during the delay
    // and fly() only has to animate the list.
    _rewardAnimations->showAndLockPanels(_reward);
    flyRewardsLater(FLIGHT_DELAY_MS, {this, &AdventureRewardPopup::fly});
}

void AdventureRewardPopup::fly() {
    _rewardAnimations->animList(*_clip->list_layout, _reward);
}

} // namespace velmora
