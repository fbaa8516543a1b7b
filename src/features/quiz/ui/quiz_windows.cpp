/*
 * Builds the quiz's windows: a start window that sells questions for tickets, a question window
 * that takes an answer and shows its result in place, and the quiz's rating. The first two pair a
 * popup, which fills clips and forwards clicks, with a mediator, which sends commands and signals
 * changes back. A bought question closes the start window and opens the question window;
 * continuing after the result goes back through PlayerQuizData::action_quizNavigateTo. The
 * mediators share the player's quizData, but the question window keeps its own reference to the
 * question, because the model lets it go on success. registerQuizWindows ties the window keys to
 * these mediators.
 */
#include "features/quiz/ui/quiz_windows.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/scheduler.h"
#include "base/translate.h"
#include "features/quests/model/player_quests.h"
#include "features/quiz/model/quiz.h"
#include "features/ratings/model/ratings.h"
#include "features/ratings/ui/rating_popup.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/rule_storage.h"
#include "game/offers/bundle_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/text/markup.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/tabs.h"

namespace velmora {

namespace {

using Translate::translate;
using Translate::translateArgs;

std::string white(std::string_view text) {
    return ColorUtils::addWhiteAndDefault(text);
}

class QuizStartPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_label_header{this, "tf_label_header"};
    Child<ClipLabel> tf_label_footer{this, "tf_label_footer"};
    Child<ClipLabel> tf_label_tickets{this, "tf_label_tickets"};
    Child<ClipLabel> tf_label_points{this, "tf_label_points"};
    Child<ClipLabel> tf_select_quiestion{this, "tf_select_quiestion"};
    Child<InventoryItemRenderer> reward_item_1{this, "reward_item_1"};
    Child<InventoryItemRenderer> reward_item_2{this, "reward_item_2"};
    Child<ClipButtonLabeled> button_1{this, "button_1"};
    Child<ClipButtonLabeled> button_10{this, "button_10"};
    Child<ClipButtonLabeled> blue_labeled_button_134_inst0{this, "blue_labeled_button_134_inst0"};
    Child<ClipButtonLabeled> boring_buttonClip_inst0{this, "boring_buttonClip_inst0"};
};

class QuizStartPopup : public AssetPopup<QuizStartPopupClip, QuizStartPopupMediator> {
public:
    explicit QuizStartPopup(QuizStartPopupMediator* owner)
        : AssetPopup(owner, "quiz_popup.rsx", "quiz_start_popup", "quiz_start") {}

private:
    void build() override {
        using M = QuizStartPopupMediator;
        clip->tf_label_header->setText(translate("UI_QUIZ_START_POPUP_TF_LABEL_HEADER"));
        clip->tf_label_footer->setText(translate("UI_QUIZ_START_POPUP_TF_LABEL_FOOTER"));
        clip->tf_label_tickets->setText(translate("UI_QUIZ_START_POPUP_TF_LABEL_TICKETS"));
        clip->tf_label_points->setText(translate("UI_QUIZ_START_POPUP_TF_LABEL_POINTS"));
        clip->tf_select_quiestion->setText(translate("UI_QUIZ_START_POPUP_TF_SELECT_QUIESTION"));
        clip->button_1->initialize(translateArgs("UI_QUIZ_START_POPUP_BUTTON_LABEL", 1),
                                   {mediator, &M::action_getQuestion_1});
        clip->button_10->initialize(translateArgs("UI_QUIZ_START_POPUP_BUTTON_LABEL", 10),
                                    {mediator, &M::action_getQuestion_10});
        clip->blue_labeled_button_134_inst0->initialize(translate("UI_QUIZ_START_POPUP_TF_LABEL_REWARD"),
                                                        {mediator, &M::navigate_event});
        // Decided once, as the window is built. The event may end while the window is open, so
        // navigate_event checks again.
        clip->blue_labeled_button_134_inst0->graphics()->setVisible(mediator->hasRatingRewards());
        clip->boring_buttonClip_inst0->initialize(translate("UI_QUIZ_START_POPUP_TF_LABEL_RATING"),
                                                  {mediator, &M::navigate_rating});
        // The signal reports later changes only, so the first amounts are shown by the direct
        // call.
        mediator->signal_update.add(this, &QuizStartPopup::showItems);
        showItems();
    }

    void showItems() {
        clip->reward_item_1->setData(mediator->item_points());
        clip->reward_item_2->setData(mediator->item_ticket());
    }
};

class QuizQuestionClip : public GuiClipNestedContainer {
public:
    // Declared before the layout, whose initialiser uses it: members are built in the order of
    // their declaration.
    Child<SpecialClipLabel> tf_question{this, "tf_question"};
    // A question of one line stands in the middle of the room of three, as a longer one does.
    Child<ClipLayout> layout_question{this, "layout_question",
                                      ClipLayout::verticalMiddleCenter(0, tf_question)};

    void setData(const QuizQuestionValueObject& question) {
        tf_question->setText(question.text);
        tf_question->setHeight(UNSET);
    }
};

/// One answer: a button that marks itself when chosen, and then shows whether it was right.
class QuizQuestionPopupAnswerClip : public GuiClipNestedContainer {
public:
    static constexpr const char* STATE_CORRECT = "STATE_CORRECT";
    static constexpr const char* STATE_INCORRECT = "STATE_INCORRECT";

    Signal<QuizQuestionPopupAnswerClip&> signal_click;

    Child<ClipButtonLabeled> button_answer{this, "button_answer"};
    Child<ClipSprite> selection{this, "selection"};
    Child<ClipSprite> mark_correct{this, "mark_correct"};
    Child<ClipSprite> mark_incorrect{this, "mark_incorrect"};

    void setData(const Ref<QuizAnswerValueObject>& answer) {
        _data = answer;
        graphics()->setVisible(answer);
        if (!answer)
            return;
        button_answer->initialize(answer->text, {this, [this] { signal_click.dispatch(*this); }});
        for (ClipSprite* overlay : {selection.get(), mark_correct.get(), mark_incorrect.get()}) {
            // The overlays take no touches, which leaves the clicks to the button.
            overlay->graphics()->setTouchable(false);
            overlay->graphics()->setVisible(false);
        }
    }
    const QuizAnswerValueObject* data() const { return _data.get(); }

    bool selected() const { return _selected; }
    void setSelected(bool value) {
        _selected = value;
        selection->graphics()->setVisible(value);
    }
    void setState(std::string_view state) {
        mark_correct->graphics()->setVisible(state == STATE_CORRECT);
        mark_incorrect->graphics()->setVisible(state == STATE_INCORRECT);
    }

private:
    Ref<QuizAnswerValueObject> _data;
    bool _selected = false;
};

class QuizAnswerPanelClip : public GuiClipNestedContainer {
public:
    Child<SpecialClipLabel> tf_answer_info{this, "tf_answer_info"};
    Child<SpecialClipLabel> tf_answer_reward{this, "tf_answer_reward"};
    Child<ClipLayout> layout_answer{this, "layout_answer",
                                    ClipLayout::verticalMiddleCenter(14, tf_answer_info, tf_answer_reward)};
    Children<InventoryItemRenderer> items{this, "items"};
    // The prizes shown, which are fewer than the tiles, stand in the middle of the band.
    Child<ClipLayout> layout_items{this, "layout_items", ClipLayout::horizontalMiddleCentered(12, items)};
    Child<ClipButtonLabeled> button_continue{this, "button_continue"};

    /// Each text takes the height of its own lines.
    void fitTexts() {
        for (SpecialClipLabel* label : {tf_answer_info.get(), tf_answer_reward.get()})
            label->setHeight(UNSET);
    }
};

class QuizTimeClip : public GuiClipNestedContainer {
public:
    Child<SpecialClipLabel> tf_timed_points{this, "tf_timed_points"};
};

class QuizQuestionPopupClip : public PopupClipBase {
public:
    Child<QuizQuestionClip> question{this, "question"};
    Children<QuizQuestionPopupAnswerClip> answer{this, "answer"};
    Child<ClipButtonLabeled> button_confirm{this, "button_confirm"};
    Child<QuizTimeClip> layout_time{this, "layout_time"};
    Child<ClipSprite> answer_bg{this, "answer_bg"};
    Child<QuizAnswerPanelClip> answer_panel{this, "answer_panel"};
    Child<GuiAnimation> blessing_anim{this, "blessing_anim"};
};

// Goes through two stages in one window: choosing, with the countdown running, then the result,
// which showResult puts up when the mediator signals that the answer has executed. There is no way
// back to choosing; the next question gets a new window.
class QuizQuestionPopup : public AssetPopup<QuizQuestionPopupClip, QuizQuestionPopupMediator> {
public:
    static constexpr int ANIMATION_DELAY_MS = 200;

    explicit QuizQuestionPopup(QuizQuestionPopupMediator* owner)
        : AssetPopup(owner, "quiz_popup.rsx", "quiz_question_popup", "quiz_question") {}

    void dispose() override {
        // The timer outlives the window. A window closed before its answer still has countDown
        // registered, and the next tick would call a popup that is gone.
        GameTimer::instance().oneSecTimer.removeAll(this);
        AssetPopup::dispose();
    }

private:
    void build() override {
        const QuizQuestionValueObject& question = mediator->question();
        clip->question->setData(question);
        clip->answer_bg->graphics()->setVisible(false);
        clip->answer_panel->graphics()->setVisible(false);
        for (size_t n = 0; n < clip->answer.size(); ++n) {
            QuizQuestionPopupAnswerClip& slot = *clip->answer[n];
            // The slots are fixed by the asset, the answers by the server. With four slots and
            // three answers, n = 3 gets null and that slot hides.
            slot.setData(n < question.answers.size() ? question.answers[n] : nullptr);
            slot.signal_click.add(this, &QuizQuestionPopup::select);
        }
        clip->answer_panel->button_continue->initialize(
            translate("UI_QUIZ_QUESTION_POPUP_BUTTON_CONTINUE"),
            {mediator, &QuizQuestionPopupMediator::action_continue});
        clip->button_confirm->initialize(translate("UI_QUIZ_QUESTION_POPUP_BUTTON_CONFIRM"),
                                         {this, &QuizQuestionPopup::confirm});
        clip->button_confirm->graphics()->setVisible(false);
        mediator->signal_rewardReceived.add(this, &QuizQuestionPopup::showResult);
        GameTimer::instance().oneSecTimer.add(this, &QuizQuestionPopup::countDown);
        // The first tick may be up to a second away, so the text is filled now.
        countDown();
        clip->blessing_anim->stop();
        clip->blessing_anim->graphics()->setVisible(false);
    }

    void countDown() {
        const std::string text = mediator->timerString();
        // An empty text means that no bonus is left, and the whole box goes instead of showing
        // zero points.
        clip->layout_time->graphics()->setVisible(!text.empty());
        if (!text.empty())
            clip->layout_time->tf_timed_points->setText(text);
    }

    void select(QuizQuestionPopupAnswerClip& chosen) {
        for (const Ref<QuizQuestionPopupAnswerClip>& slot : clip->answer)
            slot->setSelected(slot.get() == &chosen);
        _selected = chosen.data();
        clip->button_confirm->graphics()->setVisible(true);
    }

    void confirm() {
        for (const Ref<QuizQuestionPopupAnswerClip>& slot : clip->answer)
            if (slot->selected() && slot->data())
                return mediator->action_select(*slot->data());
    }

    void showResult(CommandQuizAnswer& command) {
        clip->answer_panel->graphics()->setVisible(true);
        clip->answer_bg->graphics()->setVisible(true);
        // A copy, since the delayed flight of the rewards reads it after this call has ended.
        _reward = *command.reward();
        showReward();
        const QuizQuestionValueObject& question = mediator->question();
        // Null when the question does not list the id; the text for a wrong answer then shows "?"
        // in its place.
        const QuizAnswerValueObject* right = question.answerById(command.correctAnswer());
        const std::string chosen = white(_selected ? _selected->text : std::string());
        if (command.isCorrect()) {
            clip->answer_panel->tf_answer_info->setText(
                translateArgs("UI_QUIZ_QUESTION_POPUP_CORRECT", chosen));
            clip->blessing_anim->graphics()->setVisible(true);
            clip->blessing_anim->graphics()->setTouchable(false);
            clip->blessing_anim->playOnceAndHide();
        } else {
            clip->answer_panel->tf_answer_info->setText(translateArgs(
                "UI_QUIZ_QUESTION_POPUP_INCORRECT", chosen, white(right ? right->text : std::string("?"))));
        }
        clip->answer_panel->fitTexts();
        clip->layout_time->graphics()->setVisible(false);
        // Hiding the box is not enough: while a bonus is left, the next tick of countDown would
        // show it again.
        GameTimer::instance().oneSecTimer.removeAll(this);
        clip->button_confirm->graphics()->setVisible(false);
        for (const Ref<QuizQuestionPopupAnswerClip>& slot : clip->answer) {
            // Without this a later click would reach select, which brings the confirm button back.
            slot->graphics()->setTouchable(false);
            // With right id 3 and chosen id 1, the slot of id 3 gets the correct mark, that of id
            // 1 the incorrect one, and the others none. After a right answer only the first branch
            // marks a slot.
            if (slot->data() && slot->data()->id == command.correctAnswer())
                slot->setState(QuizQuestionPopupAnswerClip::STATE_CORRECT);
            else if (!command.isCorrect() && slot->selected())
                slot->setState(QuizQuestionPopupAnswerClip::STATE_INCORRECT);
        }
    }

    void showReward() {
        const InventoryItemList shown = _reward.outputDisplay();
        showItemsInTiles(clip->answer_panel->items, shown);
        int amount = 0;
        // Pseudo items are passed over, and the last of the others gives the amount: with a pseudo
        // item of 20 and another item of 3 the text gets 3, and with pseudo items alone it gets 0.
        for (const Ref<InventoryItem>& item : shown)
            if (item->item()->type != InventoryItemType::PSEUDO)
                amount = item->amount();
        clip->answer_panel->tf_answer_reward->setText(translateArgs("UI_QUIZ_QUESTION_POPUP_REWARD",
                                                                    white(std::to_string(_reward.quizPoints)),
                                                                    white(std::to_string(amount))));
        _rewardAnimations = make<RewardAnimations>();
        _rewardAnimations->showAndLockPanels(_reward);
        // The list is captured by value, because the local one is gone when the delay of 200 ms is
        // over. The reward is read from the member.
        flyRewardsLater(ANIMATION_DELAY_MS,
                        {this, [this, shown] {
                             auto& tiles = clip->answer_panel->items;
                             for (size_t n = 0; n < std::min(tiles.size(), shown.size()); ++n)
                                 _rewardAnimations->animItem(*tiles[n]->graphics(), *shown[n], _reward);
                         }});
    }

    // Points at an answer that its slot holds through a Ref, so it stays valid while the slot
    // keeps that answer.
    const QuizAnswerValueObject* _selected = nullptr;
    RewardData _reward;
};

class QuizRatingPopupClip : public PopupClipBase {
public:
    Child<GuiClipContainer> user_content{this, "user_content"};
};

/// The quiz's player rating, in a window of its own; it has no mediator.
class QuizRatingPopup : public AsyncPopupBase {
public:
    QuizRatingPopup() : AsyncPopupBase("quiz_rating.rsx", nullptr, true, "quiz_rating") {}

    void dispose() override {
        // Null when the window goes before its asset has loaded; the exchange also leaves nothing
        // for a second call to destroy.
        if (_users)
            std::exchange(_users, nullptr)->destroy();
        AsyncPopupBase::dispose();
    }

protected:
    void onAssetLoaded() override {
        _clip = setupClip<QuizRatingPopupClip>("quiz_rating_popup");
        _clip->setTitle(translate("UI_DIALOG_RATING_TITLE"));
        // Made apart from the clip, with just its graphics added there, so dispose has to destroy
        // it.
        _users = createUserRatingContent(*RatingType::QUIZ);
        _clip->user_content->container()->addChild(_users->graphics());
    }

private:
    Ref<QuizRatingPopupClip> _clip;
    Ref<TabContentClip> _users;
};
} // namespace

QuizStartPopupMediator::QuizStartPopupMediator() {
    // Null when no quiz runs: the event is then 0, which hasRatingRewards takes as none, and the
    // ticket falls back to TICKET_ID. The choice of item touches only the count shown here, since
    // CommandQuizGetNewQuestion charges TICKET_ID in either case.
    const PlayerSpecialOfferQuiz* offer = player.quizData->offer();
    _questEvent = offer ? offer->specialQuestEvent : 0;
    const InventoryItemDescription* ticket =
        offer && offer->currency ? offer->currency
                                 : DataStorage::consumable().getById(PlayerQuizData::TICKET_ID);
    _ticketCounter = player.inventory->getItemCounterProxy(ticket);
    _ticket = make<InventoryItem>(ticket, _ticketCounter->amount());
    _ticketCounter->signal_update.add(this, &QuizStartPopupMediator::onTickets);
    _points =
        make<InventoryItem>(DataStorage::pseudo().QUIZ_POINT, player.quizData->property_points().value());
    player.quizData->property_points().signal_update.add(this, &QuizStartPopupMediator::onPoints);
}

Ref<PopupBase> QuizStartPopupMediator::createPopup() {
    return make<QuizStartPopup>(this);
}

void QuizStartPopupMediator::dispose() {
    // Both sources are let go here. The points belong to quizData, which outlives the window and
    // would go on calling it.
    _ticketCounter->signal_update.removeAll(this);
    _ticketCounter->dispose();
    player.quizData->property_points().signal_update.removeAll(this);
    PopupMediator::dispose();
}

bool QuizStartPopupMediator::hasRatingRewards() const {
    return _questEvent != 0 && player.questData->hasEvent(_questEvent);
}

void QuizStartPopupMediator::onTickets() {
    // The amount is set before the signal, because showItems reads the item when it hears it;
    // onPoints keeps the same order.
    _ticket->setAmount(_ticketCounter->amount());
    signal_update.dispatch();
}

void QuizStartPopupMediator::onPoints(int points) {
    _points->setAmount(points);
    signal_update.dispatch();
}

void QuizStartPopupMediator::getQuestion(bool x10) {
    // A second click before the answer would buy a second question, which the server refuses while one waits.
    if (_asking && !_asking->isAnswered())
        return;
    _asking = sendCommand<CommandQuizGetNewQuestion>(x10);
    // The model has the new question by now, and QuizQuestionPopupMediator takes it in its
    // constructor. The source is read while this window is still open, so close comes last. A
    // refused request does not get here, so it does not close the window.
    _asking->onClientExecute(this, [this] {
        make<QuizQuestionPopupMediator>()->open(stashParams());
        close();
    });
}

void QuizStartPopupMediator::navigate_rating() {
    openPopup<QuizRatingPopup>(stashClick("rating_quiz"));
}

void QuizStartPopupMediator::navigate_event() {
    if (hasRatingRewards())
        gameNavigator().navigateToEvents(stashClick("rewards"), _questEvent);
}

// Holds its own reference: the model sets its question to null when the answer executes, and
// showResult still needs the texts after that. A question must be waiting at this point, since the
// window reads it from the start.
QuizQuestionPopupMediator::QuizQuestionPopupMediator() : _question(player.quizData->question()) {}

Ref<PopupBase> QuizQuestionPopupMediator::createPopup() {
    return make<QuizQuestionPopup>(this);
}

std::string QuizQuestionPopupMediator::timerString() const {
    const QuizRule& rule = *DataStorage::rule().quizRule;
    // The age is read once, so points and time left speak of the same second. With a step of 5
    // points up to 30 seconds, age 12 and multiplier 10, the text gives 50 points and 18 seconds.
    const int age = _question->age();
    const int points = _question->multiplier * rule.getTimerBonus(age);
    if (points == 0)
        return {};
    return translateArgs("UI_QUIZ_QUESTION_POPUP_TF_TIMED_POINTS", white(std::to_string(points)),
                         white(TimeFormatter::toMS2(rule.getTimerTimeLeft(age), TimeFormatter::MS)), points);
}

void QuizQuestionPopupMediator::action_select(const QuizAnswerValueObject& answer) {
    // One answer at a time; one that fails can be given again.
    if (_answering || !player.quizData->question())
        return;
    // One past the quiz's end fails as it is sent, and its error listener lets it go at once.
    const Ref<CommandQuizAnswer> answering = player.quizData->action_answer(answer);
    // Set before the listeners, so that a refusal heard at once can clear it again. The local
    // reference then keeps the command alive for the second listener. Success does not clear it,
    // so this window sends no further answer.
    _answering = answering;
    answering->onRefused(this, [this] { _answering = nullptr; });
    // After the model's own listener, which has let the question go.
    answering->onClientExecute(
        this, [this](CommandQuizAnswer& command) { signal_rewardReceived.dispatch(command); });
}

void QuizQuestionPopupMediator::action_continue() {
    // Taken while the window is still open. The answered question is gone from the model, so the
    // navigation leads to the start window, or nowhere when the quiz has ended.
    const PopupStashEventParams source = stashClick("continue");
    close();
    player.quizData->action_quizNavigateTo(source);
}

void registerQuizWindows(KeyNavigator& keys) {
    // This key asks the server first when that has not happened since login. The two keys below
    // are the ones that action_quizNavigateTo picks between.
    keys.registerExecutor(PlayerQuizData::EXECUTOR_KEY, PlayerQuizData::getExecutor());
    // Its questions are sold only while the quiz runs.
    keys.registerExecutor(QuizWindowKeys::START, [](const Navigation& request) {
        if (!GameModel::player().quizData->offer())
            return request.refuse("a running quiz");
        make<QuizStartPopupMediator>()->open(request.source);
    });
    keys.registerExecutor(QuizWindowKeys::QUESTION, [](const Navigation& request) {
        // A waiting question is enough here, with or without a running offer. It has to be checked
        // first, because the mediator takes the question over when it is made.
        if (!GameModel::player().quizData->question())
            return request.refuse("a question that the player has drawn");
        make<QuizQuestionPopupMediator>()->open(request.source);
    });
}

} // namespace velmora
