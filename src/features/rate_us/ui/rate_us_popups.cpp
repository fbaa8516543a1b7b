/*
 * Shows the windows of a rate-us chain and reports the answers to the service. The model's start
 * signal opens the first window, and the windows dispatch signals that the controller follows to
 * the next step. On iOS a confirmation completes the chain at once; elsewhere it leads to the
 * stars, where four or five go to the store's page and fewer to the feedback window. The model
 * holds the chain as in progress from the opening until endChain(). The gift window stands apart
 * and answers the model's reward signal on Android.
 */
#include "features/rate_us/ui/rate_us_popups.h"

#include "features/rate_us/model/rate_us.h"
#include "game/assets/asset_storage.h"
#include "game/assets/font_storage.h"
#include "game/assets/popup_theme.h"
#include "game/config/client_config.h"
#include "game/core/game_core.h"
#include "game/server/stash.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/clip_input.h"
#include "platform/application.h"
#include "platform/platform.h"

#include <array>

namespace velmora {

using Translate::translate;

namespace {

constexpr const char* ASSET = "aurora_messages.rsx";
constexpr int MAX_FEEDBACK_LENGTH = 320;
// The arrays in the stars window's clip name their five parts one by one, so a change here needs
// both lists changed too.
constexpr int STARS = 5;
/// The size of the font whose characters the opinion may use.
constexpr int FONT_SIZE = 16;

RateUsModel& model() {
    return *core().rateUs->model;
}

RateUsService& service() {
    return *core().rateUs->service;
}

class RateUsStartPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<ClipButtonLabeled> button_confirm{this, "button_confirm"};
    Child<ClipButtonLabeled> button_reject{this, "button_reject"};
};

// Both arrays go by the same index, which is one less than the star's number: index 2 is
// `star_button_3` and `star_image_3`.
class RateUsStarsPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<ClipButtonLabeled> button_confirm{this, "button_confirm"};
    std::array<Child<ClipButton>, STARS> buttonArray{{{this, "star_button_1"},
                                                      {this, "star_button_2"},
                                                      {this, "star_button_3"},
                                                      {this, "star_button_4"},
                                                      {this, "star_button_5"}}};
    std::array<Child<ClipSpriteUntouchable>, STARS> imageArray{{{this, "star_image_1"},
                                                                {this, "star_image_2"},
                                                                {this, "star_image_3"},
                                                                {this, "star_image_4"},
                                                                {this, "star_image_5"}}};
};

class RateUsGiftPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<ClipLabel> tf_gift_text{this, "tf_gift_text"};
    Child<ClipLabel> tf_gift_value{this, "tf_gift_value"};
    Child<ClipSprite> energy_icon{this, "energy_icon"};
    Child<GuiClipScale3Image> line1{this, "line1"};
    Child<GuiClipScale3Image> line2{this, "line2"};
    Child<ClipButtonLabeled> button_confirm{this, "button_confirm"};
};

} // namespace

// Stands outside the unnamed namespace because the header declares it for
// create_dialog_rateus_feedback().
class RateUsFeedbackPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<ClipInput> tf_message_input{this, "tf_message_input"};
    Child<ClipLabel> tf_count{this, "tf_count"};
    Child<ClipButtonLabeled> button_confirm{this, "button_confirm"};
    /// The window's frame, which the close button overhangs.
    Child<GuiClipScale9Image> back{this, "back"};
};

Ref<RateUsFeedbackPopupClip> create_dialog_rateus_feedback() {
    return popupTheme().create<RateUsFeedbackPopupClip>("rate_us_feedback");
}

/// Asks whether the player enjoys the game. The back key closes it and leaves the chain open.
class RateUsStartPopup : public AssetPopup<RateUsStartPopupClip> {
public:
    Signal<> signal_complete;
    Signal<> signal_reject;

    explicit RateUsStartPopup(std::string text)
        : AssetPopup(nullptr, ASSET, "rate_us_start", "rateUsStart"), _text(std::move(text)) {}

private:
    void build() override {
        clip->tf_message->setText(_text);
        clip->button_confirm->initialize(translate("UI_RATE_US_WINDOW_1_CONFIRM_BUTTON"),
                                         {this, [this] { answer(signal_complete); }});
        clip->button_reject->initialize(translate("UI_RATE_US_WINDOW_1_REJECT_BUTTON"),
                                        {this, [this] { answer(signal_reject); }});
    }

    // The listener runs before the window closes, so after a confirmation the stars window is
    // opened while this one still stands.
    void answer(Signal<>& signal) {
        signal.dispatch();
        close();
    }

    std::string _text;
};

/// One to five stars. The confirm button is only transparent before a star is chosen, so it confirms one.
class RateUsStarsPopup : public AssetPopup<RateUsStarsPopupClip> {
public:
    /// From 0 for one star.
    Signal<int> signal_complete;

    RateUsStarsPopup() : AssetPopup(nullptr, ASSET, "rate_us_stars", "rateUsStars") {}

private:
    void build() override {
        clip->tf_message->setText(translate("UI_RATE_US_WINDOW_2_HEADER"));
        clip->button_confirm->initialize(translate("UI_RATE_US_WINDOW_2_CONFIRM_BUTTON"),
                                         {this, &RateUsStarsPopup::confirm});
        clip->button_confirm->graphics()->setAlpha(0);
        for (int index = 0; index < STARS; ++index) {
            clip->buttonArray[index]->signal_click.add(this, [this, index] { choose(index); });
            clip->imageArray[index]->graphics()->setVisible(false);
        }
    }

    // Lights the stars up to the chosen one: index 2 shows the images 0 to 2 and hides 3 and 4.
    // The choice may be changed until confirm() sends the last one.
    void choose(int index) {
        _index = index;
        clip->button_confirm->graphics()->setAlpha(1);
        for (int star = 0; star < STARS; ++star)
            clip->imageArray[star]->graphics()->setVisible(star <= index);
    }

    void confirm() {
        const int index = _index;
        // Keeps the window alive past close(), since the signal dispatched afterwards is its own
        // member.
        const Ref<RateUsStarsPopup> self = this;
        close();
        signal_complete.dispatch(index);
    }

    int _index = 0;
};

/// What a player who rates low would have better. Its close button sends what was typed, as confirm does.
class RateUsFeedbackPopup : public ThemePopup<RateUsFeedbackPopupClip> {
public:
    Signal<const std::string&> signal_complete;

    RateUsFeedbackPopup() : ThemePopup(nullptr, create_dialog_rateus_feedback, "rateUsStart") {}

private:
    void build() override {
        // Centred on its frame: the bounds that the close button widens would put it left of the middle.
        centerPopupBy(clip->back->graphics());
        clip->tf_message->setText(translate("UI_RATE_US_WINDOW_3_HEADER"));
        ClipInput& input = *clip->tf_message_input;
        input.setText("");
        input.setPrompt(translate("UI_RATE_US_WINDOW_3_PROMPT"));
        input.setMaxChars(MAX_FEEDBACK_LENGTH);
        input.setEditable(true);
        // One paragraph over the box's lines: Enter ends the editing even when the opinion is at its limit.
        input.setLineBreaks(false);
        input.setRestrict(FontAssetStorage::getFontSymbols(AssetStorage::font().getBitmapFont(FONT_SIZE)));
        input.signal_change.add(this, &RateUsFeedbackPopup::onChange);
        input.signal_enter.add(this, [this] { clip->tf_message_input->clearFocus(); });
        updateCount();
        clip->button_confirm->initialize(translate("UI_RATE_US_WINDOW_3_CONFIRM_BUTTON"),
                                         {this, &RateUsFeedbackPopup::confirm});
        // The clip may come without a close button. Where there is one, the listeners held for
        // this window are taken off first, so that a click runs confirm() in their place.
        if (clip->button_close) {
            clip->button_close->signal_click.removeAll(this);
            clip->button_close->signal_click.add(this, &RateUsFeedbackPopup::confirm);
        }
    }

    /// A line break, as a paste may bring, ends the editing instead.
    void onChange() {
        ClipInput& input = *clip->tf_message_input;
        std::string text = input.text();
        // The cut comes before the count, so "good" and "game" with a break between them are kept
        // and counted as the 8 characters of "goodgame".
        if (const size_t lineBreak = text.find('\n'); lineBreak != std::string::npos) {
            text.erase(lineBreak, 1);
            input.setText(std::move(text));
            input.clearFocus();
        }
        updateCount();
    }

    // Counts characters, not bytes: "é" takes two bytes in UTF-8 but adds 1. Five characters typed
    // show as 5/320 after the hint.
    void updateCount() {
        clip->tf_count->setText(concat(translate("UI_RATE_US_WINDOW_3_HINT"), " ",
                                       utf8Length(clip->tf_message_input->text()), "/", MAX_FEEDBACK_LENGTH));
    }

    // Reads the text while the window is open and holds a reference to the window, so that neither
    // the text nor the signal depends on what close() releases. An empty text is sent too.
    void confirm() {
        const std::string text = clip->tf_message_input->text();
        const Ref<RateUsFeedbackPopup> self = this;
        close();
        signal_complete.dispatch(text);
    }
};

/// The stamina that the answer brought.
class RateUsGiftPopup : public AssetPopup<RateUsGiftPopupClip>, public IEscClosable {
public:
    explicit RateUsGiftPopup(RewardData reward)
        : AssetPopup(nullptr, ASSET, "rate_us_gift", "rateUsGift"), _reward(std::move(reward)) {}

private:
    void build() override {
        clip->tf_header->setText(translate("UI_RATE_US_WINDOW_4_HEADER"));
        clip->tf_message->setText(translate("UI_RATE_US_WINDOW_4_MESSAGE"));
        clip->tf_gift_text->setText(translate("UI_RATE_US_WINDOW_4_GIFT"));
        clip->tf_gift_value->setText(std::to_string(_reward.stamina));
        // Without stamina in the reward, the gift's text, value, icon and lines are hidden;
        // header, message and button stay.
        const bool hasGift = _reward.stamina > 0;
        for (DisplayObject* part : std::initializer_list<DisplayObject*>{
                 clip->tf_gift_text->graphics(), clip->tf_gift_value->graphics(),
                 clip->energy_icon->graphics(), clip->line1->graphics(), clip->line2->graphics()})
            part->setVisible(hasGift);
        clip->button_confirm->initialize(translate("UI_RATE_US_WINDOW_4_CONFIRM_BUTTON"),
                                         {this, &RateUsGiftPopup::close});
    }

    RewardData _reward;
};

// Both signals belong to the model reached through core(), so core().rateUs must exist before a
// controller is made.
RateUsPopupController::RateUsPopupController() {
    model().signal_start_rateus_chain.add(this, &RateUsPopupController::startRateUsChain);
    model().signal_new_reward.add(this, &RateUsPopupController::onReward);
}

void RateUsPopupController::startRateUsChain(const std::string& text) {
    const Ref<RateUsStartPopup> start = make<RateUsStartPopup>(text);
    start->signal_complete.add(this, &RateUsPopupController::onStartConfirmed);
    start->signal_reject.add(this, &RateUsPopupController::onStartRejected);
    start->open();
    model().setChainInProgress(true);
}

// On iOS the chain ends here, without the stars window and without a page being opened by this
// controller.
void RateUsPopupController::onStartConfirmed() {
    if (Platform::isIos) {
        service().successComplete();
        return endChain();
    }
    const Ref<RateUsStarsPopup> stars = make<RateUsStarsPopup>();
    stars->signal_complete.add(this, &RateUsPopupController::onStarsConfirmed);
    stars->open();
}

// The cooldown is updated first, so the attempts are read as they stand after this refusal. On
// other platforms a refusal opens no further window.
void RateUsPopupController::onStartRejected() {
    service().rateUsUpdateCooldown();
    endChain();
    // The last short postponement on iOS still asks for an opinion, which completes nothing.
    if (Platform::isIos && model().shortAttemptsLeft() == 0)
        openFeedback(false);
}

void RateUsPopupController::onStarsConfirmed(int index) {
    // The stat counts from 0, so four stars are sent as 3, while onFeedback() passes sendMessage()
    // a number from 1.
    Stash::sendClientStat("rateUs", Json::object({{"type", "starsSelected"}, {"stars", index}}), true);
    _starIndex = index;
    // An index above 2 means four or five stars. Three stars are index 2 and go to the feedback
    // window, and the chain then stays in progress until the text is sent.
    if (index > 2) {
        const std::string page = ClientConfig::instance().service("rateUsUrl");
        // A page that did not open took the player nowhere, so the reward need not wait for a return.
        service().successComplete(Application::instance().openUrl(page.empty() ? DEFAULT_STORE_PAGE : page));
        return endChain();
    }
    openFeedback(true);
}

// `completes` travels with the listener, so that onFeedback() knows whether this opinion ends a
// rating or only follows a refusal.
void RateUsPopupController::openFeedback(bool completes) {
    const Ref<RateUsFeedbackPopup> feedback = make<RateUsFeedbackPopup>();
    feedback->signal_complete.add(
        this, [this, completes](const std::string& text) { onFeedback(text, completes); });
    feedback->open();
}

void RateUsPopupController::onFeedback(const std::string& text, bool completes) {
    // After a refusal the chain has already been ended and this sets the same false again; after
    // the stars it is the step that ends it.
    endChain();
    service().sendMessage(text, _starIndex + 1);
    // The player stays in the game, so the reward comes with the answer.
    if (completes)
        service().successComplete(false);
}

void RateUsPopupController::endChain() {
    model().setChainInProgress(false);
}

// On other platforms the reward brings no window.
void RateUsPopupController::onReward(const RewardData& reward) {
    if (Platform::isAndroid)
        openPopup<RateUsGiftPopup>({}, reward);
}

} // namespace velmora
