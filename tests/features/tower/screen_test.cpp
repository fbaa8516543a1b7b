#include "display/stage.h"
#include "features/tower/model/player_tower.h"
#include "features/tower/ui/reward_windows.h"
#include "features/tower/ui/tower_screen.h"
#include "features/tower/ui/tower_screen_mediator.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/shell/lock_screen.h"
#include "sandbox/tower.h"
#include "support/client/player_driver.h"

#include <deque>

namespace velmora::test {
namespace {

class TowerScreenTest : public GameTest {
protected:
    TowerScreenTest() { login(Profile::Veteran); }

    void open() {
        GamePopupManager::closeAll();
        const auto mediator = make<TowerScreenMediator>(player());
        mediator->open();
        _mediator = mediator;
        rest();
        wait(3000);
    }
    TowerScreen& screen() const { return *topWindow<TowerScreen>(); }

    WeakRef<TowerScreenMediator> _mediator;
};

// The tower is opened as the server goes away. "Connection lost" covers its wait and says that the game goes
// on by itself, so the back key, whose window the message hides, leaves it be; the tower opens once the
// server is back.
TEST_F(TowerScreenTest, TheBackKeyLeavesATowerThatWaitsUnderConnectionLost) {
    GamePopupManager::closeAll();
    rest();
    for (int attempt = 0; attempt < 1000; ++attempt)
        network().answer("127.0.0.1", {.failure = HttpFailure::network, .error = "connection refused"});
    const WeakRef<PopupBase> tower = make<TowerScreenMediator>(player())->open();
    const LockMessage& lost = *view().lockScreen->lockMessage;
    for (int second = 0; second < 60 && !lost.visible(); ++second)
        wait(1000);
    ASSERT_TRUE(lost.visible());
    pressKey(Key::Back);
    wait(500);
    ASSERT_TRUE(tower);
    EXPECT_EQ(topWindow(), tower.get());

    network().clearPlans();
    wait(5000);
    EXPECT_FALSE(view().lockScreen->holdsKeys());
    ASSERT_EQ(topWindow(), tower.get());
    EXPECT_EQ(screen().getCurrentFloor(), 1);
    // The files that the tower can do without were given up meanwhile.
    EXPECT_THAT(takeErrors(), testing::Each("Asset loading fail"));
}

// Until its floors' drawings are in, the tower shows a bar in the middle of the screen.
TEST_F(TowerScreenTest, TheBarThatWaitsForTheFloorsStandsInTheMiddle) {
    GamePopupManager::closeAll();
    rest();
    network().inject("tower_floors", Fault::DropRequest);
    make<TowerScreenMediator>(player())->open();
    wait(100);
    // The bar is all that the window holds yet.
    ASSERT_EQ(topWindow()->numChildren(), 1);
    const Rect bar = topWindow()->getChildAt(0)->getBounds(&stage());
    EXPECT_NEAR(bar.center().x, stage().stageWidth() / 2.0, 1);
    EXPECT_NEAR(bar.center().y, stage().stageHeight() / 2.0, bar.height);
}

TEST_F(TowerScreenTest, EachRowTakesTheDrawingOfItsKindAndSide) {
    std::deque<TowerFloorDescription> floors;
    const auto row = [&floors](const char* floor) {
        return make<TowerFloorValueObject>(&floors.emplace_back(Json::parse(floor)), nullptr)->assetName();
    };
    EXPECT_EQ(row(R"({"floor": 1, "type": "battle"})"), "tower_floor_battle");
    EXPECT_EQ(row(R"({"floor": 4, "type": "buff"})"), "tower_floor_buff_r");
    EXPECT_EQ(row(R"({"floor": 25, "type": "chest"})"), "tower_floor_chest");
    EXPECT_EQ(row(R"({"floor": 26, "type": "chest"})"), "tower_floor_chest_XL_r");
    // The top floor closes the tower, whatever the number of floors.
    const int top = DataStorage::tower().maxFloorNumber();
    EXPECT_EQ(row(concat(R"({"floor": )", top, R"(, "type": "battle"})").c_str()), "tower_floor_chest_top");
    EXPECT_EQ(make<TowerFloorValueObject>(nullptr, nullptr)->assetName(), "tower_floor_basement");
}

TEST_F(TowerScreenTest, OnlyTheCurrentFloorIsBoundAndTheBasementIsLast) {
    open();
    const auto& rows = _mediator->floorList();
    ASSERT_EQ(rows.size(), 51u);
    EXPECT_EQ(rows.front()->number(), 50);
    EXPECT_EQ(rows.back()->desc(), nullptr);
    EXPECT_EQ(_mediator->currentFloorIndex(), 49);
    for (const auto& row : rows)
        EXPECT_EQ(row->canInteract(), row->number() == 1) << row->number();
    EXPECT_EQ(screen().getCurrentFloor(), 1);
}

TEST_F(TowerScreenTest, TheShopOpensAndTheRulesListTheTiersWithTheOneReached) {
    open();
    tap("button_shop");
    EXPECT_EQ(topWindowName(), "store");
    GamePopupManager::closeAll();
    open();
    tap("button_rules");
    ASSERT_EQ(topWindowName(), "tower_rules");
    EXPECT_EQ(text("tf_place"), "0");
    EXPECT_FALSE(isShown("reward_block")) << "no tier is reached without points";
    EXPECT_TRUE(showsText("600 points"));
    // The list's caption follows the points line without the hidden reward's room between them.
    const Rect points = element("tf_place").getBounds(nullptr);
    EXPECT_LT(element("tf_reward_list_caption").getBounds(nullptr).y - (points.y + points.height), 30);
    GamePopupManager::closeAll();

    arrange([](sandbox::Call& call) { call.player["tower"].set("points", 60); });
    open();
    tap("button_rules");
    EXPECT_TRUE(isShown("reward_block"));
    EXPECT_EQ(text("reward_block/reward_item$1/tf_amount"), "10 000") << "the tier of exactly 60 points";
}

// A floor change made under another window plays when the screen is back; one made on the screen at once.
TEST_F(TowerScreenTest, AFloorChangeOffTheScreenWaitsForIt) {
    arrange([](sandbox::Call& call) { sandbox::enterTowerFloor(call, 2); });
    open();
    tap("floor_2/button");
    ASSERT_EQ(topWindowName(), TowerWindowKeys::BUFF_FLOOR);
    tap("button_next");
    EXPECT_EQ(player().tower->floor().value(), 3);
    EXPECT_EQ(topWindowName(), "tower");
    wait(5000);
    EXPECT_EQ(screen().getCurrentFloor(), 3);

    player().tower->parseNewState(serverPlayer()["tower"].clone().set("floorNumber", 4));
    EXPECT_EQ(screen().getCurrentFloor(), 3) << "the team walks out first";
    wait(5000);
    EXPECT_EQ(screen().getCurrentFloor(), 4);
}

// A new shape of the screen lays the top elements out again, keeps the current floor in view and its row
// across the whole width, a wider one too.
TEST_F(TowerScreenTest, AResizeKeepsTheTopBarAtTheTopAndTheFloorInView) {
    open();
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{2560, 1080}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        resizeScreen(width, height);
        rest();
        DisplayObject& close = element("button_close");
        EXPECT_LT(close.getBounds(close.stage()).y, 40);
        EXPECT_EQ(screen().getCurrentFloor(), 1);
        const DisplayObject& floor = element("floor_1");
        const Rect row = floor.getBounds(floor.stage());
        EXPECT_LE(row.x, 0);
        EXPECT_GE(row.right(), stage().stageWidth());
    }
    tap("floor_1/button");
    EXPECT_EQ(topWindowName(), TowerWindowKeys::BATTLE_FLOOR);
}

// The screen takes another shape while a floor's window covers it, and the floor is passed there: the team
// walks up, and the view follows it to the next floor, where the screen of that shape shows it when opened.
TEST_F(TowerScreenTest, AFloorPassedAfterANewShapeUnderAWindowComesIntoView) {
    const auto floorTop = [] {
        const DisplayObject& current = element("floor_2");
        const DisplayObject& points = element("points_bg");
        return current.getBounds(current.stage()).y - points.getBounds(points.stage()).y;
    };
    resizeScreen(1136, 852);
    open();
    tap("floor_1/button");
    ASSERT_EQ(topWindowName(), TowerWindowKeys::BATTLE_FLOOR);
    resizeScreen(2340, 1080);
    player().tower->parseNewState(serverPlayer()["tower"].clone().set("floorNumber", 2));
    tap("button_close");
    ASSERT_EQ(topWindowName(), "tower");
    wait(5000);
    EXPECT_EQ(screen().getCurrentFloor(), 2);
    const double walkedTo = floorTop();

    tap("floor_2/button");
    EXPECT_NE(topWindowName(), "tower") << "the floor reached takes taps";

    arrange([](sandbox::Call& call) { sandbox::enterTowerFloor(call, 2); });
    resizeScreen(2340, 1080);
    open();
    EXPECT_NEAR(walkedTo, floorTop(), 1);
}

// A taller screen shows more of the floors below, not the one above: the current floor stands under the top
// bar where a 16:9 screen has it, on the first floor and on one higher up, and the next floor's plate keeps
// out from under the points.
TEST_F(TowerScreenTest, ATallerScreenKeepsTheFloorAboveOutOfTheTopBar) {
    for (const int floor : {1, 4}) {
        arrange([floor](sandbox::Call& call) { sandbox::enterTowerFloor(call, floor); });
        std::vector<double> floorTops;
        for (const auto& [width, height] : {std::pair{1136, 640}, std::pair{1136, 852}}) {
            SCOPED_TRACE(testing::Message() << "floor " << floor << " on " << width << " x " << height);
            resizeScreen(width, height);
            open();
            const DisplayObject& points = element("points_bg");
            const double topBar = points.getBounds(points.stage()).y;
            const DisplayObject& current = element(concat("floor_", floor));
            floorTops.push_back(current.getBounds(current.stage()).y - topBar);
            const DisplayObject& number = element(concat("floor_", floor + 1, "/floor_number"));
            EXPECT_LE(number.getBounds(number.stage()).bottom(), topBar);
        }
        EXPECT_NEAR(floorTops[0], floorTops[1], 1) << "floor " << floor;
    }
}

// The window of what the run paid is as tall as its rows of tiles, and scrolls only past the room it has.
TEST_F(TowerScreenTest, TheCollectedRewardsTakeTheRoomOfTheirRows) {
    const auto heightWith = [this](int rewards) {
        arrange([rewards](sandbox::Call& call) {
            Json paid = Json::array();
            for (int n = 0; n < rewards; ++n)
                paid.push(Json::object({{"gold", 100 + n}}));
            call.player["tower"].set("reward", paid);
        });
        make<TowerCompleteRewardPopupMediator>(player())->open();
        rest();
        return topWindow()->height();
    };
    const double oneRow = heightWith(3);
    const double twoRows = heightWith(9);
    EXPECT_GT(twoRows, oneRow + 60);
    EXPECT_GT(heightWith(40), twoRows);
    EXPECT_EQ(heightWith(60), heightWith(40));
}

} // namespace
} // namespace velmora::test
