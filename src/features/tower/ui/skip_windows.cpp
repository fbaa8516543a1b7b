/*
 * Fills one shared clip in three ways: to skip a battle floor, to buy the skip of the battle
 * floors still ahead, and to skip the whole tower or choose its chests. Each mediator supplies the
 * numbers, and its popup hides the buttons that its window has no use for. The floor window
 * reports the choice through signals to whoever opened it, while the other two call the tower's
 * commands or model themselves. Every choice ends by closing the window.
 */
#include "features/tower/ui/skip_windows.h"

#include "features/tower/model/tower_commands.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/cost_button.h"

namespace velmora {

using Translate::translate;

namespace {

/// A full skip opens at most so many chests, and from VIP level 4 on more.
constexpr int MOST_CHESTS = 30;
// Inclusive: maxChests() gives the higher number from this level on.
constexpr int RICHER_SKIP_VIP = 4;
constexpr int RICHER_MOST_CHESTS = 45;

/// What every skip window shows: a title, two lines and up to two choices.
class TowerSkipClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<ClipLabel> tf_reward{this, "tf_reward"};
    // Made beforehand, since the layout lists them.
    Child<ClipButtonLabeled> button_second{this, "button_second", make<ClipButtonLabeled>()};
    Child<CostButton> button_cost{this, "button_cost", make<CostButton>()};
    Child<ClipButtonLabeled> button_main{this, "button_main", make<ClipButtonLabeled>()};
    /// The choices that a window shows, centred.
    Child<ClipLayout> layout_buttons{
        this, "layout_buttons",
        ClipLayout::horizontalMiddleCentered(16, button_second, button_cost, button_main)};
};

class TowerSkipFloorPopup : public ThemePopup<TowerSkipClip, TowerSkipFloorPopupMediator> {
public:
    explicit TowerSkipFloorPopup(TowerSkipFloorPopupMediator* owner)
        : ThemePopup(owner, "dialog_tower_skip", std::string(TowerWindowKeys::SKIP_FLOOR)) {}

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_TOWER_SKIP_FLOOR_TITLE"));
        clip->tf_message->setText(
            Translate::translateArgs("UI_DIALOG_TOWER_SKIP_FLOOR_MESSAGE", mediator->floor()));
        clip->tf_reward->setText(Translate::translateArgs(
            "UI_DIALOG_TOWER_SKIP_REWARD", mediator->reward_points(), mediator->reward_skulls()));
        clip->button_second->initialize(translate("UI_DIALOG_TOWER_SKIP_FIGHT"),
                                        {mediator, &TowerSkipFloorPopupMediator::action_fight});
        clip->button_main->initialize(translate("UI_DIALOG_TOWER_SKIP_BUTTON"),
                                      {mediator, &TowerSkipFloorPopupMediator::action_skip});
        // The clip brings three buttons and this window offers two choices, so the priced one is
        // hidden.
        clip->button_cost->graphics()->setVisible(false);
    }
};

class TowerBuySkipFloorPopup : public ThemePopup<TowerSkipClip, TowerBuySkipFloorPopupMediator> {
public:
    explicit TowerBuySkipFloorPopup(TowerBuySkipFloorPopupMediator* owner)
        : ThemePopup(owner, "dialog_tower_skip", "towerBuySkip") {}

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_TOWER_BUY_SKIP_TITLE"));
        clip->tf_message->setText(
            Translate::translateArgs("UI_DIALOG_TOWER_BUY_SKIP_MESSAGE", mediator->maxSkipFloor()));
        clip->tf_reward->setText(translate("UI_DIALOG_TOWER_BUY_SKIP_REWARD"));
        clip->button_second->graphics()->setVisible(false);
        clip->button_main->graphics()->setVisible(false);
        // The button shows a single item, the first of the cost. An empty cost may give no item,
        // and the button's price is then not set.
        if (const Ref<InventoryItem> price = mediator->skipCost().outputDisplayFirst())
            clip->button_cost->setCost(*price);
        clip->button_cost->signal_click.add(mediator, &TowerBuySkipFloorPopupMediator::buySkip);
    }
};

class TowerSkipPopup : public ThemePopup<TowerSkipClip, TowerSkipPopupMediator> {
public:
    explicit TowerSkipPopup(TowerSkipPopupMediator* owner)
        : ThemePopup(owner, "dialog_tower_skip", std::string(TowerWindowKeys::FULL_SKIP)) {}

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_TOWER_FULL_SKIP_TITLE"));
        clip->tf_message->setText(translate("UI_DIALOG_TOWER_FULL_SKIP_MESSAGE"));
        clip->tf_reward->setText(Translate::translateArgs("UI_DIALOG_TOWER_FULL_SKIP_CHESTS",
                                                          mediator->minChests(), mediator->maxChests()));
        clip->button_second->initialize(translate("UI_DIALOG_TOWER_FULL_SKIP_SELECT"),
                                        {mediator, &TowerSkipPopupMediator::action_skipSelect});
        clip->button_main->graphics()->setVisible(false);
        // The cost is a bare number of gems, while the button wants an item to draw. A resource
        // list with nothing but the gems in it makes the conversion.
        ResourceListData price;
        price.starmoney = mediator->openCost();
        if (const Ref<InventoryItem> gems = price.outputDisplayFirst())
            clip->button_cost->setCost(*gems);
        clip->button_cost->signal_click.add(mediator, &TowerSkipPopupMediator::action_skipFull);
    }
};

} // namespace

// The floor number comes from the tower's own skip limit; the floor passed in supplies only the
// rewards. A floor without a hard enemy offers 0 points and 0 skulls.
TowerSkipFloorPopupMediator::TowerSkipFloorPopupMediator(Player& player, PlayerTowerBattleFloor& floor)
    : PopupMediator(player),
      _floor(player.tower->maySkipUpToFloor().value()),
      _points(floor.hardEnemy() ? floor.hardEnemy()->maxPointReward : 0),
      _skulls(floor.hardEnemy() ? floor.hardEnemy()->maxSkullReward : 0) {}

Ref<PopupBase> TowerSkipFloorPopupMediator::createPopup() {
    return make<TowerSkipFloorPopup>(this);
}

int TowerSkipFloorPopupMediator::maxSkipFloor() const {
    return towerRule().maxSkipFloor;
}

void TowerSkipFloorPopupMediator::action_skip() {
    // Dispatched before closing, because dispose() clears both signals and a listener removed by
    // then would miss the choice.
    signal_skip.dispatch();
    close();
}

void TowerSkipFloorPopupMediator::action_fight() {
    signal_fight.dispatch();
    close();
}

void TowerSkipFloorPopupMediator::dispose() {
    signal_skip.clear();
    signal_fight.clear();
    PopupMediator::dispose();
}

Ref<PopupBase> TowerBuySkipFloorPopupMediator::createPopup() {
    return make<TowerBuySkipFloorPopup>(this);
}

int TowerBuySkipFloorPopupMediator::maxSkipFloor() const {
    return towerRule().maxSkipFloor;
}

// Both ends of the range count. On floor 5 with 10 as the last skippable floor, battles on 5, 6, 8
// and 9 make four times the rule's price, and other kinds of floor add nothing. Past the last
// skippable floor the cost is empty.
ResourceListData TowerBuySkipFloorPopupMediator::skipCost() const {
    ResourceListData cost;
    const int current = player.tower->floor().value();
    for (const TowerFloorDescription& floor : DataStorage::tower().getFloorList())
        if (floor.floor >= current && floor.floor <= towerRule().maxSkipFloor &&
            floor.type == TowerFloorType::BATTLE)
            cost.add(towerRule().skipCost);
    return cost;
}

void TowerBuySkipFloorPopupMediator::buySkip() {
    // The skip is sent from the purchase's client execution, so it follows the purchase instead of
    // racing it. The callback has no owner and captures nothing, since this window closes without
    // waiting for it.
    towerCommands().towerBuySkipFloor(skipCost())->onClientExecute(nullptr, [] {
        towerCommands().towerSkipFloor();
    });
    close();
}

Ref<PopupBase> TowerSkipPopupMediator::createPopup() {
    return make<TowerSkipPopup>(this);
}

// 0 when the tower holds no price for a full skip.
int TowerSkipPopupMediator::openCost() const {
    const auto& cost = player.tower->fullSkipCost();
    return cost ? cost->starmoney : 0;
}

int TowerSkipPopupMediator::maxChests() const {
    const VIPLevel* vip = player.vipLevel();
    // Level 3 gives 30 and level 4 gives 45. A player without a VIP level counts as below the
    // threshold.
    return vip && vip->level >= RICHER_SKIP_VIP ? RICHER_MOST_CHESTS : MOST_CHESTS;
}

void TowerSkipPopupMediator::action_skipFull() {
    player.tower->action_skipFull();
    close();
}

void TowerSkipPopupMediator::action_skipSelect() {
    player.tower->action_skipSelect();
    close();
}

} // namespace velmora
