// Feeds a logged-in client, while the quiz's offer runs, the answers of the quiz: the first byte chooses
// which, the quiz's points with the question that waits as "quizGetInfo" gives them, a new question as
// "quizGetNewQuestion" gives it, or the verdict on the waiting question's answer as "quizAnswer" gives it,
// with the quiz's window open on what the model holds. A question's texts are the server's, shown as markup.
// The rest, a JSON object, is laid over the sandbox's own answer, each member naming a call and what to
// change in its response. Before each input the sandbox's quiz is made ready for the reader, a question
// waiting or none, and fetched for real; a real answer follows, so that each input starts from the same
// quiz. The client may refuse an answer; it must never crash.

#include "features/quiz/model/quiz.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/content.h"
#include "sandbox/server.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr int QUIZ_OFFER = 180;

PlayerQuizData& quiz() {
    return *GameModel::player().quizData;
}

/// The quiz's window on what the model holds: the question that waits, else the start.
void showQuiz() {
    GamePopupManager::closeAll();
    quiz().action_quizNavigateTo({});
}

Ref<RPCCommandBase> info(PlayerDriver&) {
    const Ref<CommandQuizGetInfo> command = sendCommand<CommandQuizGetInfo>();
    command->onClientExecute(nullptr, [](RPCCommandBase& answered) {
        quiz().update(answered.body());
        showQuiz();
    });
    return command;
}

Ref<RPCCommandBase> newQuestion(PlayerDriver&) {
    const Ref<CommandQuizGetNewQuestion> command = sendCommand<CommandQuizGetNewQuestion>(false);
    command->onClientExecute(nullptr, [](RPCCommandBase&) { showQuiz(); });
    return command;
}

/// The waiting question's first answer; nothing is sent while the model holds no question.
Ref<RPCCommandBase> answer(PlayerDriver&) {
    const Ref<QuizQuestionValueObject> question = quiz().question();
    if (!question || question->answers.empty())
        return nullptr;
    return quiz().action_answer(*question->answers.front());
}

const AnswerReader READERS[] = {info, newQuestion, answer};
constexpr size_t INFO = 0;
constexpr size_t NEW_QUESTION = 1;
constexpr size_t ANSWER = 2;

/// The veteran with the quiz's offer running and tickets for every question that the run asks for.
PlayerDriver& inTheQuiz() {
    static PlayerDriver& client = []() -> PlayerDriver& {
        PlayerDriver& started = loggedIn([](PlayerDriver& driver) {
            driver.server().options().specialOffers = true;
            driver.server().content().addSplit(Json::parse(concat(
                R"({"specialOfferSchedule": [{"offer": )", QUIZ_OFFER, R"(, "from": 0, "to": 1209600}]})")));
        });
        started.arrange([](sandbox::Call& call) {
            call.player.objectAt("inventory")
                .objectAt("consumable")
                .set(PlayerQuizData::TICKET_ID, 1'000'000);
        });
        started.settle();
        return started;
    }();
    return client;
}

/// A new question needs none waiting, an answer a question: the sandbox's quiz is made so, and the model
/// and the window take it in.
void prepareFor(PlayerDriver& client, size_t reader) {
    client.onServer([reader](sandbox::Call& call) {
        Json state = call.player.objectAt("quiz");
        if (reader == NEW_QUESTION)
            state.remove("question");
        else if (reader == ANSWER && !state["question"].hasValue())
            state.set("question", Json::object({{"index", 0}, {"ctime", call.now}, {"multiplier", 1}}));
    });
    askBy(client, READERS[INFO]);
    digest(client);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = inTheQuiz();
    if (size == 0)
        return 0;
    prepareFor(client, data[0] % std::size(READERS));
    askOneWithAnswerOverlaid(client, READERS, data, size);
    return 0;
}
