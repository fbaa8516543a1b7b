#pragma once

#include "base/property.h"
#include "features/quiz/model/quiz_rule.h"
#include "game/server/cost_command.h"
#include "game/server/stash_params.h"

#include <functional>

#include <optional>

namespace velmora {

class PlayerSpecialOfferQuiz;
struct Navigation;

/// One answer of a question, as the server sends it: "answerText", "answerIcon", "id".
class QuizAnswerValueObject : public Object {
public:
    explicit QuizAnswerValueObject(const Json& record);

    std::string text;
    std::string answerIcon;
    int id = 0;
};

/// A question that waits for an answer, from the server's record.
class QuizQuestionValueObject : public Object {
public:
    explicit QuizQuestionValueObject(const Json& record);

    std::string text;
    std::string questionIcon;
    std::vector<Ref<QuizAnswerValueObject>> answers;
    /// Server seconds.
    int64_t creationTime = 0;
    int multiplier = 1;
    int difficulty = 0;

    /// Whole seconds since the server made it.
    int age() const;
    /// Null for an id that it does not list; the last of several.
    const QuizAnswerValueObject* answerById(int id) const;
};

/// The window keys of the quiz's two windows; the quiz's own navigation opens them.
struct QuizWindowKeys {
    static constexpr const char* START = "quizStartPopup";
    static constexpr const char* QUESTION = "quizQuestionPopup";
};

class CommandQuizAnswer;
class CommandQuizGetInfo;

/// The quiz of a running "quiz" offer: `player.quizData`.
class PlayerQuizData : public Object {
public:
    static constexpr const char* EXECUTOR_KEY = "quiz_popup";
    /// A question costs tickets of this consumable, whatever the offer counts.
    static constexpr int TICKET_ID = 59;

    /// Run at every login.
    void init();

    const IntProperty& property_points() const { return _points; }
    /// Null while none waits.
    const Ref<QuizQuestionValueObject>& question() const { return _question; }
    /// Null while no quiz offer runs.
    PlayerSpecialOfferQuiz* offer() const;

    /// From "quizGetInfo": the points and the waiting question, if any.
    void update(const Json& data);
    void updateQuestion(const Json& body);
    /// Answers the waiting question.
    Ref<CommandQuizAnswer> action_answer(const QuizAnswerValueObject& answer);
    void action_addPoints(int value);
    /// Opens the question that waits, else the start window; the first time after a login asks the server.
    void action_quizNavigateTo(const PopupStashEventParams& source);
    static std::function<void(const Navigation&)> getExecutor();

private:
    void onInfo(RPCCommandBase& command);

    bool _initialised = false;
    IntProperty _points;
    Ref<QuizQuestionValueObject> _question;
    /// The source of the opening that waits for "quizGetInfo".
    std::optional<PopupStashEventParams> _source;
    Ref<CommandQuizGetInfo> _asking;
};

class CommandQuizGetInfo : public RPCCommandBase {
public:
    CommandQuizGetInfo();
};

/// Costs one ticket, or ten with `x10`; the answer is the new question.
class CommandQuizGetNewQuestion : public CostCommand {
public:
    explicit CommandQuizGetNewQuestion(bool x10);

    void clientExecute(Player& player) override;
};

class CommandQuizAnswer : public CostCommand {
public:
    /// `age` in whole seconds.
    CommandQuizAnswer(int age, int answerId);

    int correctAnswer() const { return _correctAnswer; }
    bool isCorrect() const { return _isCorrect; }

    void successHandler() override;

private:
    int _correctAnswer = 0;
    bool _isCorrect = false;
};

} // namespace velmora
