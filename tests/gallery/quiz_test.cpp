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

/// Only the quiz's offer runs, for a player whom offers reach.
void runOnlyTheQuiz(sandbox::Server& server) {
    server.content().addSplit(
        Json::parse(R"({"specialOfferSchedule": [{"offer": 170, "from": 0, "to": 2000000000}]})"));
}

GALLERY(quiz, start) {
    runOnlyTheQuiz(server());
    arrange([](sandbox::Call& call) { call.player.set("specialOffersScheduled", true); });
    view().navigator->navigateTo(PlayerQuizData::EXECUTOR_KEY, {});
}

GALLERY(quiz, question) {
    runOnlyTheQuiz(server());
    arrange([](sandbox::Call& call) { call.player.set("specialOffersScheduled", true); });
    view().navigator->navigateTo(PlayerQuizData::EXECUTOR_KEY, {});
    rest();
    tap("button_10");
    rest();
    tap("answer$1/button_answer");
}

GALLERY(quiz, result) {
    // Once the rewards have flown to their panels.
    showTimeMs = 4000;
    runOnlyTheQuiz(server());
    arrange([](sandbox::Call& call) { call.player.set("specialOffersScheduled", true); });
    view().navigator->navigateTo(PlayerQuizData::EXECUTOR_KEY, {});
    rest();
    tap("button_1");
    rest();
    tap("answer$0/button_answer");
    tap("button_confirm");
}

} // namespace
} // namespace velmora::test
