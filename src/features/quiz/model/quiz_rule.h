#pragma once

#include "base/json.h"

#include <vector>

namespace velmora {

/// The rule "quiz": bonus points while a question is younger than each of its thresholds.
class QuizRule {
public:
    explicit QuizRule(const Json& rule);

    /// The points of the first step whose threshold is above the age; 0 when none is.
    int getTimerBonus(int age) const;
    /// Seconds until that step ends; 0 when there is none.
    int getTimerTimeLeft(int age) const;

private:
    struct Step {
        int threshold;
        int quizPoints;
    };

    const Step* stepAt(int age) const;

    /// By threshold, ascending.
    std::vector<Step> _steps;
};

} // namespace velmora
