#pragma once

#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class ClanValueObject;
class UserInfo;

/// The card of a message's author: who they are, their clan, the black list and a moderator's bans.
class ChatUserInfoPopUpMediator : public PopupMediator {
public:
    /// The author's clan has come.
    Signal<> signal_updateClanInfo;

    /// Bans are offered only to a moderator, and only where the opener allows them.
    ChatUserInfoPopUpMediator(Player& player, Ref<UserInfo> user, bool banAvailable);

    Ref<PopupBase> createPopup() override;

    const UserInfo& user() const { return *_user; }
    std::string userNickname() const;
    std::string userID() const;
    std::string userLevel() const;
    int userClanID() const;
    /// Null until loaded.
    ClanValueObject* userClanInfo() const { return _clan.get(); }
    bool inBlackList() const;
    bool isMyUser() const;
    bool banAvaliable() const { return _banAvailable && playerIsChatModerator(); }
    bool playerIsChatModerator() const;
    bool userIsChatModerator() const;

    /// Puts the author on the black list or takes them off, and closes the card. The notice follows the
    /// server's agreement.
    void blackListAction();
    void showClanInfo();
    /// A moderator's three bans, whose lengths the server knows.
    void ban1() { ban(0); }
    void ban2() { ban(1); }
    void ban3() { ban(2); }

private:
    void ban(uint32_t banId);
    void construct() override;
    static void confirm(bool added);

    Ref<UserInfo> _user;
    bool _banAvailable;
    Ref<ClanValueObject> _clan;
};

class ChatUserInfoPopUpClip;

/// The card of a player met in the chat.
Ref<ChatUserInfoPopUpClip> create_dialog_chat_user_info();

} // namespace velmora
