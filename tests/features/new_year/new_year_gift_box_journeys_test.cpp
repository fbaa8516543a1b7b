// The season's gift boxes in the running client: sending them, opening and answering the ones received, the
// list of those sent, and the window after the season.

#include "clip/gui/gui_clip_utils.h"
#include "features/clan/join_at_once.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/hero_description.h"
#include "features/new_year/model/new_year_data.h"
#include "features/new_year/new_year_season.h"
#include "features/new_year/ui/gifts_popup.h"
#include "features/new_year/ui/select_friend_popup.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/clans.h"
#include "sandbox/registry.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {

namespace {

constexpr int RIBBON = 44;
constexpr int64_t WEEK = 7 * 24 * 3600;

class NewYearGiftBoxJourney : public GameTest {
protected:
    void loginInTheSeason(int64_t registeredAgo = 0) {
        test::loginInTheSeason(*this, registeredAgo, [](sandbox::Call& call) {
            call.player.objectAt("inventory").objectAt("coin").set(RIBBON, 100);
        });
    }
    void openTab(const std::string& name) {
        tapText(name);
        rest();
    }
    const ClanMemberValueObject& mate() const {
        for (const Ref<ClanMemberValueObject>& member : player().clan->clan()->members())
            if (member->id() != player().getUserInfo()->id())
                return *member;
        throw std::runtime_error("the player is alone in the clan");
    }
    NYGiftsPopupMediator& gifts() const {
        return *dynamic_cast<NYGiftsPopupMediator*>(topWindow()->popupMediator());
    }
    int eventFragments() const {
        return player().inventory->getFragmentCount(
            DataStorage::hero().getHeroById(player().ny->eventHeroId()));
    }
    bool receivedTabGlows() { return isShown("red_dot"); }
    /// Sends a present to a mate who leaves the clan as the player clicks, and, if so, joins another at once.
    void sendToAMateWhoLeaves(bool joinsAnother) {
        loginInTheSeason();
        openTheSeasonsGifts(*this);
        tap("gift_$0/btn_send");
        ASSERT_EQ(topWindowName(), SelectFriendToSendNYGiftPopup::WINDOW_NAME);
        const std::string leaver = mate().id(), name = mate().nickname();
        tapText(name);
        const int ribbons = player().inventory->getItemCount(DataStorage::coin().getCoinById(RIBBON));
        size_t sent = 0;
        server().act(leaver, [&](sandbox::Call& call) {
            sandbox::Call leave(call.batch(), "clanDismissMember", Json::object());
            call.batch().server.registry().dispatch(leave);
            if (joinsAnother)
                joinAtOnce(call, "Open Hearth");
            sent = call.documentsWhere("nyGift", "to", leaver).size();
        });

        tap("btn_send");
        settle();
        EXPECT_EQ(topWindowName(), "message_popup");
        EXPECT_TRUE(
            showsText(concat(name, " is no longer a member of the clan, so the present was not sent. ",
                             "Nothing was spent.")));
        EXPECT_EQ(player().inventory->getItemCount(DataStorage::coin().getCoinById(RIBBON)), ribbons);
        onServer([&](sandbox::Call& call) {
            EXPECT_EQ(call.documentsWhere("nyGift", "to", leaver).size(), sent) << "no present made";
            EXPECT_EQ(call.player["inventory"]["coin"][std::to_string(RIBBON)].asInt(), ribbons);
        });
        expectModelMatchesFreshLogin();
    }
};

TEST_F(NewYearGiftBoxJourney, ThreeBoxesToAMateEarnTheirFragmentsAndHisAnswersLightTheReceivedTab) {
    loginInTheSeason();
    openTheSeasonsGifts(*this);
    EXPECT_TRUE(isShown("gift_$0")) << "the send tab comes first in the season";

    openTab("Received");
    while (isShown("btn_open"))
        tap("btn_open");
    EXPECT_EQ(player().ny->giftsToOpen(), 0);
    EXPECT_FALSE(receivedTabGlows());

    openTab("Send");
    tap("gift_$0/btn_send");
    ASSERT_EQ(topWindowName(), "SelectFriendToSendNYGiftPopup");
    tapText(mate().nickname());
    tap("btn_plus");
    tap("btn_plus");
    const int fragments = eventFragments();
    int64_t sentAt = 0;
    onServer([&](sandbox::Call& call) { sentAt = call.now; });
    tap("btn_send");
    rest();
    EXPECT_EQ(player().inventory->getItemCount(DataStorage::coin().getCoinById(RIBBON)), 70);
    EXPECT_EQ(eventFragments(), fragments + 6);
    tap("button_close");
    rest();

    // The mate takes a while to answer each box, and a push tells of it.
    wait(11 * 1000);
    openTab("Sent");
    waitUntil([this] { return player().ny->giftsToOpen() == 3; });
    rest();
    EXPECT_TRUE(receivedTabGlows());
    // He opened each box that he answered, so the sent tab shows it open.
    onServer([&](sandbox::Call& call) {
        int answered = 0;
        for (const Json& gift : call.documents("nyGift"))
            if (gift["to"].asString() == mate().id() && gift["ctime"].asInt64() >= sentAt) {
                ++answered;
                EXPECT_EQ(gift["opened"].asInt(), 1) << gift.dump();
            }
        EXPECT_EQ(answered, 3);
    });
    expectModelMatchesFreshLogin();
}

// The returning player met the season's level long before he went away: its week counts from his return, so
// that he can send his mates presents and answer theirs.
TEST_F(NewYearGiftBoxJourney, AReturningPlayerFindsTheSeasonFromHisReturnAndSendsAMateAPresent) {
    server().options().returning = true;
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("inventory").objectAt("coin").set(RIBBON, 100);
    });
    GamePopupManager::closeAll();
    openTheSeasonsGifts(*this);
    tap("gift_$0/btn_send");
    ASSERT_EQ(topWindowName(), SelectFriendToSendNYGiftPopup::WINDOW_NAME);
    const std::string receiver = mate().id();
    tapText(mate().nickname());
    int64_t sentAt = 0;
    onServer([&](sandbox::Call& call) { sentAt = call.now; });
    tap("btn_send");
    rest();
    EXPECT_EQ(player().inventory->getItemCount(DataStorage::coin().getCoinById(RIBBON)), 90);
    onServer([&](sandbox::Call& call) {
        int sent = 0;
        for (const Json& gift : call.documentsWhere("nyGift", "to", receiver))
            sent += gift["from"].asString() == call.userId() && gift["ctime"].asInt64() >= sentAt;
        EXPECT_EQ(sent, 1);
    });
}

TEST_F(NewYearGiftBoxJourney, OpeningDropsTheRewardAndAnsweringMarksTheGiftAndTheSentTabListsTheNewestFirst) {
    loginInTheSeason();
    openTheSeasonsGifts(*this);
    openTab("Received");
    const int waiting = player().ny->giftsToOpen();
    ASSERT_GT(waiting, 0);
    EXPECT_TRUE(receivedTabGlows());

    tap("btn_open");
    EXPECT_EQ(player().ny->giftsToOpen(), waiting - 1);
    EXPECT_TRUE(isShown("drop_container/item1")) << "the reward drops out";
    ASSERT_TRUE(isShown("info_content/btn_send")) << "a mate's gift can be answered";

    const int ribbons = player().inventory->getItemCount(DataStorage::coin().getCoinById(RIBBON));
    tap("info_content/btn_send");
    waitUntil([] { return topWindowName() == "ny_gift_send_reward"; });
    EXPECT_TRUE(showsText("Present sent!"));
    const Json answer = network().calls("newYearGiftSend").back();
    EXPECT_EQ(answer["amount"].asInt(), 1);
    EXPECT_NE(answer["inReplayTo"].asInt(), 0);
    EXPECT_LT(player().inventory->getItemCount(DataStorage::coin().getCoinById(RIBBON)), ribbons);
    tap("button_ok");
    rest();
    EXPECT_TRUE(isShown("tf_gift_sent")) << "answered";
    EXPECT_FALSE(isShown("info_content"));

    openTab("Sent");
    const std::vector<Ref<NewYearGiftData>>& sent = gifts().gifts;
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(std::to_string(sent.front()->toId), answer["userId"].asString()) << "the answer is the newest";
    for (size_t n = 1; n < sent.size(); ++n)
        EXPECT_GE(sent[n - 1]->ctime, sent[n]->ctime) << "the newest first";
    EXPECT_EQ(text("tf_title"), concat("Presents sent: ", sent.size()));
    expectModelMatchesFreshLogin();
}

// The gifts window hides the town behind its room, so the answer's reward, which opens over it, stands in
// that room too, and the town comes back only once the room has closed.
TEST_F(NewYearGiftBoxJourney, TheWindowsOverTheGiftsStandInTheirRoomAndNotInTheTown) {
    loginInTheSeason();
    openTheSeasonsGifts(*this);
    Texture* const room =
        AssetStorage::rsx().getByName("ny_fireplace_bg.rsx")->getTexture("ny_fireplace_back_picture");
    ASSERT_NE(room, GuiClipUtils::missingTexture());
    Texture* const town = popupTheme().getTexture("city_bg");
    const auto standsInTheRoom = [&] { return showsTexture(room) && !showsTexture(town); };

    openTab("Received");
    tap("btn_open");
    tap("info_content/btn_send");
    waitUntil([] { return topWindowName() == "ny_gift_send_reward"; });
    EXPECT_TRUE(standsInTheRoom());

    GamePopupManager::closeAll();
    rest();
    EXPECT_FALSE(showsTexture(room));
}

TEST_F(NewYearGiftBoxJourney, AGiftOpenedAndAnsweredWithTwoClicksBeforeEachAnswerIsOpenedAndAnsweredOnce) {
    loginInTheSeason();
    openTheSeasonsGifts(*this);
    openTab("Received");
    const int waiting = player().ny->giftsToOpen();
    const auto unopened =
        std::ranges::find_if(gifts().gifts, [](const Ref<NewYearGiftData>& gift) { return !gift->opened(); });
    ASSERT_NE(unopened, gifts().gifts.end());
    const Ref<NewYearGiftData> gift = *unopened;
    gifts().action_giftOpen(gift.get());
    gifts().action_giftOpen(gift.get());
    rest();
    EXPECT_EQ(network().calls("newYearGiftOpen").size(), 1u);
    EXPECT_EQ(player().ny->giftsToOpen(), waiting - 1);

    gifts().action_giftSend(gift.get());
    gifts().action_giftSend(gift.get());
    waitUntil([] { return topWindowName() == "ny_gift_send_reward"; });
    settle();
    EXPECT_EQ(network().calls("newYearGiftSend").size(), 1u) << "no refused second answer";
    expectModelMatchesFreshLogin();
}

TEST_F(NewYearGiftBoxJourney, AtTheSeasonsEndItsWindowsCloseAndTheGiftsWindowThenOpensOnTheReceivedTab) {
    loginInTheSeason(WEEK - 90);
    openTheSeasonsGifts(*this);
    EXPECT_EQ(topWindowName(), NYGiftsPopupMediator::WINDOW_NAME);
    wait(120 * 1000);
    settle();
    EXPECT_NE(topWindowName(), NYGiftsPopupMediator::WINDOW_NAME) << "the season has ended";
    EXPECT_FALSE(isShown("tf_timout")) << "and the welcome with it";

    view().navigator->navigateTo(NYGiftsPopupMediator::WINDOW_NAME, {});
    rest();
    const auto shown = [](const char* label) { return std::ranges::count(texts(), std::string(label)); };
    EXPECT_EQ(shown("Send"), 0) << "two tabs";
    EXPECT_EQ(shown("Received"), 1);
    EXPECT_EQ(shown("Sent"), 1);
    EXPECT_TRUE(showsText("Presents received")) << "the received tab first";
    wait(5 * 1000);
    EXPECT_EQ(topWindowName(), NYGiftsPopupMediator::WINDOW_NAME) << "it stays";
    EXPECT_FALSE(isShown("info_content")) << "no answers after the season";
    expectModelMatchesFreshLogin();
}

// The receiver's window closes with the season, as the gifts window it came from does: left open, its every
// send would be refused.
TEST_F(NewYearGiftBoxJourney, TheReceiversWindowClosesWithTheSeason) {
    loginInTheSeason(WEEK - 90);
    openTheSeasonsGifts(*this);
    tap("gift_$0/btn_send");
    ASSERT_EQ(topWindowName(), SelectFriendToSendNYGiftPopup::WINDOW_NAME);

    sleepFor(120 * 1000);
    rest();
    EXPECT_NE(topWindowName(), SelectFriendToSendNYGiftPopup::WINDOW_NAME);
    EXPECT_FALSE(player().ny->offer());
}

// A present sent in the season's last seconds, whose retry reaches the server after its end, is told plainly
// and costs nothing.
TEST_F(NewYearGiftBoxJourney, APresentSentAfterTheSeasonsEndIsToldPlainlyAndCostsNothing) {
    loginInTheSeason(WEEK - 90);
    openTheSeasonsGifts(*this);
    tap("gift_$0/btn_send");
    ASSERT_EQ(topWindowName(), SelectFriendToSendNYGiftPopup::WINDOW_NAME);
    tapText(mate().nickname());
    const int ribbons = player().inventory->getItemCount(DataStorage::coin().getCoinById(RIBBON));

    skipToServerTime(static_cast<double>(player().ny->offer()->endTime() - 2));
    network().inject("newYearGiftSend", Fault::DropRequest);
    tap("btn_send");
    settle();

    EXPECT_EQ(player().inventory->getItemCount(DataStorage::coin().getCoinById(RIBBON)), ribbons);
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_TRUE(showsText("The New Year season ended before your present was sent. Nothing was spent."));
}

// A mate who leaves the clan as the player sends him a present is still offered by the window, his leaving
// being on its way: the player is told plainly, nothing is spent and no present is made.
TEST_F(NewYearGiftBoxJourney, APresentToAMateWhoHasJustLeftTheClanIsToldPlainlyAndCostsNothing) {
    sendToAMateWhoLeaves(false);
}

// So too when he joins another clan at once, the wait after his former clan skipped.
TEST_F(NewYearGiftBoxJourney, APresentToAMateWhoHasJustMovedToAnotherClanIsToldPlainlyAndCostsNothing) {
    sendToAMateWhoLeaves(true);
}

// A mate who left the clan and moved to another server plays here no more: an answer to his present would
// wait unopened for good, so it is told plainly, costs nothing and leaves the present to answer.
TEST_F(NewYearGiftBoxJourney, AnAnswerToAPlayerWhoMovedAwayIsToldPlainlyAndCostsNothing) {
    loginInTheSeason();
    openTheSeasonsGifts(*this);
    openTab("Received");
    tap("btn_open");
    ASSERT_TRUE(isShown("info_content/btn_send"));
    const auto opened = std::ranges::find_if(gifts().gifts, [](const auto& gift) { return gift->opened(); });
    ASSERT_NE(opened, gifts().gifts.end());
    const Ref<NewYearGiftData> present = *opened;
    const std::string sender = std::to_string(present->fromId);
    std::string name;
    size_t sent = 0;
    onServer([&](sandbox::Call& call) {
        sandbox::dismissFromClan(call, sandbox::ownClan(call), sender, sender);
        Json moved = call.document("user", sender);
        moved.set(sandbox::MOVED_TO, "930003");
        name = moved["name"].asString();
        sent = call.documentsWhere("nyGift", "from", call.userId()).size();
    });
    settle();
    const int ribbons = player().inventory->getItemCount(DataStorage::coin().getCoinById(RIBBON));

    tap("info_content/btn_send");
    settle();
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_TRUE(showsText(concat(name, " has moved to another server, where presents cannot reach them. ",
                                 "Nothing was spent.")));
    EXPECT_EQ(player().inventory->getItemCount(DataStorage::coin().getCoinById(RIBBON)), ribbons);
    EXPECT_FALSE(present->hasReplyGift());
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(call.documentsWhere("nyGift", "from", call.userId()).size(), sent) << "no present sent";
        EXPECT_EQ(call.player["inventory"]["coin"][std::to_string(RIBBON)].asInt(), ribbons);
    });
}

} // namespace
} // namespace velmora::test
