/*
 * Plays the quiz through the client's windows against the sandbox server: tickets buy a question,
 * its answer pays points with a bonus that shrinks with time, and the points finish quests of the
 * quiz's own event. The client tests prepare the schedule or the player's record, log in, let the
 * client settle, then tap through the windows and compare them with the model and the requests
 * sent. Failures are staged by replacing a server handler and undone by registering the quiz's
 * handlers again. The last two tests need no client and check how bonus steps and question texts
 * are parsed.
 */
#include "base/scheduler.h"
#include "base/strings.h"
#include "display/stage.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/model/mission_description.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_entries.h"
#include "features/quests/ui/special_quest_event_popup.h"
#include "features/quiz/model/quiz.h"
#include "features/quiz/ui/quiz_windows.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/offers/bundle_offers.h"
#include "game/offers/offer_library.h"
#include "game/offers/player_offers.h"
#include "game/player/level_data.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/account/account_manager.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_list.h"
#include "sandbox/call.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <gmock/gmock.h>

namespace velmora::sandbox {
// Tests that replace a quiz handler with a failing one call this to put the sandbox's own handlers
// back.
void registerQuiz(Registry& registry);
} // namespace velmora::sandbox

namespace velmora::test {
namespace {

using testing::HasSubstr;

constexpr int QUIZ_OFFER = 180;

class Quiz : public GameTest {
protected:
    /// Only the quiz's offer runs.
    Quiz() {
        // The schedule has to be in place before a test logs in. Its times are seconds from the
        // player's registration, so 1209600 keeps the offer open for 14 days.
        server().options().specialOffers = true;
        server().content().addSplit(Json::parse(concat(R"({"specialOfferSchedule": [{"offer": )", QUIZ_OFFER,
                                                       R"(, "from": 0, "to": 1209600}]})")));
    }

    PlayerQuizData& quiz() const { return *player().quizData; }
    int tickets() const {
        return player().inventory->getItemCount(DataStorage::consumable().getById(PlayerQuizData::TICKET_ID));
    }
    int points() const { return quiz().property_points().value(); }

    // Taps the offer's icon in the town, so no other window may stand over it. Which window opens
    // depends on the model: the start window, or the question if one is still unanswered.
    void openQuiz() {
        tap(concat("offer_", QUIZ_OFFER));
        rest();
    }
    /// Chooses the answer in that place and confirms it.
    void answer(int slot) {
        // The slot is the place on the screen, counted from 0, and not the answer's id. The choice
        // must come first, as the confirm button is hidden until an answer is chosen.
        tap(concat("answer$", slot, "/button_answer"));
        tap("button_confirm");
        rest();
    }
};

TEST_F(Quiz, AQuestionIsBoughtAnsweredInTimeAndPaysItsPointsAndBonus) {
    login(Profile::Veteran);
    settle();
    openQuiz();
    ASSERT_EQ(topWindowName(), "quiz_start");
    const int before = points();
    const int held = tickets();
    // A total above zero shows that the veteran's points have arrived, so the sums below are
    // checked against a real starting value.
    EXPECT_GT(before, 0);

    tap("button_1");
    ASSERT_EQ(topWindowName(), "quiz_question");
    // The ticket is spent when the question is bought, before there is an answer.
    EXPECT_EQ(tickets(), held - 1);
    EXPECT_FALSE(network().calls("quizGetNewQuestion")[0]["x10"].asBool());
    EXPECT_THAT(text("tf_timed_points"), HasSubstr("30"));
    // Six seconds carry the question past its first bonus step, so the bonus falls from 30 to 20.
    wait(6000);
    EXPECT_THAT(text("tf_timed_points"), HasSubstr("20"));
    EXPECT_FALSE(isShown("button_confirm"));

    // The first question's right answer is its first.
    answer(0);
    EXPECT_TRUE(isShown("answer_panel"));
    EXPECT_FALSE(isShown("layout_time"));
    EXPECT_THAT(text("tf_answer_info"), HasSubstr("Right!"));
    // Fewer prizes than tiles stand in the middle of the panel, not from its left.
    double left = stage().stageWidth(), right = 0;
    // A tile that is not there is skipped, and the others widen the span from left to right. With
    // no tile found, left stays at the stage's width and right at 0, which the assertion below
    // catches before the middle is computed.
    for (const char* tile : {"items$0", "items$1", "items$2", "items$3"})
        if (const DisplayObject* shown = find(tile)) {
            left = std::min(left, shown->getBounds(&stage()).x);
            right = std::max(right, shown->getBounds(&stage()).right());
        }
    ASSERT_LT(left, right);
    const Rect panel = element("answer_panel").getBounds(&stage());
    // The middle of the tiles may differ from the panel's by up to 4 units.
    EXPECT_NEAR((left + right) / 2, panel.x + panel.width / 2, 4);
    // The right answer itself pays 10, and the bonus step reached after six seconds adds 20.
    EXPECT_EQ(points(), before + 10 + 20);
    EXPECT_FALSE(quiz().question());

    tap("button_continue");
    rest();
    EXPECT_EQ(topWindowName(), "quiz_start");
    // The way back to the start window uses what the model already holds, so the information asked
    // for at the first opening is not requested again.
    EXPECT_EQ(network().calls("quizGetInfo").size(), 1u);
    expectModelMatchesFreshLogin();
    openQuiz();
    EXPECT_EQ(points(), before + 30);
    tap("boring_buttonClip_inst0");
    rest();
    EXPECT_EQ(topWindowName(), "quiz_rating") << "the rating opens in a window of its own";
    EXPECT_TRUE(isShown("user_content/item_self"));
}

TEST_F(Quiz, TenTicketsBuyAQuestionWorthTenTimesAndAWrongAnswerShowsTheRightOne) {
    login(Profile::Veteran);
    settle();
    openQuiz();
    const int before = points();
    const int held = tickets();
    tap("button_10");
    ASSERT_EQ(topWindowName(), "quiz_question");
    EXPECT_EQ(tickets(), held - 10);
    EXPECT_TRUE(network().calls("quizGetNewQuestion")[0]["x10"].asBool());
    // The bonus on offer is multiplied too: 30 becomes 300.
    EXPECT_THAT(text("tf_timed_points"), HasSubstr("300"));

    answer(2);
    // The text names the right answer, which the player did not choose.
    EXPECT_THAT(text("tf_answer_info"), HasSubstr("Gems"));
    // A wrong answer pays 2 points and no bonus, times ten for the ten tickets: 20 in all.
    EXPECT_EQ(points(), before + 10 * 2);
    expectModelMatchesFreshLogin();
}

TEST_F(Quiz, AQuestionClickedForTwiceBeforeTheAnswerIsBoughtOnce) {
    login(Profile::Veteran);
    settle();
    openQuiz();
    const int held = tickets();
    // The cast to a reference throws if another window is on top, so the test cannot go on with
    // the wrong mediator.
    auto& start = dynamic_cast<QuizStartPopupMediator&>(*topWindow()->popupMediator());
    // The action is called directly, twice with no wait between, so that the second call comes
    // while the first request is still unanswered.
    start.action_getQuestion_1();
    start.action_getQuestion_1();
    rest();

    EXPECT_EQ(network().calls("quizGetNewQuestion").size(), 1u);
    EXPECT_EQ(topWindowName(), "quiz_question") << "no refusal of a second question stands over it";
    EXPECT_EQ(tickets(), held - 1);
    expectModelMatchesFreshLogin();
}

TEST_F(Quiz, TooFewTicketsForAQuestionAreToldAndNothingIsSpentOrSent) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        // Four tickets would pay for a single question but not for the one that costs ten.
        sandbox::setOwned(call, "consumable", PlayerQuizData::TICKET_ID, 4);
    });
    settle();
    openQuiz();
    tap("button_10");
    EXPECT_THAT(text("tf_message"), HasSubstr("You have too few quiz tickets for this question."));
    // The client refuses by its own count of tickets, before a request is made.
    EXPECT_TRUE(network().calls("quizGetNewQuestion").empty());
    EXPECT_EQ(tickets(), 4);
    tap("button_ok");
    rest();
    EXPECT_EQ(topWindowName(), "special_quest") << "the message leads to the prizes, where tickets are won";
    expectModelMatchesFreshLogin();
}

// A new player reaches the quiz with no ticket. Its prizes hold a quest of the day that pays tickets for a
// won mission, and the message for too few tickets leads there.
class NewPlayersQuiz : public GameTest {
protected:
    // Unlike the fixture above, this one keeps the content's own schedule, so windows of other
    // offers may stand over the town. That is why openQuiz() closes windows first.
    NewPlayersQuiz() { server().options().specialOffers = true; }

    void raidTheFirstMission() {
        complete(core().commandManager->mission->missionRaid(*DataStorage::mission().getMissionById(1), 1));
        rest();
    }
    int tickets() const {
        return player().inventory->getItemCount(DataStorage::consumable().getById(PlayerQuizData::TICKET_ID));
    }
    /// From the town's side bar, as the player does, closing what stands over it.
    void openQuiz() {
        settle();
        // The limit of five keeps the loop from running on forever if a window does not close on
        // the back key.
        for (int closed = 0; closed < 5 && topWindow(); ++closed) {
            pressBack();
            settle();
        }
        tapOnSideBar(concat("offer_", QUIZ_OFFER));
        rest();
    }
    // Looks the quest up afresh at each call, since the entry may be removed and made anew when
    // the day turns. The result is null while the player does not hold the quest.
    PlayerQuestEntry* ticketsOfTheDay() const { return player().questData->getQuest(24201); }
};

TEST_F(NewPlayersQuiz, TheQuestOfTheDayGivesTicketsForAFirstAnswerAndAgainTheNextDay) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        // Level 12 with this experience is one raid short of level 13, at which the test expects
        // the quiz's offer to be running.
        call.player.set("level", 12);
        call.player.set("experience", 133);
        call.player.set("vipPoints", 10);
        call.player.objectAt("missions").set(1, Json::parse(R"({"id": 1, "stars": 3})"));
    });
    raidTheFirstMission();
    ASSERT_EQ(player().levelData().level()->level, 13);
    ASSERT_TRUE(player().quizData->offer());
    ASSERT_EQ(tickets(), 0);

    openQuiz();
    ASSERT_EQ(topWindowName(), "quiz_start");
    tap("button_1");
    EXPECT_THAT(text("tf_message"), HasSubstr("Win a mission each day"));
    EXPECT_TRUE(network().calls("quizGetNewQuestion").empty());
    tap("button_ok");
    rest();
    ASSERT_EQ(topWindowName(), "special_quest") << "the message leads to the quiz's prizes";
    // Event 4 is the quiz's own, so the window opens on its prizes and not on those of another
    // event.
    EXPECT_EQ(dynamic_cast<SpecialQuestEventPopupMediator*>(topWindow()->popupMediator())->selectQuest(), 4);

    ASSERT_TRUE(ticketsOfTheDay());
    // The raid that raised the level does not count toward this quest; it takes another won
    // mission to finish it.
    EXPECT_FALSE(ticketsOfTheDay()->canFarm());
    raidTheFirstMission();
    ASSERT_TRUE(ticketsOfTheDay()->canFarm());
    complete(core().commandManager->quest->questFarm(*ticketsOfTheDay()));
    EXPECT_EQ(tickets(), 5);

    openQuiz();
    tap("button_1");
    ASSERT_EQ(topWindowName(), "quiz_question");
    tap("answer$0/button_answer");
    tap("button_confirm");
    rest();
    EXPECT_THAT(text("tf_answer_info"), HasSubstr("Right!"));
    EXPECT_GT(player().quizData->property_points().value(), 0);
    // Of the five tickets from the quest one paid for the question.
    EXPECT_EQ(tickets(), 4);

    turnTheDay(*this);
    ASSERT_TRUE(ticketsOfTheDay()) << "the quest comes again with the day";
    // The quest returns with its progress cleared, so yesterday's raid does not finish it again.
    EXPECT_FALSE(ticketsOfTheDay()->canFarm());
    raidTheFirstMission();
    complete(core().commandManager->quest->questFarm(*ticketsOfTheDay()));
    // The four tickets left over from the day before and five new ones make nine.
    EXPECT_EQ(tickets(), 9);
    expectModelMatchesFreshLogin();
}

TEST_F(Quiz, AQuestionLeftOpenWaitsForTheNextOpeningWithItsAgeGrown) {
    login(Profile::Veteran);
    settle();
    openQuiz();
    tap("button_1");
    // Leaving the window gives no answer, so the question that was paid for stays in the model.
    pressBack();
    rest();
    wait(40'000);
    openQuiz();
    // The unanswered question opens at once, without the start window and without another
    // purchase.
    ASSERT_EQ(topWindowName(), "quiz_question");
    // The bonus has run out, and the question can still be answered.
    EXPECT_FALSE(isShown("layout_time"));
    answer(0);
    EXPECT_TRUE(isShown("answer_panel"));
}

TEST_F(Quiz, AFailedAnswerKeepsTheQuestionAndItsChoiceForAnotherTry) {
    login(Profile::Veteran);
    settle();
    openQuiz();
    tap("button_1");
    // The handler is replaced after the purchase, so that the question is bought normally and just
    // its answer fails.
    server().registry().on("quizAnswer", [](sandbox::Call&) { return sandbox::softError("Busy", "Later."); });
    answer(1);
    tap("button_ok");
    rest();

    ASSERT_EQ(topWindowName(), "quiz_question");
    EXPECT_TRUE(quiz().question());
    EXPECT_TRUE(isShown("button_confirm"));
    EXPECT_FALSE(isShown("answer_panel"));
    sandbox::registerQuiz(server().registry());
    // No answer is tapped this time: the confirmation succeeds only if the window has kept the
    // earlier choice.
    tap("button_confirm");
    rest();
    EXPECT_TRUE(isShown("answer_panel"));
    // One call is the failed try and the other the successful one.
    EXPECT_EQ(network().calls("quizAnswer").size(), 2u);
}

TEST_F(Quiz, AFailedFirstAskIsAskedAgainAndASecondOpeningAsksNoMore) {
    login(Profile::Veteran);
    settle();
    // This must come before the quiz is first opened, as that is when the information is
    // requested.
    server().registry().on("quizGetInfo",
                           [](sandbox::Call&) { return sandbox::softError("Busy", "Later."); });
    openQuiz();
    EXPECT_EQ(topWindowName(), "message_popup");
    tap("button_ok");
    rest();

    sandbox::registerQuiz(server().registry());
    openQuiz();
    EXPECT_EQ(topWindowName(), "quiz_start");
    GamePopupManager::closeAll();
    rest();
    openQuiz();
    EXPECT_EQ(topWindowName(), "quiz_start");
    // The failed request and its repetition make two; the third opening adds none, since the
    // answer is already held.
    EXPECT_EQ(network().calls("quizGetInfo").size(), 2u);
}

// The quiz's prizes are an event of its own: its points finish the event's quests, and the start window leads
// to it.
TEST_F(Quiz, ItsPointsWinThePrizesOfItsOwnEventWhichTheStartWindowOpens) {
    login(Profile::Veteran);
    settle();
    openQuiz();
    ASSERT_TRUE(isShown("blue_labeled_button_134_inst0"));
    const PlayerQuestEntry* prize = player().questData->getQuest(24101);
    ASSERT_TRUE(prize);
    // The question below closes the gap: 10 for the right answer and a bonus of at least 20 bring
    // 120 to 150 or more.
    EXPECT_FALSE(prize->canFarm()) << "the veteran's 120 points are short of 150";

    tap("button_1");
    answer(0);
    // The same entry is read again, so the points must have updated the quest in place.
    EXPECT_TRUE(prize->canFarm());
    tap("button_continue");
    rest();
    tap("blue_labeled_button_134_inst0");
    rest();
    ASSERT_EQ(topWindowName(), "special_quest");
    auto* events = dynamic_cast<SpecialQuestEventPopupMediator*>(topWindow()->popupMediator());
    ASSERT_TRUE(events);
    EXPECT_EQ(events->selectQuest(), 4);
    expectModelMatchesFreshLogin();
}

// A reload from the error screen makes the offers again; the quiz must not keep the last login's.
TEST_F(Quiz, AfterAReloadTheQuizOpensOnTheNewLoginsOffer) {
    login(Profile::Veteran);
    settle();
    core().account->service().restart("uncaughtError");
    settle();
    // The pointers are compared, so an equal but outdated offer from the first login would not
    // pass.
    EXPECT_EQ(quiz().offer(),
              player().specialOffer->getSpecialOffer<PlayerSpecialOfferQuiz>(OfferType::valueOf("quiz")));
    openQuiz();
    EXPECT_EQ(topWindowName(), "quiz_start");
}

// The phone slept past the quiz's end, and the quiz is opened before its offer's timer has gone: the server
// no longer runs it. The player is told the quiz is over, and nothing is reported as an error.
TEST_F(Quiz, AQuizOpenedAfterItsEndIsToldGoneAndIsNoError) {
    // This schedule takes the place of the fixture's and ends the quiz 3600 seconds after
    // registration.
    server().content().addSplit(Json::parse(
        concat(R"({"specialOfferSchedule": [{"offer": )", QUIZ_OFFER, R"(, "from": 0, "to": 3600}]})")));
    login(Profile::Veteran);
    // The quiz's hour has ten minutes left.
    arrange([](sandbox::Call& call) { call.player.set("registrationTime", call.now - 3000); });
    settle();
    ASSERT_NE(quiz().offer(), nullptr);
    Scheduler::instance().skip(2 * 3600 * 1000);
    // Nothing settles between the skip and this call, so the offer is still present in the client
    // when the quiz is opened.
    quiz().action_quizNavigateTo({});
    settle();
    EXPECT_THAT(texts(), testing::Contains(HasSubstr("The quiz ended")));
}

// The question window stays open across the quiz's end, as the offer's end closes only the way in. An answer
// given then is told that the quiz is over, with no error screen, and the question waits as it was.
TEST_F(Quiz, AnAnswerGivenAfterTheQuizsEndIsToldGoneAndIsNoError) {
    server().content().addSplit(Json::parse(
        concat(R"({"specialOfferSchedule": [{"offer": )", QUIZ_OFFER, R"(, "from": 0, "to": 3600}]})")));
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.set("registrationTime", call.now - 3000); });
    settle();
    openQuiz();
    tap("button_1");
    rest();
    ASSERT_EQ(topWindowName(), "quiz_question");
    // Eleven minutes go past the ten that were left, and settling then lets the offer's timer
    // remove it.
    Scheduler::instance().skip(11 * 60 * 1000);
    settle();
    ASSERT_EQ(quiz().offer(), nullptr) << "the offer has gone with its end";
    // Counted after the purchase, so the comparison at the end shows that the refused answer
    // neither takes a ticket nor gives one back.
    const int before = tickets();
    answer(0);
    EXPECT_THAT(texts(), testing::Contains(HasSubstr("The quiz ended")));
    tap("button_ok");
    rest();
    EXPECT_EQ(topWindowName(), "quiz_question");
    EXPECT_FALSE(isShown("answer_panel"));
    EXPECT_TRUE(quiz().question());
    EXPECT_EQ(tickets(), before);
}

TEST_F(Quiz, WithoutItsOfferTheQuizOpensNothingAndAsksNothing) {
    server().content().addSplit(Json::parse(R"({"specialOfferSchedule": []})"));
    login(Profile::Veteran);
    settle();
    quiz().action_quizNavigateTo({});
    rest();
    EXPECT_EQ(topWindowName(), "");
    // Nor does its start window's key sell questions of a quiz that is not running.
    view().navigator->navigateTo(std::string(QuizWindowKeys::START));
    rest();
    EXPECT_EQ(topWindowName(), "");
    // The refusal is reported as an error, which the test takes and compares in full, so a further
    // error would fail it.
    EXPECT_THAT(takeErrors(), testing::ElementsAre("KeyNavigator:: window refused its data"));
    EXPECT_TRUE(network().calls("quizGetInfo").empty());
}

TEST(QuizRule, TheBonusStepsGoByTheirThresholdsAsNumbers) {
    // The keys are out of order on purpose: sorted as text they would run 10, 30, 5, and the step
    // of 5 seconds would come last.
    const QuizRule rule(Json::parse(R"({"timerBonus": {"30": {"quizPoints": 10}, "5": {"quizPoints": 50},
                                                       "10": {"quizPoints": 30}}})"));
    // A step holds while the age is below its threshold. At age 5 the first step is over, so the
    // bonus is 30 with 10 - 5 = 5 seconds left; at 30 no step remains and both values are 0.
    for (const auto& [age, bonus, left] :
         {std::tuple{0, 50, 5}, {5, 30, 5}, {10, 10, 20}, {29, 10, 1}, {30, 0, 0}}) {
        EXPECT_EQ(rule.getTimerBonus(age), bonus) << age;
        EXPECT_EQ(rule.getTimerTimeLeft(age), left) << age;
    }
}

TEST(QuizQuestion, LeftToRightMarksGoFromTheQuestionAndOneLeadingMarkFromAnAnswer) {
    // The three bytes are the UTF-8 form of U+200E, the invisible left-to-right mark.
    const std::string mark = "\xE2\x80\x8E";
    const QuizQuestionValueObject question(Json::object(
        {{"question", mark + "Who" + mark + "?"},
         {"answers", Json::array({Json::object({{"id", 4}, {"answerText", mark + "A" + mark}})})}}));
    EXPECT_EQ(question.text, "Who?");
    // Just the mark in front is dropped here; the one after the letter stays part of the answer.
    EXPECT_EQ(question.answers.at(0)->text, "A" + mark);
    // The lookup goes by the answer's id, not its place, and returns the object that the question
    // owns, or null for an unknown id.
    EXPECT_EQ(question.answerById(4), question.answers[0].get());
    EXPECT_FALSE(question.answerById(5));
}

} // namespace
} // namespace velmora::test
