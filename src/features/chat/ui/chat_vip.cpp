/*
 * Runs the VIP tab of the chat, which shows a conversation with support, a promotion or a notice,
 * and the popup that rates the support member. chooseState() picks what the tab shows from the
 * chat status, the working hours and unread messages, and runs again when the status or the
 * requirements change. The conversation follows the shared VIP chat model through signals and
 * reports the player's typing to the chat service. Listeners on shared models outlive a single
 * view, so each hide or teardown path has to take its own off. Server times are in seconds, while
 * timers are started in milliseconds.
 */
#include "features/chat/ui/chat_vip.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/translate.h"
#include "features/billing/ui/bank_popup.h"
#include "features/billing/ui/vip_badge.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_service.h"
#include "features/chat/model/chat_utils.h"
#include "features/chat/model/chats_model.h"
#include "features/chat/ui/chat_popup.h"
#include "game/core/game_core.h"
#include "game/data/level_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/requirements/requirement_types.h"
#include "game/requirements/requirements.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "game/ui/popups/popup.h"
#include "game/ui/shell/error_controller.h"
#include "game/ui/text/clip_input.h"
#include "game/ui/text/markup.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

constexpr uint32_t NICKNAME_COLOR = 0xFFCF84;
// The rating window stays open at least this long, even when the time counted from the last
// support message has run out.
constexpr int MIN_RATE_WINDOW_SECONDS = 60;

ChatModel& vipModel() {
    return core().chat->model().getModel(chat_type::VIP);
}

const ChatLib& lib() {
    return core().chat->lib();
}

/// A local hour of the day for a UTC one, as the device's clock reads it now.
std::string localHour(int utcHour) {
    // The offset is subtracted, so zones ahead of UTC have a negative one: hour 1 with -180 gives
    // 60 + 180 = 240 minutes, 04:00. The second modulo handles results below zero, since % keeps
    // the sign in C++: hour 2 with 300 gives -180, then 1260, 21:00.
    const int offsetMinutes = chat_dates::utcOffsetMinutes(serverNow());
    const int minutes = ((utcHour * 60 - offsetMinutes) % (24 * 60) + 24 * 60) % (24 * 60);
    // As the clock of the chat's messages reads: "04:00", not "4:00".
    return TimeFormatter::toStringHM(minutes * 60);
}

/// Support answers only within its hours, UTC; a rule without hours has none.
bool withinWorkHours() {
    if (!lib().workHours)
        return true;
    // Server seconds are cut to whole hours and then to the hour of the UTC day: 90000 seconds is
    // hour 25, so 1. Minutes play no part in the test.
    return lib().workHours->contains(static_cast<int>(serverNow() / 3600 % 24));
}

// Needs a rule with hours, as it dereferences them. Callers get here either after testing
// workHours or after withinWorkHours() returned false, which implies they are set.
std::string workHoursText() {
    return translateArgs("UI_DIALOG_CHAT_VIP_WORKING_HOURS", localHour(lib().workHours->start),
                         localHour(lib().workHours->finish));
}

/// The VIP level that the first unmet availability requirement asks for; 0 when it asks for something else.
int vipLevelThatOpensTheChat() {
    const Requirements* available = lib().availableRequirements.get();
    if (!available)
        return 0;
    // Unmet requirements of other kinds are skipped, so the first VIP one in the list decides even
    // if something else stands before it.
    const Ref<Requirements> unmet = core().requirements->check(*available);
    for (const auto& requirement : unmet->list())
        if (const auto* vip = dynamic_cast<const VipLevelRequirement*>(requirement.get()))
            return vip->level;
    return 0;
}

} // namespace

// Buttons and images are matched by index: tapping button n works on image n, so both lists must
// keep the same order.
class VipChatRatePopupClip : public PopupClipBase {
public:
    Child<ClipButtonLabeled> button_confirm{this, "button_confirm"};
    Child<ClipLabel> tf_message{this, "tf_message"};
    Children<ClipButton> star_button{this, "star_button"};
    Children<ClipSprite> star_image{this, "star_image"};
};

// The conversation.

ChatContentVip::ChatContentVip() : ChatContentBase(chat_type::VIP, true) {
    _betaVisible = lib().isBeta;
}

void ChatContentVip::setNode(const Node& node) {
    ChatContentBase::setNode(node);
    // The title, the typing line and the rate button are tested before use, here and in the later
    // updates, so a layout may leave them out.
    if (title_tf) {
        // The name is escaped before the colour markup is put around it. Markup characters typed
        // into a nickname then show as text, while the colour still works.
        const std::string nickname = escapeMarkup(GameModel::player().getUserInfo()->nickname());
        title_tf->setText(
            translateArgs("UI_POPUP_CHAT_VIP_WELCOME", ColorUtils::colored(nickname, NICKNAME_COLOR)));
    }
    if (tf_typing)
        tf_typing->setVisible(false);
    if (button_rate)
        button_rate->signal_click.add(this, &ChatContentVip::openRating);
}

// Reads the status, the typing mark and the rate button afresh, since signals report only what
// changes while the listeners are attached.
void ChatContentVip::update() {
    ChatContentBase::update();
    onStatus();
    onTyping();
    updateRateButton();
}

// Each subscription made here has its counterpart in removeListeners(); a new one must be added to
// both.
void ChatContentVip::addListeners() {
    ChatContentBase::addListeners();
    vipModel().signal_statusChanged().add(this, &ChatContentVip::onStatus);
    vipModel().signal_typing().add(this, &ChatContentVip::onTyping);
    vipModel().signal_ratingRequest().add(this, &ChatContentVip::onRatingRequest);
    // This signal belongs to the whole chat, not to the VIP model, which is why onSupportMessage()
    // checks the chat type.
    core().chat->model().signal_chatMessage().add(this, &ChatContentVip::onSupportMessage);
    tf_message_input->signal_change.add(this, &ChatContentVip::onInputChange);
}

void ChatContentVip::removeListeners() {
    ChatContentBase::removeListeners();
    vipModel().signal_statusChanged().removeAll(this);
    vipModel().signal_typing().removeAll(this);
    vipModel().signal_ratingRequest().removeAll(this);
    core().chat->model().signal_chatMessage().removeAll(this);
    tf_message_input->signal_change.removeAll(this);
}

void ChatContentVip::hide() {
    ChatContentBase::hide();
    // A refresh while shown keeps the marks going; leaving the tab ends them.
    _typing = false;
    // Neither timer may fire once the tab is left. With the typing flag cleared too, the first
    // change after a return sends START again.
    _typingTimer.stop();
    _rateButtonTimer.stop();
}

void ChatContentVip::onStatus() {
    // Any other status, a null one included, closes the input whatever the hour.
    if (vipModel().status() != chat_status::AVAILABLE)
        return onCloseChat();
    // Unread messages open the conversation outside the hours too, when nobody would answer a text.
    const bool atWork = withinWorkHours();
    setInputEnabled(atWork);
    // Text typed before the hours ended is dropped, which also lets the prompt with the working
    // hours be seen.
    if (!atWork)
        tf_message_input->setText({});
    setPrompt(atWork ? translate("UI_DIALOG_CHAT_INPUT_MESSAGE_PROMPT") : workHoursText());
}

void ChatContentVip::onCloseChat() {
    setInputEnabled(false);
    tf_message_input->setText({});
    setPrompt(translate("UI_DIALOG_CHAT_INPUT_MESSAGE_PROMPT_VIP_CLOSED"));
}

void ChatContentVip::onTyping() {
    if (!tf_typing)
        return;
    const ChatTypingStatus* typing = vipModel().typingStatus();
    // A missing status counts as not typing, the same as STOP.
    const bool shown = typing && typing != chat_typing::STOP;
    tf_typing->setVisible(shown);
    if (shown)
        tf_typing->setText(
            translateArgs("UI_POPUP_CHAT_VIP_WRITING", escapeMarkup(vipModel().typingNickname())));
}

// START goes out once for a run of changes, while each change starts the countdown to STOP again.
// Typing ten letters without a long pause therefore sends one START and one STOP.
void ChatContentVip::onInputChange() {
    if (!_typing) {
        _typing = true;
        core().chat->service().sendTyping(chat_type::VIP, chat_typing::START);
    }
    // The interval is in seconds and is multiplied before the cast, so a fraction survives: 2.5
    // becomes 2500 ms.
    _typingTimer.start(static_cast<int64_t>(lib().stopTypingInterval * 1000),
                       {this, &ChatContentVip::stopTyping});
}

void ChatContentVip::stopTyping() {
    _typing = false;
    core().chat->service().sendTyping(chat_type::VIP, chat_typing::STOP);
}

// The typing state ends before the base sends the message. Otherwise the pending timer could send
// STOP after it, and the next text would begin without a START.
void ChatContentVip::handler_sendClick() {
    _typing = false;
    _typingTimer.stop();
    ChatContentBase::handler_sendClick();
}

void ChatContentVip::updateRateButton() {
    if (!button_rate)
        return;
    const Ref<ChatLogMessage>& last = vipModel().lastSupportMessage();
    // Without a support message the elapsed time is a mere placeholder: the test of last on the
    // next line keeps the button hidden.
    const int64_t elapsed = last ? serverNow() - last->ctime() : 0;
    const bool shown = last && elapsed < lib().rateButtonAvailableTime;
    button_rate->graphics()->setVisible(shown);
    // The timer hides the button when the rest of its time is over. With 600 seconds allowed and
    // 200 gone it runs 400000 ms; at exactly 600 gone the button is already hidden.
    if (shown)
        _rateButtonTimer.start((lib().rateButtonAvailableTime - elapsed) * 1000,
                               {this, [this] { button_rate->graphics()->setVisible(false); }});
}

// Other chats and the player's own messages pass through the same signal; only an answer from
// support restarts the time for rating.
void ChatContentVip::onSupportMessage(ChatLogMessage& message) {
    if (message.chatType() == chat_type::VIP && message.supportMember())
        updateRateButton();
}

// A request is dropped while there is no support message, since that message names the member to
// be rated.
void ChatContentVip::onRatingRequest() {
    if (vipModel().lastSupportMessage())
        openRating();
}

void ChatContentVip::openRating() {
    make<VipChatRatePopup>(vipModel().lastSupportMessage())->open();
}

void ChatContentVip::destroy() {
    _typingTimer.stop();
    _rateButtonTimer.stop();
    // Reports that a text was left unsent. The event carries empty parameters, so the text itself
    // is not in it, and the check runs before the base tears the content down.
    if (isValidText())
        Stash::queue({concat(".client.", UNSENT_VIP_CHAT_MESSAGE), StashEventParams()});
    ChatContentBase::destroy();
}

// The promotion and the notice.

void ChatVipGetAssistantClip::setVipLevel(int level) {
    tf_title->setText(translate("UI_CHAT_VIP_ASSISTANT_TITLE"));
    tf_description->setText(translateArgs("UI_CHAT_VIP_ASSISTANT_TEXT", level));
}

void ChatContentVipPromo::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    tf_progress_value->setText({});
    points_needed_block->setWordWrap(true);
    button_buy->initialize(translate("UI_SHOP_BUY"),
                           {this, [] { make<BillingPopupMediator>(GameModel::player())->open(); }});
    // The player is shared and not owned by this clip, so dispose() must take the listener off
    // again.
    GameModel::player().signal_update.vip_points.add(this, &ChatContentVipPromo::update);
    update();
}

void ChatContentVipPromo::update() {
    Player& player = GameModel::player();
    get_assistant_block->setVipLevel(vipLevelThatOpensTheChat());
    const VIPLevel* level = player.vipLevel();
    const int current = level ? level->level : 0;
    const int points = player.vipPoints();
    // Without a next level the target equals the points already held, so 0 points are missing and
    // the bar is full.
    const int target = level && level->nextLevel ? level->nextLevel->exp : points;
    vip_level->setVip(current);
    points_needed_block->setText(
        translateArgs(current == 0 ? "UI_CHAT_VIP_POINTS_NEEDED_GEMS" : "UI_CHAT_VIP_POINTS_NEEDED",
                      target - points, current + 1));
    tf_progress_value->setText(NumberUtils::countOf(points, target));
    const double area = layout_progress_bar->graphics()->width();
    // A target of 0 would divide by zero; it counts as a full bar instead.
    const double share = target > 0 ? static_cast<double>(points) / target : 1;
    // The bar keeps 5 units of width even at no progress and fills the layout's width at full
    // share. With a width of 205 and 300 of 1200 points, the share is 0.25 and the bar is 5 + 200
    // * 0.25 = 55 wide.
    progress_bar->graphics()->setSize(std::floor(5 + (area - 5) * share), progress_bar->graphics()->height());
}

void ChatContentVipPromo::dispose() {
    GameModel::player().signal_update.vip_points.removeAll(this);
    GuiClipNestedContainer::dispose();
}

void ChatContentVipNotAvailable::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    tf_description->setWordWrap(true);
    supportBtn->initialize(translate("UI_POPUP_SETTINGS_SUPPORT_BUTTON"),
                           {this, [] {
                                // Without the page there is nothing to open: say so rather than do nothing.
                                if (!ErrorController::hasSupportPage())
                                    PopupList::instance().message(translate("UI_SETTINGS_SUPPORT_NOT_OPEN"));
                                else
                                    ErrorController::instance().callSupport();
                            }});
}

// The tab.

ChatContentVipStates::ChatContentVipStates()
    : _promoMetAtStart(chatRequirementsMet(lib().promoRequirements.get())),
      _availableMet(chatRequirementsMet(lib().availableRequirements.get())) {}

void ChatContentVipStates::setPopup(ChatPopup* popup) {
    _popup = popup;
    availableState->setPopup(popup);
}

void ChatContentVipStates::show(ITabData& tab) {
    // Kept because chooseState() also runs from signals, with no tab at hand. The pointer does not
    // own the tab, which must live as long as it may be used here.
    _tab = &tab;
    chooseState();
}

// Picks one of the three states and shows it. It may run many times, so it takes its own status
// listener off before adding it, which keeps one change from being handled twice.
void ChatContentVipStates::chooseState() {
    vipModel().signal_statusChanged().removeAll(this);
    vipModel().signal_statusChanged().add(this, &ChatContentVipStates::onStatusChanged);
    // Waits for the conversation's requirements only if the promotion's were met when the tab was
    // made. The _availableMet test also breaks a loop: a met requirement answers at once through
    // onAvailable(), which calls this method again.
    if (_promoMetAtStart && !_availableMet && lib().availableRequirements)
        core()
            .requirements->subscrube(*lib().availableRequirements)
            .isReady(this, &ChatContentVipStates::onAvailable);
    const ChatStatus* status = vipModel().status();
    // Remembers what this choice was based on; onStatusChanged() looks at it, not at the new
    // status, to decide whether to choose again.
    _chosenStatus = status;
    for (GuiClipNestedContainer* state : std::initializer_list<GuiClipNestedContainer*>{
             availableState.get(), promoState.get(), notAvailableState.get()})
        state->graphics()->setVisible(false);
    // Unread messages open the conversation whatever the status or hour, so they can be read; its
    // own onStatus() then decides whether the player may write. With AVAILABLE outside the hours
    // and nothing unread, the notice is shown instead.
    if ((withinWorkHours() && status == chat_status::AVAILABLE) || vipModel().haveNewMessage()) {
        _shown = "available";
        availableState->graphics()->setVisible(true);
        if (_tab)
            availableState->show(*_tab);
    } else if (status == chat_status::PROMO) {
        _shown = "promo";
        promoState->graphics()->setVisible(true);
        promoState->update();
    } else {
        _shown = "notAvailable";
        notAvailableState->graphics()->setVisible(true);
        std::string text;
        // OFF goes before the hours, as naming them would suggest an answer at that time. The last
        // text covers a status that is neither OFF nor PROMO when no hours are set.
        if (status == chat_status::OFF)
            text = translate("UI_DIALOG_CHAT_VIP_STATUS_OFF");
        else if (lib().workHours)
            text = workHoursText();
        else
            text = translate("UI_DIALOG_CHAT_VIP_NOT_YET");
        notAvailableState->tf_description->setText(text);
        if (_popup)
            _popup->setBetaPanelVisible(false);
    }
    // From here on the tab does not switch by status. While the conversation is shown, it follows
    // later changes itself and closes its input.
    if (status == chat_status::AVAILABLE)
        vipModel().signal_statusChanged().removeAll(this);
}

void ChatContentVipStates::onStatusChanged() {
    // Only a choice made under OFF or PROMO is reconsidered, for example when PROMO turns into
    // AVAILABLE. After any other status the tab stays as it is.
    if (_chosenStatus == chat_status::OFF || _chosenStatus == chat_status::PROMO)
        chooseState();
}

// Met once, the requirements answer a new subscription at once: the tab no longer waits for them.
void ChatContentVipStates::onAvailable() {
    // Must be set before chooseState(), which would otherwise subscribe to the same requirements
    // again.
    _availableMet = true;
    chooseState();
}

void ChatContentVipStates::hide() {
    // The conversation alone was given show(), so it alone needs hide(), which stops its timers.
    if (_shown == "available")
        availableState->hide();
    vipModel().signal_statusChanged().removeAll(this);
}

void ChatContentVipStates::destroy() {
    // Hiding comes first, so the conversation's timers and the tab's status listener are gone
    // before the children are torn down.
    hide();
    availableState->destroy();
    promoState->dispose();
}

// The rating.

NavigateExecutor VipChatRatePopup::getExecutor() {
    return [](const Navigation& request) {
        // The message is optional: a request without one opens the popup with no member to name.
        const auto* message = request.dataAs<Ref<ChatLogMessage>>();
        auto popup = make<VipChatRatePopup>(message ? *message : nullptr);
        popup->stashSourceClick = request.source;
        popup->open();
    };
}

VipChatRatePopup::VipChatRatePopup(Ref<ChatLogMessage> supportMessage)
    : AsyncPopupBase("dialog_vip_chat_rate.rsx", nullptr, true, "vip_chat_rate_window"),
      _createdAt(serverNow()),
      _supportMessage(std::move(supportMessage)) {
    // The parameter has been moved from by now, so the member is read. The id is copied here for
    // use in confirm().
    if (_supportMessage)
        _supportMemberId = _supportMessage->supportMemberId();
}

void VipChatRatePopup::onAssetLoaded() {
    _clip = setupClip<VipChatRatePopupClip>("dialog_vip_chat_rate");
    _clip->setTitle(translate("UI_POPUP_CHAT_VIP_TAB"));
    _clip->tf_message->setText(translate("UI_WEBCHAT_RATE_TEXT"));
    _clip->tf_message->setWordWrap(true);
    _clip->button_confirm->initialize(translate("UI_RATE_US_WINDOW_2_CONFIRM_BUTTON"),
                                      {this, &VipChatRatePopup::confirm});
    for (size_t n = 0; n < _clip->star_image.size(); ++n) {
        _clip->star_image[n]->graphics()->setVisible(false);
        // The images must let touches through to the star buttons, which do the counting.
        _clip->star_image[n]->graphics()->setTouchable(false);
    }
    for (size_t n = 0; n < _clip->star_button.size(); ++n)
        _clip->star_button[n]->signal_click.add(this, [this, n] { tapStar(static_cast<int>(n)); });
    // Without a support message (opened by its key) the window keeps the least time.
    const Ref<ChatLogMessage>& last = vipModel().lastSupportMessage();
    // The age is taken when the popup was created, not when its assets arrived, so slow loading
    // does not shorten the result.
    const int64_t elapsed =
        last ? _createdAt - last->ctime() : lib().rateButtonAvailableTime + lib().rateWindowAvailableTime;
    // With 600 seconds for the button and 300 for the window, a message 200 seconds old leaves
    // 700. One 880 seconds old leaves 20, which is raised to 60; with no message the difference is
    // 0 and becomes 60 too.
    const int64_t seconds = std::max<int64_t>(
        lib().rateButtonAvailableTime + lib().rateWindowAvailableTime - elapsed, MIN_RATE_WINDOW_SECONDS);
    _closeTimer.start(seconds * 1000, {this, &VipChatRatePopup::close});
}

void VipChatRatePopup::tapStar(int index) {
    // The selection is a zero-based index, -1 for none. Tapping beyond it lights the stars up to
    // the tapped one; tapping a lit star puts out that star and those after it. From 2, a tap on 4
    // gives 4, a tap on 2 gives 1, and a tap on 0 gives -1.
    _selected = index > _selected ? index : index - 1;
    for (size_t n = 0; n < _clip->star_image.size(); ++n)
        _clip->star_image[n]->graphics()->setVisible(static_cast<int>(n) <= _selected);
}

void VipChatRatePopup::confirm() {
    // The index becomes a count: a selection of 3 is four lit stars and mark 4. The event and the
    // service get the same mark and member.
    const int mark = _selected + 1;
    StashEventParams params;
    params.setPayload(Json::object({{"mark", mark}, {"manager", _supportMemberId}}));
    Stash::queue({".user.vip_chat_rate", params});
    // The rating goes out with the time the popup was created, not the time of the confirmation.
    core().chat->service().sendRating(chat_type::VIP, mark, _supportMemberId, _createdAt);
    close();
}

} // namespace velmora
