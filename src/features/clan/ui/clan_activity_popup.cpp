/*
 * Runs two windows: one shows the clan's activity against the reward thresholds, the other lets
 * the player give rune stones and gold for activity. The popups only draw; the numbers and the
 * rules come from their mediators, which read the player's clan at the moment of the call. A click
 * goes to the mediator, which changes its state and dispatches a signal, and the popup then draws
 * itself again. The player may lose his clan while a window is open, so the mediators test for one
 * before they read its figures.
 */
#include "features/clan/ui/clan_activity_popup.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_widgets.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player_inventory.h"
#include "game/server/stash.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

// One reward step: the clan points it takes, what it gives, and a mark that is shown once the clan
// has reached it.
class ClanThresholdClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_points{this, "tf_points"};
    Child<RewardList> rewards{this, "rewards"};
    Child<ClipSprite> reached{this, "reached"};
};

class ClanActivityRewardPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_clan_points{this, "tf_clan_points"};
    Child<ClipLabel> tf_personal_points{this, "tf_personal_points"};
    Child<ClipLabel> tf_reset{this, "tf_reset"};
    Children<ClanThresholdClip> threshold{this, "threshold"};
    Child<ClipLabel> tf_paid{this, "tf_paid"};
    Child<CostButton> button_buy_points{this, "button_buy_points"};
    Child<ClipLabel> tf_paid_state{this, "tf_paid_state"};
    Child<ClipLabel> tf_ways{this, "tf_ways"};
    Child<ClipLabel> tf_items{this, "tf_items"};
    Child<ClipLabel> tf_runes{this, "tf_runes"};
    Child<ClipLabel> tf_campaign{this, "tf_campaign"};
    Child<ClipButtonLabeled> button_items{this, "button_items"};
    Child<ClipButtonLabeled> button_forge{this, "button_forge"};
    Child<ClipButtonLabeled> button_campaign{this, "button_campaign"};
};

// Sets the lasting texts and the listeners once, in build; the show methods redraw the parts that
// change, and each of them reads its values anew from the mediator.
class ClanActivityRewardPopup
    : public ThemePopup<ClanActivityRewardPopupClip, ClanActivityRewardPopupMediator> {
public:
    explicit ClanActivityRewardPopup(ClanActivityRewardPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_activity", "clan_activity") {}

private:
    void build() override {
        clip->setTitle(translate("UI_CLAN_ACTIVITY_TITLE"));
        const auto& thresholds = mediator->rewardList();
        // Fills one row for each threshold. The points and rewards of a threshold stay the same
        // while the window is open, so later updates touch the reached mark alone.
        clip->threshold.showFirst(thresholds.size(), [&](ClanThresholdClip& row, size_t index) {
            row.tf_points->setText(
                translateArgs("UI_CLAN_ACTIVITY_THRESHOLD",
                              NumberUtils::numberToString(thresholds[index]->activityPoints)));
            row.rewards->setItems(thresholds[index]->rewardDisplay);
        });
        clip->tf_paid->setText(translateArgs("UI_CLAN_ACTIVITY_PAID", mediator->paidPoints()));
        // The cost may be null, and then the button is left without one.
        if (const InventoryItem* cost = mediator->pointsCost())
            clip->button_buy_points->setCost(*cost);
        clip->button_buy_points->signal_click.add(mediator,
                                                  &ClanActivityRewardPopupMediator::action_purchasePoints);
        clip->button_buy_points->setEnabled(mediator->paidPointsAvailable());
        clip->tf_ways->setText(translate("UI_CLAN_ACTIVITY_WAYS"));
        clip->tf_items->setText(translate("UI_CLAN_ACTIVITY_ITEMS_WAY"));
        clip->tf_campaign->setText(translate("UI_CLAN_ACTIVITY_CAMPAIGN_WAY"));
        clip->button_items->initialize(translate("UI_CLAN_ACTIVITY_ITEMS"),
                                       {mediator, &ClanActivityRewardPopupMediator::action_itemExchange});
        clip->button_forge->initialize(translate("UI_CLAN_ACTIVITY_FORGE"),
                                       {mediator, &ClanActivityRewardPopupMediator::action_forge});
        clip->button_campaign->initialize(translate("UI_CLAN_ACTIVITY_CAMPAIGN"),
                                          {mediator, &ClanActivityRewardPopupMediator::action_campaign});
        mediator->signal_paidPointsUpdate.add(this, &ClanActivityRewardPopup::showPaidState);
        mediator->signal_updatePoints.add(this, &ClanActivityRewardPopup::showPoints);
        mediator->signal_resetTimeUpdate.add(this, &ClanActivityRewardPopup::showTime);
        // Listens to the clan the player is in when the window is built. Outside a clan the window
        // still opens and shows zero points.
        if (ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan()) {
            clan->activityPoints.signal_update.add(this, &ClanActivityRewardPopup::showPoints);
            clan->stat.todayActivity.signal_update.add(this, &ClanActivityRewardPopup::showPoints);
            clan->stat.activityForRuneAvailable.signal_update.add(this, &ClanActivityRewardPopup::showPoints);
        }
        // Drawn once by hand, since the signals report later changes only.
        showPaidState();
        showPoints();
        showTime();
        // Comes last: it asks the server for fresh figures, and the listeners that will show them
        // are in place by now.
        mediator->action_addedToStage();
    }

    void showPaidState() {
        // The signal may still arrive after the window has been disposed of, when its clip must no
        // longer be touched; the other show methods test for the same reason.
        if (!disposed())
            clip->tf_paid_state->setText(translate(mediator->paidPointsPurchased()
                                                       ? "UI_CLAN_ACTIVITY_PAID_PURCHASED"
                                                       : "UI_CLAN_ACTIVITY_PAID_UNAVAILABLE"));
    }

    // Redraws what depends on activity: the two point figures, the reached marks and the line
    // about runes. The marks go by the clan's points, not by the player's own.
    void showPoints() {
        if (disposed())
            return;
        const int points = mediator->guildPoints();
        clip->tf_clan_points->setText(
            translateArgs("UI_CLAN_ACTIVITY_CLAN_POINTS", NumberUtils::numberToString(points)));
        clip->tf_personal_points->setText(translateArgs(
            "UI_CLAN_ACTIVITY_PERSONAL_POINTS", NumberUtils::numberToString(mediator->personalPoints())));
        const auto& thresholds = mediator->rewardList();
        // Stops at the shorter of the two lists, as the layout and the reward data may differ in
        // length. The comparison includes equality: with 500 points, thresholds of 300 and 500 are
        // marked and one of 1000 is not.
        for (size_t index = 0; index < clip->threshold.size() && index < thresholds.size(); ++index)
            clip->threshold[index]->reached->graphics()->setVisible(points >=
                                                                    thresholds[index]->activityPoints);
        // The points for a rune upgrade are named only while one can still earn them today; after
        // that the line says it is done.
        clip->tf_runes->setText(mediator->activityForRuneAvailable()
                                    ? translateArgs("UI_CLAN_ACTIVITY_RUNES", mediator->pointsPerQuest())
                                    : translate("UI_CLAN_ACTIVITY_RUNES_DONE"));
    }

    // The text is made by the mediator once a second; here it is just put on the label.
    void showTime() {
        if (!disposed())
            clip->tf_reset->setText(translateArgs("UI_CLAN_ACTIVITY_RESET", mediator->timeLeft()));
    }
};

// One kind of stone on offer, with the number the player owns on the icon and the number he has
// chosen beside the two buttons.
class ClanItemRowClip : public GuiClipNestedContainer {
public:
    Child<RewardItemClip> item{this, "item"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_amount{this, "tf_amount"};
    Child<ClipButton> button_minus{this, "button_minus"};
    Child<ClipButton> button_plus{this, "button_plus"};
};

} // namespace

// Declared outside the unnamed namespaces, as is the function below that creates it, so that
// function has external linkage and can be called from other files.
class ClanItemForActivityPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_text{this, "tf_text"};
    Children<ClanItemRowClip> row{this, "row"};
    Child<GuiClipScale9Image> bg_none{this, "bg_none"};
    Child<ClipLabel> tf_none{this, "tf_none"};
    Child<ClipLabel> tf_none_hint{this, "tf_none_hint"};
    Child<ClipLabel> tf_points{this, "tf_points"};
    Child<ClipLabel> tf_left{this, "tf_left"};
    Child<CostButton> button_give{this, "button_give"};
};

Ref<ClanItemForActivityPopupClip> create_dialog_clan_item_for_activity() {
    return popupTheme().create<ClanItemForActivityPopupClip>("dialog_clan_item_for_activity");
}

namespace {

// Lets the player choose how many of each stone to give. The choice itself lives in the mediator,
// so update can redraw the whole window from it at any time.
class ClanItemForActivityPopup
    : public ThemePopup<ClanItemForActivityPopupClip, ClanItemForActivityPopupMediator> {
public:
    explicit ClanItemForActivityPopup(ClanItemForActivityPopupMediator* owner)
        : ThemePopup(owner, create_dialog_clan_item_for_activity, "clan_items_for_activity") {}

private:
    void build() override {
        clip->setTitle(translate("UI_CLAN_ITEMS_TITLE"));
        clip->tf_text->setText(
            translateArgs("UI_CLAN_ITEMS_TEXT", DataStorage::rule().clanRule->itemsActivityGoldPerPoint));
        clip->tf_none->setText(translate("UI_CLAN_ITEMS_NONE"));
        clip->tf_none_hint->setText(translate("UI_CLAN_ITEMS_NONE_HINT"));
        // The buttons of the layout's rows are connected once, here, and not in update, which
        // would add another handler at each redraw. A handler keeps its row's index, and the
        // mediator ignores an index beyond the end of the choice.
        for (size_t index = 0; index < clip->row.size(); ++index) {
            ClanItemRowClip& row = *clip->row[index];
            row.button_minus->signal_click.add(this, [this, index] { mediator->action_change(index, -1); });
            row.button_plus->signal_click.add(this, [this, index] { mediator->action_change(index, 1); });
        }
        clip->button_give->signal_click.add(mediator, &ClanItemForActivityPopupMediator::action_handIn);
        mediator->signal_update.add(this, &ClanItemForActivityPopup::update);
        update();
    }

    // Runs after each accepted change. One change moves the points, and with them the gold cost
    // and what the other rows may still add, so everything is drawn again and not just the row
    // that was clicked.
    void update() {
        if (disposed())
            return;
        const auto& choice = mediator->choice();
        // An empty choice means that the player owned nothing suitable when the window was opened;
        // the rows then give way to a hint.
        clip->bg_none->graphics()->setVisible(choice.empty());
        clip->tf_none->setVisible(choice.empty());
        clip->tf_none_hint->setVisible(choice.empty());
        clip->row.showFirst(choice.size(), [&](ClanItemRowClip& row, size_t index) {
            const InventoryItem& stone = *choice[index];
            // A separate item is made for the icon, because the amount in the choice is the number
            // chosen, not the number owned.
            row.item->setData(make<InventoryItem>(stone.item(), mediator->owned(stone)));
            row.tf_name->setText(stone.name());
            row.tf_amount->setText(toText(stone.amount()));
            // The buttons ask the same test that action_change applies, so an enabled button is
            // one whose click would have an effect.
            row.button_minus->setEnabled(mediator->canChange(index, -1));
            row.button_plus->setEnabled(mediator->canChange(index, 1));
        });
        clip->tf_points->setText(
            translateArgs("UI_CLAN_ITEMS_POINTS", NumberUtils::numberToString(mediator->points())));
        clip->tf_left->setText(
            translateArgs("UI_CLAN_ITEMS_LEFT", NumberUtils::numberToString(mediator->pointsLeftToday())));
        // Follows the points, so the price is zero until something is chosen.
        clip->button_give->setCost(*make<InventoryItem>(DataStorage::pseudo().COIN, mediator->goldCost()));
        clip->button_give->setEnabled(mediator->canHandIn());
    }
};

} // namespace

// Outside a clan there are no activity rewards to show, so the player is taken to the quest's
// mechanic in the usual way instead.
void ClanActivityRewardPopupMediator::helpWithQuest(const QuestGoal& quest,
                                                    const PopupStashEventParams& source) {
    if (!gameNavigator().mechanicHelper.isInClan())
        return gameNavigator().navigateToMechanic(quest.mechanic, source);
    make<ClanActivityRewardPopupMediator>(GameModel::player())->open(Stash::click("clan_rewards", source));
}

ClanActivityRewardPopupMediator::ClanActivityRewardPopupMediator(Player& player)
    : ClanPopupMediatorBase(player),
      _pointsCost(DataStorage::rule().clanRule->paidActivityPoints_cost.outputDisplayFirst()),
      _paidPoints(DataStorage::rule().clanRule->paidActivityPoints_amount),
      _rewardList(DataStorage::clanActivityReward().getList()) {
    // Called once directly, so that the time is ready when the window is first drawn and not a
    // second later.
    updateTime();
    GameTimer::instance().oneSecTimer.add(this, &ClanActivityRewardPopupMediator::updateTime);
}

Ref<PopupBase> ClanActivityRewardPopupMediator::createPopup() {
    return make<ClanActivityRewardPopup>(this);
}

bool ClanActivityRewardPopupMediator::hasClan() const {
    return player.clan->clan();
}

// Zero outside a clan, as are the personal points, so the window needs no case of its own for
// that.
int ClanActivityRewardPopupMediator::guildPoints() const {
    return hasClan() ? player.clan->clan()->activityPoints.value() : 0;
}

int ClanActivityRewardPopupMediator::personalPoints() const {
    return hasClan() ? player.clan->clan()->stat.todayActivity.value() : 0;
}

int ClanActivityRewardPopupMediator::pointsPerQuest() const {
    return DataStorage::rule().clanRule->activityForRuneUpgrade;
}

bool ClanActivityRewardPopupMediator::activityForRuneAvailable() const {
    return hasClan() && player.clan->clan()->stat.activityForRuneAvailable.value();
}

// Outside a clan the last time stays.
void ClanActivityRewardPopupMediator::updateTime() {
    if (!hasClan())
        return;
    const int64_t left = player.clan->clan()->resetTime() - serverNow();
    // The reset time may lie just behind the present until the clan's alarm has moved it on by a
    // day; the lower bound keeps the countdown at zero meanwhile.
    _timeLeft = TimeFormatter::toMS2(std::max<int64_t>(0, left));
    signal_resetTimeUpdate.dispatch();
}

void ClanActivityRewardPopupMediator::action_itemExchange() {
    make<ClanItemForActivityPopupMediator>(player)->open(stashClick("clan_items"));
}

void ClanActivityRewardPopupMediator::action_forge() {
    PopupList::instance().dialog_hero_rune_list(stashClick("clan_forge"));
}

void ClanActivityRewardPopupMediator::action_campaign() {
    gameNavigator().navigateToMechanic(MechanicStorage::MISSION, stashClick("clan_activity_to_campaign"));
}

// There is no request that buys the points: the mark lasts as long as the window and nothing is spent.
void ClanActivityRewardPopupMediator::action_purchasePoints() {
    _paidPointsPurchased = true;
    signal_paidPointsUpdate.dispatch();
    signal_updatePoints.dispatch();
}

// Called by the popup at the end of build. The figures held so far are shown at once, and the
// answer replaces them through the clan's signals.
void ClanActivityRewardPopupMediator::action_addedToStage() {
    if (ClanPrivateInfoValueObject* clan = player.clan->clan())
        clan->activityUpdateManager.requestUpdate();
}

// Offers the consumables that are worth at least one point and that the player owns, starting at
// an amount of zero. The list is made once, so rows keep their index for as long as the window is
// open, even when an amount goes back to zero.
ClanItemForActivityPopupMediator::ClanItemForActivityPopupMediator(Player& player)
    : ClanPopupMediatorBase(player) {
    for (const ConsumableDescription* item : DataStorage::consumable().getList())
        if (pointsPerItem(item) > 0 && player.inventory->getItemCount(item) > 0)
            _choice.push_back(make<InventoryItem>(item, 0));
}

Ref<PopupBase> ClanItemForActivityPopupMediator::createPopup() {
    return make<ClanItemForActivityPopup>(this);
}

Ref<ResourcePanelValueObjectGroup> ClanItemForActivityPopupMediator::resourcePanelList() {
    return resourcePanels({Panel::Gold});
}

// Asked of the inventory each time, so the limits follow what the player owns now and not what he
// had when the window opened.
int ClanItemForActivityPopupMediator::owned(const InventoryItem& stone) const {
    return player.inventory->getItemCount(stone.item());
}

/// A tenth of a rune stone's enchanting value; nothing for other items.
int ClanItemForActivityPopupMediator::pointsPerItem(const InventoryItemDescription* stone) {
    // Accepts null, and an item that is not a consumable also comes out as null here; both are
    // worth nothing.
    const auto* consumable = stone ? stone->as<ConsumableDescription>() : nullptr;
    if (!consumable || consumable->rewardType != ConsumableDescription::REWARD_TYPE_ENCHANT_VALUE)
        return 0;
    // Whole division, done for each stone by itself: a value of 25 gives 2 points, so three such
    // stones give 6 and not 7. A value below 10 gives 0, which keeps the stone off the list.
    return consumable->enchantValue / 10;
}

// Summed anew at each call, so it cannot fall out of step with the choice. Two stones of 5 points
// and three of 1 point make 13.
int ClanItemForActivityPopupMediator::points() const {
    int points = 0;
    for (const Ref<InventoryItem>& stone : _choice)
        points += pointsPerItem(stone->item()) * stone->amount();
    return points;
}

// Paid on top of the stones, at a fixed rate for each point: 13 points at a rate of 10 would cost
// 130 gold.
int ClanItemForActivityPopupMediator::goldCost() const {
    return points() * DataStorage::rule().clanRule->itemsActivityGoldPerPoint;
}

// What the daily cap leaves after the items already handed in today; activity from other sources
// does not count against it. Never below zero, even if the server reports more than the cap.
// Outside a clan it is the full cap, and canHandIn refuses there by its own test.
int ClanItemForActivityPopupMediator::pointsLeftToday() const {
    const ClanPrivateInfoValueObject* clan = player.clan->clan();
    const int used = clan ? clan->stat.todayItemsActivity.value() : 0;
    return std::max(0, DataStorage::rule().clanRule->itemsActivityDailyCap - used);
}

// Needs a clan, at least one point, room under the cap and enough gold. Using up the cap exactly
// is allowed.
bool ClanItemForActivityPopupMediator::canHandIn() const {
    return player.clan->clan() && points() > 0 && points() <= pointsLeftToday() &&
           player.gold() >= goldCost();
}

// Within what the player owns and what the day's cap allows.
bool ClanItemForActivityPopupMediator::canChange(size_t index, int step) const {
    if (index >= _choice.size())
        return false;
    const InventoryItem& stone = *_choice[index];
    // Kept between zero and the number owned: with 2 chosen of 2 owned, a step up stays at 2 and
    // is refused below as no change.
    const int amount = std::clamp(stone.amount() + step, 0, owned(stone));
    const int added = (amount - stone.amount()) * pointsPerItem(stone.item());
    // Taking stones away is allowed even when the choice is over the cap, which can happen if the
    // day's figure has risen since; otherwise the player could not get back under it.
    return amount != stone.amount() && (added <= 0 || points() + added <= pointsLeftToday());
}

void ClanItemForActivityPopupMediator::action_change(size_t index, int step) {
    if (!canChange(index, step))
        return;
    InventoryItem& stone = *_choice[index];
    // Must be the same formula as in canChange, or the amount stored would not be the one that was
    // tested.
    stone.setAmount(std::clamp(stone.amount() + step, 0, owned(stone)));
    signal_update.dispatch();
}

// Tests everything again, since the gold, the inventory or the cap may have changed since the
// button was last drawn. A second click while the first request is unanswered does nothing, so the
// same stones are not sent twice.
void ClanItemForActivityPopupMediator::action_handIn() {
    if (!canHandIn() || (_handIn && !_handIn->isAnswered()))
        return;
    ResourceListData handedIn;
    // The choice also holds stones at zero, which are left out of the request.
    for (const Ref<InventoryItem>& stone : _choice)
        if (stone->amount() > 0)
            handedIn.addInventoryItem(stone->item(), stone->amount());
    // The gold goes in the same list as the stones, so one command carries the full price.
    handedIn.gold = goldCost();
    // Kept in a member so that the next click can see whether this request has been answered.
    _handIn = clanCommands().clanItemsForActivity(handedIn);
    // The window closes when the command is executed on the client, not at the click, so until
    // then it stays open with the choice intact.
    _handIn->onClientExecute(this, &PopupMediator::close);
}

} // namespace velmora
