/*
 * Shows one boss action and starts its fight. The clip is filled once the asset has loaded, the
 * level and price are read again on each activation, and the window closes when the action is no
 * longer active. A tap on the fight button checks the cost and opens a team picker, whose
 * completion saves the team, runs the action and closes the picker. The window holds the action
 * itself but only a weak reference to the picker.
 */
#include "features/adventures/ui/boss_popup.h"

#include "features/adventures/model/action_services.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_clips.h"
#include "features/boss/model/boss_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/teams/model/player_team_data.h"
#include "features/teams/ui/gather_mediator.h"
#include "game/core/game_core.h"
#include "game/core/resource_manager.h"
#include "game/data/data_storage.h"
#include "game/offers/offer_manager.h"
#include "game/player/game_model.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_executor.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

class AdventureBossClip : public PopupClipBase {
public:
    Child<ClipButtonLabeled> button_fight{this, "button_fight"};
    Child<HeroPortrait> item_image{this, "item_image"};
    Child<ClipLabel> title{this, "title"};
    Child<CostPanel> cost1{this, "cost1"};
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Child<ClipLabel> tf_label_description{this, "tf_label_description"};
    Child<ClipLabel> tf_label_cost{this, "tf_label_cost"};
    Child<ClipLabel> tf_boss_level{this, "tf_boss_level"};
    Child<RewardList> item_list_container{this, "item_list_container"};
};

namespace {

// The cast is unchecked, so the action has to be one whose description is a boss description.
const AdventureActionDescBoss& bossOf(const AdventureAction& action) {
    return static_cast<const AdventureActionDescBoss&>(*action.desc);
}

// Gives null when the library has no adventure with the action's id; the popup is then built with
// a null asset.
RsxGameAsset* assetOf(const AdventureAction& action) {
    const AdventureDesc* adventure = adventures().lib->byId(action.adventureId);
    return adventure ? adventureAsset(*adventure) : nullptr;
}

} // namespace

AdventureBossPopup::AdventureBossPopup(Ref<AdventureAction> action)
    : AsyncClipBasedPopup(nullptr, assetOf(*action)), _action(std::move(action)) {
    setBgData({asset(), "adventure_back"});
    // A boss is fought only while its phase runs: as it ends, nothing is left here to tap for it.
    _action->stateUpdate.add(this, [this](const AdventureAction& boss) {
        if (boss.state() != AdventureActionState::ACTIVE)
            closeWithTheTeam();
    });
}

NavigateExecutor AdventureBossPopup::getExecutor() {
    return popupExecutorOf<AdventureBossPopup, Ref<AdventureAction>>("the boss's action");
}

Ref<ResourcePanelValueObjectGroup> AdventureBossPopup::resourcePanelList() {
    auto group = make<ResourcePanelValueObjectGroup>(GameModel::player());
    // Every item of the fight's price gets its own entry in the resource panel, though the
    // window's cost panel shows just the first.
    for (const Ref<InventoryItem>& item : bossOf(*_action).cost.outputDisplay())
        group->require_item(item->item(), true);
    return group;
}

void AdventureBossPopup::onAssetLoaded() {
    const AdventureActionDescBoss& boss = bossOf(*_action);
    // The boss window's texts are the same for every adventure.
    _clip = setupClip<AdventureBossClip>("dialog_adventure_boss");
    _clip->button_fight->signal_click.add(this, &AdventureBossPopup::fight);
    // Static data without the boss (or without a stand-in for its hero) leaves the window without a name or
    // a portrait, and with no fight to start.
    const HeroDescription* hero = boss.boss ? DataStorage::hero().getHeroById(boss.boss->heroId) : nullptr;
    const std::string name = hero ? hero->name() : std::string();
    _clip->title->setText(name);
    _clip->tf_label_reward->setText(Translate::translate("ADVENTURE_HARVEST_UI_BOSS_PRIZE"));
    // The battle's alias picks the rule text and the hero's name fills its argument: an alias "A"
    // gives the key "ADVENTURE_UI_BOSS_A_RULE".
    _clip->tf_label_description->setText(
        Translate::translateArgs(concat("ADVENTURE_UI_BOSS_", boss.battleId.alias, "_RULE"), {name}));
    _clip->tf_label_cost->setText(Translate::translate("ADVENTURE_HARVEST_UI_BOSS_KILL"));
    _clip->button_fight->setLabel(Translate::translate("ADVENTURE_HARVEST_UI_BOSS_KILL_BUTTON"));
    _clip->button_fight->setEnabled(hero != nullptr);
    _clip->item_image->setData(UnitEntryValueObject::create(hero));
    _clip->item_list_container->setItems(boss.reward.outputDisplay());
    // Level and price are left to the method that also refreshes them later; it needs the clip,
    // which is set by now.
    updateBoss();
}

void AdventureBossPopup::updateBoss() {
    const auto* payload = _action->payloadAs<AdventureActionPayloadBoss>();
    _clip->tf_boss_level->setText(
        Translate::translateArgs("ADVENTURE_UI_BOSS_LEVEL", {std::to_string(payload->level)}));
    _clip->cost1->setCostData(bossOf(*_action).cost.outputDisplayFirst());
}

// Activation can come before the asset has loaded, while there is no clip yet. Nothing is lost
// then, as loading ends with the same update.
void AdventureBossPopup::onActivate() {
    // After a battle the level and the price may have moved on.
    if (_clip)
        updateBoss();
}

void AdventureBossPopup::closeWithTheTeam() {
    // The weak reference gives null if no picker was opened or it is already gone. An open one is
    // closed too, or the player could still pick a team for a boss that is no longer active.
    if (TeamGatherPopupMediator* gather = _gather.get())
        gather->close();
    close();
}

void AdventureBossPopup::dispose() {
    // The handler captures this window, so it must not stay subscribed to an action that can
    // outlive it.
    _action->stateUpdate.removeAll(this);
    AsyncClipBasedPopup::dispose();
}

void AdventureBossPopup::fight() {
    const AdventureActionDescBoss& boss = bossOf(*_action);
    // The whole cost is checked before the picker is made, so a fight that cannot be paid opens no
    // team window.
    if (!core().resources->checkCost(boss.cost))
        return;
    const auto gather = make<TeamGatherByActivityPopupMediator>(&boss.mechanic);
    // The handler below gets its own reference to the action, so it does not depend on the
    // window's member when the team is complete.
    const Ref<AdventureAction> action = _action;
    gather->signal_teamGatherComplete.addOnce(this, [action, &boss](TeamGatherPopupMediator& picker) {
        // The action is run without the team as an argument, so the chosen heroes are stored
        // first, under the boss's mechanic.
        GameModel::player().heroes->teamData->saveTeam(picker.descriptionList(), &boss.mechanic);
        adventures().service->runAction(*action);
        picker.close();
    });
    // Kept so that the end of the boss's phase can close the picker along with this window.
    _gather = gather.get();
    gather->open(stashClick("adventure_boss"));
}

} // namespace velmora
