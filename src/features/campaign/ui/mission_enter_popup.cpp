#include "features/campaign/model/mission_description.h"
#include "features/campaign/ui/mission_enter.h"
#include "features/campaign/ui/mission_windows.h"
#include "game/data/data_storage.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

constexpr int SHOWN_ENEMIES = 6;

class MissionEnterPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_chapter{this, "tf_chapter"};
    Child<ClipLabel> tf_description{this, "tf_description"};
    Children<ClipSprite> star{this, "star"};
    Children<ClipSprite> star_empty{this, "star_empty"};
    Child<ClipLabel> tf_label_enemies{this, "tf_label_enemies"};
    Children<HeroPortrait> enemy{this, "enemy"};
    Child<ClipLabel> tf_label_drop{this, "tf_label_drop"};
    Child<RewardList> drop_list{this, "drop_list"};
    Child<ClipLabel> tf_tries{this, "tf_tries"};
    Child<ClipButton> button_tries_refill{this, "button_tries_refill"};
    Child<ClipLabel> tf_raid_hint{this, "tf_raid_hint"};
    Child<ClipButtonLabeled> button_raid{this, "button_raid"};
    Child<ClipButtonLabeled> button_raid_multi{this, "button_raid_multi"};
    Child<ClipButtonLabeled> button_raid_max{this, "button_raid_max"};
    Child<CostPanel> cost_panel{this, "cost_panel"};
    Child<ClipButtonLabeled> button_start{this, "button_start"};
};

} // namespace

/// A mission's enemies and drops, with its start, its raids and, for an elite one, its tries.
class MissionEnterPopup : public ThemePopup<MissionEnterPopupClip, MissionEnterPopupMediator>,
                          public IEscClosable {
public:
    explicit MissionEnterPopup(MissionEnterPopupMediator* owner)
        : ThemePopup(owner, "dialog_mission_enter", "mission_enter") {}

private:
    void build() override {
        const MissionDescription& mission = mediator->desc();
        clip->setTitle(mediator->name());
        const WorldMapDescription* world = DataStorage::world().getById(mission.world);
        clip->tf_chapter->setText(world ? world->nameShort : std::string());
        clip->tf_description->setText(mediator->textDescription());
        clip->tf_label_enemies->setText(translate("UI_MISSION_ENEMIES"));
        clip->tf_label_drop->setText(translate("UI_MISSION_DROP"));
        showEnemies();
        InventoryItemList drops;
        for (const Ref<MissionDropValueObject>& drop : mediator->dropListProvider().list())
            drops.push_back(drop->item());
        // The loot starts at the left, under the enemies.
        clip->drop_list->setLayout(Layout::horizontal(12).aligned(HAlign::Left, VAlign::Middle));
        clip->drop_list->setItems(drops);

        clip->cost_panel->setCostData(mediator->staminaCost().outputDisplayFirst());
        clip->button_start->initialize(translate("UI_MISSION_START"),
                                       {mediator, &MissionEnterPopupMediator::action_startMission});
        clip->button_tries_refill->signal_click.add(mediator, &MissionEnterPopupMediator::action_eliteRefill);
        clip->button_raid->initialize(translate("UI_MISSION_RAID"),
                                      {mediator, &MissionEnterPopupMediator::action_raid});
        clip->button_raid_multi->initialize(
            translateArgs("UI_MISSION_RAID_TIMES", MissionEnterPopupMediator::raidMultipleCount),
            {mediator, &MissionEnterPopupMediator::action_raidMultuple});
        clip->button_raid_max->signal_click.add(mediator, &MissionEnterPopupMediator::action_raidMax);
        mediator->signal_raidUpdate.add(this, &MissionEnterPopup::update);
        mediator->signal_eliteTriesUpdate.add(this, &MissionEnterPopup::update);
        update();
    }

    void showEnemies() {
        const auto& enemies = mediator->enemyList();
        for (size_t slot = 0; slot < clip->enemy.size(); ++slot) {
            const bool shown = slot < enemies.size() && slot < SHOWN_ENEMIES;
            clip->enemy[slot]->setVisible(shown);
            if (shown)
                clip->enemy[slot]->setData(enemies[slot]);
        }
    }

    void update() {
        const int stars = mediator->stars();
        for (int n = 0; n < static_cast<int>(clip->star.size()); ++n) {
            clip->star[n]->graphics()->setVisible(n < stars);
            clip->star_empty[n]->graphics()->setVisible(n >= stars);
        }
        clip->tf_tries->setVisible(mediator->isElite() && mediator->eliteTriesMax() > 0);
        clip->tf_tries->setText(
            translateArgs("UI_MISSION_TRIES", mediator->eliteTriesAvailable(), mediator->eliteTriesMax()));
        clip->button_tries_refill->graphics()->setVisible(
            mediator->isElite() && mediator->eliteTriesMax() > 0 && mediator->eliteTriesAvailable() == 0);

        const bool canRaid = mediator->canRaid();
        const int most = mediator->raidMaxCount();
        clip->tf_raid_hint->setVisible(!canRaid);
        clip->tf_raid_hint->setText(translate("UI_MISSION_RAID_HINT"));
        for (ClipButtonLabeled* button : {clip->button_raid.get(), clip->button_raid_multi.get()})
            button->graphics()->setVisible(canRaid);
        // The largest raid is offered only when it goes beyond the others.
        const bool offerMost = canRaid && most > 1 && most != MissionEnterPopupMediator::raidMultipleCount;
        clip->button_raid_max->graphics()->setVisible(offerMost);
        clip->button_raid_max->setLabel(translateArgs("UI_MISSION_RAID_TIMES", most));
    }
};

Ref<PopupBase> MissionEnterPopupMediator::createPopup() {
    return make<MissionEnterPopup>(this);
}

RaidMultiRewardGroupedPopup::RaidMultiRewardGroupedPopup(Ref<RewardValueObjectList> vo,
                                                         Ref<InventoryItemValueObject> itemToLookFor,
                                                         int times, MissionEnterPopupMediator& mission)
    : MultiRewardGroupedPopup(std::move(vo), std::move(itemToLookFor)), _times(times), _mission(&mission) {}

void RaidMultiRewardGroupedPopup::onUpdate() {
    clip->setTitle(translate("UI_POPUP_RAID_TITLE"));
    clip->button_raid->graphics()->setVisible(true);
    clip->button_raid->initialize(_times > 1 ? translateArgs("UI_POPUP_RAID_AGAIN", _times)
                                             : translate("UI_POPUP_RAID_AGAIN_ONCE"),
                                  {this, [this] {
                                       if (_mission)
                                           _mission->raid(_times);
                                   }});
}

} // namespace velmora
