#include "base/game_timer.h"
#include "features/boss/model/boss_commands.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/model/mission_description.h"
#include "features/campaign/model/player_missions.h"
#include "features/campaign/ui/mission_enter.h"
#include "features/clan/model/clan_commands.h"
#include "features/inventory/model/commands.h"
#include "features/refills/model/commands.h"
#include "features/refills/ui/refill_popup.h"
#include "features/shops/model/shop_manager.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/refillable_storage.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/account_service.h"
#include "game/server/command_manager.h"
#include "sandbox/economy.h"
#include "support/client/client_fixture.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

constexpr int ENERGY_SECONDS = 360;

class Refills : public ClientTest {
protected:
    PlayerRefillableData& refillables() { return *player().refillable; }
    PlayerRefillableEntry& energy() { return *refillables().stamina(); }

    /// Gives the energy a stored amount, and a refill point so many seconds back.
    void setEnergy(int amount, int age) {
        const int64_t lastRefill = serverNow() - age - PlayerRefillableEntry::CLIENT_REFILL_DELAY;
        refillables().reset(Json::array(
            {Json::object({{"id", energy().id()}, {"amount", amount}, {"lastRefill", lastRefill}})}));
    }
    std::string state() { return concat(energy().value(), " in ", energy().refillTimeLeft()); }
    bool serverFull(std::string_view ident) {
        bool full = false;
        onServer([&](sandbox::Call& call) {
            const sandbox::Refillable refillable(call, ident);
            full = refillable.value() >= refillable.maxValue();
        });
        return full;
    }
    int serverEnergy() {
        int value = 0;
        onServer([&](sandbox::Call& call) { value = sandbox::Refillable(call, "stamina").value(); });
        return value;
    }
};

TEST_F(Refills, TimeAddsUnitsUpToTheMaximumAndNoneAreLost) {
    login();
    ASSERT_EQ(energy().maxValue(), 60);
    const struct {
        int stored, age, change;
        const char* expected;
    } cases[] = {
        {5, 2 * ENERGY_SECONDS + 60, 0, "7 in 300"},
        {5, 2 * ENERGY_SECONDS + 60, -6, "1 in 300"},
        {5, 2 * ENERGY_SECONDS + 60, 10, "17 in 300"},
        {5, -1000, 0, "5 in 1360"},
        {55, 100000, 0, "60 in 0"},
        {55, 100000, -10, "50 in 361"},
        {45, 5 * ENERGY_SECONDS, 120, "165 in 0"},
        {170, 100000, -100, "70 in 0"},
    };
    for (const auto& [stored, age, change, expected] : cases) {
        setEnergy(stored, age);
        change < 0 ? refillables().spend(&energy(), -change) : refillables().add(&energy(), change);
        EXPECT_EQ(state(), expected) << stored << " stored " << age << " s ago, changed by " << change;
    }
}

// The server restarts the clock of a full refillable when it runs the spending call; the client hears of it
// later, on a clock that runs behind the server's by the fraction of a second that the login's time left out
// and by however long the login's answer took. Whatever that lag, no unit may come here before it comes
// there: the window would offer a raid that the server refuses, and a purchase would keep the unit.
TEST_F(Refills, AfterASpendFromTheMaximumNoUnitComesBeforeTheServersOwn) {
    login(Profile::Veteran);
    const struct {
        int loginAtMs;
        bool slowLogin;
    } cases[] = {{100, false}, {800, false}, {300, true}};
    for (const auto& [loginAtMs, slowLogin] : cases) {
        onServer([](sandbox::Call& call) {
            sandbox::Refillable energy(call, "stamina");
            energy.add(energy.maxValue() - energy.value());
        });
        skipTo((Scheduler::instance().unixTimeMs() / 1000 + 1) * 1000 + loginAtMs);
        if (slowLogin)
            network().inject("getTime", Fault::Delay);
        restart();
        const MissionDescription& mission = *DataStorage::mission().getMissionById(9);
        complete(core().commandManager->mission->missionRaid(mission, 1));
        const int64_t raidAt = Scheduler::instance().unixTimeMs();
        const int left = energy().value();

        // The first moment at which the client shows the next unit.
        const int64_t end = raidAt + (ENERGY_SECONDS + 8) * 1000;
        for (int64_t at = raidAt + (ENERGY_SECONDS - 2) * 1000; energy().value() == left && at < end;
             at += 50)
            skipTo(at);
        const std::string when = concat("with the login at ", loginAtMs, slowLogin ? " ms, slow" : " ms");
        ASSERT_EQ(energy().value(), left + 1) << when;
        EXPECT_EQ(serverEnergy(), left + 1) << when;
        const int most = make<MissionEnterPopupMediator>(player(), mission)->raidMaxCount();
        EXPECT_EQ(refusal("missionRaid", Json::object({{"id", mission.id}, {"times", most}})), "") << when;
    }
}

TEST_F(Refills, AFreeOpeningTakesOneUnitAndRestartsTheClock) {
    login();
    setEnergy(0, 3 * ENERGY_SECONDS + 100);

    refillables().freeLootBoxOpen(energy().id());

    EXPECT_EQ(state(), "2 in 361");
    EXPECT_EQ(energy().refillCount(), 1);
}

TEST_F(Refills, EachUnitIsAnnouncedUntilTheMaximum) {
    login();
    setEnergy(58, ENERGY_SECONDS - 5);
    std::vector<int> announced;
    player().signal_update.stamina.add(this, [&] { announced.push_back(player().stamina()); });

    for (int unit = 0; unit < 4; ++unit) {
        wait(10000);
        Scheduler::instance().skip((ENERGY_SECONDS - 10) * 1000);
    }

    EXPECT_THAT(announced, testing::ElementsAre(59, 60));
}

TEST_F(Refills, EnergyGetsDearerAndThenNeedsAHigherVipLevel) {
    loginArranged(Profile::New,
                  [](sandbox::Call& call) { call.player.set("starMoney", 1000).set("vipPoints", 10); });
    std::string refusal;
    core().commandManager->signal_refusal.add(this, [&](const std::string& text) { refusal = text; });

    for (int price : {50, 50, 100})
        EXPECT_EQ(complete(refillableStaminaBuy())->cost()->starmoney, price);
    refillableStaminaBuy();

    EXPECT_EQ(refusal, "need vip lvl 2");
    EXPECT_EQ(player().stamina(), 60 + 3 * 120);
    expectModelMatchesFreshLogin();
}

// A purchase is priced when its answer comes, by the purchases made before it: a second tap while the first
// waits, or while a slow answer holds up the queue, pays the next step, as the server charges it.
TEST_F(Refills, PurchasesThatWaitTogetherPayTheirOwnStepsOfThePrice) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.set("starMoney", 1000).set("vipPoints", 100000); });
    complete(refillableStaminaBuy());
    const ConsumableDescription& potion =
        *DataStorage::consumable().getItemsByType(ConsumableDescriptionStorage::REWARD_TYPE_STAMINA).front();
    for (bool slowPotion : {false, true}) {
        if (slowPotion) {
            network().inject("consumableUseStamina", Fault::Delay);
            core().commandManager->inventory->inventoryUseStamina(potion, 1);
            wait(100);
        }
        const auto first = refillableStaminaBuy();
        const auto second = refillableStaminaBuy();
        settle();
        complete(first);
        complete(second);
        EXPECT_EQ(player().starmoney(), serverPlayer()["starMoney"].asInt())
            << "a slow potion: " << slowPotion;
        EXPECT_EQ(refillables().stamina()->refillCount(), slowPotion ? 5 : 3);
    }

    complete(refillableGoldBuy(false));
    const auto first = refillableGoldBuy(false);
    const auto second = refillableGoldBuy(false);
    complete(first);
    complete(second);
    EXPECT_EQ(second->rewardList().front().costItemCount(), 20);
    EXPECT_EQ(player().starmoney(), serverPlayer()["starMoney"].asInt());
    expectModelMatchesFreshLogin();
}

// A purchase made just before the day's end and met by the server just after it is charged the new day's
// first price, not the next price of the day that the client still showed.
TEST_F(Refills, APurchaseThatMeetsTheNewDayOnItsWayPaysWhatTheServerCharged) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.set("starMoney", 10000).set("vipPoints", 100000); });
    const std::vector<std::pair<std::string, std::function<void()>>> purchases = {
        {"energy", [] { refillableStaminaBuy(); }},
        {"alchemy", [] { refillableGoldBuy(false); }},
        {"boss", [] { core().commandManager->boss->refillableBossBuyTries(); }},
        {"shop", [] { core().shop->service->shopRefresh(ShopType::MERCHANT); }},
    };
    for (const auto& [what, buy] : purchases) {
        // The day's price has risen.
        for (int bought = 0; bought < 3; ++bought)
            buy();
        settle();
        ASSERT_EQ(player().starmoney(), serverPlayer()["starMoney"].asInt()) << what;

        skipTo(GameTimer::instance().nextDayTimestamp() * 1000 - SandboxNetwork::LATENCY_MS / 2);
        buy();
        // The client's own turn of the day follows, and its reset is answered after the purchase.
        wait(3000);
        settle();

        EXPECT_EQ(player().starmoney(), serverPlayer()["starMoney"].asInt()) << what;
        expectModelMatchesFreshLogin();
    }
}

// A clan's wait that ends by the server's clock while the client's, a moment behind, still offers to pay it,
// and elite tries that the day's turn brings back while their purchase is on its way: the player is told, and
// pays nothing.
TEST_F(Refills, TriesOrAWaitThatComeBackOnThePurchasesWayAreToldOfAndCostNothing) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.set("starMoney", 10000);
        sandbox::Refillable(call, "clanReenter_cooldown").spend(1);
    });
    const struct {
        const char* what;
        std::function<void()> untilTheEnd;
        std::function<void()> buy;
        const char* told;
    } cases[] = {
        {"the clan's wait",
         [this] {
             const PlayerRefillableEntry& wait =
                 *refillables().getByIdent(RefillableDescription::CLAN_ENTER_COOLDOWN);
             skipTo(Scheduler::instance().unixTimeMs() + (wait.refillTimeLeft() - 2) * 1000);
             while (!serverFull("clanReenter_cooldown"))
                 skipTo(Scheduler::instance().unixTimeMs() + 50);
             ASSERT_EQ(wait.value(), 0) << "the client's clock runs behind the server's";
         },
         [] { core().commandManager->clan->clanSkipEnterCooldown(); },
         "Your wait to join a clan is over already. Nothing was bought."},
        {"elite tries",
         [this] {
             complete(
                 core().commandManager->mission->missionRaid(*DataStorage::mission().getMissionById(27), 3));
             skipTo(GameTimer::instance().nextDayTimestamp() * 1000 - SandboxNetwork::LATENCY_MS / 2);
         },
         [this] {
             core().commandManager->mission->missionBuyEliteTries(
                 *player().missions->eliteMissionGetById(27));
         },
         "The tries of this mission are back already. Nothing was bought."},
    };
    for (const auto& [what, untilTheEnd, buy, told] : cases) {
        SCOPED_TRACE(what);
        std::vector<std::string> shown;
        core().commandManager->signal_softError.add(
            this, [&](const std::string& text, const std::string&) { shown.push_back(text); });
        untilTheEnd();
        const int gems = player().starmoney();
        buy();
        wait(3000);
        settle();
        EXPECT_EQ(shown, std::vector<std::string>{told});
        EXPECT_TRUE(takeErrors().empty()) << "no error screen";
        EXPECT_EQ(player().starmoney(), gems);
        core().commandManager->signal_softError.removeAll(this);
        expectModelMatchesFreshLogin();
    }
}

TEST_F(Refills, APurchaseLeavesRoomForOneWhoseAnswerIsSlow) {
    login(Profile::Veteran);
    const PlayerAlchemyRefillableEntry& alchemy = *refillables().alchemy();
    const int price = alchemy.getCostForAttempt(alchemy.refillCount()).starmoney;
    ASSERT_GT(price, 0);
    arrange([&](sandbox::Call& call) { call.player.set("starMoney", price); });
    ASSERT_EQ(player().starmoney(), price);

    // The gems are still in the model while the first waits, but the server has taken them.
    network().inject("refillableAlchemyUse", Fault::Delay);
    const auto first = refillableGoldBuy(false);
    wait(100);
    // The way to more gems is for a price that the gems in the model do not pay, or it would show nothing.
    ResourceListData shortfall;
    core().commandManager->signal_shortage.add(
        this, [&](const ResourceListData& cost) { shortfall = player().getInsufficientCost(cost); });
    const auto second = refillableGoldBuy(false);
    EXPECT_TRUE(second->errorExpectant().isReady());
    EXPECT_FALSE(second->error());
    EXPECT_EQ(shortfall.starmoney, price);

    settle();
    complete(first);
    EXPECT_EQ(player().starmoney(), 0);
    EXPECT_EQ(serverPlayer()["starMoney"].asInt(), 0);
    // Once it is answered, nothing is held back any more.
    arrange([&](sandbox::Call& call) { call.player.set("starMoney", 1000); });
    complete(refillableGoldBuy(false));
    expectModelMatchesFreshLogin();
}

TEST_F(Refills, APurchaseWhoseAnswerWasCutOffHoldsNothingBackAfterTheNextLogin) {
    login(Profile::Veteran);
    const PlayerAlchemyRefillableEntry& alchemy = *refillables().alchemy();
    const int first = alchemy.getCostForAttempt(alchemy.refillCount()).starmoney;
    const int second = alchemy.getCostForAttempt(alchemy.refillCount() + 1).starmoney;
    arrange([&](sandbox::Call& call) { call.player.set("starMoney", first + second); });

    // The server takes the first price, and the broken answer ends on the error screen, whose reload logs in
    // again: the server's document comes with the price already spent.
    network().inject("refillableAlchemyUse", Fault::Corrupt);
    refillableGoldBuy(false);
    settle();
    takeErrors();
    const IExpectant reloaded = core().account->service().restart("uncaughtError");
    settle();
    ASSERT_TRUE(reloaded.isReady());
    ASSERT_EQ(player().starmoney(), second);

    EXPECT_FALSE(complete(refillableGoldBuy(false))->error());
    EXPECT_EQ(serverPlayer()["starMoney"].asInt(), 0);
    expectModelMatchesFreshLogin();
}

TEST_F(Refills, APurchaseCountsTheUnitsThatTimeBroughtOnlyUpToTheMaximumOnBothSides) {
    login();
    arrange([](sandbox::Call& call) {
        call.player.set("starMoney", 1000);
        const Json stamina = sandbox::findRecord(call.lib()["refillable"], "ident", "stamina");
        sandbox::findRecord(call.player["refillable"], "id", stamina["id"])
            .set("amount", 45)
            .set("lastRefill", call.now - 5 * ENERGY_SECONDS - PlayerRefillableEntry::CLIENT_REFILL_DELAY);
    });
    ASSERT_EQ(player().stamina(), 50);

    complete(refillableStaminaBuy());

    EXPECT_EQ(player().stamina(), 45 + 120);
    EXPECT_EQ(serverEnergy(), 45 + 120);
    expectModelMatchesFreshLogin();
}

TEST_F(Refills, TenfoldAlchemyGoesAtThePriceOfItsFirstUse) {
    login(Profile::Veteran);
    for (int use = 0; use < 3; ++use)
        complete(refillableGoldBuy(false));
    const int goldBefore = player().gold();

    const auto command = complete(refillableGoldBuy(true));

    ASSERT_EQ(command->rewardList().size(), 10u);
    int gold = 0;
    for (const AlchemyRewardValueObject& use : command->rewardList()) {
        EXPECT_EQ(use.costItemCount(), 200);
        gold += use.rewardItemCount();
    }
    EXPECT_EQ(player().gold(), goldBefore + gold);
    EXPECT_EQ(refillables().alchemy()->refillCount(), 13);
    expectModelMatchesFreshLogin();
}

// At VIP 0 three brews a day are allowed: the window offered ten all the same, and the brews of the day past
// the third, at full colour. A brew beyond the day's limit names the level that allows it, and a tap on it
// says why and sends nothing.
using RefillWindows = GameTest;

TEST_F(RefillWindows, TheAlchemyWindowShowsWhichBrewsTodaysLimitLeavesRoomFor) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { call.player.set("vipPoints", 0); });
    make<AlchemyPopupMediator>()->open();
    rest();
    const auto shows = [](const char* label, const char* button, const std::string& expected, bool offered) {
        EXPECT_EQ(text(label), expected);
        EXPECT_EQ(element(button).alpha() == 1, offered) << expected;
    };
    shows("tf_once", "button_buy", "Brew once", true);
    shows("tf_many", "button_buy_many", "Brew 10 times at VIP 3", false);

    for (int brew = 0; brew < 3; ++brew)
        tap("button_buy");
    EXPECT_TRUE(showsText("Purchases left today: 0 of 3"));
    shows("tf_once", "button_buy", "Brew once at VIP 1", false);
    // VIP 3 allows twelve a day, not the thirteen that ten more would make.
    shows("tf_many", "button_buy_many", "Brew 10 times at VIP 4", false);

    tap("button_buy_many");
    EXPECT_TRUE(showsText("VIP 4 would allow it"));
    tap("button_ok");
    tap("button_buy");
    EXPECT_TRUE(showsText("VIP 1 would allow it"));
    EXPECT_EQ(network().calls("refillableAlchemyUse").size(), 3u);
    expectModelMatchesFreshLogin();
}

TEST_F(Refills, TenfoldAlchemyNeedsAVipLevelThatAllowsTenUses) {
    login();
    EXPECT_EQ(make<CommandAlchemyUse>(true)->prerequisiteCheck(player()).vipLevel, 3);
    EXPECT_EQ(make<CommandAlchemyUse>(false)->prerequisiteCheck(player()).vipLevel, 0);
}

} // namespace
} // namespace velmora::test
