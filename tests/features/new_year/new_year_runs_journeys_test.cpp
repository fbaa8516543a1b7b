// A New Year run that the server began after the client's first login, whose dates the client never read.

#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/model/adventures_service.h"
#include "sandbox/adventure.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

constexpr AdventureId NEW_YEAR = 2;

class NewYearRunJourney : public GameTest {};

TEST_F(NewYearRunJourney, APresentOfARunBegunAfterTheFirstLoginIsToldPlainlyAndNotSent) {
    login(Profile::Veteran);
    // The process logs in during the harvest, so its data holds the New Year's phases undated.
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "harvest"); });
    onServer([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });

    AdventureModel* newYear = adventures().model->byId(NEW_YEAR);
    ASSERT_NE(newYear, nullptr);
    AdventureAction* gift = newYear->getAction(adventureActionId("gift", "normal"));
    ASSERT_NE(gift, nullptr);
    adventures().service->runAction(*gift);
    settle();

    EXPECT_TRUE(
        showsText("This part of the festival ended before your request reached it. Nothing was spent."));
    EXPECT_TRUE(network().calls("adventureGiftSend").empty());
    EXPECT_TRUE(takeErrors().empty()) << "a run the client never learnt of is no error";
}

} // namespace

} // namespace velmora::test
