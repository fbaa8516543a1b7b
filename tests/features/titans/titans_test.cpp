/*
 * Checks how the client's titans gain experience, levels, stars and power, and that the sandbox
 * server agrees. Tests put one chosen titan into the server's record at login, send commands or
 * hand out rewards, and read the resulting entry, inventory and signals. Several end by comparing
 * the model with a fresh login, which catches changes that only one side made. Others ask the
 * server directly for its refusal and then check that the client does not send the same request.
 */
#include "base/strings.h"
#include "features/titans/model/commands.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_entry.h"
#include "features/titans/model/titan_watcher.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/inventory.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/player/level_data.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/requirements/requirements.h"
#include "game/server/command_manager.h"
#include "sandbox/economy.h"
#include "sandbox/units.h"
#include "support/client/client_fixture.h"

namespace velmora::test {
namespace {

// Some JSON records below spell this id out as "4000", so a change here has to be made there too.
constexpr int SHELLBACK = 4000;

class Titans : public ClientTest {
protected:
    /// Logs in a veteran whose first titan has two stars.
    void start(int level) {
        // The titan is written into the record as part of the login, so the client's first load
        // already has it at this level.
        loginArranged(Profile::Veteran, [level](sandbox::Call& call) {
            call.player.objectAt("titans").set(SHELLBACK, sandbox::makeUnit(call, SHELLBACK, level, 2));
        });
    }
    // Looked up on every call, because a new login replaces the player's entries and a kept
    // reference would go stale.
    PlayerTitanEntry& titan() { return *player().titans->getById(SHELLBACK); }
    static TitanCommandList& commands() { return *core().commandManager->titan; }
    int sparks() { return player().inventory->getItemCount(DataStorage::consumable().getTitanSparkDesc()); }
    // Waits for the server's answer, so it suits potions that are expected to be accepted. Tests
    // that expect no request call the command directly.
    void pour(int potions) {
        complete(
            commands().titanConsumableUseXP(titan(), player().titans->levelUpPotionDescription(), potions));
    }
};

// A record's experience decides its level; without experience its level decides the experience.
TEST_F(Titans, ARecordsExperienceOrElseItsLevelSetsBoth) {
    login(Profile::Veteran);
    const LevelStorage& levels = DataStorage::level();
    struct Case {
        const char* record;
        int level;
        int xp;
    };
    // In the first case 5000 experience wins over the stated level 3. With experience 0, level 7
    // gives the experience at which level 7 begins. A "lvl" of 0 counts as absent, so "level" 4 is
    // used, and an empty record stays at 0 for both.
    for (const auto& [record, level, xp] :
         {Case{R"({"xp": 5000, "lvl": 3})", levels.getTitanLevelByExp(5000)->level, 5000},
          Case{R"({"xp": 0, "level": 7})", 7, levels.getTitanLevel(7)->exp},
          Case{R"({"lvl": 0, "level": 4})", 4, levels.getTitanLevel(4)->exp}, Case{"{}", 0, 0}}) {
        SCOPED_TRACE(record);
        const PlayerTitanEntrySourceData source(Json::parse(record));
        EXPECT_EQ(source.level, level);
        EXPECT_EQ(source.xp, xp);
    }
    // The record's key is the singular elementSpiritStar. The plural, though it is the field's own
    // name, is not read and leaves 0.
    EXPECT_EQ(TitanEntrySourceData(Json::parse(R"({"elementSpiritStar": 3})")).element.elementSpiritStars, 3);
    EXPECT_EQ(TitanEntrySourceData(Json::parse(R"({"elementSpiritStars": 3})")).element.elementSpiritStars,
              0);
}

TEST_F(Titans, GrowWithAPowerOfTheLevelAndPaySparksForAStar) {
    start(16);
    // 16 to the power of 1.25 is 32.
    EXPECT_EQ(titan().battleStats().hp, 4000 + 32 * 300);
    EXPECT_EQ(titan().battleStats().physicalAttack, 200 + 32 * 15);
    // Health is 13600 and attack 680 at this point, which makes a power of 1190.
    EXPECT_EQ(titan().getPower(), 680 + 510);
    EXPECT_EQ(titan().getPowerNext(false, true), 840 + 630);

    // The star lifts the power from 1190 to 1470, and evolving pays exactly that difference, 280,
    // in sparks.
    const int before = sparks();
    complete(commands().titanEvolve(titan()));
    EXPECT_EQ(sparks() - before, 280);
    expectModelMatchesFreshLogin();
}

TEST_F(Titans, ExperienceOverTwoLevelsRaisesBothAtOnceAndTellsOfItOnce) {
    start(16);
    // Collects the signals in the order they fire, so that both their order and their number can
    // be compared as one string.
    std::string heard;
    titan().signal_updateExp.add(this, [&](PlayerTitanEntry&) { heard += "exp "; });
    titan().signal_levelUp.add(this, [&](PlayerTitanEntry&) { heard += "level "; });
    // Taken before the grant, so the listener can tell the change in health from the new total.
    const double hp = titan().battleStats().hp;
    titan().signal_updateBattleStats.add(
        this, [&](PlayerTitanEntry& entry, const battle::BattleStats& change) {
            heard += "stats ";
            EXPECT_EQ(change.hp, entry.battleStats().hp - hp) << "the change, not the whole";
        });
    const auto grant = [this](int xp) {
        player().takeReward(
            RewardData(Json::parse(concat(R"({"titanXp": {")", SHELLBACK, R"(": )", xp, "}}"))));
    };

    // Gives exactly what is missing to the start of level 18, passing level 17 on the way. Both
    // levels arrive in one reward, so each signal fires once, with experience first and stats
    // last.
    grant(DataStorage::level().getTitanLevel(18)->exp - titan().experience());
    EXPECT_EQ(heard, "exp level stats ");
    EXPECT_EQ(titan().levelNumber(), 18);

    heard.clear();
    // One point past the start of level 18 reaches no new level, so neither the level nor the
    // stats signal may fire.
    grant(1);
    EXPECT_EQ(heard, "exp ");
}

// A new login disposes of the old titans; none of them keeps a window's listener.
TEST_F(Titans, ADisposedTitanLetsGoOfEveryListener) {
    start(16);
    // The player's list still holds the entry after dispose, so this reference can be used for the
    // checks below.
    PlayerTitanEntry& entry = titan();
    const auto heard = [](PlayerTitanEntry&) {};
    entry.signal_updateExp.add(this, heard);
    entry.signal_levelUp.add(this, heard);
    entry.signal_evolve.add(this, heard);
    entry.signal_updateBattleStats.add(this, [](PlayerTitanEntry&, const battle::BattleStats&) {});
    entry.dispose();
    for (const SignalBase* signal :
         std::initializer_list<const SignalBase*>{&entry.signal_updateExp, &entry.signal_levelUp,
                                                  &entry.signal_updateBattleStats, &entry.signal_evolve})
        EXPECT_TRUE(signal->isEmpty());
}

// A player of the veteran's level has awakened his spirits: every titan he owns comes with the one of its
// element, the water spirit the furthest.
TEST_F(Titans, TheVeteransTitansComeWithTheSpiritOfTheirElement) {
    login(Profile::Veteran);
    std::map<std::string, int> levels;
    for (const auto& titan : player().titans->getList()) {
        const battle::ElementStats& spirit = titan->raw().element;
        EXPECT_GT(spirit.elementSpiritStars, 0) << titan->id();
        EXPECT_GT(spirit.elementSpiritPower, 0) << titan->id();
        // Titans of one element write to the same key, so the map keeps one spirit level for each
        // element.
        levels[titan->titan()->details.element] = spirit.elementSpiritLevel;
    }
    EXPECT_EQ(levels.size(), 3u);
    // Compares the entries by level and then reads the element of the highest.
    EXPECT_EQ(std::ranges::max_element(levels, {}, &decltype(levels)::value_type::second)->first, "water");
}

// Another player's titan is worth what the server says, whatever its stats.
TEST_F(Titans, ARecordsTitanHasThePowerOfItsRecord) {
    start(16);
    // Level and stars match the player's own titan, but the recorded power of 12345 is far from
    // the 1190 computed for them, so the two sources cannot be confused.
    const TitanEntry seen(
        nullptr, TitanEntrySourceData(Json::parse(
                     concat(R"({"id": )", SHELLBACK, R"(, "level": 16, "star": 2, "power": 12345})"))));
    EXPECT_EQ(seen.getPower(), 12345);
    EXPECT_EQ(seen.getSortPower(), 12345);
    // The next power is computed from level and stars, not taken from the record.
    EXPECT_EQ(seen.getPowerNext(), titan().getPower()) << "the same titan, computed";
}

TEST_F(Titans, SparksFollowTheLevelsReallyGained) {
    start(16);
    // Sparks are paid out one for each point of power gained, so sparks minus power must stay the
    // same through every step below.
    const int surplus = sparks() - titan().getPower();
    // A single potion does not reach level 17: power stays as it was and no sparks may be paid.
    pour(1);
    EXPECT_EQ(titan().levelNumber(), 16);
    EXPECT_EQ(sparks() - titan().getPower(), surplus);

    complete(commands().titanLevelUp(titan(), InventoryItem(DataStorage::pseudo().STARMONEY, 350)));
    EXPECT_EQ(titan().levelNumber(), 17);
    const int worth = player().titans->levelUpPotionDescription()->rewardAmount;
    // Rounds up to the number of potions that reaches the cap. If 250 were missing and a potion
    // gave 100, (250 + 99) / 100 would give 3.
    pour((player().titans->getMaxTitanExp() - titan().experience() + worth - 1) / worth);
    // The last potion may carry more than is missing; the experience stops at the cap.
    EXPECT_EQ(titan().experience(), player().titans->getMaxTitanExp());
    EXPECT_EQ(sparks() - titan().getPower(), surplus);
    expectModelMatchesFreshLogin();
}

TEST_F(Titans, OneAboveTheCapKeepsItsProgress) {
    start(70);
    const int experience = titan().experience();
    commands().titanConsumableUseXP(titan(), player().titans->levelUpPotionDescription(), 1);
    // Neither the potion nor these rewards may touch the experience. Simply limiting it to the cap
    // would lower it, since the titan already stands above.
    player().takeReward(RewardData(Json::parse(R"({"titan": {"4000": 1}, "titanXp": {"4000": 5}})")));
    EXPECT_EQ(titan().experience(), experience);
    expectModelMatchesFreshLogin();
}

TEST_F(Titans, TheServerSellsNoLevelAboveTheTeamsCap) {
    start(16);
    const int cap = player().levelData().level()->maxTitanLevel;
    const Json shellback = Json::object({{"titanId", SHELLBACK}});
    // An empty refusal means that the server accepts. Below the cap the same request passes, so
    // the MaxLevel further down comes from the level alone.
    EXPECT_EQ(refusal("titanLevelUp", shellback), "");
    arrange([&](sandbox::Call& call) {
        call.player.objectAt("titans").set(SHELLBACK, sandbox::makeUnit(call, SHELLBACK, cap, 2));
    });
    EXPECT_EQ(refusal("titanLevelUp", shellback), "MaxLevel");
    const int gems = player().starmoney();
    commands().titanLevelUp(titan(), InventoryItem(DataStorage::pseudo().STARMONEY, 350));
    // Lets any request go out first; without it an empty call list would prove nothing.
    settle();
    EXPECT_TRUE(network().calls("titanLevelUp").empty()) << "the client agrees";
    EXPECT_EQ(player().starmoney(), gems);
}

// As the heroes': none for a titan at the cap, and none beyond the one that reaches it.
TEST_F(Titans, PotionsThatTheCapWouldTakeForNothingAreNeitherSentNorTaken) {
    start(16);
    const int id = player().titans->levelUpPotionDescription()->id;
    const int worth = player().titans->levelUpPotionDescription()->rewardAmount;
    const int cap = player().titans->getMaxTitanExp();
    struct Case {
        int missing;
        int potions;
        bool taken;
    };
    // With one point more than a potion's worth missing, two potions are needed. Three are refused
    // because the third would add nothing, while two are taken although most of the second is
    // lost. With nothing missing, even one is refused.
    for (const auto& [missing, potions, taken] :
         {Case{0, 1, false}, Case{worth + 1, 3, false}, Case{worth + 1, 2, true}}) {
        SCOPED_TRACE(concat(missing, " missing, ", potions, " potions"));
        arrange([&](sandbox::Call& call) {
            Json shellback = call.player["titans"][SHELLBACK];
            // Starts from zero so that the added experience ends at exactly cap - missing,
            // whatever an earlier case left behind.
            shellback.set("xp", 0);
            sandbox::addExperience(call, shellback, cap - missing);
            sandbox::setOwned(call, "consumable", id, 5);
        });
        const ConsumableDescription* potion = player().titans->levelUpPotionDescription();
        const Json use = Json::object({{"titanId", SHELLBACK}, {"libId", id}, {"amount", potions}});
        EXPECT_EQ(refusal("consumableUseTitanXp", use), taken ? "" : "MaxLevel");
        // Counted after the server was asked directly, so the difference below shows only what the
        // client's own command sent.
        const size_t sent = network().calls("consumableUseTitanXp").size();
        commands().titanConsumableUseXP(titan(), potion, potions);
        settle();
        EXPECT_EQ(network().calls("consumableUseTitanXp").size() - sent, taken ? 1u : 0u);
        // Two potions carry more than worth + 1, yet the experience ends at the cap and not above
        // it.
        EXPECT_EQ(titan().experience(), taken ? cap : cap - missing);
        EXPECT_EQ(player().inventory->getItemCount(potion), taken ? 5 - potions : 5);
    }
    expectModelMatchesFreshLogin();
}

// A titan's soul stones read as any fragments do, with his fragment count, whether he is owned with every
// star (Leviath) or not owned at all (Gaiamund); only a hero's stones tell what they still lack.
TEST_F(Titans, SoulStonesReadAsFragmentsWhateverTheTitansState) {
    constexpr int LEVIATH = 4003, GAIAMUND = 4023;
    const auto text = [&](int id) {
        const TitanDescription* titan = DataStorage::titan().getTitanById(id);
        return InventoryFragmentItem(titan, player().inventory->getFragmentCount(titan)).descText();
    };
    // The texts must match in wording and number although one titan is owned and the other is not.
    start(60);
    EXPECT_EQ(text(LEVIATH), "Collect 30 fragments to assemble Leviath.");
    EXPECT_EQ(text(GAIAMUND), "Collect 30 fragments to assemble Gaiamund.");
}

TEST_F(Titans, TheWatcherAndRequirementsFollowSummonsAndStars) {
    start(60);
    // Both references are kept to the end of the test, past the point where the titans are loaded
    // anew.
    PlayerTitanWatcher& watcher = *player().titans->watcher;
    PlayerTitanWatcherEntry& first = watcher.getTitanWatch(titan().titan());
    EXPECT_TRUE(first.evolvable());
    EXPECT_FALSE(first.expIncreasable()) << "it is at the team level's cap";

    // The veteran's crowned titan is one of the two.
    const auto fourStars =
        core().requirements->parse(Json::parse(R"({"titanAmountStars": {"star": 4, "value": 2}})"));
    const IExpectant met = core().requirements->subscrube(*fourStars);
    // From two stars to three, so the requirement of two titans with four stars is not met yet.
    complete(commands().titanEvolve(titan()));
    EXPECT_FALSE(met.isReady());
    // The watcher catches up a little after the change, so it is given time, whereas the
    // requirement is checked at once.
    wait(50);
    EXPECT_FALSE(first.actionAvailable());
    // The reward changes only the client's inventory. The server's record gets its own stones
    // below, or it would have none to pay for the next star.
    player().takeReward(RewardData(Json::parse(R"({"fragmentTitan": {"4000": 80}})")));
    onServer([](sandbox::Call& call) {
        call.player.objectAt("inventory").objectAt("fragmentTitan").set(SHELLBACK, 200);
    });
    // The fourth star makes this the second titan with four, which meets the requirement without
    // any wait.
    complete(commands().titanEvolve(titan()));
    EXPECT_TRUE(met.isReady());

    const TitanDescription* last = DataStorage::titan().getPlayableTitans().back();
    EXPECT_FALSE(watcher.getTitanWatch(last).actionAvailable());
    // A titan that comes counts as soon as he comes, with the stars he brings.
    const auto oneMore = core().requirements->parse(Json::object(
        {{"titanAmountStars",
          Json::object({{"star", 1}, {"value", static_cast<int>(player().titans->getList().size()) + 1}})}}));
    // Asks for one titan more than the player owns now, so it can only be met by the summon that
    // follows.
    const IExpectant oneMoreMet = core().requirements->subscrube(*oneMore);
    complete(commands().titanCraft(last));
    EXPECT_TRUE(oneMoreMet.isReady());
    wait(50);
    EXPECT_TRUE(watcher.getTitanWatch(last).expIncreasable());

    // Loads an empty list and sets the watcher up again. The references from the start must remain
    // valid: the old entry has let go of its titan, and the watcher reports no upgrades.
    player().titans->init({});
    player().titans->initWatcher(player());
    EXPECT_EQ(first.playerEntry(), nullptr);
    EXPECT_FALSE(watcher.hasAvailableTitanUpgrades());
}

} // namespace
} // namespace velmora::test
