// Choosing who receives a gift box, and how many, and sending them.

#include "controls/list.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/new_year/model/new_year_data.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/new_year/new_year_season.h"
#include "features/new_year/ui/select_friend_popup.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/text/clip_input.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

// Tests the window that picks a receiver for a gift box, sets the number of boxes and sends them.
// The fixture logs in a veteran in the season with a known sum of coin 44, and each test opens the
// window on a box and works its tabs, search field and buttons. Results are read from the window,
// the recorded newYearGiftSend calls and the client's inventory. Tests that send also compare the
// client's model with a fresh login, so a wrong local charge or reward does not pass unnoticed.
constexpr int RIBBON = 44;

class NewYearSelectFriend : public GameTest {
protected:
    void SetUp() override {
        // The coins are given inside the login's own arrangement, so the client starts once. The
        // count is set to 100, not added to, which lets the tests expect exact balances.
        loginInTheSeason(*this, 0, [](sandbox::Call& call) {
            call.player.objectAt("inventory").objectAt("coin").set(RIBBON, 100);
        });
    }
    void open(int box = 1) {
        openPopup<SelectFriendToSendNYGiftPopup>({}, *DataStorage::nyGifts().getNYGifyById(box));
        rest();
    }
    // Throws when no list is shown, so a length of 0 means an empty list and not a missing one.
    static List& candidates() {
        for (DisplayObject* shown : shownObjects(element("list_container")))
            if (auto* list = dynamic_cast<List*>(shown))
                return *list;
        throw std::runtime_error("no list of candidates");
    }
    const ClanPrivateInfoValueObject& clan() const { return *player().clan->clan(); }
    /// A member other than the player.
    const ClanMemberValueObject& mate() const {
        // Takes the first match in the clan's order, so repeated calls within a test give the same
        // mate while the membership stays as it is.
        for (const Ref<ClanMemberValueObject>& member : clan().members())
            if (member->id() != player().getUserInfo()->id())
                return *member;
        throw std::runtime_error("the player is alone in the clan");
    }
    int ribbons() const { return player().inventory->getItemCount(DataStorage::coin().getCoinById(RIBBON)); }
};

TEST_F(NewYearSelectFriend, TheTabsListThePlayerAndTheClanAndTheFriendsTabIsEmpty) {
    open();
    const int members = static_cast<int>(clan().members().size());
    // With the player alone, the Clan tab would be as empty as the Friends tab, and mate() would
    // throw.
    ASSERT_GT(members, 1);
    EXPECT_EQ(candidates().length(), members) << "the player and every other member";
    EXPECT_FALSE(isShown("tf_empty"));
    EXPECT_TRUE(isShown("tf_receiver")) << "nobody is chosen at first";
    EXPECT_FALSE(isShown("tf_warning"));

    tapText("Friends");
    EXPECT_EQ(candidates().length(), 0);
    // The empty tab's text has to contain the player's server id.
    EXPECT_NE(text("tf_empty").find(std::to_string(player().serverId())), std::string::npos)
        << text("tf_empty");
    tapText("Clan");
    EXPECT_EQ(candidates().length(), members - 1);
    EXPECT_FALSE(showsText(player().nickname()));
}

TEST_F(NewYearSelectFriend, TheSearchFiltersByNicknameAndATabChangeEmptiesIt) {
    open();
    const std::string name = mate().nickname();
    // Takes the second to fourth letters in capitals, so Marten would be searched as ART: a match
    // may begin inside the name and ignores case.
    type("tf_name_input", toUpper(name.substr(1, 3)));
    rest();
    // Other nicknames may hold the same letters, so the test asks for at least one match and fewer
    // than all members.
    EXPECT_GE(candidates().length(), 1);
    EXPECT_LT(candidates().length(), static_cast<int>(clan().members().size()));
    EXPECT_TRUE(showsText(name));
    tapText("Clan");
    EXPECT_EQ(bound<ClipInput>("tf_name_input").text(), "");
    EXPECT_EQ(candidates().length(), static_cast<int>(clan().members().size()) - 1);
}

TEST_F(NewYearSelectFriend, TheReceiverStaysChosenWhileTheSearchShowsHimAndANoMatchSaysSo) {
    open();
    const std::string name = mate().nickname();
    tapText(name);
    ASSERT_EQ(text("tf_receiver_chosen"), "For " + name);
    // Each prefix still matches the mate, from the first letter to the whole name. The choice is
    // checked straight after setText, without a rest, so it must hold as soon as the filter has
    // run.
    for (size_t length = 1; length <= name.size(); ++length) {
        bound<ClipInput>("tf_name_input").setText(name.substr(0, length));
        EXPECT_EQ(text("tf_receiver_chosen"), "For " + name) << "searched for " << name.substr(0, length);
    }
    EXPECT_FALSE(isShown("tf_empty"));

    // The added character makes the search miss even the chosen mate, which must also drop him as
    // receiver.
    bound<ClipInput>("tf_name_input").setText(name + "#");
    rest();
    EXPECT_EQ(candidates().length(), 0);
    EXPECT_EQ(text("tf_empty"), "No nickname here holds \"" + name + "#\".") << "not that the tab is empty";
    EXPECT_TRUE(isShown("tf_receiver")) << "no one shown, no one chosen";
    tap("btn_send");
    EXPECT_TRUE(network().calls("newYearGiftSend").empty());
}

TEST_F(NewYearSelectFriend, ThreeBoxesToAMateCostThreePricesAndEarnThreeRewards) {
    open();
    // Nobody is chosen yet, so the window itself must stop the sending: a message appears and no
    // call goes out.
    tap("btn_send");
    EXPECT_TRUE(showsText("Choose who receives the present")) << "no receiver, nothing sent";
    EXPECT_TRUE(network().calls("newYearGiftSend").empty());
    tap("button_ok");

    tapText(player().nickname());
    EXPECT_TRUE(isShown("tf_warning")) << "oneself";
    EXPECT_FALSE(isShown("tf_receiver_chosen"));
    // The server still hears of it, and its refusal tells the player what to do.
    tap("btn_send");
    EXPECT_TRUE(
        showsText("Presents go to other players: choose someone else to receive it. Nothing was spent."));
    tap("button_ok");
    tapText(mate().nickname());
    EXPECT_FALSE(isShown("tf_warning"));
    EXPECT_FALSE(isShown("tf_receiver"));
    EXPECT_EQ(text("tf_receiver_chosen"), "For " + mate().nickname()) << "the panel names the receiver";

    tap("btn_minus");
    EXPECT_EQ(text("tf_amount"), "1") << "never below one";
    tap("btn_plus");
    tap("btn_plus");
    EXPECT_EQ(text("tf_amount"), "3");
    // One box costs 10 and earns 5 and 2, so three show 30, 15 and 6.
    EXPECT_EQ(text("btn_send/tf_item_cost"), "30");
    EXPECT_EQ(text("reward1/tf_amount"), "15");
    EXPECT_EQ(text("reward2/tf_amount"), "6");

    const NewYearData& ny = *player().ny;
    // Taken before sending, since the veteran may already own fragments of this hero; only the
    // gain of 6 is checked.
    const int eventFragments =
        player().inventory->getFragmentCount(DataStorage::hero().getHeroById(ny.eventHeroId()));
    tap("btn_send");
    rest();
    // 100 less 30 for the three boxes; the refused present to oneself took nothing.
    EXPECT_EQ(ribbons(), 70);
    EXPECT_EQ(player().inventory->getFragmentCount(DataStorage::hero().getHeroById(ny.eventHeroId())),
              eventFragments + 6);
    EXPECT_EQ(topWindowName(), SelectFriendToSendNYGiftPopup::WINDOW_NAME) << "open for the next";
    EXPECT_EQ(text("tf_amount"), "3");
    EXPECT_FALSE(isShown("tf_receiver")) << "the same receiver";
    expectModelMatchesFreshLogin();
}

TEST_F(NewYearSelectFriend, APresentClickedTwiceBeforeTheAnswerIsSentAndPaidOnce) {
    open();
    tapText(mate().nickname());
    auto& window = *topWindow<SelectFriendToSendNYGiftPopup>();
    // Calling the action directly, with no rest between, puts the second click before the first
    // one's answer.
    window.action_sendGift();
    window.action_sendGift();
    rest();
    EXPECT_EQ(network().calls("newYearGiftSend").size(), 1u);
    // One box at 10 leaves 90 of 100; a second payment would leave 80.
    EXPECT_EQ(ribbons(), 90);
    expectModelMatchesFreshLogin();
}

TEST_F(NewYearSelectFriend, MoreBoxesThanOneSendingHoldsAreRefusedWithAMessageAndCostNothing) {
    // 101 boxes cost 1010, more than the fixture's 100 coins. With 5000 the player can pay, so the
    // refusal comes from the number of boxes and not from the price.
    arrange(
        [](sandbox::Call& call) { call.player.objectAt("inventory").objectAt("coin").set(RIBBON, 5000); });
    open();
    tapText(mate().nickname());
    // Sets the amount directly instead of tapping plus a hundred times. 101 is also the amount
    // that the server's own test expects to be refused softly.
    topWindow<SelectFriendToSendNYGiftPopup>()->setGiftAmount(101);
    tap("btn_send");
    rest();
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_EQ(ribbons(), 5000);
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
