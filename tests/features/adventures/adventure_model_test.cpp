#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/model/adventures_service.h"
#include "game/core/game_core.h"
#include "game/offers/offer_manager.h"
#include "support/client/client_fixture.h"

namespace velmora::test {

namespace {

class AdventureModelTest : public ClientTest {
protected:
    AdventuresManager& adventures() const { return *core().events->adventure; }
};

TEST_F(AdventureModelTest, TheSampleAdventureRunsAfterLogin) {
    login(Profile::Veteran);
    AdventureModel* active = adventures().model->getActive();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->desc->label, "harvest");
}

} // namespace

} // namespace velmora::test
