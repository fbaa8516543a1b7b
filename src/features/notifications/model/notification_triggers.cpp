/*
 * Each controller waits for one moment in the game and then asks for a prompt about notifications.
 * Their init methods only subscribe or prepare the model; when the moment comes, showWindow
 * decides whether to prompt and which signal of the notifications model carries the request. The
 * prompts themselves are left to that model's listeners. Thresholds, the quest number and the
 * notification ids come from the trigger's row, so the row has to be in place before a controller
 * uses it.
 */
#include "features/notifications/model/notification_triggers.h"

#include "features/arena/model/arena_description.h"
#include "features/notifications/model/notifications_model.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_description.h"
#include "features/quests/model/quest_entries.h"
#include "features/shops/model/shop_data.h"
#include "features/shops/model/shop_manager.h"
#include "game/config/player_settings.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/view_services.h"
#include "platform/platform.h"

#include <algorithm>

namespace velmora {

namespace {

// The names under which the windows that the triggers wait for report themselves.
constexpr std::string_view STAMINA_REFILL_WINDOW = "stamina";
constexpr std::string_view CHEST_REWARD_WINDOW = "chest_reward";
constexpr std::string_view ARENA_VICTORY_WINDOW = "arenaVictoryPopup";
constexpr std::string_view MISSION_DEFEAT_WINDOW = "mission_defeat";

constexpr const char* SHOP_BUY_COUNTER = "notification.shopBuyCounter";

// The match is on the name in the window's stash parameters and not on its class, so a trigger
// works only while the window reports exactly that text.
bool isWindow(const PopupBase& window, std::string_view name) {
    return window.stashParams().windowName() == name;
}

Player& player() {
    return GameModel::player();
}

DialogManager& dialogs() {
    return *view().dialogManager;
}

/// "0": at the end of login, on a device that does not let the game notify, outside Android.
class NotificationStartTriggerController : public NotificationTriggerControllerBase {
public:
    void init() override {
        core().account->model().loginComplete().isReady(this,
                                                        &NotificationStartTriggerController::showWindow);
    }

protected:
    void showWindow() override {
        // On Android this returns before the trigger is marked as shown. Unlike the base version,
        // this one looks at the notification setting rather than at the token and the row's
        // switches, and it uses the startup chain's signal.
        if (model().checkNotificationRequest(ident()) || model().isNotificationSettingOn() ||
            Platform::isAndroid)
            return;
        model().setNotificationTriggerShown(ident());
        model().notificationStartupChain.dispatch(ident());
    }
};

/// "1": the stamina refill window closes; both its own signal and the dialog manager's may tell.
class NotificationEnergyTriggerController : public NotificationTriggerControllerBase {
public:
    void init() override {
        // One closing can call showWindow twice, once through each subscription, so the check for
        // an earlier request at the start of showWindow has to cope with the repeat.
        dialogs().popupOpen.add(this, [this](PopupBase& window) {
            if (isWindow(window, STAMINA_REFILL_WINDOW))
                window.closeSignal.add(this, &NotificationEnergyTriggerController::showWindow);
        });
        dialogs().popupClose.add(this, [this](PopupBase& window) {
            if (isWindow(window, STAMINA_REFILL_WINDOW))
                showWindow();
        });
    }
};

/// "2": the full-screen chest reward closes, outside the tutorial.
class NotificationChestTriggerController : public NotificationTriggerControllerBase {
public:
    void init() override {
        dialogs().popupClose.add(this, [this](PopupBase& window) {
            // A reward closed during the tutorial is passed over without using up the trigger; the
            // subscription stays, so a later reward can still ask.
            if (isWindow(window, CHEST_REWARD_WINDOW) && !Tutorial::tutorialInProgress())
                showWindow();
        });
    }
};

/// "3": the notification quest of the daily list, whose button asks.
class NotificationFakeQuestTriggerController : public NotificationTriggerControllerBase {
public:
    void init() override {
        model().setNotificationQuestIsActive(true);
        model().fakeNewDayQuestNavigated.add(this, &NotificationFakeQuestTriggerController::onNavigated);
        // The number comes from the row and is 0 when the row gives none.
        model().setNotificationQuestId(libObj().quest);
    }

private:
    void onNavigated() {
        // The quest is switched off before the prompt is requested. The signal at the end goes out
        // even when showWindow returns without prompting, so its listeners hear of every press.
        model().setNotificationQuestIsActive(false);
        showWindow();
        model().fakeNewDayQuestShowed.dispatch();
    }
};

/// "4": the shop purchase whose number on this account is the row's value.
class NotificationMarketTriggerController : public NotificationTriggerControllerBase {
public:
    void init() override {
        core().shop->model->boughtSignal.add(this, &NotificationMarketTriggerController::onBought);
    }

private:
    void onBought() {
        LocalSettings& settings = core().settings->local();
        // The stored number is that of the purchase now being made, starting at 1. With a row
        // value of 3, the first purchase stores 2, the second stores 3, and the third finds 3 < 3
        // false and asks. The counter then stays at 3, so each later purchase calls showWindow
        // again and relies on its check. A value of 0 or 1 asks at the first purchase.
        const int counter = settings.get(SHOP_BUY_COUNTER, 1).asInt();
        if (counter < libObj().value)
            settings.setValue(SHOP_BUY_COUNTER, counter + 1);
        else
            showWindow();
    }
};

/// "5": an arena victory or a mission defeat closes after the arena's tries have run out.
class NotificationArenaTriggerController : public NotificationTriggerControllerBase {
public:
    void init() override {
        player().refillable->signal_update.add(this, &NotificationArenaTriggerController::onRefillable);
    }

private:
    void onRefillable(PlayerRefillableEntry& entry) {
        // Other refillables are ignored, and so is the arena's while a try is left: going from 2
        // to 1 does nothing, going from 1 to 0 continues.
        if (entry.id() != DataStorage::arena().arena.refillableBattleId || entry.value() >= 1)
            return;
        // Without this, each further update at zero tries would add another listener for closing
        // windows. From here on the trigger waits for a window, even if the tries are refilled
        // meanwhile.
        player().refillable->signal_update.removeAll(this);
        dialogs().popupClose.add(this, [this](PopupBase& window) {
            if (!isWindow(window, ARENA_VICTORY_WINDOW) && !isWindow(window, MISSION_DEFEAT_WINDOW))
                return;
            dialogs().popupClose.removeAll(this);
            showWindow();
        });
    }
};

/// "6": the quest that teaches stamina leaves the list.
class NotificationQuestTriggerController : public NotificationTriggerControllerBase {
public:
    void init() override {
        // The quest is recognised by its description's translation method, not by an id. Readiness
        // is tested first, before the description is read.
        player().questData->removed.add(this, [this](PlayerQuestEntry& quest) {
            // A blank entry, kept for a quest still to come, was never in the list and cannot leave it.
            if (quest.ready().isReady() && quest.desc()->translationMethod == "staminatutor")
                showWindow();
        });
    }
};

} // namespace

const NotificationTriggerId* NotificationTriggerControllerBase::ident() const {
    return _row->ident;
}

NotificationsModel& NotificationTriggerControllerBase::model() const {
    return *core().notifications->model;
}

// An empty token leads to the request to accept notifications. With a token, the settings prompt
// is requested only if all of the row's notifications are off. If one of them is on, nothing is
// dispatched, yet the trigger has still been marked as shown.
void NotificationTriggerControllerBase::showWindow() {
    if (model().checkNotificationRequest(ident()))
        return;
    // Marked before either signal goes out, so listeners already find the trigger recorded.
    model().setNotificationTriggerShown(ident());
    if (model().FCMToken().empty())
        model().notificationAcceptTrigger.dispatch(ident());
    else if (allSwitchedOff())
        model().notificationSettingTrigger.dispatch(ident());
}

bool NotificationTriggerControllerBase::allSwitchedOff() const {
    const auto& ids = libObj().notificationIds;
    // A row without notification ids has nothing to switch on, so it never leads to the settings
    // prompt.
    if (!ids || ids->empty())
        return false;
    const auto& switches = player().settings->notificationsSettings;
    // A missing switch counts as off. For ids "a" and "b", with "a" off and "b" without a switch,
    // the result is true; once "b" is on it is false.
    return std::ranges::none_of(*ids, [&](const std::string& id) {
        const auto found = switches.find(id);
        return found != switches.end() && found->second->getValue();
    });
}

// The controllers are only constructed here; none listens until its init runs. Keys come from
// valueOf, so they are the same pointers that the parsed rows hold and a row's ident finds its
// controller directly. Each call makes a new set.
std::map<const NotificationTriggerId*, Ref<NotificationTriggerControllerBase>> makeNotificationTriggers() {
    const auto id = [](const char* text) { return NotificationTriggerId::valueOf(text); };
    return {{id("0"), make<NotificationStartTriggerController>()},
            {id("1"), make<NotificationEnergyTriggerController>()},
            {id("2"), make<NotificationChestTriggerController>()},
            {id("3"), make<NotificationFakeQuestTriggerController>()},
            {id("4"), make<NotificationMarketTriggerController>()},
            {id("5"), make<NotificationArenaTriggerController>()},
            {id("6"), make<NotificationQuestTriggerController>()}};
}

} // namespace velmora
