// Push notifications on a device without a push service, and with one: the static data, the token, the
// prompt triggers and their windows; the server's status watch and the report of time in the background.

#include "base/game_timer.h"
#include "features/battles/model/battle_results.h"
#include "features/campaign/ui/defeat.h"
#include "features/mail/model/player_mail.h"
#include "features/notifications/model/notifications_model.h"
#include "features/notifications/ui/notification_popups.h"
#include "features/notifications/ui/raid_markers.h"
#include "features/quests/model/player_quests.h"
#include "features/raids/model/raids.h"
#include "features/raids/model/raids_manager.h"
#include "features/rate_us/model/rate_us.h"
#include "features/refills/ui/refill_popup.h"
#include "features/shops/model/shop_manager.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/config/player_settings.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/markers/red_markers.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/shell/error_controller.h"
#include "game/ui/shell/error_screens.h"
#include "game/ui/widgets/clip_button.h"
#include "platform/application.h"
#include "platform/device_services.h"
#include "platform/platform.h"
#include "sandbox/call.h"
#include "sandbox/economy.h"
#include "sandbox/mail.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"
#include "support/client/sandbox_network.h"
#include "support/client/time_skips.h"
#include <gmock/gmock.h>

namespace velmora::test {
namespace {

/// A phone's push service, which hands out the token "token-1".
class WorkingPushService : public PushService {
public:
    // The answer is posted to the scheduler instead of dispatched in place, so it arrives after
    // the call has returned, and a caller may still add its listener once it has asked.
    void checkAvailability() override {
        Scheduler::instance().post({this, [this] { signal_availability.dispatch(AVAILABLE); }});
    }
    void requestToken() override {
        Scheduler::instance().post({this, [this] { signal_token.dispatch("token-1", ""); }});
    }
};

/// Reports one attribution once started, and keeps the push tokens that it is given.
class ReportingAttribution : public AttributionService {
public:
    // Keeps repeats too, in the order of the calls. The attribution test expects exactly one
    // "token-1" here, so handing over the same token twice would fail it.
    std::vector<std::string> tokens;

    // The settings are ignored, and only the tracker's name is filled in. That name is distinctive
    // enough for the attribution test to find it again in the text of the outgoing reports.
    void start(const AttributionSettings&) override {
        Scheduler::instance().post(
            {this, [this] { signal_attribution.dispatch({.trackerName = "Spring Fair"}); }});
    }
    void setPushToken(const std::string& token) override { tokens.push_back(token); }
};

/// Whether a call of that name carried a record whose text holds this.
bool sent(const SandboxNetwork& network, std::string_view call, std::string_view text) {
    // Searches the dump of a call's whole arguments, so a record is found however deeply it is
    // nested, and a key matches as well as a value. One matching call is enough; with no calls of
    // that name the result is false.
    return std::ranges::any_of(network.calls(call),
                               [&](const Json& args) { return args.dump().find(text) != std::string::npos; });
}

// Fixture for a player who may be prompted. Its helpers reach the model through core() at each
// use, so that a test holds no reference to it across restart().
class Notifications : public GameTest {
protected:
    // Set in the constructor because it has to stand before the login: a test that wants no
    // prompts clears the option again ahead of its own login() and then finds no row for trigger
    // 1.
    Notifications() { server().options().prompts = true; }

    NotificationsManager& notifications() const { return *core().notifications; }
    NotificationsModel& model() const { return *notifications().model; }
    // Closing this window is what fires trigger "1"; no stamina needs to be spent. Whatever
    // follows is left on top for the caller to check. A failed ASSERT here leaves only the helper,
    // and the calling test goes on.
    void closeStaminaRefill() {
        make<StaminaRefillPopupMediator>()->open();
        rest();
        ASSERT_EQ(topWindowName(), "stamina");
        pressBack();
        rest();
    }
    // Takes the bare ident, such as "stamina_full". The account's settings on the server hold the
    // same switch under "push.stamina_full".
    bool pushSwitch(const std::string& ident) const {
        return player().settings->notificationsSettings.at(ident)->getValue();
    }
};

TEST_F(Notifications, TheLibraryReadsKindsAndTriggerRows) {
    login();
    const NotificationLib& lib = *notifications().lib;
    const NotificationDescription& stamina = *lib.getNotificationData("stamina_full");
    EXPECT_EQ(stamina.translationIdent, "LIB_NOTIFICATION_STAMINA_FULL");
    // Types are compared by address, since each is one shared object.
    EXPECT_EQ(stamina.type, &NotificationType::A2U);
    EXPECT_TRUE(stamina.isCustomizable);
    EXPECT_EQ(lib.getNotificationData("friend_gift")->type, &NotificationType::U2U)
        << "no type is user to user";
    // A kind need not name a window to open, so code that reads openWindow has to allow for its
    // absence.
    EXPECT_FALSE(lib.getNotificationData("clan_message")->openWindow.has_value());
    // Five kinds can be customized, and the player's settings below hold five switches, one for
    // each.
    EXPECT_EQ(notifications().util.getCustomizableNotifications().size(), 5u);
    EXPECT_EQ(NotificationTriggerId::valueOf("4"), NotificationTriggerId::valueOf(std::string("4")));
    const NotificationTriggerData& market = *lib.getTriggerData(NotificationTriggerId::valueOf("4"));
    // The value is the number of the purchase that asks: with 3, the first two pass silently. The
    // market test plays this row through.
    EXPECT_EQ(market.value, 3);
    EXPECT_EQ(market.quest, 0);
    EXPECT_EQ(*market.notificationIds, std::vector<std::string>{"shop_refresh"});
    // An id without a row gives null and not an error, so callers must test the result.
    EXPECT_EQ(lib.getTriggerData(NotificationTriggerId::valueOf("0")), nullptr);
    EXPECT_EQ(player().settings->notificationsSettings.size(), 5u);
    EXPECT_FALSE(pushSwitch("shop_refresh")) << "off by default";
}

TEST_F(Notifications, WithoutAPushServiceTheStaminaPromptAsksOnceAndSwitchesItsKindOn) {
    login();
    EXPECT_FALSE(model().FCMisInited());
    EXPECT_TRUE(network().calls("notificationSetToken").empty());
    // The switch is turned off in the server's copy, so the client learns of it only by the
    // restart. It has to be off, because a trigger whose kind is already on opens no window.
    onServer([](sandbox::Call& call) { call.player.objectAt("settings").set("push.stamina_full", false); });
    restart();
    ASSERT_FALSE(pushSwitch("stamina_full"));

    closeStaminaRefill();
    ASSERT_EQ(topWindowName(), "notificationAcceptPopup");
    EXPECT_EQ(text("tf_message"), "Shall we remind you on this device when your energy is full?");
    tap("button_confirm");
    settle();
    // Both sides are checked: the client's switch, and the server's copy that a later login would
    // read. The settle() before it lets the change reach the server.
    EXPECT_TRUE(pushSwitch("stamina_full"));
    EXPECT_TRUE(serverPlayer()["settings"]["push.stamina_full"].asBool());
    // The question and the how-to share one window name, so the name alone cannot tell that the
    // first gave way to the second; the text checked next does.
    ASSERT_EQ(topWindowName(), "notificationAcceptPopup") << "the how-to window";
    EXPECT_TRUE(showsText("3. Nothing needs allowing here: click OK and play on."));
    tap("button_confirm");
    rest();
    tap("btn_settings");
    // The switches come in the order of their idents, the stamina's last.
    EXPECT_EQ(bound<CheckBoxLabeledGuiToggleButton>("toggle_push$4").label(), "Energy is full");
    // The switches are numbered from zero, so $4 is the fifth and last.
    EXPECT_TRUE(bound<CheckBoxLabeledGuiToggleButton>("toggle_push$4").isSelected());
    GamePopupManager::closeAll();
    rest();

    closeStaminaRefill();
    EXPECT_NE(topWindowName(), "notificationAcceptPopup");
    restart();
    closeStaminaRefill();
    EXPECT_NE(topWindowName(), "notificationAcceptPopup") << "the flag is kept for the device";
    expectModelMatchesFreshLogin();
}

// The chest's trigger asks when the full-screen reward of an opening closes, and only once.
TEST_F(Notifications, TheChestPromptComesWhenAnOpeningsRewardCloses) {
    // The opening is made through the real buttons, because the trigger hangs on the closing of
    // the reward window and not on the chest command.
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    tap("button_chest");
    tap("free_button_single");
    ASSERT_EQ(topWindowName(), "chest_reward");
    tap("button_ok");
    rest();
    ASSERT_EQ(topWindowName(), "notificationAcceptPopup");
    EXPECT_EQ(text("tf_message"), "Shall we remind you on this device when a free chest is waiting?");
    tap("button_reject");
    rest();
    // A "no" spends the trigger just as a "yes" does. The paid opening that follows closes the
    // same kind of reward window and must stay silent.
    EXPECT_TRUE(model().checkNotificationRequest(NotificationTriggerId::valueOf("2")));

    tap("cost_button_single");
    ASSERT_EQ(topWindowName(), "chest_reward");
    tap("button_ok");
    rest();
    EXPECT_NE(topWindowName(), "notificationAcceptPopup");
}

// The sample's market trigger asks at the third purchase on the account, and never again.
TEST_F(Notifications, TheMarketPromptComesAtTheRowsPurchaseAndOnlyThen) {
    login(Profile::Veteran);
    settle();
    std::vector<std::string> asked;
    // The signal is recorded instead of the window, because each round below closes every popup
    // before it checks.
    model().notificationAcceptTrigger.add(nullptr,
                                          [&](const NotificationTriggerId* id) { asked.push_back(id->id); });
    ShopModel& merchant = *core().shop->model->getShopByType(ShopType::MERCHANT);
    for (const int purchase : {1, 2, 3, 4}) {
        // A bought slot stays in the list, so each round looks for a fresh one that costs gold.
        // The sample market must offer at least four such slots.
        const auto slot = std::ranges::find_if(merchant.getSlots(), [](const Ref<ShopSlotValueObject>& each) {
            return !each->bought && each->cost.gold > 0;
        });
        ASSERT_NE(slot, merchant.getSlots().end());
        core().shop->service->slotBuy(*slot);
        settle();
        GamePopupManager::closeAll();
        rest();
        // The vector holds the id as many times as its count says: none after purchases 1 and 2,
        // one "4" after purchases 3 and 4. A second question at the fourth purchase would make two
        // entries and fail.
        EXPECT_EQ(asked, std::vector<std::string>(purchase >= 3 ? 1 : 0, "4")) << "purchase " << purchase;
    }
    EXPECT_TRUE(model().checkNotificationRequest(NotificationTriggerId::valueOf("4")));
}

// The arena's prompt waits for its tries to run out; then the next victory or defeat that closes asks.
TEST_F(Notifications, TheArenaPromptComesWithTheFirstResultClosedAfterTheTriesRanOut) {
    // All tries but one are spent before the client loads the player: from 5, say, 4 go and 1 is
    // left. The single arena battle below then uses up the last.
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::Refillable tries(call, "arena_battle");
        tries.spend(tries.value() - 1);
    });
    GamePopupManager::closeAll();
    std::vector<std::string> asked;
    model().notificationAcceptTrigger.add(nullptr,
                                          [&](const NotificationTriggerId* id) { asked.push_back(id->id); });
    // Builds a mission's defeat without a fight, so it uses no arena try. The trigger looks at the
    // arena's tries but listens to results of other mechanics as well, which lets this helper
    // probe it before and after the battle.
    const auto closeDefeat = [this] {
        auto result = make<MultiBattleResult>();
        result->setDefeat(true);
        make<MissionDefeatPopupMediator>(player(), make<MissionBattleResultValueObject>(result),
                                         MechanicStorage::MISSION)
            ->open();
        rest();
        ASSERT_EQ(topWindowName(), "mission_defeat");
        pressBack();
        rest();
    };
    closeDefeat();
    EXPECT_TRUE(asked.empty()) << "a try is left";

    tap("button_arena");
    tap("player_3/button_attack");
    rest();
    // The start button does not have to appear before the fight, so its absence is no failure.
    if (isShown("button_start"))
        tap("button_start");
    fightToTheEnd(*this);
    rest();
    ASSERT_EQ(topWindowName(), "arenaVictoryPopup");
    // The last try is gone by now, but that alone does not ask; the result window has to close
    // first.
    EXPECT_TRUE(asked.empty()) << "until the result closes";
    pressBack();
    rest();
    EXPECT_EQ(asked, std::vector<std::string>{"5"});
    EXPECT_EQ(topWindowName(), "notificationAcceptPopup");
    tap("button_reject");
    // The tries are still out and another result closes, so only the mark left by the first
    // question keeps the trigger quiet.
    closeDefeat();
    EXPECT_EQ(asked.size(), 1u) << "once";
}

TEST_F(Notifications, TheStaminaLessonsQuestLeavingTheListAsks) {
    // The list is cloned because its entries are changed in place below, and the server's own
    // library should not change with them. The altered copy is then laid over quest.daily as a
    // split, before the login that loads it.
    Json daily = server().content().lib()["quest"]["daily"].clone();
    for (Json quest : daily.items())
        if (quest["id"].asInt() == 10001)
            quest.set("translationMethod", "staminatutor");
    server().content().addSplit(Json::object({{"quest", Json::object({{"daily", daily}})}}));
    login();
    ASSERT_TRUE(player().questData->getQuest(10001));
    // A list without it, as one that the server sends after the lesson.
    Json listed = Json::array();
    for (const Json& quest : serverPlayer()["quests"].items())
        if (quest["id"].asInt() != 10001)
            listed.push(quest);
    // The list is replaced directly on the client, without finishing the quest: its disappearance
    // is enough to ask. The quest is known as the stamina lesson by its translationMethod, set
    // above.
    player().questData->reset(listed);
    rest();
    EXPECT_FALSE(player().questData->getQuest(10001));
    EXPECT_EQ(topWindowName(), "notificationAcceptPopup");
}

TEST_F(Notifications, TheTutorialsPushQuestionGoesOnToTheDevicesOwnOnlyOnAYes) {
    login();
    std::vector<std::string> asked;
    // The device's own question shows up as an application alert, so its title tells whether the
    // game's question was passed on. The application outlives this test and the listener refers to
    // a local, hence the removeAll at the end.
    Application::instance().signal_alertShown.add(
        this, [&](const std::string& title, const std::string&) { asked.push_back(title); });
    PushNotificationPermissionPopup::show();
    ASSERT_EQ(topWindowName(), "notificationAcceptPopup");
    EXPECT_EQ(text("tf"), "Allow Velmora to send you notifications?");
    tap("buttonNo");
    settle();
    EXPECT_NE(topWindowName(), "notificationAcceptPopup");
    EXPECT_THAT(asked, testing::IsEmpty());

    // Unlike the triggers, this question may be put again after a "no".
    PushNotificationPermissionPopup::show();
    tap("buttonYes");
    settle();
    EXPECT_NE(topWindowName(), "notificationAcceptPopup");
    EXPECT_THAT(asked, testing::ElementsAre("Notifications"));
    Application::instance().signal_alertShown.removeAll(this);
}

TEST_F(Notifications, TheDailyListsNotificationQuestAsksAndThenGoes) {
    login();
    EXPECT_TRUE(model().notificationQuestIsActive());
    tap("btn_daily_quests");
    ASSERT_TRUE(isShown("quest_10090/button_go"));
    EXPECT_TRUE(showsText("Choose your reminders"));
    tap("quest_10090/button_go");
    rest();
    ASSERT_EQ(topWindowName(), "notificationAcceptPopup");
    EXPECT_EQ(text("tf_message"), "Shall we remind you on this device of your energy and your daily bonus?");
    tap("button_reject");
    rest();
    EXPECT_FALSE(model().notificationQuestIsActive());
    EXPECT_EQ(topWindowName(), "quests_daily");
    EXPECT_FALSE(isShown("quest_10090/button_go")) << "the list redraws without it";
}

// A yes keeps the two reminders with the account, and the server then gives the quest, done, whose reward the
// player collects; choosing them in the settings does the same, and the list never shows the quest twice.
TEST_F(Notifications, TheNotificationQuestPaysOnceItsRemindersAreChosen) {
    login();
    EXPECT_FALSE(pushSwitch("stamina_full")) << "off until the player chooses it";
    tap("btn_daily_quests");
    tap("quest_10090/button_go");
    rest();
    ASSERT_EQ(topWindowName(), "notificationAcceptPopup");
    tap("button_confirm");
    settle();
    EXPECT_TRUE(serverPlayer()["settings"]["push.daily_bonus"].asBool());
    ASSERT_EQ(topWindowName(), "notificationAcceptPopup") << "the how-to window";
    tap("button_confirm");
    rest();
    ASSERT_EQ(topWindowName(), "quests_daily");
    ASSERT_TRUE(isShown("quest_10090/button_finish"));
    EXPECT_FALSE(isShown("quest_10090/button_go"));
    // Taken just before collecting, so that the difference of 20 is the quest's reward alone.
    const int stamina = player().stamina();
    tap("quest_10090/button_finish");
    settle();
    EXPECT_EQ(player().stamina(), stamina + 20);
    expectModelMatchesFreshLogin();

    // The next day the quest comes again for as long as the reminders stay on, and never beside its stand-in.
    turnTheDay(*this);
    ASSERT_TRUE(player().questData->getQuest(10090)) << "the day's turn gives it anew";
    EXPECT_TRUE(player().questData->getQuest(10090)->canFarm());
    model().setNotificationQuestIsActive(true);
    const PlayerQuestList daily = player().questData->getDailyList();
    EXPECT_EQ(
        std::ranges::count_if(daily, [](const Ref<PlayerQuestEntry>& entry) { return entry->id() == 10090; }),
        1);
}

// A quest of the day stays the day's once given: a reminder switched off again only undoes its progress, and
// the client never offers what the server no longer has.
TEST_F(Notifications, AReminderSwitchedOffAgainLeavesTheNotificationQuestUndone) {
    login();
    // Sets a switch as the settings window would, then lets the server answer, since the quest's
    // progress comes from there.
    const auto choose = [this](const char* ident, bool chosen) {
        player().settings->notificationsSettings.at(ident)->setValue(chosen);
        settle();
    };
    choose("stamina_full", true);
    choose("daily_bonus", true);
    ASSERT_TRUE(player().questData->getQuest(10090) && player().questData->getQuest(10090)->canFarm());
    choose("daily_bonus", false);
    const PlayerQuestEntry* quest = player().questData->getQuest(10090);
    // The entry must still exist, and only its progress is lost: one of the two reminders going
    // off is enough. The server's refusal below confirms that it agrees with the client.
    ASSERT_TRUE(quest);
    EXPECT_FALSE(quest->canFarm());
    EXPECT_EQ(refusal("questFarm", Json::object({{"questId", 10090}})), "NotAvailable");
    expectModelMatchesFreshLogin();
}

// The start-up row of notifications may name the kinds that it lets through, or those that it keeps back.
TEST_F(Notifications, ALaunchFromANotificationOpensTheWindowOfItsKindWhereTheRowAdmitsIt) {
    // The launch from a notification is put in place before the game starts. Its kind, new_mail,
    // is the one that opens the "mail" window.
    prepareDevice = [](Platform&) {
        Application::instance().invoke(
            {"notification", R"({"ident": "new_mail", "notificationType": "a2u"})"});
    };
    const struct {
        const char* payload;
        bool opens;
    } cases[] = {
        {"{}", true},
        {R"({"included": ["free_chest", "new_mail"]})", true},
        {R"({"excluded": ["free_chest"]})", true},
        {R"({"included": ["free_chest"]})", false},
        {R"({"excluded": ["new_mail"]})", false},
    };
    // An empty row admits every kind. An "included" list admits only the kinds it names, so
    // ["free_chest"] stops new_mail; an "excluded" list stops only those it names, so the same
    // list there lets new_mail through.
    for (const auto& [payload, opens] : cases) {
        launch();
        // The row has to change after the library has loaded and before the start-up windows are
        // chosen from it, which is why the test uses launch() and waitForGame() in place of
        // login().
        core().config->lib().loaded().isReady(this, [payload] {
            for (Json row : core().config->lib().dto()["startPopup"].items())
                if (row["type"].asString() == "notification")
                    row.set("payload", Json::parse(payload));
        });
        waitForGame();
        rest();
        EXPECT_EQ(topWindowName() == "mail", opens) << payload;
    }
}

TEST_F(Notifications, APushServiceSendsEveryTokenAndATokenAsksOnlyForSwitchedOffKinds) {
    prepareDevice = [](Platform& platform) { platform.push = make<WorkingPushService>(); };
    login();
    EXPECT_TRUE(model().FCMisInited());
    EXPECT_EQ(model().FCMToken(), "token-1");
    EXPECT_EQ(serverPlayer()["notifications"]["token"].asString(), "token-1");
    int updates = 0;
    model().FCMTokenUpdate.add(this, [&] { ++updates; });
    // The login has already sent the token once or more, so the refresh is measured against this
    // count.
    const size_t sent = network().calls("notificationSetToken").size();
    Platform::instance().push->signal_tokenRefresh.dispatch("token-1");
    settle();
    EXPECT_EQ(network().calls("notificationSetToken").size(), sent + 1)
        << "a refresh sends even the same token";
    // The update signal tells of a changed token only, while the server is told at every refresh.
    EXPECT_EQ(updates, 0);

    player().settings->notificationsSettings.at("stamina_full")->setValue(true);
    settle();
    closeStaminaRefill();
    EXPECT_NE(topWindowName(), "notificationAcceptPopup") << "its kind is on";
    // The trigger counts as spent although no window was shown, so switching the kind off later
    // does not bring the question back.
    EXPECT_TRUE(model().checkNotificationRequest(NotificationTriggerId::valueOf("1")));
}

TEST_F(Notifications, UnreadMailLightsTheMailButtonUntilTheLastLetterIsCollected) {
    // The mailbox is emptied first, which makes the posted letter the only one and its collection
    // the event that puts out the dot.
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player["mail"].set("letters", Json::object());
        sandbox::postLetter(call, "mass", Json::object(), Json::object({{"gold", 100}}), sandbox::GAME_SENDER,
                            "The bridge to the east is mended.");
    });
    const RedMarkerState& dot = RedMarkerGlobalMediator::instance().mail;
    EXPECT_TRUE(dot.value());
    tap("btn_mail");
    // The server gives the letter its id, so the button's name is built from the client's list.
    tap(concat("mail_", player().mail->getFilteredList(IncludeMailTypeFilter({}, true))[0]->id(),
               "/button_read"));
    tap("button_farm_all");
    settle();
    EXPECT_FALSE(dot.value());
    expectModelMatchesFreshLogin();
}

TEST_F(Notifications, ARaidsDotFollowsTheActiveStagesTriesUntilItIsDisposed) {
    login(Profile::Veteran);
    RaidModel& raid = *core().raids->model().getAll().front();
    RaidStage& stage = *raid.getActive();
    stage.setTries(2);
    const auto rule = make<RaidsNotifyIconController>(raid.id);
    int updates = 0;
    // Added after the rule is made, so the first icon is not counted. Of the changes below, 2 to 1
    // tries keeps the icon, 1 to 0 clears it and counts as the single update, and 0 to 2 comes
    // after the disposal.
    rule->updateIcon.add(this, [&] { ++updates; });
    EXPECT_EQ(rule->icon(), NotifyIcon::NEW_ICON);
    stage.setTries(1);
    EXPECT_EQ(updates, 0) << "only a change of the icon is told";
    stage.setTries(0);
    EXPECT_EQ(rule->icon(), NotifyIcon::EMPTY_ICON);
    rule->dispose();
    stage.setTries(2);
    // A disposed rule keeps the last icon that it had; it neither follows the stage nor clears
    // itself.
    EXPECT_EQ(rule->icon(), NotifyIcon::EMPTY_ICON);
    EXPECT_EQ(updates, 1);
}

TEST_F(Notifications, ARaidThatBecomesReadyAfterItsRuleWasDisposedIsNotFollowed) {
    login(Profile::Veteran);
    // The sample has no such raid, so getOrInit makes a model that is not ready yet. The rule can
    // only wait for it, and dispose() has to drop that wait too.
    RaidModel& later = core().raids->model().getOrInit(RaidId::valueOf(999));
    ASSERT_FALSE(later.ready().isReady());
    const auto rule = make<RaidsNotifyIconController>(later.id);
    rule->dispose();
    later.updateState(true);
    later.stageStateChange.dispatch();
    EXPECT_EQ(rule->icon(), NotifyIcon::EMPTY_ICON);
}

TEST_F(Notifications, TheAttributionGetsThePushTokenAndItsAnswerIsReported) {
    // Held by the test because the service is made inside prepareDevice, during the login, and its
    // tokens are read afterwards.
    Ref<ReportingAttribution> attribution;
    prepareDevice = [&](Platform& platform) {
        platform.push = make<WorkingPushService>();
        platform.attribution = attribution = make<ReportingAttribution>();
    };
    login();
    // Events for stashClient are gathered and sent by period, so the reports are looked for only
    // after a wait.
    wait(6000);
    settle();
    EXPECT_EQ(attribution->tokens, std::vector<std::string>{"token-1"});
    EXPECT_TRUE(sent(network(), "stashClient", ".user.adjust-attribution"));
    EXPECT_TRUE(sent(network(), "stashClient", "Spring Fair"));
    EXPECT_TRUE(sent(network(), "clickHouseClient", "adjustAttribution"));
}

TEST_F(Notifications, AnotherTestsPlayerIsNeverAsked) {
    server().options().prompts = false;
    login();
    closeStaminaRefill();
    EXPECT_NE(topWindowName(), "notificationAcceptPopup");
    // Either form will do: no trigger rows at all, or rows without the stamina's. The rate-us
    // question is kept away by its own means, a cooldown that ends in the future.
    EXPECT_TRUE(notifications().lib->triggers().empty() ||
                !notifications().lib->getTriggerData(NotificationTriggerId::valueOf("1")));
    EXPECT_GT(core().rateUs->model->cooldown(), serverNow());
}

TEST_F(Notifications, TheSandboxRefusesSwitchesOfKindsThatHaveNone) {
    login();
    // clan_message is a known kind, but not a customizable one. The next call names a good switch
    // with a value that is not a boolean, and the empty string after it means that the call was
    // accepted.
    EXPECT_EQ(refusal("settingsSet", Json::object({{"push.clan_message", true}})), "InvalidArgument");
    EXPECT_EQ(refusal("settingsSet", Json::object({{"push.stamina_full", "yes"}})), "InvalidArgument");
    EXPECT_EQ(refusal("settingsSet", Json::object({{"push.stamina_full", false}})), "");
    EXPECT_EQ(refusal("notificationSetToken", Json::object({{"token", ""}})), "InvalidArgument");
}

TEST_F(Notifications, TheServerStatusEndsInTheUpdateOrTheMaintenanceScreen) {
    for (const int status : {410, 510}) {
        SCOPED_TRACE(status);
        login();
        // Changed only after the login, which needs normal answers; the next request of any kind
        // then meets the status.
        server().options().rpcStatus = status;
        core().commandManager->request("getTime");
        waitUntil([] { return ErrorController::instance().screen() != nullptr; });
        // Comparing both types with the status checks that the right screen came and that the
        // other did not.
        EXPECT_EQ(as<UpdateGamePopup>(ErrorController::instance().screen()) != nullptr, status == 410);
        EXPECT_EQ(as<TechnicalWorksPopup>(ErrorController::instance().screen()) != nullptr, status == 510);
        takeErrors();
        // Restored before quitting, so that the second round can log in.
        server().options().rpcStatus = 200;
        quit();
    }
}

TEST_F(Notifications, AReturnFromTheBackgroundReportsItsSecondsRounded) {
    login();
    for (const int ms : {12400, 12500}) {
        // Each absence is settled before the next begins, so the two give separate reports in this
        // order.
        Application::instance().setActive(false);
        wait(ms);
        Application::instance().setActive(true);
        settle();
    }
    const auto reports = network().calls("reactivateApp");
    ASSERT_EQ(reports.size(), 2u);
    // 12400 ms is 12.4 s and gives 12; 12500 ms is 12.5 s and gives 13. Cutting off the fraction
    // would give 12 both times, so the second value is the one that proves the rounding.
    EXPECT_EQ(reports[0]["inactiveTime"].asInt(), 12);
    EXPECT_EQ(reports[1]["inactiveTime"].asInt(), 13);
}

} // namespace
} // namespace velmora::test
