/*
 * Exercises the clan war's log windows, countdown texts, day dates and a refused slot fill. The
 * fixture logs in the veteran and builds log records from JSON; the popup mediators turn these
 * into typed rows, and the tests compare the kinds, counts and order of those rows. One test plays
 * the path through the sandbox instead: it starts a war, takes the empty slots, fetches the day's
 * history and feeds that to the same row builder. The date test needs no login, but changes the
 * time zone of the whole process while each case runs.
 */
#include "base/game_timer.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/clan_war_commands.h"
#include "features/clan_war/model/clan_war_log.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "features/clan_war/ui/war_log.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "sandbox/clan_war.h"
#include "support/client/client_fixture.h"

#include <cstdlib>
#include <ctime>

namespace velmora::test {

namespace {

class ClanWarLog : public ClientTest {
protected:
    void SetUp() override { login(Profile::Veteran); }

    // League and both scores are fixed, so entries differ only in season, day and type, the values
    // that the row tests vary.
    static Ref<ClanWarLogEntry> entry(const char* season, int day, int type = ClanWarLogEntry::TYPE_REGULAR) {
        return make<ClanWarLogEntry>(Json::object({{"season", season},
                                                   {"day", day},
                                                   {"league", 2},
                                                   {"points", 10},
                                                   {"enemyPoints", 10},
                                                   {"type", type}}));
    }

    // Spells the log's rows as one letter each, in order, so that a whole layout compares as a
    // string. The row's kind indexes the literal, so the letters must stand in the order of the
    // kinds' values, from 0 to 2.
    std::string kinds(std::vector<Ref<ClanWarLogEntry>> entries) {
        const auto log = make<ClanWarLogPopupMediator>(player(), std::move(entries), ClanWarLogSeasonEntry());
        std::string kinds;
        for (const auto& row : log->logs())
            kinds += "HWE"[row->kind];
        return kinds;
    }

    // The user and replay maps stay empty: the rows under test depend on slot, emptiness and
    // points alone.
    static Ref<ClanWarLogBattleEntry> record(int slot, bool empty, int fortificationPoints = 0) {
        return make<ClanWarLogBattleEntry>(
            Json::object(
                {{"slotId", slot}, {"wasEmpty", empty}, {"fortificationPoints", fortificationPoints}}),
            std::map<std::string, Ref<UserInfo>>(), std::map<std::string, Json>());
    }
};

TEST_F(ClanWarLog, SeasonRowsOpenEachSeasonAndPutADecidersEndBeforeItsWar) {
    const auto U = ClanWarLogEntry::TYPE_UPWARD;
    struct Case {
        std::vector<Ref<ClanWarLogEntry>> entries;
        const char* rows;
    };
    // In the second log the upward entry gives "EW", and the plain day after it opens with a
    // header again, "HW". In the third, the change from 202701 to 202702 puts an end row before
    // the new header: "HWW", then "EHW".
    for (const Case& log : std::vector<Case>{
             {{}, ""},
             {{entry("202701", 1, U), entry("202701", 2)}, "EWHW"},
             {{entry("202701", 1), entry("202701", 2), entry("202702", 1)}, "HWWEHW"},
             {{entry("202701", 1), entry("202701", 2, U), entry("202701", 3), entry("202701", 4)}, "HWEWHWW"},
         })
        EXPECT_EQ(kinds(log.entries), log.rows);
}

TEST_F(ClanWarLog, EmptySlotsOfOneFortificationMakeOneRowAndACaptureFollowsItsRecord) {
    // Slots 4 to 6 are the second fortification's, 1 the first's.
    ClanWarLogBattles records{record(4, true, 0), record(1, false), record(5, true), record(6, true, 60)};
    // The builder edits the list it is given: slots 5 and 6 merge into the row of slot 4, which
    // counts 3, and only records 4 and 1 remain. The points on slot 6, a merged record, are
    // expected to add no capture row.
    const auto rows = ClanWarLogBattlePopupMediator::createData(records);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->kind, ClanWarLogBattleValueObjectBase::FREE);
    EXPECT_EQ(rows[0]->count, 3);
    EXPECT_EQ(rows[1]->kind, ClanWarLogBattleValueObjectBase::BATTLE);
    EXPECT_EQ(records.size(), 2u) << "the merged records leave the list";

    // Each record has points of its own here, so each is followed by a capture: two records make
    // four rows, with the captures at 1 and 3.
    ClanWarLogBattles captured{record(4, true, 60), record(2, false, 60)};
    const auto withCaptures = ClanWarLogBattlePopupMediator::createData(captured);
    ASSERT_EQ(withCaptures.size(), 4u);
    EXPECT_EQ(withCaptures[1]->kind, ClanWarLogBattleValueObjectBase::CAPTURE);
    EXPECT_EQ(withCaptures[3]->kind, ClanWarLogBattleValueObjectBase::CAPTURE);
}

// A fortification whose slots all stood empty falls as they are taken, and the day's log says so after the
// row of those slots.
TEST_F(ClanWarLog, AFortificationTakenEmptyIsCapturedInTheDaysLog) {
    PlayerClanWarData& war = *player().clan->clanWarData;
    onServer([](sandbox::Call& call) { sandbox::clanWarStartNow(call); });
    // The war was started on the server, so the client must read the status before it can take
    // slots or have a current war to dereference.
    complete(war.action_getStatus());
    complete(war.action_takeEmptySlots());
    const PlayerClanWarCurrentInfo& current = *war.currentWar();
    const auto day = complete(clanWarCommands().clanWarGetDayHistory(current.day(), &current.participant_us(),
                                                                     &current.participant_them()));
    const auto rows = ClanWarLogBattlePopupMediator::createData(day->log()->attack());
    // The rival's first titan fortification, the second of the map, stands empty.
    const ClanWarFortificationDescription& empty = *DataStorage::clanWar().getFortificationById(2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->kind, ClanWarLogBattleValueObjectBase::FREE);
    EXPECT_EQ(rows[0]->count, 3);
    EXPECT_EQ(rows[1]->kind, ClanWarLogBattleValueObjectBase::CAPTURE);
    EXPECT_EQ(rows[1]->record->fortificationPoints(), empty.pointReward);
}

TEST_F(ClanWarLog, CountdownsShowDaysPastADayAndNeverRunBelowNought) {
    // Read once, because the expected texts are exact to the second.
    const int64_t now = serverNow();
    EXPECT_EQ(clanWarTimeLeft(now + 86400), "24:00:00");
    // One second past a day switches the format, and the odd second is not shown, since minutes
    // are its smallest unit.
    EXPECT_EQ(clanWarTimeLeft(now + 86401), "01d 00h 00m");
    EXPECT_EQ(clanWarTimeLeft(now - 5), "00:00:00");
    // The clock form never turns to days: 172861 seconds are 48 hours, 1 minute and 1 second.
    EXPECT_EQ(clanWarClock(now + 2 * 86400 + 61), "48:01:01");
}

/// The device keeps the clocks of a zone whose summer time this rule gives, while it lives.
class SummerTimeZone {
public:
    explicit SummerTimeZone(const char* rule) {
        setenv("TZ", rule, 1);
        // The C library takes up the changed variable here, so later local time conversions follow
        // the new rule.
        tzset();
    }
    // A copy's destructor would reset the zone while the first object still lives.
    SummerTimeZone(const SummerTimeZone&) = delete;
    SummerTimeZone& operator=(const SummerTimeZone&) = delete;
    // Leaves the process on UTC, whatever the variable held before.
    ~SummerTimeZone() {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

TEST(ClanWarDay, IsDatedOnItsOwnDayOnEitherSideOfTheClocksChange) {
    // The southern zones keep summer time over the new year, so a day of their winter is an hour off it.
    constexpr const char* SYDNEY = "AEST-10AEDT,M10.1.0,M4.1.0/3";
    // POSIX rules count offsets westward, so 4 means four hours behind UTC; the hour 24 puts the
    // change at the end of that Saturday.
    constexpr const char* SANTIAGO = "<-04>4<-03>,M9.1.6/24,M4.1.6/24";
    constexpr const char* BERLIN = "CET-1CEST,M3.5.0,M10.5.0/3";
    // A season is the year and its week, and day 1 is Monday: week 1 of 2027 starts on 4 January,
    // so week 14 starts 91 days later, on 5 April. That is the day after Sydney's clocks change,
    // and 1 November the day after Berlin's.
    const struct {
        const char* zone;
        const char* season;
        int day;
        const char* date;
    } cases[] = {
        {"UTC", "202714", 1, "05-04-2027"},    {SYDNEY, "202701", 1, "04-01-2027"},
        {SYDNEY, "202714", 1, "05-04-2027"},   {SYDNEY, "202727", 3, "07-07-2027"},
        {SANTIAGO, "202714", 1, "05-04-2027"}, {SANTIAGO, "202744", 7, "07-11-2027"},
        {BERLIN, "202714", 1, "05-04-2027"},   {BERLIN, "202744", 1, "01-11-2027"},
    };
    for (const auto& [zone, season, day, date] : cases) {
        // Must be set before the date is worked out, and lasts for this case only.
        const SummerTimeZone device(zone);
        EXPECT_EQ(ClanWarDayValueObject(Json::object({{"season", season}, {"day", day}})).date(), date)
            << zone << ", week " << season << ", day " << day;
    }
}

TEST_F(ClanWarLog, ARefusedFillLeavesThePlanAsItWasAndSaysSo) {
    PlayerClanWarData& war = *player().clan->clanWarData;
    ClanWarPlanSlotValueObject* taken = nullptr;
    // Seeks a hero slot that a clanmate defends; the last match is kept.
    for (const auto& [id, slot] : war.slotTable())
        if (slot->isHeroSlot() && slot->defender() && slot->defender()->userId() != war.playerId())
            taken = slot;
    ASSERT_TRUE(taken);
    // Copied before the call, so that the comparison at the end does not depend on the defender
    // object staying in place.
    const std::string holder = taken->defender()->userId();
    bool failed = false;
    war.signal_fillFortificationFailed.add(this, [&] { failed = true; });
    // The server finds the slot held by another and answers that it was not filled.
    complete(war.action_fillFortificationWithPlayer(*taken));
    EXPECT_TRUE(failed);
    EXPECT_EQ(taken->defender()->userId(), holder);
}

} // namespace
} // namespace velmora::test
