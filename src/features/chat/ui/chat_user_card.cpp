/*
 * Shows the card of a chat author and carries out what its buttons ask. The mediator answers from
 * the user record it was given, the player's own clan and the chat model, and the popup copies
 * those answers into its labels once, in build(). The clan part alone is redrawn later:
 * construct() asks the server for the clan, and the reply raises a signal that calls showClan().
 * The black list and ban actions send their command and close the card without waiting for the
 * reply.
 */
#include "features/chat/ui/chat_user_card.h"

#include "base/translate.h"
#include "features/chat/model/chat_commands.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chats_model.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/clan_value_object.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_search_popup.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/player_portrait.h"

namespace velmora {

using Translate::translate;

class ChatUserInfoPopUpClip : public PopupClipBase {
public:
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<ClipLabel> tf_nickname{this, "tf_nickname"};
    Child<ClipLabel> tf_id{this, "tf_id"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ClipLabel> tf_moderator{this, "tf_moderator"};
    Child<ClipLabel> tf_clan{this, "tf_clan"};
    Child<ClipButtonLabeled> button_clan{this, "button_clan"};
    Child<ClipLabel> tf_own{this, "tf_own"};
    Child<ClipButtonLabeled> button_black_list{this, "button_black_list"};
    Child<ClipButtonLabeled> button_ban_1{this, "button_ban_1"};
    Child<ClipButtonLabeled> button_ban_2{this, "button_ban_2"};
    Child<ClipButtonLabeled> button_ban_3{this, "button_ban_3"};
};

Ref<ChatUserInfoPopUpClip> create_dialog_chat_user_info() {
    return popupTheme().create<ChatUserInfoPopUpClip>("popup_chat_user_info");
}

namespace {

class ChatUserInfoPopUp : public ThemePopup<ChatUserInfoPopUpClip, ChatUserInfoPopUpMediator>,
                          public IEscClosable {
public:
    explicit ChatUserInfoPopUp(ChatUserInfoPopUpMediator* owner)
        : ThemePopup(owner, create_dialog_chat_user_info, "chat_user_info") {}

private:
    void build() override {
        ChatUserInfoPopUpClip& card = *clip;
        card.setTitle(translate("UI_CHAT_USER_INFO_TITLE"));
        card.portrait->setData(&mediator->user());
        card.tf_nickname->setText(mediator->userNickname());
        card.tf_id->setText(Translate::translateArgs("UI_CHAT_USER_INFO_ID", mediator->userID()));
        card.tf_level->setText(Translate::translateArgs("UI_CHAT_USER_INFO_LEVEL", mediator->userLevel()));
        card.tf_moderator->setText(mediator->userIsChatModerator() ? translate("UI_CHAT_MODERATOR") : "");
        const bool own = mediator->isMyUser();
        // The own-card line and the black list button exclude each other: one's own card shows the
        // line and folds the button away, another's card does the opposite.
        card.tf_own->setText(own ? translate("UI_CHAT_USER_INFO_OWN") : "");
        // What the card does not offer leaves no band of the frame empty.
        foldAway(card, {own ? card.button_black_list->graphics() : card.tf_own->graphics()});
        // The caption is chosen once, by the state at opening. blackListAction() closes the card,
        // so nothing here has to swap it afterwards.
        card.button_black_list->initialize(
            translate(mediator->inBlackList() ? "UI_CHAT_USER_INFO_UNBLOCK" : "UI_CHAT_USER_INFO_BLOCK"),
            {mediator, &ChatUserInfoPopUpMediator::blackListAction});
        using Ban = void (ChatUserInfoPopUpMediator::*)();
        // The order matters: the position in this array also picks the caption. Position 0 gets
        // the text key ending in 1 and calls ban1(), which sends ban id 0.
        const std::pair<ClipButtonLabeled*, Ban> bans[] = {
            {card.button_ban_1.get(), &ChatUserInfoPopUpMediator::ban1},
            {card.button_ban_2.get(), &ChatUserInfoPopUpMediator::ban2},
            {card.button_ban_3.get(), &ChatUserInfoPopUpMediator::ban3}};
        for (size_t n = 0; n < std::size(bans); ++n) {
            const auto& [button, ban] = bans[n];
            button->initialize(translate(concat("UI_CHAT_USER_INFO_BAN_", n + 1)), {mediator, ban});
        }
        // The bans go as a group, either because the opener or the player's rights rule them out,
        // or because the card is the player's own.
        if (!mediator->banAvaliable() || own)
            foldAway(card, {card.button_ban_1->graphics(), card.button_ban_2->graphics(),
                            card.button_ban_3->graphics()});
        card.button_clan->initialize(translate("UI_CHAT_USER_INFO_CLAN"),
                                     {mediator, &ChatUserInfoPopUpMediator::showClanInfo});
        // The direct call below fills the clan part without waiting for the signal. An author
        // without a clan causes no request, so for him the signal would not come at all.
        mediator->signal_updateClanInfo.add(this, &ChatUserInfoPopUp::showClan);
        showClan();
    }

    // Draws one of three states: the loaded clan, a known id whose info has not come, or no clan.
    // It runs from build() and again on each clan reply, so it must stay repeatable.
    void showClan() {
        ClanValueObject* clan = mediator->userClanInfo();
        clip->tf_clan->setText(clan ? Translate::translateArgs("UI_CHAT_USER_INFO_CLAN_TITLE", clan->title())
                               : mediator->userClanID() > 0 ? translate("UI_CHAT_USER_INFO_CLAN_LOADING")
                                                            : translate("UI_CHAT_USER_INFO_NO_CLAN"));
        // The button shows only with a loaded clan, the same condition that showClanInfo() needs
        // to open anything.
        clip->button_clan->graphics()->setVisible(clan != nullptr);
    }
};

} // namespace

// The user must not be null: the accessors dereference it without a check.
ChatUserInfoPopUpMediator::ChatUserInfoPopUpMediator(Player& player, Ref<UserInfo> user, bool banAvailable)
    : PopupMediator(player), _user(std::move(user)), _banAvailable(banAvailable) {}

void ChatUserInfoPopUpMediator::construct() {
    PopupMediator::construct();
    // Zero means no clan, so there is nothing to ask for and the card keeps its no-clan text.
    if (userClanID() <= 0)
        return;
    core()
        .commandManager->clan->clanGetInfo(userClanID())
        ->onClientExecute(this, [this](CommandClanGetInfo& command) {
            // The clan is stored before the signal goes out, because showClan() reads it back
            // through userClanInfo().
            _clan = command.clanValueObject();
            signal_updateClanInfo.dispatch();
        });
}

Ref<PopupBase> ChatUserInfoPopUpMediator::createPopup() {
    return make<ChatUserInfoPopUp>(this);
}

std::string ChatUserInfoPopUpMediator::userNickname() const {
    return _user->nickname();
}

std::string ChatUserInfoPopUpMediator::userID() const {
    return _user->id();
}

std::string ChatUserInfoPopUpMediator::userLevel() const {
    return toText(_user->level());
}

// The author's record is as the history had him at the login; the own clan's pushes keep its members
// current, so one who joined it since, or left it, is shown where he is now.
int ChatUserInfoPopUpMediator::userClanID() const {
    const int recorded = _user->clanInfo() ? _user->clanInfo()->id() : 0;
    // Without a clan of his own the player has no member list to check the record against, so the
    // record stands.
    const ClanPrivateInfoValueObject* own = player.clan->clan();
    if (!own)
        return recorded;
    // The member list outranks the record: with a recorded clan 5 and the own clan 7, an author
    // found among the members gets 7.
    if (own->getMemberById(_user->id()))
        return own->id();
    // A record naming the own clan is stale once its list lacks the author: recorded 7 with own
    // clan 7 gives 0, while recorded 5 stays 5.
    return recorded == own->id() ? 0 : recorded;
}

bool ChatUserInfoPopUpMediator::inBlackList() const {
    return core().chat->model().blackList().contains(_user->id());
}

bool ChatUserInfoPopUpMediator::isMyUser() const {
    return _user->id() == player.id();
}

bool ChatUserInfoPopUpMediator::playerIsChatModerator() const {
    return player.isChatModerator();
}

bool ChatUserInfoPopUpMediator::userIsChatModerator() const {
    return _user->isChatModerator();
}

// Static, so the server's reply can call it after the card is closed. The chosen prefix is
// completed with MESSAGE and TITLE, which keeps both texts about the same action.
void ChatUserInfoPopUpMediator::confirm(bool added) {
    const std::string key =
        added ? "UI_DIALOG_CHAT_ADDED_TO_BLACK_LIST_" : "UI_DIALOG_CHAT_REMOVED_FROM_BLACK_LIST_";
    PopupList::instance().message(translate(key + "MESSAGE"), translate(key + "TITLE"),
                                  translate("UI_COMMON_OK"));
}

void ChatUserInfoPopUpMediator::blackListAction() {
    ChatCommandList& list = *core().commandManager->chat;
    // The direction is fixed before anything is sent and copied into the handler. Asking
    // inBlackList() again on the reply could give the opposite answer.
    const bool adding = !inBlackList();
    // The handler is given no owner and captures just the flag, so it does not depend on this
    // mediator, which closes below.
    const Ref<RPCCommandBase> sent =
        adding ? list.chatBlackListAdd(_user->id()) : list.chatBlackListRemove(_user->id());
    // The notice says what the server agreed to; a refused id sends nothing and says nothing.
    if (sent)
        sent->onClientExecute(nullptr, [adding] { confirm(adding); });
    close();
}

void ChatUserInfoPopUpMediator::showClanInfo() {
    if (_clan)
        make<ClanPublicInfoPopupMediator>(_clan, player)->open(stashClick("chat_user_info"));
}

// Takes the zero-based id from ban1(), ban2() or ban3() and closes the card at once, with no
// notice of its own.
void ChatUserInfoPopUpMediator::ban(uint32_t banId) {
    core().commandManager->chat->chatBan(_user->id(), banId);
    close();
}

} // namespace velmora
