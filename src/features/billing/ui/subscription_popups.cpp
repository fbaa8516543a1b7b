/*
 * Shows the player's subscription in one window and the gifts of a fresh purchase in another. The
 * first stays live: it reads the subscription model again on each update signal, and its mediator
 * sends the collect command or leads to the bank. The second is a snapshot: its mediator looks up
 * the current level's gifts once, when it is made, and the window only displays them. The
 * subscription model must therefore hold the purchase before that mediator is constructed.
 */
#include "features/billing/ui/subscription_popups.h"

#include "base/game_timer.h"
#include "features/billing/model/subscription.h"
#include "features/billing/ui/bank_popup.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player_commands.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_layout.h"

#include <optional>

namespace velmora {

using Translate::translate;

namespace {

class SubscriptionDailyPanel : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_daily_caption{this, "tf_daily_caption"};
    Child<RewardList> daily_reward{this, "daily_reward"};
};

class SubscriptionZeppelinPanel : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_zeppelin_caption{this, "tf_zeppelin_caption"};
    Child<RewardList> zeppelin_reward{this, "zeppelin_reward"};
};

class SubscriptionPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_state{this, "tf_state"};
    Child<ClipLabel> tf_time_left{this, "tf_time_left"};
    Child<SubscriptionDailyPanel> daily_panel{this, "daily_panel"};
    Child<SubscriptionZeppelinPanel> zeppelin_panel{this, "zeppelin_panel"};
    Child<ClipLabel> tf_collected{this, "tf_collected"};
    Child<ClipButtonLabeled> button_collect{this, "button_collect"};
    Child<ClipButtonLabeled> button_buy{this, "button_buy"};
    // Without an airship gift the daily one stands alone in the middle, and so does either button.
    Child<ClipLayout> layout_gifts{this, "layout_gifts",
                                   ClipLayout::horizontalCentered(16, daily_panel, zeppelin_panel)};
    Child<ClipLayout> layout_buttons{this, "layout_buttons",
                                     ClipLayout::horizontalCentered(20, button_collect, button_buy)};
};

// Keeps no copy of the subscription's state: whatever it shows is read from the model at the time.
// The one thing it remembers is how far the time left's band is folded.
class SubscriptionPopup : public ThemePopup<SubscriptionPopupClip, SubscriptionPopupMediator>,
                          public IEscClosable {
public:
    explicit SubscriptionPopup(SubscriptionPopupMediator* owner)
        : ThemePopup(owner, "dialog_subscription", "subscription") {}

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_SUBSCRIPTION_HEADER"));
        clip->daily_panel->tf_daily_caption->setText(translate("UI_DIALOG_SUBSCRIPTION_DAILY"));
        clip->zeppelin_panel->tf_zeppelin_caption->setText(translate("UI_DIALOG_SUBSCRIPTION_ZEPPELIN"));
        clip->button_collect->initialize(translate("UI_DIALOG_SUBSCRIPTION_COLLECT"),
                                         {mediator, &SubscriptionPopupMediator::action_collect});
        clip->button_buy->initialize(translate("UI_DIALOG_SUBSCRIPTION_BUY"),
                                     {mediator, &SubscriptionPopupMediator::action_buy});
        // The signal tells only of later changes, so build() also calls update() once itself to
        // fill the window as it opens.
        GameModel::player().subscription->signal_updated.add(this, &SubscriptionPopup::update);
        // The time left reads in hours, which pass with no answer to tell of them.
        GameTimer::instance().oneSecTimer.add(this, &SubscriptionPopup::showTimeLeftText);
        update();
    }

    // Sets every part that depends on the subscription, in both directions, so it can run any
    // number of times and from any earlier state. A running subscription with a gift waiting shows
    // the collect button and a brown buy button, if buying is available; once the gift is taken,
    // the collected text replaces the collect button and the buy button turns green.
    void update() {
        const PlayerSubscriptionData& data = *GameModel::player().subscription;
        const PlayerSubscriptionInfoValueObject& info = data.subscriptionInfo();
        const bool active = info.hasCurrent();
        clip->tf_state->setText(
            translate(active ? "UI_DIALOG_SUBSCRIPTION_ACTIVE" : "UI_DIALOG_SUBSCRIPTION_INACTIVE"));
        showTimeLeftText();
        showTimeLeft(active);
        // Without a running subscription the panel advertises the first level's daily reward in
        // place of the player's own.
        clip->daily_panel->daily_reward->setItems(active ? data.dailyReward().reward().outputDisplay()
                                                         : firstDailyGift().outputDisplay());
        // The airship panel depends on its gift alone, not on whether the subscription is active.
        clip->zeppelin_panel->graphics()->setVisible(!data.currentZeppelinGift().reward().isEmpty());
        clip->zeppelin_panel->zeppelin_reward->setItems(data.currentZeppelinGift().reward().outputDisplay());
        clip->button_collect->graphics()->setVisible(data.canFarm());
        // Both conditions are needed: without a subscription there is nothing to farm either, and
        // the text would claim a gift that was never collected.
        clip->tf_collected->setText(active && !data.canFarm() ? translate("UI_DIALOG_SUBSCRIPTION_COLLECTED")
                                                              : "");
        clip->button_buy->graphics()->setVisible(info.buyAvailable());
        // Alone it is the window's own action; beside the gift it leads elsewhere.
        clip->button_buy->setSkin(data.canFarm() ? "brown" : "green");
    }

    // Runs every second as well as from update(), so it touches the text only; folding the band is
    // left to showTimeLeft(), which acts on a change of state.
    void showTimeLeftText() {
        const PlayerSubscriptionInfoValueObject& info = GameModel::player().subscription->subscriptionInfo();
        clip->tf_time_left->setText(
            info.hasCurrent()
                ? Translate::translateArgs("UI_DIALOG_SUBSCRIPTION_TIME_LEFT", info.localeTimeLeft())
                : "");
    }

    /// Without a subscription the time left has no band; it opens again when one starts while the window is
    /// open.
    void showTimeLeft(bool shown) {
        // The band is closed exactly while _timeLeftFold holds a value. Shown with no value, or
        // not shown with one, means it already stands as asked, and a second fold would move the
        // window's parts again. A new window starts with no value, so its band counts as open.
        if (shown != _timeLeftFold.has_value())
            return;
        const std::vector<DisplayObject*> band{clip->tf_time_left->graphics()};
        // The exchange hands the stored distance to unfold() and empties the member in one step,
        // which marks the band as open again.
        if (shown)
            unfold(*clip, band, *std::exchange(_timeLeftFold, std::nullopt));
        else
            _timeLeftFold = foldAway(*clip, band);
    }

    /// What a first purchase gives every day: the server sends no daily reward to a player who never
    /// subscribed, and an empty box would tell him nothing.
    static RewardData firstDailyGift() {
        // Either lookup may give null, and the result is then an empty reward, so the caller needs
        // no check of its own.
        const SubscriptionDescription* subscription = DataStorage::subscription().theSubscription();
        const SubscriptionLevelDescription* first = subscription ? subscription->level(1) : nullptr;
        return first ? first->dailyReward : RewardData{};
    }

    /// How far the time left's band closed, while it is closed.
    std::optional<double> _timeLeftFold;
};

class SubscriptionLevelPanel : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_level_caption{this, "tf_level_caption"};
    Child<RewardList> level_reward{this, "level_reward"};
};

class SubscriptionActivateRewardPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<SubscriptionLevelPanel> level_panel{this, "level_panel"};
    Child<SubscriptionDailyPanel> daily_panel{this, "daily_panel"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    Child<ClipLayout> layout_gifts{this, "layout_gifts",
                                   ClipLayout::horizontalCentered(16, level_panel, daily_panel)};
};

// Reads only the mediator's fixed fields and listens to no signal, so the window stays as built
// even if the subscription changes while it is open.
class SubscriptionActivateRewardPopup
    : public ThemePopup<SubscriptionActivateRewardPopupClip, SubscriptionActivateRewardPopupMediator>,
      public IEscClosable {
public:
    explicit SubscriptionActivateRewardPopup(SubscriptionActivateRewardPopupMediator* owner)
        : ThemePopup(owner, "dialog_subscription_activated", "subscription_activated") {}

private:
    void build() override {
        clip->setTitle(mediator->title);
        clip->tf_message->setText(translate(mediator->isRenew ? "UI_DIALOG_SUBSCRIPTION_RENEWED"
                                                              : "UI_DIALOG_SUBSCRIPTION_ACTIVATED"));
        clip->level_panel->tf_level_caption->setText(translate("UI_DIALOG_SUBSCRIPTION_AT_ONCE"));
        clip->daily_panel->tf_daily_caption->setText(translate("UI_DIALOG_SUBSCRIPTION_DAILY"));
        // A gift that the level lacks has no panel; without either, the message stands alone.
        const auto show = [](GuiClipNestedContainer& panel, RewardList& list,
                             const Ref<InventoryItem>& item) {
            // A null item must become an empty list, not a list that holds a null.
            panel.graphics()->setVisible(item != nullptr);
            list.setItems(item ? InventoryItemList{item} : InventoryItemList{});
        };
        show(*clip->level_panel, *clip->level_panel->level_reward, mediator->activationReward);
        show(*clip->daily_panel, *clip->daily_panel->daily_reward, mediator->dailyReward);
        // The band folds only when both gifts are missing, since a single remaining panel still
        // needs its room.
        if (!mediator->activationReward && !mediator->dailyReward)
            foldAway(*clip, {clip->level_panel->graphics(), clip->daily_panel->graphics()});
        clip->button_ok->initialize(translate("UI_COMMON_OK"), {mediator, &PopupMediator::close});
    }
};

} // namespace

SubscriptionPopupMediator::SubscriptionPopupMediator() = default;

Ref<PopupBase> SubscriptionPopupMediator::createPopup() {
    return make<SubscriptionPopup>(this);
}

Ref<ResourcePanelValueObjectGroup> SubscriptionPopupMediator::resourcePanelList() {
    return resourcePanels({Panel::Starmoney, Panel::Gold});
}

// Keeps the command it sent, so that the next tap can ask whether it is answered. After an answer,
// of whatever kind, a new tap sends a new command.
void SubscriptionPopupMediator::action_collect() {
    // Two taps can land before the collection leaves and locks the screen; a second one would find it taken.
    if (_collecting && !_collecting->isAnswered())
        return;
    _collecting = core().commandManager->playerCommands->subscriptionFarmGifts(true);
}

void SubscriptionPopupMediator::action_buy() {
    // Taken while the window is still open, because the bank opens only after close() and needs
    // this click as its source.
    const PopupStashEventParams source = stashClick("buy");
    close();
    make<BillingPopupMediator>(GameModel::player())->open(source);
}

// The request may carry a SubscriptionPurchase that says whether the level's gift was paid.
// Without one the gift counts as paid and is shown.
NavigateExecutor SubscriptionActivateRewardPopupMediator::getExecutor() {
    return [](const Navigation& request) {
        const SubscriptionPurchase* purchase = request.dataAs<SubscriptionPurchase>();
        make<SubscriptionActivateRewardPopupMediator>(GameModel::player(),
                                                      !purchase || purchase->levelGiftPaid)
            ->open(request.source);
    };
}

Ref<PopupBase> SubscriptionActivateRewardPopupMediator::createPopup() {
    return make<SubscriptionActivateRewardPopup>(this);
}

namespace {

/// The current subscription's first level of the player's present level.
const SubscriptionLevelDescription* currentLevelOf(const Player& player) {
    // The level is used for the lookup only when there is a current subscription; without one the
    // result is null, and both gifts of the window become null with it.
    const PlayerSubscriptionInfoValueObject& info = player.subscription->subscriptionInfo();
    const SubscriptionDescription* current = info.current();
    return current ? current->level(info.currentLevel().value()) : nullptr;
}

} // namespace

// Looks the level up once and delegates, so that both constant gift fields are set from the same
// description.
SubscriptionActivateRewardPopupMediator::SubscriptionActivateRewardPopupMediator(Player& player,
                                                                                 bool levelGiftPaid)
    : SubscriptionActivateRewardPopupMediator(player, currentLevelOf(player), levelGiftPaid) {}

// Only the first displayed item of each reward is kept, as each panel shows one. A found level
// whose gift was not paid still gives its daily reward. Level 1 counts as an activation, level 2
// and above as a renewal.
SubscriptionActivateRewardPopupMediator::SubscriptionActivateRewardPopupMediator(
    Player& player, const SubscriptionLevelDescription* found, bool levelGiftPaid)
    : PopupMediator(player),
      title(translate("UI_ZEPPELIN_POPUP_TF_SUBSCRIPTION")),
      activationReward(found && levelGiftPaid ? found->levelUpReward.outputDisplayFirst() : nullptr),
      dailyReward(found ? found->dailyReward.outputDisplayFirst() : nullptr),
      isRenew(player.subscription->subscriptionInfo().currentLevel().value() > 1) {}

// Read from the model at each call, so it can move on while the gifts and isRenew stay as they
// were at construction.
int SubscriptionActivateRewardPopupMediator::level() const {
    return player.subscription->subscriptionInfo().currentLevel().value();
}

} // namespace velmora
