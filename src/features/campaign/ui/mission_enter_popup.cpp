/*
 * Draws the mission window and the raid reward window, and passes their taps to the mission's
 * mediator. What stays the same while the window is open is filled in once by build(), which then
 * subscribes update() to the mediator's signals. Each update() reads stars, tries and raid counts
 * again, decides which buttons to show, and then lays out the raid buttons and the refill. A raid
 * repeated from the reward window goes back through the mediator's raid(), so it meets the same
 * checks as one from the mission window.
 */
#include "controls/layout.h"
#include "features/campaign/model/mission_description.h"
#include "features/campaign/ui/mission_enter.h"
#include "features/campaign/ui/mission_windows.h"
#include "game/data/data_storage.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_tiles.h"

#include <array>
#include <cmath>

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

// The parts of the layout that the window fills. Repeated parts, such as stars and enemy slots,
// are counted at run time with size().
class MissionEnterPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_chapter{this, "tf_chapter"};
    Child<ClipLabel> tf_description{this, "tf_description"};
    // Full and empty stars are pairs by index: update() walks the full ones and uses the same
    // index for the empty ones, so there must be at least as many of those.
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
                          public IEscClosable,
                          public ITutorialNodePresenter,
                          public ITutorialActionProvider {
public:
    explicit MissionEnterPopup(MissionEnterPopupMediator* owner)
        : ThemePopup(owner, "dialog_mission_enter", "mission_enter") {}

    TutorialNode tutorialNode() const override { return TutorialNavigator::MISSION; }
    // The start leads to the team, or straight into the battle where no choice is to be made.
    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        // Before the clip exists the holder stays empty, and a layout without a close button
        // simply registers none.
        TutorialActionsHolder holder = TutorialActionsHolder::create(this);
        if (clip)
            holder.addButton(TutorialNavigator::TEAM_GATHER, clip->button_start);
        if (clip && clip->button_close)
            holder.addCloseButton(clip->button_close);
        return holder;
    }

private:
    // The order matters at the end: the buttons' places are measured before the first update(),
    // which moves them.
    void build() override {
        const MissionDescription& mission = mediator->desc();
        clip->setTitle(mediator->name());
        // A world that is not found leaves the chapter line blank.
        const WorldMapDescription* world = DataStorage::world().getById(mission.world);
        clip->tf_chapter->setText(world ? world->nameShort : std::string());
        clip->tf_description->setText(mediator->textDescription());
        clip->tf_label_enemies->setText(translate("UI_MISSION_ENEMIES"));
        clip->tf_label_drop->setText(translate("UI_MISSION_DROP"));
        showEnemies();
        // The list takes only the items, in the order that the provider has already settled.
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
        // Only the tap is wired here. The label depends on how many runs are possible now, so
        // update() sets it each time.
        clip->button_raid_max->signal_click.add(mediator, &MissionEnterPopupMediator::action_raidMax);
        // Right edges are taken from the untouched layout. Measured after placeRaids() has moved a
        // button, they would drift from their slots.
        for (size_t n = 0; n < _raidSlotEnds.size(); ++n) {
            const DisplayObject& button = *raidButtons()[n]->graphics();
            _raidSlotEnds[n] = button.x() + button.width();
        }
        // Energy, tries and progress each change what the window offers, so all three signals lead
        // to the same full refresh, which may run more than once for one change without harm to
        // the result.
        mediator->signal_raidUpdate.add(this, &MissionEnterPopup::update);
        mediator->signal_eliteTriesUpdate.add(this, &MissionEnterPopup::update);
        mediator->signal_progressUpdate.add(this, &MissionEnterPopup::update);
        update();
    }

    void showEnemies() {
        // The layout may have fewer slots than MISSION_SHOWN_ENEMIES, in which case the choice is
        // made for the slots there are, so that each kind of enemy still gets its place before
        // repeats do.
        const auto enemies =
            enemiesToShow(mediator->enemyList(), std::min(clip->enemy.size(), MISSION_SHOWN_ENEMIES));
        for (size_t slot = 0; slot < clip->enemy.size(); ++slot) {
            const bool shown = slot < enemies.size();
            // Slots beyond the list are hidden and get no data, since there is no enemy at that
            // index.
            clip->enemy[slot]->setVisible(shown);
            if (shown)
                clip->enemy[slot]->setData(enemies[slot]);
        }
    }

    void update() {
        const int stars = mediator->stars();
        for (int n = 0; n < static_cast<int>(clip->star.size()); ++n) {
            // With 2 stars out of 3, indexes 0 and 1 show the full star and index 2 the empty one.
            clip->star[n]->graphics()->setVisible(n < stars);
            clip->star_empty[n]->graphics()->setVisible(n >= stars);
        }
        // The maximum is 0 until the player has an entry for the elite mission, so no count of 0
        // out of 0 appears before then.
        clip->tf_tries->setVisible(mediator->isElite() && mediator->eliteTriesMax() > 0);
        clip->tf_tries->setText(
            translateArgs("UI_MISSION_TRIES", mediator->eliteTriesAvailable(), mediator->eliteTriesMax()));
        // The refill is offered once the tries are used up, not while some remain.
        clip->button_tries_refill->graphics()->setVisible(
            mediator->isElite() && mediator->eliteTriesMax() > 0 && mediator->eliteTriesAvailable() == 0);
        // Must follow the new text, because the refill's place depends on its width.
        placeTriesRefill();

        const bool canRaid = mediator->canRaid();
        const int most = mediator->raidMaxCount();
        clip->tf_raid_hint->setVisible(!canRaid);
        clip->tf_raid_hint->setText(translate("UI_MISSION_RAID_HINT"));
        // The single raid stays visible even when energy or tries have run out, because raid()
        // then leads the player to the refill.
        clip->button_raid->graphics()->setVisible(canRaid);
        // An elite mission with fewer tries a day than ten runs could never raid ten times: buying tries back
        // would leave as many as before.
        const bool tenCanBeBought =
            canRaid && (!mediator->isElite() ||
                        mediator->eliteTriesMax() >= MissionEnterPopupMediator::raidMultipleCount);
        // The largest raid is offered when it goes beyond the others. Short of ten runs it stands in place of
        // the ten, which could not be paid: side by side, the two would read as two prices of one raid.
        const bool offerMost =
            canRaid && most > 1 && (!tenCanBeBought || most != MissionEnterPopupMediator::raidMultipleCount);
        // For an ordinary mission, 7 possible runs show the raids for 1 and 7, 10 show 1 and 10,
        // and 25 show 1, 10 and 25. With 0 or 1 possible, 1 and 10 remain. An elite mission with a
        // maximum of 3 tries, all left and affordable, shows 1 and 3.
        const bool offerMultiple =
            tenCanBeBought && !(offerMost && most < MissionEnterPopupMediator::raidMultipleCount);
        clip->button_raid_multi->graphics()->setVisible(offerMultiple);
        clip->button_raid_max->graphics()->setVisible(offerMost);
        clip->button_raid_max->setLabel(translateArgs("UI_MISSION_RAID_TIMES", most));
        // Needs the visibility set above, since hidden buttons take no slot.
        placeRaids();
    }

    // The order is shared with _raidSlotEnds: build() stores each button's edge under its index
    // here, and placeRaids() goes through both from the back.
    std::array<ClipButtonLabeled*, 3> raidButtons() const {
        return {clip->button_raid.get(), clip->button_raid_multi.get(), clip->button_raid_max.get()};
    }
    /// The raids shown close up beside the start, so that a hidden one leaves no gap among them.
    void placeRaids() {
        // Slots are handed out from the last to the first. With right edges at 100, 220 and 340
        // and the raid for ten hidden, the largest raid ends at 340 and the single one at 220,
        // leaving the slot at 100 empty. Each button's own width is subtracted, so right edges
        // line up even if widths differ.
        size_t slot = _raidSlotEnds.size();
        const auto buttons = raidButtons();
        for (auto button = buttons.rbegin(); button != buttons.rend(); ++button) {
            DisplayObject& shown = *(*button)->graphics();
            if (shown.visible())
                shown.setX(_raidSlotEnds[--slot] - shown.width());
        }
    }

    /// The refill stands just after the count of tries that it refills, rather than at the end of the room
    /// that the longest count would take.
    void placeTriesRefill() {
        ClipLabel& tries = *clip->tf_tries;
        // The label is brought up to date first, so that the size read below belongs to the text
        // just set. A text 41.3 wide at x 20 puts the refill at 20 + 42 + 10 = 72.
        tries.validate();
        DisplayObject& refill = *clip->button_tries_refill->graphics();
        refill.setX(tries.x() + std::ceil(tries.textSize().x) + TRIES_REFILL_GAP);
    }

    static constexpr double TRIES_REFILL_GAP = 10;

    /// Where each raid button's right edge stands in the layout.
    std::array<double, 3> _raidSlotEnds{};
};

// Defined here because the window's class is declared in this file alone; the mediator's other
// methods do not need to know it.
Ref<PopupBase> MissionEnterPopupMediator::createPopup() {
    return make<MissionEnterPopup>(this);
}

RaidMultiRewardGroupedPopup::RaidMultiRewardGroupedPopup(Ref<RewardValueObjectList> vo,
                                                         Ref<InventoryItemValueObject> itemToLookFor,
                                                         int times, MissionEnterPopupMediator& mission)
    : MultiRewardGroupedPopup(std::move(vo), std::move(itemToLookFor)), _times(times), _mission(&mission) {}

// Title, label and tap are set again on every update, so they also hold after new rewards have
// been put into an open window.
void RaidMultiRewardGroupedPopup::onUpdate() {
    clip->setTitle(translate("UI_POPUP_RAID_TITLE"));
    clip->button_raid->graphics()->setVisible(true);
    clip->button_raid->initialize(_times > 1 ? translateArgs("UI_POPUP_RAID_AGAIN", _times)
                                             : translate("UI_POPUP_RAID_AGAIN_ONCE"),
                                  {this, [this] {
                                       // The mission window may be gone while the rewards are
                                       // still shown, hence the test. The repeat asks for the same
                                       // number of runs, and its rewards return to this window
                                       // through onRaid().
                                       if (_mission)
                                           _mission->raid(_times);
                                   }});
}

} // namespace velmora
