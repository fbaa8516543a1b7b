/*
 * Shows a window where the player can watch a stored battle or send it to the clan chat with a
 * comment. The popup only lays out the clip and forwards clicks; the mediator holds the replay id,
 * checks the comment against the chat rule and issues the command. A refusal leaves the window
 * open, while a sent replay closes it.
 */
#include "features/chat/ui/send_replay_popup.h"

#include "base/translate.h"
#include "features/battles/model/battles_manager.h"
#include "features/chat/model/chat_commands.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chats_model.h"
#include "features/clan/model/player_clan.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/clip_input.h"

namespace velmora {

using Translate::translate;

namespace {

class ReplayInfoClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_label{this, "tf_label"};
    Child<ClipButtonLabeled> btn_option{this, "btn_option"};
};

class SendReplayPopUpClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ReplayInfoClip> replay_info{this, "replay_info"};
    Child<ClipInput> tf_message_input{this, "tf_message_input"};
    Child<ClipButtonLabeled> action_btn{this, "action_btn"};
};

class SendReplayPopUp : public ThemePopup<SendReplayPopUpClip, SendReplayPopUpMediator> {
public:
    explicit SendReplayPopUp(SendReplayPopUpMediator* owner)
        : ThemePopup(owner, "send_replay_popup", "send_replay") {}

private:
    void build() override {
        // Its callers open it only inside a clan; outside one it offers nothing to send.
        const bool inClan = mediator->playerClan() != nullptr;
        clip->tf_title->setText(translate("UI_DIALOG_CHAT_SEND_REPLAY_TEXT"));
        clip->replay_info->tf_label->setText(translate("UI_DIALOG_CHAT_REPLAY_TEXT"));
        clip->replay_info->btn_option->initialize(translate("UI_CHAT_REPLAY_WATCH"),
                                                  {mediator, &SendReplayPopUpMediator::replay});
        // One character more than the rule allows may be typed. With a limit of 100 the field
        // takes 101, so an overlong comment reaches the check in `sendReplay` and is answered with
        // a message; a field stopping at 100 would cut the text without a word.
        clip->tf_message_input->setPrompt(translate("UI_DIALOG_CHAT_INPUT_MESSAGE_PROMPT"));
        clip->tf_message_input->setMaxChars(static_cast<int>(DataStorage::rule().chatRule->maxMessageLength) +
                                            1);
        // The text is read when the button is clicked, so the mediator gets the comment as it
        // stands then.
        clip->action_btn->initialize(
            translate("UI_POPUP_CHAT_SEND"),
            {this, [this] { mediator->sendReplay(clip->tf_message_input->text()); }});
        // Outside a clan the button and the input go together, which leaves the title and the
        // replay block.
        clip->action_btn->graphics()->setVisible(inClan);
        clip->tf_message_input->setVisible(inClan);
    }
};

} // namespace

SendReplayPopUpMediator::SendReplayPopUpMediator(Player& player, std::string replayID)
    : PopupMediator(player), _replayID(std::move(replayID)) {}

// The popup keeps a pointer to this mediator and its buttons call through it, so the mediator has
// to outlive their use.
Ref<PopupBase> SendReplayPopUpMediator::createPopup() {
    return make<SendReplayPopUp>(this);
}

// Null when the player is in no clan, which `build` relies on to hide the sending controls.
ClanPrivateInfoValueObject* SendReplayPopUpMediator::playerClan() const {
    return player.clan->clan();
}

// Length is checked before the timeout, so a comment that fails both gets only the length message.
// Length counts decoded characters rather than bytes: six Cyrillic letters take 12 bytes in UTF-8
// but count as 6. An empty comment passes.
void SendReplayPopUpMediator::sendReplay(const std::string& message) {
    const ChatRuleValueObject& rule = *DataStorage::rule().chatRule;
    // The window stays with the comment, so that the player may shorten it rather than write it again.
    if (decodeUtf8(message).size() > rule.maxMessageLength) {
        PopupList::instance().message(Translate::translateArgs("UI_POPUP_CHAT_MESSAGE_LENGHT",
                                                               rule.minMessageLength, rule.maxMessageLength));
        return;
    }
    // The wait must be exceeded, not just reached: with a timeout of 5, a try at 5 seconds is
    // refused and one at 6 goes through.
    if (core().chat->model().secondsSinceLastMessage() <= static_cast<int64_t>(rule.minTimeoutSeconds)) {
        PopupList::instance().message(
            Translate::translateArgs("UI_POPUP_CHAT_MESSAGE_TIMEOUT", rule.minTimeoutSeconds));
        return;
    }
    // The replay goes to the clan channel, and the window closes right after the call without
    // looking at a result.
    core().commandManager->chat->chatSendReplay(chat_type::CLAN, _replayID, message);
    close();
}

// Does not close the window itself, so the comment typed so far is not given up here.
void SendReplayPopUpMediator::replay() {
    core().battles->service().replay(_replayID);
}

} // namespace velmora
