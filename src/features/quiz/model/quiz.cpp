/*
 * Holds a player's quiz state and the commands that change it: the points, the waiting question,
 * and whether the server has been asked since login. An opening enters action_quizNavigateTo,
 * which first sends CommandQuizGetInfo, takes its answer through onInfo and then picks the window
 * by whether a question waits. CommandQuizGetNewQuestion puts a question in place, and a
 * successful CommandQuizAnswer takes it away. QuizRule turns a question's age into bonus points.
 * init must run at each login, or the next opening would go by the state of the former one.
 */
#include "features/quiz/model/quiz.h"

#include "base/game_timer.h"
#include "base/logger.h"
#include "base/strings.h"
#include "features/ratings/model/ratings.h"
#include "game/config/config_manager.h"
#include "game/config/locale.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/bundle_offers.h"
#include "game/offers/offer_library.h"
#include "game/offers/offer_manager.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/rpc/rpc_command_name.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr Logger logger("game.quiz::PlayerQuizData");

/// A request of the quiz ends with its offer. The question window outlives the offer, whose end closes only
/// the way in.
void endWithQuiz(RPCCommandBase& command) {
    endWithOffer(command, GameModel::player().quizData->offer(), "UI_QUIZ_GONE");
}

/// U+200E, which some question texts carry.
constexpr std::string_view LEFT_TO_RIGHT_MARK = "\xE2\x80\x8E";

// Removes the mark wherever it stands, while withoutLeadingMark drops one at the start and keeps
// those inside the text.
std::string withoutMarks(std::string text) {
    return replaceAll(text, std::string(LEFT_TO_RIGHT_MARK), "");
}

std::string withoutLeadingMark(std::string text) {
    // The mark is one character but three bytes in UTF-8, so the erase goes by its size.
    if (text.starts_with(LEFT_TO_RIGHT_MARK))
        text.erase(0, LEFT_TO_RIGHT_MARK.size());
    return text;
}

} // namespace

QuizAnswerValueObject::QuizAnswerValueObject(const Json& record)
    : text(withoutLeadingMark(record["answerText"].asString())),
      answerIcon(record["answerIcon"].asString()),
      id(record["id"].asInt()) {}

QuizQuestionValueObject::QuizQuestionValueObject(const Json& record)
    : text(withoutMarks(record["question"].asString())),
      questionIcon(record["questionIcon"].asString()),
      creationTime(record["ctime"].asInt64()),
      multiplier(record["multiplier"].asInt(1)),
      difficulty(record["difficulty"].asInt()) {
    for (const Json& answer : record["answers"].items())
        answers.push_back(make<QuizAnswerValueObject>(answer));
}

int QuizQuestionValueObject::age() const {
    return static_cast<int>(serverNow() - creationTime);
}

const QuizAnswerValueObject* QuizQuestionValueObject::answerById(int id) const {
    const QuizAnswerValueObject* found = nullptr;
    for (const Ref<QuizAnswerValueObject>& answer : answers)
        if (answer->id == id)
            found = answer.get();
    return found;
}

QuizRule::QuizRule(const Json& rule) {
    // The member keys are the thresholds as text. They are sorted as numbers because stepAt takes
    // the first match; as text, "100" would come before "30".
    for (const JsonMember& step : rule["timerBonus"].members())
        _steps.push_back({Json(step.key).asInt(), step.value["quizPoints"].asInt()});
    std::ranges::sort(_steps, {}, &Step::threshold);
}

// With steps of 5 points at 30 and 2 points at 60, ages up to 29 find the first, 30 to 59 the
// second, and from 60 on there is none. The comparison is strict, so a step is over at the very
// second of its threshold.
const QuizRule::Step* QuizRule::stepAt(int age) const {
    auto found = std::ranges::find_if(_steps, [age](const Step& step) { return step.threshold > age; });
    return found != _steps.end() ? &*found : nullptr;
}

int QuizRule::getTimerBonus(int age) const {
    const Step* step = stepAt(age);
    return step ? step->quizPoints : 0;
}

int QuizRule::getTimerTimeLeft(int age) const {
    const Step* step = stepAt(age);
    return step ? step->threshold - age : 0;
}

void PlayerQuizData::init() {
    _initialised = false;
    _asking = nullptr;
    _source.reset();
}

PlayerSpecialOfferQuiz* PlayerQuizData::offer() const {
    // Looked up each time: a new login or a refresh of the offers replaces their entries.
    return GameModel::player().specialOffer->getSpecialOffer<PlayerSpecialOfferQuiz>(
        OfferType::valueOf("quiz"));
}

// A missing "question" clears the one that was kept, and so leads the next opening to the start
// window.
void PlayerQuizData::update(const Json& data) {
    _points.setValue(data["points"].asInt());
    _question = data["question"].hasValue() ? make<QuizQuestionValueObject>(data["question"]) : nullptr;
}

void PlayerQuizData::updateQuestion(const Json& body) {
    _question = make<QuizQuestionValueObject>(body);
}

// A question must be waiting, as its age is read here. It is dropped when the command executes,
// not when it is sent, so a refused answer leaves it to be answered again.
Ref<CommandQuizAnswer> PlayerQuizData::action_answer(const QuizAnswerValueObject& answer) {
    const Ref<CommandQuizAnswer> command = sendCommand<CommandQuizAnswer>(_question->age(), answer.id);
    command->onClientExecute(this, [this] {
        _question = nullptr;
        // The answer has changed this player's place.
        core().ratings->setRatingInvalid(RatingType::QUIZ);
    });
    return command;
}

void PlayerQuizData::action_addPoints(int value) {
    if (value != 0)
        _points.setValue(_points.value() + value);
}

void PlayerQuizData::action_quizNavigateTo(const PopupStashEventParams& source) {
    if (!offer()) {
        logger.debug("no quiz offer runs");
        return;
    }
    _source = source;
    if (!_initialised) {
        if (!_asking) {
            // A request past the quiz's end fails as it is sent, and its listeners hear it at once.
            const Ref<CommandQuizGetInfo> asking = sendCommand<CommandQuizGetInfo>();
            // Stored before the listeners are added, because a refusal heard at once has to clear
            // it. Stored after them, it would stay set and keep later openings from asking again.
            _asking = asking;
            asking->onClientExecute(this, &PlayerQuizData::onInfo);
            asking->onRefused(this, [this] { _asking = nullptr; });
        }
        return;
    }
    // Emptied as it is read, so one request opens one window. When onInfo calls, `source` refers
    // into `_source` itself and is gone after this line, so `from` is used instead.
    const PopupStashEventParams from = *std::exchange(_source, std::nullopt);
    view().navigator->navigateTo(_question ? QuizWindowKeys::QUESTION : QuizWindowKeys::START, from);
}

void PlayerQuizData::onInfo(RPCCommandBase& command) {
    // Only an answer counts: after a failure the next opening asks again.
    _initialised = true;
    _asking = nullptr;
    // Both the flag above and the question must be in place before the navigation below: it would
    // otherwise wait for another answer, or choose the window by old data.
    update(command.body());
    if (_source)
        action_quizNavigateTo(*_source);
}

std::function<void(const Navigation&)> PlayerQuizData::getExecutor() {
    return [](const Navigation& request) {
        GameModel::player().quizData->action_quizNavigateTo(request.source);
    };
}

CommandQuizGetInfo::CommandQuizGetInfo() : RPCCommandBase(RpcCommandName::QUIZ_GET_INFO) {
    rpcRequest.writeParam("locale", core().config->locale().localeId());
    // The quiz may end while the player opens it, as while the phone sleeps.
    endWithQuiz(*this);
}

CommandQuizGetNewQuestion::CommandQuizGetNewQuestion(bool x10)
    : CostCommand(RpcCommandName::QUIZ_GET_NEW_QUESTION) {
    rpcRequest.writeParam("x10", x10);
    rpcRequest.writeParam("locale", core().config->locale().localeId());
    ResourceListData cost;
    cost.addInventoryItem(DataStorage::consumable().getById(PlayerQuizData::TICKET_ID), x10 ? 10 : 1);
    _cost = std::move(cost);
    endWithQuiz(*this);
}

void CommandQuizGetNewQuestion::clientExecute(Player& player) {
    // Stored before the base class does its part, because the start window's listener makes a
    // QuizQuestionPopupMediator, which takes the question from the model in its constructor.
    player.quizData->updateQuestion(body());
    CostCommand::clientExecute(player);
}

CommandQuizAnswer::CommandQuizAnswer(int age, int answerId) : CostCommand(RpcCommandName::QUIZ_ANSWER) {
    rpcRequest.writeParam("answerId", answerId);
    rpcRequest.writeParam("time", age);
    endWithQuiz(*this);
}

void CommandQuizAnswer::successHandler() {
    // Read first, so that whoever hears of the completion finds them.
    _reward.emplace(body()["reward"]);
    // An answer's id, not its position; the question window looks it up with answerById.
    _correctAnswer = body()["rightAnswer"].asInt();
    _isCorrect = body()["isAnswerRight"].asBool();
    CostCommand::successHandler();
}

} // namespace velmora
