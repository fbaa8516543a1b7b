#pragma once

#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class CommandQuizAnswer;
class CommandQuizGetNewQuestion;
class InventoryItem;
class InventoryItemCountProxy;
class QuizAnswerValueObject;
class QuizQuestionValueObject;

/// The quiz's points and tickets, and a question for one ticket or for ten.
class QuizStartPopupMediator : public PopupMediator {
public:
    Signal<> signal_update;

    QuizStartPopupMediator();

    Ref<PopupBase> createPopup() override;
    void dispose() override;

    const Ref<InventoryItem>& item_ticket() const { return _ticket; }
    const Ref<InventoryItem>& item_points() const { return _points; }
    /// Whether the player has the quest event of the quiz's rewards.
    bool hasRatingRewards() const;

    void action_getQuestion_1() { getQuestion(false); }
    void action_getQuestion_10() { getQuestion(true); }
    void navigate_rating();
    void navigate_event();

private:
    void getQuestion(bool x10);
    void onTickets();
    void onPoints(int points);

    /// Of the offer at the opening, which may end while the window is open: 0 for none.
    int _questEvent = 0;
    Ref<InventoryItemCountProxy> _ticketCounter;
    Ref<InventoryItem> _ticket;
    Ref<InventoryItem> _points;
    Ref<CommandQuizGetNewQuestion> _asking;
};

/// The waiting question, its answer and what the answer earned.
class QuizQuestionPopupMediator : public PopupMediator {
public:
    /// The answer's command, once it has given its reward.
    Signal<CommandQuizAnswer&> signal_rewardReceived;

    QuizQuestionPopupMediator();

    Ref<PopupBase> createPopup() override;

    const QuizQuestionValueObject& question() const { return *_question; }
    /// The bonus still to be had and for how long; empty once it has run out.
    std::string timerString() const;

    void action_select(const QuizAnswerValueObject& answer);
    void action_continue();

private:
    Ref<QuizQuestionValueObject> _question;
    Ref<CommandQuizAnswer> _answering;
};

/// The window keys that the quiz's navigation opens.
void registerQuizWindows(KeyNavigator& keys);

} // namespace velmora
