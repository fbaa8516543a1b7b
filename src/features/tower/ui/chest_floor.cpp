/*
 * Shows a chest floor of the tower, sends the opening of a tapped chest and leads on to the next
 * floor. A tap goes through the chest's value object to the mediator, which lets one opening
 * command be on its way at a time. The result reaches the popup through the chests' reward and
 * cost signals: all cards are redrawn, and a new reward flies from its card. The gold bonus line
 * is worked out from the VIP levels and the reward modifiers, and follows the player's VIP level.
 */
#include "features/tower/ui/chest_floor.h"

#include "base/numbers.h"

#include "features/tower/model/tower_commands.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/reward_modifier.h"
#include "game/player/game_model.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

using Translate::translate;

namespace {

/// One chest: closed with the next price on it, or open with what it gave.
class TowerChestCard : public ClipButton {
public:
    // An opened chest shows what it gave.
    TowerChestCard() { keepColoursWhenDisabled(); }

    Child<ClipSprite> chest_closed{this, "chest_closed"};
    Child<ClipSprite> chest_open{this, "chest_open"};
    Child<CostPanel> cost{this, "cost"};
    Child<ClipLabel> tf_free{this, "tf_free"};
    Child<RewardItemClip> reward{this, "reward"};
    Child<ClipSprite> crit{this, "crit"};
    Child<ClipLabel> tf_crit{this, "tf_crit"};
    Child<ClipSprite> vip_lock{this, "vip_lock"};
    Child<ClipLabel> tf_vip{this, "tf_vip"};

    // Sets each part of the card from the chest's present state, so it can be called again at any
    // time. A closed chest shows either its price or the free label; an open one shows neither,
    // but its reward if there is one.
    void show(const TowerChestValueObject& chest) {
        const bool opened = chest.opened();
        chest_closed->graphics()->setVisible(!opened);
        chest_open->graphics()->setVisible(opened);
        const Ref<InventoryItem> price = opened ? nullptr : chest.costItem();
        cost->graphics()->setVisible(price);
        if (price)
            cost->setCostData(price);
        // The price is null for an opened chest as well, so opened has to be tested too, or each
        // open chest would read as free.
        tf_free->setVisible(!opened && !price);
        tf_free->setText(translate("UI_DIALOG_TOWER_CHEST_FREE"));
        // A reward may hold several things, but the tile has room for the first one only.
        const Ref<InventoryItem> gift = chest.reward() ? chest.reward()->outputDisplayFirst() : nullptr;
        reward->graphics()->setVisible(gift);
        if (gift)
            reward->setData(gift);
        crit->graphics()->setVisible(opened && chest.crit());
        tf_crit->setVisible(opened && chest.crit());
        tf_crit->setText(concat("x", numberText(chest.critValue())));
        const bool locked = !opened && chest.vipLocked();
        vip_lock->graphics()->setVisible(locked);
        tf_vip->setVisible(locked);
        tf_vip->setText(Translate::translateArgs("UI_DIALOG_TOWER_CHEST_VIP", chest.vipLevel()));
        // Looks at opened alone. A chest under the VIP lock still takes taps, which onSelected
        // passes on.
        setEnabled(!opened);
    }
};

class TowerChestFloorClip : public PopupClipBase {
public:
    Children<TowerChestCard> chest{this, "chest"};
    Child<ClipLabel> tf_rewards{this, "tf_rewards"};
    Children<RewardItemClip> possible{this, "possible"};
    Child<ClipLabel> tf_gold_bonus{this, "tf_gold_bonus"};
    Child<ClipButtonLabeled> button_next{this, "button_next"};
};

class TowerChestFloorPopup : public ThemePopup<TowerChestFloorClip, TowerChestFloorPopupMediator> {
public:
    explicit TowerChestFloorPopup(TowerChestFloorPopupMediator* owner)
        : ThemePopup(owner, "dialog_tower_chest_floor", std::string(TowerWindowKeys::CHEST_FLOOR)) {}

    // The flights start from tiles of the clip, so they are disposed of before it. Either may be
    // missing: _flights is made with the first reward that flies.
    void dispose() override {
        if (_flights)
            _flights->dispose();
        if (clip)
            for (const Ref<RewardItemClip>& tile : clip->possible)
                tile->dispose();
        ThemePopup::dispose();
    }

protected:
    void onDeactivate() override {
        if (_flights)
            _flights->complete();
    }

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_TOWER_CHEST_TITLE"));
        clip->tf_rewards->setText(translate("UI_DIALOG_TOWER_CHEST_REWARDS"));
        const auto& rewards = mediator->rewards();
        for (size_t n = 0; n < clip->possible.size(); ++n) {
            // A tile past the end of the list and a reward with nothing to display end alike, with
            // a null item that hides the tile. With 3 rewards and 4 tiles the fourth is hidden.
            const Ref<InventoryItem> item = n < rewards.size() ? rewards[n].outputDisplayFirst() : nullptr;
            clip->possible[n]->graphics()->setVisible(item);
            if (item)
                clip->possible[n]->setData(item);
        }
        showGoldBonus();
        // The line has two wordings, with and without the bonus, and the VIP level that decides
        // between them can change while the popup is open.
        GameModel::player().signal_update.vip_level.add(this, &TowerChestFloorPopup::showGoldBonus);
        clip->button_next->initialize(translate("UI_TOWER_NEXT_FLOOR_BUTTON"),
                                      {mediator, &TowerChestFloorPopupMediator::action_nextFloor});
        // On the last floor there is nowhere to go.
        clip->button_next->graphics()->setVisible(!mediator->isMaxFloor());
        const auto& chests = mediator->chests();
        for (size_t n = 0; n < clip->chest.size(); ++n) {
            clip->chest[n]->graphics()->setVisible(n < chests.size());
            if (n >= chests.size())
                continue;
            // The listener below keeps this reference, which holds because the mediator's _chests
            // owns the chest.
            TowerChestValueObject& chest = *chests[n];
            clip->chest[n]->signal_click.add(this, [&chest] { chest.select(); });
            // The order matters: update makes the reward tile visible and fills it, and only then
            // can the flight start from it.
            chest.signal_rewardUpdated().add(this, [this, n] {
                update();
                flyReward(n);
            });
            // A changed cost redraws all cards, not just the one that reported it.
            chest.signal_costUpdated().add(this, &TowerChestFloorPopup::update);
        }
        update();
    }

    /// A player whose VIP level has the bonus already is told that it is his, not where it begins.
    void showGoldBonus() {
        const int bonusLevel = mediator->goldBonus_vipLevel();
        // A bonus value of 0.25 becomes 25 percent. With no VIP level found for the bonus the line
        // is hidden.
        const int percent = toInt32(mediator->goldBonus_value() * 100);
        clip->tf_gold_bonus->setVisible(bonusLevel > 0);
        clip->tf_gold_bonus->setText(
            mediator->goldBonus_owned()
                ? Translate::translateArgs("UI_DIALOG_TOWER_CHEST_GOLD_BONUS_OWN", percent)
                : Translate::translateArgs("UI_DIALOG_TOWER_CHEST_GOLD_BONUS", percent, bonusLevel));
    }

    // The next button is refreshed along with the cards, so it follows canProceed after each
    // change.
    void update() {
        const auto& chests = mediator->chests();
        for (size_t n = 0; n < clip->chest.size() && n < chests.size(); ++n)
            clip->chest[n]->show(*chests[n]);
        clip->button_next->setEnabled(mediator->canProceed());
    }

    /// What a chest has just given flies from it to the counters.
    void flyReward(size_t n) {
        const std::optional<RewardData>& reward = mediator->chests()[n]->reward();
        const Ref<InventoryItem> item = reward ? reward->outputDisplayFirst() : nullptr;
        if (!item)
            return;
        if (!_flights)
            _flights = make<RewardAnimations>();
        // The panels get the whole reward and are prepared before the flight, while only the first
        // displayed item is seen flying.
        _flights->showAndLockPanels(*reward);
        _flights->animItem(*clip->chest[n]->reward->graphics(), *item, *reward);
    }

    Ref<RewardAnimations> _flights;
};

} // namespace

TowerChestFloorPopupMediator::TowerChestFloorPopupMediator(Player& player, PlayerTowerChestFloor& floor)
    : PopupMediator(player), _floor(&floor) {
    // The floor goes with the day's climb.
    player.tower->signal_climbRenewed.add(this, &PopupMediator::close);
    // Keeps the floor's order, since the popup pairs cards and chests by index.
    for (const Ref<PlayerTowerChestEntry>& entry : floor.chests()) {
        const auto chest = make<TowerChestValueObject>(player, *entry, floor);
        chest->signal_selected.add(this, &TowerChestFloorPopupMediator::onSelected);
        _chests.push_back(chest);
    }
}

Ref<PopupBase> TowerChestFloorPopupMediator::createPopup() {
    return make<TowerChestFloorPopup>(this);
}

Ref<ResourcePanelValueObjectGroup> TowerChestFloorPopupMediator::resourcePanelList() {
    Ref<ResourcePanelValueObjectGroup> panels = resourcePanels({Panel::Gold, Panel::Starmoney});
    panels->require_item(player.tower->coin());
    return panels;
}

bool TowerChestFloorPopupMediator::isMaxFloor() const {
    return floor() == DataStorage::tower().maxFloorNumber();
}

// Without a current floor there is nothing to proceed from, so the answer is false.
bool TowerChestFloorPopupMediator::canProceed() const {
    const PlayerTowerFloor* current = player.tower->currentFloor();
    return current && current->canProceed();
}

// Finds the VIP level that brings the bonus. It gives 0 when the modifier or such a level does not
// exist, and showGoldBonus takes that as a reason to hide the line.
int TowerChestFloorPopupMediator::goldBonus_vipLevel() const {
    const RewardModifierDescription* bonus =
        DataStorage::rewardModifier().getRewardModifierById(GOLD_BONUS_MODIFIER);
    const VIPLevel* vip = bonus ? DataStorage::level().getVipLevelWithRewardMod(*bonus) : nullptr;
    return vip ? vip->level : 0;
}

// Only the modifiers listed on the player's present level count. Lower levels are not searched, so
// a level that is to keep the bonus must list it itself.
bool TowerChestFloorPopupMediator::goldBonus_owned() const {
    const VIPLevel* vip = player.vipLevel();
    return vip && std::ranges::find(vip->rewardModifier, GOLD_BONUS_MODIFIER) != vip->rewardModifier.end();
}

// The multiplier is the whole factor, and the bonus is what exceeds 1: a multiplier of 1.5 gives
// 0.5. A missing modifier gives 0.
double TowerChestFloorPopupMediator::goldBonus_value() const {
    const RewardModifierDescription* bonus =
        DataStorage::rewardModifier().getRewardModifierById(GOLD_BONUS_MODIFIER);
    return bonus ? bonus->multiplier - 1 : 0;
}

// The guard covers the whole floor: while one opening is unanswered, taps on the other chests are
// dropped as well. _opening stays set afterwards, so isAnswered is what lets the next tap through.
void TowerChestFloorPopupMediator::onSelected(TowerChestValueObject& chest) {
    // Two taps can land before the opening leaves and locks the screen; a second one would open it again.
    if (_opening && !_opening->isAnswered())
        return;
    // A chest locked by VIP is sent as well: the server decides, and says why when it refuses.
    _opening = towerCommands().towerOpenChest(chest);
}

// chestSkip decides which command is sent. The popup closes straight away in both cases, without
// waiting for the answer.
void TowerChestFloorPopupMediator::action_nextFloor() {
    if (player.tower->chestSkip())
        towerCommands().towerNextChest();
    else
        towerCommands().towerNextFloor();
    close();
}

// Takes the mediator's listeners off the chests before the base class finishes the popup.
void TowerChestFloorPopupMediator::dispose() {
    for (const Ref<TowerChestValueObject>& chest : _chests)
        chest->signal_selected.clear();
    PopupMediator::dispose();
}

} // namespace velmora
