// The New Year adventure's presents for snowflakes and for the clan, in the running client.

#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_keys.h"
#include "features/adventures/ui/new_year_gifts.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/new_year/new_year_season.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/offer_manager.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/game_view.h"
#include "game/ui/widgets/scrolled_list.h"
#include "sandbox/adventure.h"
#include "sandbox/clans.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

// Buys the adventure's presents through the client's windows, for the player and for his clan, and
// compares the snowflakes spent with what the sandbox server charged or refused. Each test starts
// with a running adventure and 100 snowflakes, and most go through the adventure window to a gift
// window. The clan tests rest on one price, 5 snowflakes for each member other than the player.
// Several of them change the clan on the server after the window has shown its price, so that the
// client's count and the server's disagree when the send arrives.
class NewYearGiftJourney : public GameTest {
protected:
    void SetUp() override {
        loginArranged(Profile::Veteran, [](sandbox::Call& call) {
            sandbox::startAdventureRun(call, "new_year");
            call.player.objectAt("inventory").objectAt("coin").set(SNOWFLAKE, 100);
        });
    }
    // Stops after tapping the button without checking what opened, so the callers whose test
    // depends on a particular window assert its name themselves. The wait for the adventure window
    // has to come first, since the button belongs to it.
    void openFromTheTree(const char* button) {
        tap("btn_adventure");
        waitUntil([] { return topWindowName() == "new_year_adventure"; });
        rest();
        tap(button);
        rest();
    }
    // Probes the tile indexes 0 to 9, so 10 is the highest answer: it proves that ten tiles are
    // there, not that an eleventh is missing.
    int shownRewards() const {
        int shown = 0;
        for (int n = 0; n < 10; ++n)
            shown += isShown(concat("multi_reward_list/items$", n)) ? 1 : 0;
        return shown;
    }
};

// The 100 snowflakes from SetUp are chosen for both states of the button: ten presents for 90
// leave 10, which is too little for another ten and exactly enough for one at 10, ending at 0.
TEST_F(NewYearGiftJourney, TheSingleButtonSellsTenWhileTheyAreAffordableThenOne) {
    openFromTheTree("button_gift");
    ASSERT_EQ(topWindowName(), "new_year_gift");
    EXPECT_EQ(text("tf_gift_one"), "Ten presents");
    EXPECT_EQ(text("button_buy_one/tf_item_cost"), "90");

    tap("button_buy_one");
    waitUntil([] { return topWindowName() == "new_year_gift_reward"; });
    rest();
    EXPECT_EQ(snowflakes(), 10);
    EXPECT_EQ(shownRewards(), 10) << "a tile for every present";

    tap("button_close");
    rest();
    EXPECT_EQ(text("tf_gift_one"), "One present") << "too few left for ten";
    EXPECT_EQ(text("button_buy_one/tf_item_cost"), "10");
    tap("button_buy_one");
    waitUntil([] { return topWindowName() == "new_year_gift_reward"; });
    rest();
    EXPECT_TRUE(isShown("reward_item")) << "one present alone";
    EXPECT_EQ(snowflakes(), 0);
    expectModelMatchesFreshLogin();
}

TEST_F(NewYearGiftJourney, BuyAgainOpensAFreshRewardWindow) {
    openFromTheTree("button_gift");
    tap("button_buy_ten");
    waitUntil([] { return topWindowName() == "new_year_gift_reward"; });
    rest();
    wait(2500);
    // The second reward window has the same name as the first, so waiting for the name would
    // succeed at once on the old window. The pointer tells them apart.
    NewYearGiftRewardPopup* first = topWindow<NewYearGiftRewardPopup>();
    // The first purchase has already been sent, so the calls are counted here and the check below
    // looks for exactly one more.
    const size_t sends = network().calls("adventureGiftSend").size();
    tap("button_ok");
    // The null check comes first because another window, or none, may be on top while the first
    // reward window gives way to the next.
    waitUntil(
        [&] { return topWindow<NewYearGiftRewardPopup>() && topWindow<NewYearGiftRewardPopup>() != first; });
    EXPECT_EQ(network().calls("adventureGiftSend").size(), sends + 1);
    expectModelMatchesFreshLogin();
}

TEST_F(NewYearGiftJourney, TheClanGiftIsPricedPerOtherMemberAndListsThem) {
    const ClanPrivateInfoValueObject& clan = *player().clan->clan();
    const int others = clan.membersCount() - 1;
    // Two others are needed at the least, as the loop below has to fill both mate and companion.
    ASSERT_GT(others, 1);
    // One mate is played by someone; the rest are the sandbox's companions.
    std::string mate;
    std::string companion;
    onServer([&](sandbox::Call& call) {
        // The first other member becomes the mate. Each later one overwrites companion, which ends
        // up as the last in the list.
        for (const std::string& member : sandbox::ownClan(call)["members"].asStrings())
            if (member != call.userId())
                (mate.empty() ? mate : companion) = member;
        // Without this field the sandbox treats the member as a played account with a mailbox; the
        // companion keeps it and is expected to get no mail.
        call.user(mate).remove("hoursAway");
    });
    openFromTheTree("button_guild");
    ASSERT_EQ(topWindowName(), "new_year_guild_gift");
    EXPECT_EQ(text("button_buy_one/tf_item_cost"), std::to_string(5 * others));
    EXPECT_EQ(text("tf_gift_count"), concat("Presents to send: ", others));
    EXPECT_EQ(bound<GameScrolledListClip>("list_clip").list->length(), others)
        << "every member but the player";
    EXPECT_FALSE(showsText(player().nickname()));

    const int before = snowflakes();
    tap("button_buy_one");
    // The server is read only after the result is on screen, when the send has been handled and
    // the letter can be in the mailbox.
    waitUntil([] { return showsText("Presents sent!"); });
    EXPECT_EQ(snowflakes(), before - 5 * others);
    onServer([&](sandbox::Call& call) {
        const std::vector<Json> letters = call.user(mate)["mail"]["letters"].items();
        ASSERT_EQ(letters.size(), 1u) << "the mate finds the present";
        EXPECT_EQ(letters[0]["type"], Json("adventureGift"));
        EXPECT_EQ(letters[0]["senderId"].asString(), call.userId());
        EXPECT_FALSE(letters[0]["reward"].empty());
        EXPECT_FALSE(call.user(companion).has("mail")) << "a companion has no mailbox";
    });
    tap("button_ok");
    rest();
    EXPECT_EQ(topWindowName(), "new_year_guild_gift") << "still open under the result";
    expectModelMatchesFreshLogin();
}

// A send to the clan is priced by the sandbox at each send, from the player's own clan: so many snowflakes
// for each other member, and nothing to send to nobody.
TEST_F(NewYearGiftJourney, TheSandboxPricesEachClanSendFromThePlayersOwnClan) {
    // The sends go straight to the sandbox with no window between, so the price cannot come from
    // the client. An empty refusal means that the send was accepted. The steps run in a fixed
    // order because each shrinks the clan further and nobody is put back: full clan, two members,
    // the player alone, no clan.
    const Json send = Json::object({{"adventureId", 2}, {"key", "clan"}});
    const int price = 5 * (player().clan->clan()->membersCount() - 1);
    // Sets the balance outright instead of adding to it, so what an earlier accepted send has
    // spent does not matter to the next step.
    const auto holding = [](int snowflakes) {
        return [snowflakes](sandbox::Call& call) {
            call.player.objectAt("inventory").objectAt("coin").set(SNOWFLAKE, snowflakes);
        };
    };
    onServer(holding(price));
    EXPECT_EQ(refusal("adventureGiftSend", send), "");
    onServer(holding(price - 1));
    // One snowflake short of the price. Dividing by 5 gives the number of others again: with 4
    // others the price is 20, the player holds 19 and the text names 4 members.
    EXPECT_EQ(refusal("adventureGiftSend", send),
              concat("The presents for the clan's ", price / 5, " other members now cost Snowflake ×", price,
                     " in all, more than you have. Nothing was spent."));
    onServer([](sandbox::Call& call) {
        const Json members = sandbox::ownClan(call)["members"];
        sandbox::ownClan(call).set("members", Json::array({members[0].clone(), members[1].clone()}));
    });
    // One other member costs 5, so 4 is again one short. This step also covers the singular
    // wording of the message.
    onServer(holding(4));
    EXPECT_EQ(refusal("adventureGiftSend", send),
              "The present for the clan's other member now costs Snowflake ×5 in all, more than you have. "
              "Nothing was spent.");
    // With 100 snowflakes in hand money cannot be the reason for the refusal, which leaves the
    // empty clan.
    onServer([](sandbox::Call& call) {
        call.player.objectAt("inventory").objectAt("coin").set(SNOWFLAKE, 100);
        sandbox::ownClan(call).set("members", Json::array({call.userId()}));
    });
    EXPECT_EQ(refusal("adventureGiftSend", send),
              "No one else is in the clan now, so no present was sent. Nothing was spent.");
    onServer([](sandbox::Call& call) {
        sandbox::dismissFromClan(call, sandbox::ownClan(call), call.userId(), call.userId());
    });
    EXPECT_EQ(refusal("adventureGiftSend", send), "You are no longer in a clan.");
}

// The clan's window counted the other members when it opened; as its button is clicked the last of them has
// left: the player reads why nothing was sent, keeps his snowflakes and plays on.
TEST_F(NewYearGiftJourney, AClanGiftSentAsTheLastOfTheOthersLeavesIsToldWhyAndCostsNothing) {
    openFromTheTree("button_guild");
    ASSERT_EQ(topWindowName(), "new_year_guild_gift");
    const int before = snowflakes();
    // This has to follow the opening of the window: opened afterwards, it would already have
    // counted a clan without others.
    onServer([](sandbox::Call& call) {
        const Json clan = sandbox::ownClan(call);
        for (const std::string& member : clan["members"].asStrings())
            if (member != call.userId())
                sandbox::dismissFromClan(call, clan, member, member);
    });
    tap("button_buy_one");
    waitUntil([] {
        return showsText("No one else is in the clan now, so no present was sent. Nothing was spent.");
    });
    // A refusal of this kind must reach the player as an ordinary message and not as an error, so
    // the list of errors has to stay empty.
    EXPECT_TRUE(takeErrors().empty()) << "no error screen";
    EXPECT_EQ(snowflakes(), before);
    expectModelMatchesFreshLogin();
}

// The window priced the present for the others it counted; as the send reaches the sandbox one of them has
// left: the sandbox charges for those in the clan then, and the player is told what it cost.
TEST_F(NewYearGiftJourney, AClanGiftSentAsAMemberLeavesCostsWhatTheSandboxChargedAndSaysSo) {
    const int others = player().clan->clan()->membersCount() - 1;
    // One member is about to leave, and at least one must remain for the send to succeed at the
    // lower price.
    ASSERT_GT(others, 1);
    openFromTheTree("button_guild");
    ASSERT_EQ(topWindowName(), "new_year_guild_gift");
    const int before = snowflakes();
    bool leaving = true;
    server().registry().beforeCall([&leaving](sandbox::Call& call) {
        // The name is tested first, so other calls leave the flag alone. std::exchange returns the
        // old value and clears it, which makes the hook act on the first send and let later ones
        // pass.
        if (call.name != "adventureGiftSend" || !std::exchange(leaving, false))
            return;
        const Json clan = sandbox::ownClan(call);
        // Returning at the first match removes exactly one member. With 4 others the window shows
        // 20, the sandbox charges 15 and the message says "it cost 15".
        for (const std::string& member : clan["members"].asStrings())
            if (member != call.userId())
                return sandbox::dismissFromClan(call, clan, member, member);
    });
    tap("button_buy_one");
    // Two messages come in turn: the changed price first, and the usual result once that is
    // confirmed with button_ok.
    waitUntil([] { return showsText("The price changed"); });
    EXPECT_TRUE(showsText(concat("it cost ", 5 * (others - 1))));
    EXPECT_EQ(snowflakes(), before - 5 * (others - 1));
    tap("button_ok");
    waitUntil([] { return showsText("Presents sent!"); });
    EXPECT_TRUE(takeErrors().empty()) << "no error screen";
    expectModelMatchesFreshLogin();
}

// The window priced the present for the others it counted, which the player can just pay; as the send reaches
// the sandbox a newcomer has joined, and the dearer present is more than he has: he reads what it costs now,
// keeps his snowflakes and plays on.
TEST_F(NewYearGiftJourney, AClanGiftSentAsANewcomerJoinsThatThePlayerCannotPayIsToldWhyAndCostsNothing) {
    std::string newcomer;
    int others = 0;
    arrange([&](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        newcomer = clan["members"].asStrings().back();
        sandbox::dismissFromClan(call, clan, newcomer, newcomer);
        // Counted after the dismissal, so the newcomer is left out. With five members at first,
        // four remain, others is 3 and the player gets 15 snowflakes, exactly the price the window
        // will show.
        others = static_cast<int>(clan["members"].size()) - 1;
        call.player.objectAt("inventory").objectAt("coin").set(SNOWFLAKE, 5 * others);
    });
    openFromTheTree("button_guild");
    ASSERT_EQ(text("button_buy_one/tf_item_cost"), std::to_string(5 * others));
    bool joining = true;
    server().registry().beforeCall([&](sandbox::Call& call) {
        // Enrolling him just before the send is handled raises the price by 5 after the window has
        // shown the old one: in the same example 20 is asked of a player who holds 15.
        if (call.name == "adventureGiftSend" && std::exchange(joining, false))
            sandbox::enrol(sandbox::ownClan(call), call.user(newcomer), sandbox::MEMBER);
    });
    tap("button_buy_one");
    waitUntil([] { return showsText("Nothing was spent."); });
    EXPECT_TRUE(
        showsText(concat("The presents for the clan's ", others + 1, " other members now cost Snowflake ×",
                         5 * (others + 1), " in all, more than you have.")));
    EXPECT_TRUE(takeErrors().empty()) << "no error screen";
    EXPECT_EQ(snowflakes(), 5 * others);
    // The balance is read on the server as well, since the client's own count could look untouched
    // even if the server had charged.
    EXPECT_EQ(serverPlayer()["inventory"]["coin"][SNOWFLAKE].asInt(), 5 * others);
}

} // namespace
} // namespace velmora::test
