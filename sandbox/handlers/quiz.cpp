/*
 * Runs a quiz in which a player pays tickets for a question and earns goods and points by
 * answering it. One question waits at a time: quizGetNewQuestion charges for it and stores it in
 * the player's "quiz", quizGetInfo shows it again, and quizAnswer pays out and clears it, which
 * lets the next one be asked. Each of these calls is refused unless the "quiz" offer runs. The
 * points stay in the same record, where quizPoints reads them for other features such as the
 * quests.
 */
#include "sandbox/quiz.h"

#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/registry.h"

#include <algorithm>
#include <array>

// A player's "quiz" holds "points", "asked" (how many questions they have had) and, while one waits for its
// answer, "question": "index" into the questions below, "ctime" and "multiplier". The questions live here and
// not in the static data, which the client reads, so that their answers stay the server's.

namespace velmora::sandbox {

namespace {

// An id among the consumables, shared by the price of a question and the veteran's stock.
constexpr int TICKET_ID = 59;

struct Question {
    const char* text;
    std::array<const char*, 4> answers;
    /// Index into `answers`.
    int right;
    // Scales the points: a right answer earns 10 for each step of it, before bonus and multiplier.
    int difficulty;
};

// A waiting question is stored by its index alone, so reordering these rows changes which question
// it means, and removing some can leave its index past the end.
constexpr Question QUESTIONS[] = {
    {"Which currency does the bank sell?", {"Gems", "Gold", "Soul Coins", "Arena Coins"}, 0, 1},
    {"How many heroes does a battle team hold?", {"Three", "Four", "Five", "Six"}, 2, 1},
    {"What does a hero need to gain a star?", {"Gear", "Soul stones", "Gold only", "Runes"}, 1, 1},
    {"Where are Tower Coins earned?",
     {"In the tower", "In the arena", "In the campaign", "In the mail"},
     0,
     1},
    {"What does the merchant's refresh cost?", {"Gold", "Gems", "Energy", "Nothing"}, 1, 2},
    {"What does a skin of a hero raise?", {"Its level", "One of its stats", "Its stars", "Its colour"}, 1, 2},
    {"How many gear slots does a hero have?", {"Four", "Five", "Six", "Eight"}, 2, 1},
    {"Which shop takes Soul Coins?", {"The Soul Shop", "The merchant", "The goblin", "The cinema"}, 0, 2},
    {"What do the expeditions of the airship take?", {"Titans", "Five heroes", "A clan", "Gems"}, 1, 2},
    {"What spends energy?", {"Missions", "The arena", "The mail", "The chat"}, 0, 1},
    {"Who fights in the clan dungeon's titan floors?", {"Heroes", "Titans", "Both", "Nobody"}, 1, 3},
    {"What does the arena rank?", {"Gold", "Places", "Energy", "Skins"}, 1, 2},
    {"What brings a hero to a new colour?", {"Its full gear", "A skin", "A rune", "A title"}, 0, 2},
    {"Which coin does the clan shop take?", {"Clan Coins", "Tower Coins", "Soul Coins", "Skin stones"}, 0, 2},
    {"What does a raid ticket do?",
     {"Skips a won mission", "Opens a chest", "Buys a skin", "Refills energy"},
     0,
     3},
    {"Where does a temporary merchant appear?",
     {"After a won mission", "In the mail", "In the arena", "At login only"},
     0,
     3},
    {"What raises a player's VIP level?", {"VIP points", "Missions", "Arena wins", "Skins"}, 0, 1},
    {"What does the daily bonus give?", {"A reward a day", "A new hero", "A skin", "A title"}, 0, 1},
    {"What keeps the tower's heroes hurt between floors?",
     {"Their health carries on", "Nothing", "The clan", "Gems"},
     0,
     3},
    {"How many answers does a quiz question have?", {"Two", "Three", "Four", "Five"}, 2, 1},
};
constexpr int QUESTION_COUNT = static_cast<int>(std::size(QUESTIONS));

// Changes made through the result land in the player's own record, so callers do not store it
// back.
Json stateOf(Call& call) {
    return call.player.objectAt("quiz");
}

// A question still waiting when the offer ends stays in the record, but can be neither seen nor
// answered until the offer runs again.
void requireQuiz(const Call& call) {
    require(offerTypeRunning(call, "quiz"), "NotAvailable", "no quiz runs");
}

/// The answers' ids are their places, counted from 1.
Json questionRecord(const Json& pending) {
    const Question& question = QUESTIONS[pending["index"].asInt()];
    Json answers = Json::array();
    for (size_t n = 0; n < question.answers.size(); ++n)
        answers.push(Json::object({{"id", static_cast<int>(n) + 1}, {"answerText", question.answers[n]}}));
    // The place of the right answer is left out; the client learns it from quizAnswer.
    return Json::object({{"id", pending["index"].asInt() + 1},
                         {"question", question.text},
                         {"answers", answers},
                         {"ctime", pending["ctime"].asInt64()},
                         {"multiplier", pending["multiplier"].asInt()},
                         {"difficulty", question.difficulty}});
}

/// The bonus points of the rule's first step whose threshold is above the age.
int timerBonus(const Call& call, int64_t age) {
    // The steps may come in any order, as the lowest threshold above the age is kept. With steps
    // at 10 and 30, an age of 9 takes the first, 10 already takes the second, and 30 earns no
    // bonus.
    int64_t threshold = INT64_MAX;
    int points = 0;
    for (const JsonMember& step : call.lib()["rule"]["quiz"]["timerBonus"].members()) {
        const int64_t limit = Json(step.key).asInt64();
        if (limit > age && limit < threshold) {
            threshold = limit;
            points = step.value["quizPoints"].asInt();
        }
    }
    return points;
}

Json quizGetInfo(Call& call) {
    requireQuiz(call);
    Json state = stateOf(call);
    Json info = Json::object({{"points", state["points"].asInt()}});
    // The question keeps its first "ctime", so fetching it again does not restart its age.
    if (state["question"].hasValue())
        info.set("question", questionRecord(state["question"]));
    return info;
}

/// The questions come in turn, so that asking draws nothing from the sandbox's dice, which the battles share.
Json quizGetNewQuestion(Call& call) {
    requireQuiz(call);
    Json state = stateOf(call);
    // Checked before the charge, so a refused call costs no ticket.
    require(!state["question"].hasValue(), "InvalidState", "a question waits for its answer");
    const bool x10 = call.flagArg("x10");
    // Ten tickets buy one question worth ten times as much, not ten questions.
    charge(call, resource("consumable", TICKET_ID, x10 ? 10 : 1));
    const int asked = state["asked"].asInt();
    state.set("asked", asked + 1);
    // The index comes from the count before this question and wraps round: with 20 questions, a
    // player who has had 20 gets index 0 again.
    state.set(
        "question",
        Json::object({{"index", asked % QUESTION_COUNT}, {"ctime", call.now}, {"multiplier", x10 ? 10 : 1}}));
    return questionRecord(state["question"]);
}

/// The age is the server's own; a client that counts longer only gives up bonus.
Json quizAnswer(Call& call) {
    requireQuiz(call);
    Json state = stateOf(call);
    const Json pending = state["question"];
    require(pending.hasValue(), "InvalidState", "no question waits");
    const Question& question = QUESTIONS[pending["index"].asInt()];
    const int answerId = call.intArg("answerId");
    // A refused id changes nothing, and the question goes on waiting.
    require(answerId >= 1 && answerId <= static_cast<int>(question.answers.size()), "InvalidArgument",
            "no such answer");
    const int64_t age = std::max(call.now - pending["ctime"].asInt64(), call.arg("time").asInt64());
    const int multiplier = pending["multiplier"].asInt();
    // Ids count from 1 and `right` from 0, so a `right` of 2 is matched by id 3.
    const bool right = answerId == question.right + 1;
    // The multiplier covers the bonus too: at difficulty 3 with a bonus of 5, a tenfold question
    // gives 10 * (30 + 5) = 350 points, or 20 for a wrong answer.
    const int points = multiplier * (right ? 10 * question.difficulty + timerBonus(call, age) : 2);
    const Json goods = Json::object({{"gold", multiplier * (right ? 1000 : 200)},
                                     {"consumable", Json::object({{"1", multiplier * (right ? 3 : 1)}})}});
    grant(call, goods);
    state.set("points", state["points"].asInt() + points);
    // A wrong answer uses the question up as well, and a repeated call finds nothing to pay for.
    state.remove("question");
    // The points are added to a copy after the grant, since they live in the quiz record and are
    // not goods to be granted.
    Json reward = goods.clone();
    reward.set("quizPoints", points);
    return Json::object({{"reward", reward}, {"rightAnswer", question.right + 1}, {"isAnswerRight", right}});
}

/// The veteran has a few tickets and some points.
void giveVeteranTickets(Call& call, Profile profile) {
    if (profile != Profile::Veteran)
        return;
    setOwned(call, "consumable", TICKET_ID, 25);
    stateOf(call).set("points", 120);
}

} // namespace

int quizPoints(const Json& user) {
    return user["quiz"]["points"].asInt();
}

void registerQuiz(Registry& registry) {
    registry.profile(giveVeteranTickets);
    registry.on("quizGetInfo", quizGetInfo);
    registry.on("quizGetNewQuestion", quizGetNewQuestion);
    registry.on("quizAnswer", quizAnswer);
}

} // namespace velmora::sandbox
