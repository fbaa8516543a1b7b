// The reader of the static section "adventure": the order of phases, actions and prizes that the windows
// rely on.

#include "features/adventures/model/adventure_lib.h"
#include "features/adventures/model/adventures_manager.h"
#include "game/core/game_core.h"
#include "game/offers/offer_manager.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

// Each test logs in before it calls read(), because the library is built with the adventure
// service of the running game. The tests then check the descriptions parsed from a section written
// by hand, so that the expected values can be worked out from the rows above them.
class AdventureLibTest : public GameTest {
protected:
    // The fixture keeps the library it returns. A second call puts a new one in its place, so
    // descriptions taken from the first should not be used after it.
    AdventuresLib& read(const Json& section) {
        _lib = make<AdventuresLib>();
        _lib->init(section, *core().events->adventure->service);
        return *_lib;
    }

private:
    Ref<AdventuresLib> _lib;
};

// The members of `extra` are set after the defaults, so a test can add a key such as
// "ratingRewards" to the smallest row used here.
Json adventure(int id, Json extra = Json::object()) {
    Json row = Json::object({{"id", id}, {"label", "test"}, {"clientData", Json::object()}});
    for (const auto& [key, value] : extra.members())
        row.set(key, value);
    return row;
}

// The dates are 64-bit so that a start past 2038 reaches the reader uncut. The type stays "quest"
// even where `phaseData` also holds bosses, gifts and shops.
Json phase(int id, int adventureId, int64_t from, int64_t to, Json phaseData = Json::object()) {
    return Json::object({{"id", id},
                         {"adventureId", adventureId},
                         {"type", "quest"},
                         {"startDate", from},
                         {"endDate", to},
                         {"phaseData", phaseData}});
}

std::vector<int> idsOf(const std::vector<const AdventurePhaseDesc*>& phases) {
    std::vector<int> ids;
    for (const AdventurePhaseDesc* phase : phases)
        ids.push_back(phase->id);
    return ids;
}

} // namespace

TEST_F(AdventureLibTest, PhasesGoByTheirStartAndSpanTheirAdventure) {
    login(Profile::Veteran);
    // The rows come as 73, 81, 71, 72, so the expected 71, 72, 73 cannot be the order of reading,
    // and 81 among them shows that phases are sorted out by "adventureId". Adventure 9 gets no
    // phase.
    const AdventuresLib& lib = read(Json::object({
        {"list", Json::array({adventure(7), adventure(8), adventure(9)})},
        {"phase", Json::array({phase(73, 7, 300, 400), phase(81, 8, 50, 60), phase(71, 7, 100, 150),
                               phase(72, 7, 200, 250)})},
    }));

    const AdventureDesc& seven = lib.get(7);
    EXPECT_THAT(idsOf(seven.phases()), testing::ElementsAre(71, 72, 73));
    // The span is taken from the phases, since the adventure's row has no dates: the earliest
    // start is 100 (phase 71) and the latest end is 400 (phase 73).
    EXPECT_EQ(seven.startTime, 100);
    EXPECT_EQ(seven.endTime, 400);
    EXPECT_THAT(idsOf(lib.get(8).phases()), testing::ElementsAre(81));
    // Without phases the start stays far above the end, so no moment lies inside the span.
    EXPECT_EQ(lib.get(9).startTime, 2147483647) << "no phase, no span";
    EXPECT_EQ(lib.get(9).endTime, 0);
    // The row leaves this field out, and -1 is what the reader puts for it.
    EXPECT_EQ(seven.getPhase(72)->specialQuestEventID, -1);
}

// Phase dates are seconds since 1970: those past 2038 are read whole, as are those of a next run.
TEST_F(AdventureLibTest, DatesPast2038AreReadAndMovedWhole) {
    login(Profile::Veteran);
    const int64_t from = 4102444800; // 2100-01-01
    AdventuresLib& lib = read(Json::object({
        {"list", Json::array({adventure(7)})},
        {"phase", Json::array({phase(71, 7, from, from + 100), phase(72, 7, from + 50, from + 200)})},
    }));
    const AdventureDesc& seven = lib.get(7);
    EXPECT_EQ(seven.getPhase(71)->startTime, from);
    EXPECT_EQ(seven.getPhase(72)->endTime, from + 200);
    EXPECT_EQ(seven.startTime, from);
    EXPECT_EQ(seven.endTime, from + 200);

    const int64_t next = from + 7 * 86400;
    // The argument is keyed by phase and the answer lists adventures: phase 71 is moved, and its
    // adventure 7 is returned. `seven` was taken before the call and is read after it, so the
    // dates must change in the description already handed out.
    EXPECT_THAT(
        lib.redate(Json::object({{"71", Json::object({{"startDate", next}, {"endDate", next + 100}})}})),
        testing::ElementsAre(7));
    EXPECT_EQ(seven.getPhase(71)->startTime, next);
    // The span is worked out anew: phase 71 now ends at from + 604900, beyond phase 72's from +
    // 200.
    EXPECT_EQ(seven.endTime, next + 100);
    EXPECT_EQ(seven.startTime, from + 50) << "the phase left unmoved now comes first";
}

TEST_F(AdventureLibTest, ActionsStandByTypeAndPrizesByPlace) {
    login(Profile::Veteran);
    // Both placements carry a sector, a window and a placer, so the checks below show which of
    // them the reader drops for each kind.
    const Json sectorPlaced = Json::object(
        {{"placement", "sector"}, {"sectorId", 3}, {"windowName", "map_popup"}, {"placer", "ignored"}});
    const Json windowPlaced = Json::object({{"placement", "window"},
                                            {"sectorId", 3},
                                            {"windowName", "shop_popup"},
                                            {"placer", "left"},
                                            {"asset", "art"},
                                            {"clip", "chest"},
                                            {"loopAnim", true}});
    // The rows name the types out of their order; the phase holds quests, bosses, gifts and shops.
    const Json phaseData = Json::object({
        {"shop", Json::array({Json::object({{"id", "adventure"}, {"clientData", windowPlaced}})})},
        {"gift", Json::object({{"present", Json::object({{"cost", Json::object({{"gold", 5}})}})}})},
        {"boss", Json::array({Json::object({{"id", 907}})})},
        {"quest",
         Json::array({Json::object({{"id", 301}, {"clientData", sectorPlaced}}),
                      Json::object({{"id", 302}, {"clientData", Json::object({{"hidden", true}})}})})},
    });
    // Sorted as text these keys would run "10", "2", "9"; the prizes must come by number, as 2, 9,
    // 10.
    const Json ratingRewards = Json::object({{"10", Json::object({{"gold", 1}})},
                                             {"2", Json::object({{"gold", 3}})},
                                             {"9", Json::object({{"gold", 2}})}});
    // The phase names boss 907 by its id alone, and the section's own boss list holds the rest of
    // its description.
    const AdventuresLib& lib = read(Json::object({
        {"boss", Json::object({{"list", Json::array({Json::object({{"id", 907}, {"heroId", 9907}})})}})},
        {"list", Json::array({adventure(7, Json::object({{"ratingRewards", ratingRewards}}))})},
        {"phase", Json::array({phase(71, 7, 100, 200, phaseData)})},
    }));
    const AdventureDesc& seven = lib.get(7);

    // An action's id joins its type to the row's "id", or to the key for a gift, which has no
    // "id". The index is one count through all the types, so boss_907 gets 2 after the two quests.
    std::vector<std::pair<std::string, int>> queue;
    for (const AdventureActionDesc* action : seven.getPhase(71)->actions())
        queue.emplace_back(action->id, action->phaseQueueIdx());
    EXPECT_THAT(queue, testing::ElementsAre(testing::Pair("quest_301", 0), testing::Pair("quest_302", 1),
                                            testing::Pair("boss_907", 2), testing::Pair("gift_present", 3),
                                            testing::Pair("shop_adventure", 4)));

    const AdventureActionDesc& onMap = *seven.getAction("quest_301");
    EXPECT_EQ(onMap.sector, 3);
    EXPECT_EQ(onMap.windowName, "map_popup");
    EXPECT_EQ(onMap.placer, "") << "a sector's action has no placer";
    const AdventureActionDesc& inWindow = *seven.getAction("shop_adventure");
    EXPECT_EQ(inWindow.sector, 0) << "a window's action is on no sector";
    EXPECT_EQ(inWindow.placer, "left");
    EXPECT_EQ(inWindow.clip, "chest");
    EXPECT_TRUE(inWindow.loopAnim);
    const AdventureActionDesc& unplaced = *seven.getAction("quest_302");
    EXPECT_TRUE(unplaced.hidden);
    EXPECT_EQ(unplaced.narrator, -1);
    EXPECT_EQ(seven.sectorActions(3).size(), 1);
    // Five actions less quest_301 leave four: quest_302, boss_907, gift_present and
    // shop_adventure, which share sector 0.
    EXPECT_EQ(seven.sectorActions(0).size(), 4) << "the actions placed nowhere or in a window";
    // A sector, phase or list name that the data does not hold gives an empty result, so callers
    // can loop over it without asking first.
    EXPECT_TRUE(seven.sectorActions(42).empty());
    EXPECT_TRUE(seven.getComicsSlides("71").empty());
    EXPECT_TRUE(seven.getDisplayRewardList("main").empty());

    // The cast is unchecked and relies on a "boss" row being read into this class. Both mechanic
    // names are made from the boss's id, 907, and not from its "heroId".
    const auto& boss = static_cast<const AdventureActionDescBoss&>(*seven.getAction("boss_907"));
    EXPECT_EQ(boss.mechanic.type, "adventure_boss_907");
    EXPECT_EQ(boss.mechanic.teamType, "adventure_boss_907");

    std::vector<int> places;
    for (const AdventureRewardData& prize : seven.rewards)
        places.push_back(prize.place);
    EXPECT_THAT(places, testing::ElementsAre(2, 9, 10));
}

} // namespace velmora::test
