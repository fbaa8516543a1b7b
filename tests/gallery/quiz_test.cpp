/*
 * Takes the quiz's windows one by one: each scene schedules the quiz's offer, navigates to the
 * quiz by its key and, where the scene lies deeper, taps on from there. Arranging comes first, so
 * that navigation starts from a player whom offers already reach. A rest() stands between
 * navigating and the first tap.
 */
#include "base/strings.h"
#include "features/quiz/model/quiz.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "sandbox/call.h"
#include "sandbox/server.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

/// Only the quiz's offer runs; the change, to arrange, lets offers reach the player.
sandbox::Registry::Hook runOnlyTheQuiz(sandbox::Server& server) {
    // Runs at once, before arrange() gets the returned hook, so the content is in place by the
    // time the player is changed.
    server.content().addSplit(
        Json::parse(R"({"specialOfferSchedule": [{"offer": 180, "from": 0, "to": 2000000000}]})"));
    return [](sandbox::Call& call) { call.player.set("specialOffersScheduled", true); };
}

ARRANGED_GALLERY(quiz, start) {
    arrange(runOnlyTheQuiz(server()));
    view().navigator->navigateTo(PlayerQuizData::EXECUTOR_KEY, {});
}

ARRANGED_GALLERY(quiz, question) {
    arrange(runOnlyTheQuiz(server()));
    view().navigator->navigateTo(PlayerQuizData::EXECUTOR_KEY, {});
    rest();
    tap("button_10");
    rest();
    tap("answer$1/button_answer");
}

ARRANGED_GALLERY(quiz, result) {
    // Once the rewards have flown to their panels.
    showTimeMs = 4000;
    arrange(runOnlyTheQuiz(server()));
    view().navigator->navigateTo(PlayerQuizData::EXECUTOR_KEY, {});
    rest();
    tap("button_1");
    rest();
    tap("answer$0/button_answer");
    // Goes one step past the question scene, which stops with an answer picked but not confirmed.
    tap("button_confirm");
}

ARRANGED_GALLERY(quiz, rating) {
    arrange(runOnlyTheQuiz(server()));
    view().navigator->navigateTo(PlayerQuizData::EXECUTOR_KEY, {});
    rest();
    tap("boring_buttonClip_inst0");
}

ARRANGED_GALLERY(quiz, rating_longest_names) {
    // Taken outside the lambda so that the content is added once, however often the hook runs; the
    // lambda keeps its own copy.
    const sandbox::Registry::Hook quiz = runOnlyTheQuiz(server());
    arrange([quiz](sandbox::Call& call) {
        quiz(call);
        longestNames(call);
    });
    view().navigator->navigateTo(PlayerQuizData::EXECUTOR_KEY, {});
    rest();
    tap("boring_buttonClip_inst0");
}

ARRANGED_GALLERY(quiz, prizes) {
    arrange(runOnlyTheQuiz(server()));
    view().navigator->navigateTo(PlayerQuizData::EXECUTOR_KEY, {});
    rest();
    tap("blue_labeled_button_134_inst0");
}

} // namespace
} // namespace velmora::test
