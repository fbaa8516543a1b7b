// Promo codes typed into the settings' window and redeemed against the sandbox.

#include "controls/text_input.h"
#include "display/stage.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundles.h"
#include "features/promo_codes/model/promo_codes.h"
#include "features/promo_codes/ui/promo_codes_popup.h"
#include "features/shops/ui/shop_popup.h"
#include "game/config/player_settings.h"
#include "game/core/game_core.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/offers.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

constexpr int64_t DAY_MS = sandbox::DAY * 1000;

class PromoCodes : public GameTest {
protected:
    void openCodes() {
        GamePopupManager::closeAll();
        rest();
        tap("btn_settings");
        tap("button_promo_codes");
        ASSERT_EQ(topWindowName(), PromoCodesPopup::WINDOW_NAME);
    }
    TextInput& field() { return bound<TextInput>("tf_input_name"); }
    void retype(const std::string& code) {
        field().setText({});
        type("tf_input_name", code);
    }
};

TEST(PromoCodeText, TheFieldKeepsHyphensAndTheCodeDropsThem) {
    const struct {
        std::string typed, field, code;
    } cases[] = {
        {"Wel-come 2027!", "Wel-come2027", "welcome2027"},
        {"-", "-", ""},
        {"a_B c", "a_Bc", "a_bc"},
        {"0", "0", "0"},
    };
    for (const auto& [typed, field, code] : cases) {
        EXPECT_EQ(PromoCodesPopup::cleanTyped(typed), field) << typed;
        EXPECT_EQ(PromoCodesPopup::cleanCode(PromoCodesPopup::cleanTyped(typed)), code) << typed;
    }
}

TEST_F(PromoCodes, ACodeGivesItsGiftOnceAndIsRemembered) {
    login();
    openCodes();
    type("tf_input_name", "Wel-come 2027!");
    EXPECT_EQ(field().text(), "Wel-come2027");
    const int gold = player().gold();
    tap("button_activate");
    settle();
    EXPECT_EQ(network().calls("freebieCheck").back()["giftId"].asString(), "welcome2027");
    ASSERT_EQ(topWindowName(), "promo_code_result");
    EXPECT_TRUE(showsText("Your gift!"));
    EXPECT_EQ(player().gold(), gold + 5000);
    EXPECT_EQ(core().promoCodes->receivedCodes(), std::vector<std::string>{"welcome2027"});
    EXPECT_NE(player().settings->receivedBonusCodes->getValue().find("welcome2027"), std::string::npos);

    openCodes();
    type("tf_input_name", "welcome2027");
    tap("button_activate");
    settle();
    EXPECT_EQ(topWindowName(), PromoCodesPopup::WINDOW_NAME);
    EXPECT_EQ(text("tf_valid_status"), "You have already redeemed this code.");
    retype("oldwinter");
    EXPECT_FALSE(isShown("tf_valid_status")) << "an edit hides the old error";
    tap("button_activate");
    settle();
    EXPECT_EQ(text("tf_valid_status"), "This code has expired.");
    EXPECT_EQ(player().gold(), gold + 5000);
    expectModelMatchesFreshLogin();
    EXPECT_EQ(core().promoCodes->receivedCodes(), std::vector<std::string>{"welcome2027"});
}

// A character that the field does not take goes without moving the caret, even a mark that would join the
// digit after it into one symbol (U+0602, a mark set before what it marks): what is typed next lands where
// the player was typing.
TEST_F(PromoCodes, ACharacterTheFieldDropsLeavesTheCaretWhereItWas) {
    login();
    openCodes();
    const struct {
        /// Typed into with the caret after its third character.
        std::string text, typed, kept;
        int caret;
    } cases[] = {
        {"welcome", "!", "welcome", 3},
        {"welcome", "2 0", "wel20come", 5},
        {"abc1d", "\u0602", "abc1d", 3},
        {"abc1d", "x\u0602", "abcx1d", 4},
    };
    for (const auto& [text, typed, kept, caret] : cases) {
        retype(text);
        for (std::size_t n = 3; n < text.size(); ++n)
            pressKey(Key::Left);
        typeText(typed);
        EXPECT_EQ(field().text(), kept) << typed;
        EXPECT_EQ(field().caretIndex(), caret) << typed;
    }
}

// A redemption that the server answers with an error never sets its latch, and still goes with the client.
TEST_F(PromoCodes, ARedemptionThatFailsIsFreedWithTheClient) {
    login();
    openCodes();
    type("tf_input_name", "welcome2027");
    network().fail("freebieCheck", "Broken");
    tap("button_activate");
    settle();
    EXPECT_EQ(takeErrors().size(), 1u);
    quit();
    for (const auto& [type, count] : Object::liveObjects())
        EXPECT_EQ(count, 0) << type << " outlives the client";
}

// A gift of a few items is a window as tall as its tiles, which ends in its OK button.
TEST_F(PromoCodes, APlainGiftFitsItsTilesAndClosesByItsOkButton) {
    login();
    openCodes();
    type("tf_input_name", "welcome2027");
    tap("button_activate");
    settle();
    ASSERT_EQ(topWindowName(), "promo_code_result");
    const auto bottom = [](const Rect& box) { return box.y + box.height; };
    const Rect tiles = element("rewards").getBounds(&stage());
    const Rect ok = element("button_ok").getBounds(&stage());
    const Rect frame = element("dialog_frame").getBounds(&stage());
    EXPECT_LT(ok.y - bottom(tiles), 60);
    EXPECT_GT(ok.y, bottom(tiles));
    EXPECT_LT(bottom(frame) - bottom(ok), 60);
    tap("button_ok");
    EXPECT_NE(topWindowName(), "promo_code_result");
}

TEST_F(PromoCodes, AControllerTypeNobodyRegisteredShowsTheDefaultResult) {
    login();
    openCodes();
    type("tf_input_name", "heroesfair");
    tap("button_activate");
    settle();
    ASSERT_EQ(topWindowName(), "promo_code_result");
}

// The code's bundle goes on sale and its offer starts for a player who gets neither by the calendar, and
// the result shows them as their stores do, with the way to their windows.
TEST_F(PromoCodes, ABundleAndAnOfferOfACodeStartAndLeadToTheirWindows) {
    login();
    openCodes();
    type("tf_input_name", "eveningpass");
    tap("button_activate");
    settle();
    ASSERT_EQ(topWindowName(), "promo_code_result");
    const BundleModel* bundle = core().billing->bundle().model().byId(1);
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(bundle->available());
    EXPECT_NE(GameModel::player().specialOffer->getSpecialOfferById(106), nullptr);
    EXPECT_TRUE(showsText("Treasury of the Pass"));
    EXPECT_TRUE(showsText("Evening market"));
    EXPECT_TRUE(isShown("offer_card_106/button_open"));

    tap("bundle_card_1/button_open");
    rest();
    EXPECT_TRUE(showsText("You get:")) << "the bundle's own window";
    // The evening market's icon leads to the Merchant's goods.
    GamePopupManager::closeAll();
    rest();
    tapOnSideBar("offer_106");
    EXPECT_EQ(topWindowName(), ShopPopup::WINDOW_NAME);
    expectModelMatchesFreshLogin();
    EXPECT_TRUE(core().billing->bundle().model().byId(1)->available());
}

// A player who has bought the code's bundle as often as it sells gets the rest of the gift; the result
// offered the bundle all the same, and its card said only that it was no longer on sale.
TEST_F(PromoCodes, ABundleBoughtUpIsLeftOutOfTheCodesResult) {
    loginArranged(Profile::New,
                  [](sandbox::Call& call) { call.player.objectAt("bundles").objectAt(1).set("bought", 1); });
    const int gold = player().gold();
    openCodes();
    type("tf_input_name", "eveningpass");
    tap("button_activate");
    settle();
    ASSERT_EQ(topWindowName(), "promo_code_result");
    EXPECT_FALSE(showsText("Treasury of the Pass"));
    EXPECT_FALSE(isShown("bundle_card_1"));
    EXPECT_TRUE(showsText("Evening market"));
    EXPECT_EQ(player().gold(), gold + 2000);
    expectModelMatchesFreshLogin();
}

// The quiz's offer greets a player only in his first days: a veteran, who has its tickets, comes to it by a
// code, and plays.
TEST_F(PromoCodes, ACodeStartsTheQuizForAVeteranWhoThenPlaysIt) {
    login(Profile::Veteran);
    EXPECT_EQ(GameModel::player().specialOffer->getSpecialOfferById(180), nullptr);
    openCodes();
    type("tf_input_name", "quiznight");
    tap("button_activate");
    settle();
    ASSERT_EQ(topWindowName(), "promo_code_result");
    tap("offer_card_180/button_open");
    rest();
    EXPECT_EQ(topWindowName(), "quiz_start");
    tap("button_1");
    rest();
    EXPECT_EQ(topWindowName(), "quiz_question");
    expectModelMatchesFreshLogin();
}

// A code starts a weekly sale out of its week for the sale's own length; after that, the sale keeps its week.
// The veteran's week starts at his registration: the circle's sale runs three days of it, the skins' four.
TEST_F(PromoCodes, AWeeklySaleThatACodeStartedComesAgainInItsOwnWeeks) {
    server().options().specialOffers = true;
    server().options().timedPacks = true;
    login(Profile::Veteran);
    const auto running = [this] {
        std::vector<int> offers;
        onServer([&](sandbox::Call& call) {
            for (const int offer : {130, 171})
                if (sandbox::offerRunning(call, offer))
                    offers.push_back(offer);
        });
        return offers;
    };
    const std::vector<int> both = {130, 171};
    ASSERT_EQ(running(), both) << "each runs from the first day of the veteran's week";
    sleepFor(4 * DAY_MS);
    ASSERT_TRUE(running().empty());
    onServer([](sandbox::Call& call) {
        sandbox::Call redeem(call.batch(), "freebieCheck", Json::object({{"giftId", "dealsweek"}}));
        redeem.player = call.player;
        call.batch().server.registry().dispatch(redeem);
    });
    EXPECT_EQ(running(), both) << "the code's run";
    sleepFor(DAY_MS * 9 / 2);
    EXPECT_EQ(running(), both) << "the second week, after the code's run";
}

// The timed packs ended long before a veteran came back; a code starts them again, and each card of its
// result opens the pack's own window, as its side bar icon does.
TEST_F(PromoCodes, ACodeBringsTheTimedPacksBackForAVeteranAndEachCardOpensItsWindow) {
    login(Profile::Veteran);
    EXPECT_EQ(GameModel::player().specialOffer->getSpecialOfferById(130), nullptr);
    openCodes();
    type("tf_input_name", "dealsweek");
    tap("button_activate");
    settle();
    ASSERT_EQ(topWindowName(), "promo_code_result");
    const struct {
        int offer;
        const char* window;
    } packs[] = {{130, "tripleSkinBundle"},
                 {140, "lootBoxPopUp"},
                 {141, "simultaneousMultiOffer"},
                 {171, "offerSummoningCircle"},
                 {160, "valkyrie_offer_popup"}};
    for (const auto& [offer, window] : packs) {
        ASSERT_EQ(topWindowName(), "promo_code_result") << offer;
        // The last cards lie below the result's fold.
        if (offer > 141)
            wheel(centerOf(find("list_container")), -10);
        tap(concat("offer_card_", offer, "/button_open"));
        rest();
        EXPECT_EQ(topWindowName(), window) << offer;
        if (offer == 140) {
            // The shop's drop list names the window by what it shows.
            tap("info_button");
            rest();
            EXPECT_EQ(topWindowName(), "getDropByBox");
            pressKey(Key::Back);
            rest();
        }
        pressKey(Key::Back);
        rest();
    }
    // Back from the last pack's window, too, lands on the result it came from.
    EXPECT_EQ(topWindowName(), "promo_code_result");
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
