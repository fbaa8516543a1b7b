#include "base/game_timer.h"
#include "base/scheduler.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/daily_bonus.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/inventory.h"
#include "game/data/item_storages.h"
#include "game/data/reward.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "sandbox/units.h"
#include "support/client/client_fixture.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

class DailyBonus : public ClientTest {
protected:
    PlayerDailyBonusData& month() const { return *player().dailyBonus; }
    Ref<CommandDailyBonusFarm> farm(int type) {
        return sendCommand<CommandDailyBonusFarm>(type, make<DailyBonusValueObject>(*month().today()));
    }
    /// The month on a VIP day that doubles from level 1.
    void arrangeVipDay(int vipPoints) {
        arrange([vipPoints](sandbox::Call& call) {
            call.player.set("vipPoints", vipPoints);
            call.player["dailyBonus"]
                .set("currentDay", 2)
                .set("availableToday", true)
                .set("availableVip", true);
        });
    }
};

TEST_F(DailyBonus, AMonthStartsAtItsFirstDayAndTakesTheDayOnce) {
    login();
    EXPECT_EQ(month().day, 1);
    EXPECT_EQ(month().daysInMonth, 31);
    EXPECT_TRUE(month().canFarm());
    const auto days = make<DailyBonusMediator>(player());
    EXPECT_EQ(days->getItems().size(), 31u);
    EXPECT_EQ(days->farmedThisMonthTimes(), 0);
    const int gold = player().gold();

    complete(farm(CommandDailyBonusFarm::FARM_NORMAL));
    EXPECT_EQ(player().gold(), gold + 10000);
    EXPECT_FALSE(month().canFarm());
    EXPECT_EQ(days->farmedThisMonthTimes(), 1);
    EXPECT_TRUE(days->getItems()[0]->farmed);
    // Taken already: the check refuses it before it is sent.
    farm(CommandDailyBonusFarm::FARM_NORMAL);
    settle();
    EXPECT_EQ(network().calls("dailyBonusFarm").size(), 1u);
    takeErrors();
    expectModelMatchesFreshLogin();
}

// The veteran has taken every day of the month before today, the 15th, and today's is open.
TEST_F(DailyBonus, TheVeteransMonthHasHadAllItsDaysBeforeToday) {
    login(Profile::Veteran);
    EXPECT_EQ(month().day, 15);
    EXPECT_TRUE(month().canFarm());
    EXPECT_EQ(make<DailyBonusMediator>(player())->farmedThisMonthTimes(), 14);
    complete(farm(CommandDailyBonusFarm::FARM_NORMAL));
    expectModelMatchesFreshLogin();
}

// Back after a month away, on whatever day of a month, the veteran has taken none of its days: its first is
// open.
class ReturningDailyBonus : public DailyBonus, public testing::WithParamInterface<int64_t> {};

TEST_P(ReturningDailyBonus, TheMonthBeginsAtItsFirstDay) {
    server().options().returning = true;
    skipTo(GetParam() * 1000);
    login(Profile::Veteran);
    EXPECT_EQ(month().day, 1);
    EXPECT_TRUE(month().canFarm());
    EXPECT_EQ(make<DailyBonusMediator>(player())->farmedThisMonthTimes(), 0);
}

// 2027-06-08 10:00, the last of July at 23:00 (he left on its first) and a leap year's 1 March at 00:30.
INSTANTIATE_TEST_SUITE_P(Dates, ReturningDailyBonus, testing::Values(1812448800, 1817074800, 1835483400));

TEST_F(DailyBonus, ANewDayAfterATakenOneOpensTheNext) {
    login();
    complete(farm(CommandDailyBonusFarm::FARM_NORMAL));
    Scheduler::instance().skip(GameTimer::ONE_DAY * 1000);
    wait(1000);
    settle();
    EXPECT_EQ(month().day, 2);
    EXPECT_TRUE(month().availableSingle);
    expectModelMatchesFreshLogin();
}

TEST_F(DailyBonus, TheSecondTakeWaitsForTheVipLevel) {
    login();
    arrangeVipDay(0);
    std::string fired;
    month().signal_update.add(this, [&fired] { fired += "u"; });
    EXPECT_TRUE(month().canFarm());
    complete(farm(CommandDailyBonusFarm::FARM_NORMAL));
    EXPECT_FALSE(month().canFarm());
    farm(CommandDailyBonusFarm::FARM_VIP_ONLY);
    settle();
    EXPECT_EQ(network().calls("dailyBonusFarm").size(), 1u);
    takeErrors();

    fired.clear();
    player().takeReward(RewardData(Json::object({{"vipPoints", 5}})));
    EXPECT_EQ(fired, "");
    player().takeReward(RewardData(Json::object({{"vipPoints", 5}})));
    EXPECT_EQ(fired, "u");
    EXPECT_TRUE(month().canFarm());
}

// The second take is lost on its way and retried after the phone slept past the turn of the day, when the
// server has opened the next day.
TEST_F(DailyBonus, ASecondTakeThatReachesTheServerAfterTheDayIsToldPlainly) {
    login();
    arrangeVipDay(10);
    complete(farm(CommandDailyBonusFarm::FARM_NORMAL));
    const int count = player().inventory->getItemCount(DataStorage::consumable().getById(1));

    network().inject("dailyBonusFarm", Fault::DropRequest);
    const Ref<RPCCommandBase> take = farm(CommandDailyBonusFarm::FARM_VIP_ONLY);
    wait(500);
    sleepFor((GameTimer::instance().nextDayTimestamp() - serverNow() + 3600) * 1000);
    settle();

    EXPECT_TRUE(take->error());
    EXPECT_TRUE(PlayerDriver::showsText("The day ended before your reward was collected. Nothing was lost."));
    EXPECT_EQ(player().inventory->getItemCount(DataStorage::consumable().getById(1)), count);
    expectModelMatchesFreshLogin();
}

TEST_F(DailyBonus, BothTakesGoInOneRequestAndFireTwice) {
    login();
    arrangeVipDay(10);
    std::string fired;
    month().signal_update.add(this, [&fired] { fired += "u"; });
    month().signal_farmed.add(this, [&fired] { fired += "f"; });
    const int count = player().inventory->getItemCount(DataStorage::consumable().getById(1));
    complete(farm(CommandDailyBonusFarm::FARM_NORMAL_AND_VIP));
    EXPECT_EQ(fired, "ufuf");
    EXPECT_EQ(player().inventory->getItemCount(DataStorage::consumable().getById(1)), count + 10);
    EXPECT_EQ(network().calls("dailyBonusFarm")[0]["vip"], 1);
    expectModelMatchesFreshLogin();
}

TEST_F(DailyBonus, TheHeroOfTheMonthIsPutIntoItsDays) {
    login();
    const DailyBonusDescription& stones = *DataStorage::dailyBonus().getByDay(5);
    const DailyBonusDescription& hero = *DataStorage::dailyBonus().getByDay(31);
    EXPECT_EQ(stones.reward()->item()->id, month().heroId);
    EXPECT_EQ(hero.reward()->item()->id, month().heroId);

    const auto days = make<DailyBonusMediator>(player());
    bool changed = false;
    days->getItems()[4]->updateSignal.add(this, [&changed] { changed = true; });
    const int other = month().heroId == 6 ? 12 : 6;
    Json info =
        Json::object({{"currentDay", 1}, {"availableToday", true}, {"heroId", other}, {"daysInMonth", 31}});
    month().init(info);
    EXPECT_TRUE(changed);
    EXPECT_EQ(days->getItems()[4]->rewardItem()->item()->id, other);
    EXPECT_EQ(days->getItems()[4]->rewardItem()->amount(), 10);

    // A day that the list lacks can be neither marked nor farmed.
    month().init(info.clone().set("currentDay", 40));
    EXPECT_FALSE(month().canFarm());
}

// The round brings back a hero whom an earlier month gave, and the day that gives him would give nothing: the
// month takes the next hero whom the player lacks, and one whom he has comes as the stones that summon him.
TEST_F(DailyBonus, TheHeroOfTheMonthIsOneThePlayerLacksOrElseHisStones) {
    constexpr int HEROES_OF_THE_MONTH[] = {6, 12, 18};
    login();
    const int turn = month().heroId;
    arrange([turn](sandbox::Call& call) {
        call.player.objectAt("heroes").set(turn, sandbox::makeUnit(call, turn));
        call.player.remove("dailyBonus");
    });
    EXPECT_NE(month().heroId, turn);
    EXPECT_FALSE(player().heroes->getById(month().heroId));

    arrange([&](sandbox::Call& call) {
        for (const int id : HEROES_OF_THE_MONTH)
            if (!call.player["heroes"][id])
                call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id));
        call.player["dailyBonus"]
            .set("currentDay", 31)
            .set("availableToday", true)
            .set("availableVip", false);
    });
    const int hero = month().heroId;
    int summonStones = 0;
    onServer([&](sandbox::Call& call) { summonStones = sandbox::summonFragments(call, hero); });
    const int stones = player().inventory->getFragmentCount(DataStorage::hero().getById(hero));
    const Ref<CommandDailyBonusFarm> take = complete(farm(CommandDailyBonusFarm::FARM_NORMAL));
    EXPECT_GT(summonStones, 0);
    EXPECT_EQ(player().inventory->getFragmentCount(DataStorage::hero().getById(hero)), stones + summonStones);
    EXPECT_TRUE(take->reward()->heroes.empty());
    expectModelMatchesFreshLogin();
}

} // namespace

} // namespace velmora::test
