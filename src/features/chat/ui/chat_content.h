/*
 * Lays down what a chat page is made of: a row object around one message, the scrolled list whose
 * signals pass row requests upwards, and a base page with list, input and send button. ChatPopup
 * creates a page, hands it the asset, the stash params and itself, and then adds it to the tabs.
 * Messages reach the rows as ChatLogEntry values that the popup makes and edits, so a page shows
 * the log but does not own the order or the trimming of it. Showing and hiding a page goes through
 * the tab widget's show and hide.
 */
#pragma once

#include "base/scheduler.h"
#include "base/signal.h"
#include "controls/list_collection.h"
#include "features/chat/model/chat_message.h"
#include "game/server/stash_params.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/tabs.h"

namespace velmora {

class ChatModel;
class ChatPopup;
class ClipButtonLabeled;
class ClipInput;
class GuiClipScale9Image;
class RsxGameAsset;
class SpecialClipLabel;

/// One shown entry: the message, with its header and time worked out once.
class ChatPopupLogValueObject : public Object {
public:
    explicit ChatPopupLogValueObject(Ref<ChatLogMessage> message);

    const Ref<ChatLogMessage>& message() const { return _message; }
    const std::string& header() const { return _header; }
    const std::string& time() const { return _time; }

    int id() const { return _message->id(); }
    const std::string& userId() const { return _message->userId(); }
    const std::string& text() const { return _message->text(); }
    const Ref<UserInfo>& initiator() const { return _message->initiator(); }
    const std::string& messageType() const { return _message->messageType(); }
    bool isVirtualMessage() const { return _message->isVirtualMessage(); }
    bool isEdited() const { return _message->isEdited(); }
    // Read through to the message on each call, not copied like the header and time. ChatPopup
    // relies on this when a ban comes in: it updates the existing rows and builds no new entries.
    bool userIsBanned() const { return _message->userIsBanned(); }
    bool myMessage() const;
    // Either sign is enough: a support member id that is not empty, or the message's own support
    // flag.
    bool supportMessage() const { return !_message->supportMemberId().empty() || _message->supportMember(); }
    bool playerIsModerator() const;

private:
    Ref<ChatLogMessage> _message;
    // Header and time are fixed for the life of the entry. An edited message therefore gets a new
    // entry, which ChatPopup puts in the old one's place.
    std::string _header;
    std::string _time;
};

using ChatLogEntry = Ref<ChatPopupLogValueObject>;
using ChatLogCollection = ListCollection<ChatLogEntry>;

/// The message list of a tab, which hands on what its rows ask for.
class ChatListClip : public GameScrolledListClip {
public:
    Signal<UserInfo&> signal_select;
    Signal<ChatPopupLogValueObject&> signal_challenge;
    Signal<ChatPopupLogValueObject&> signal_replay;
    Signal<ChatPopupLogValueObject&> signal_headerClick;

    void setNode(const Node& node) override;
    void setAsset(RsxGameAsset* asset) { _asset = asset; }
    void dispose() override;

private:
    void onRendererAdd(ItemRenderer& renderer);
    void onRendererRemove(ItemRenderer& renderer);

    // Weak, so the list does not keep the asset alive.
    WeakRef<RsxGameAsset> _asset;
};

/// What the chat window gives a tab's page beside showing and hiding it.
class IChatTabContent {
public:
    virtual ~IChatTabContent() = default;
    // ChatPopup::addTab calls these three setters in this order, before the page is added to the
    // tabs, so a page can count on all of them by the time it is first shown.
    virtual void setAsset(RsxGameAsset* asset) = 0;
    virtual void setStashParams(const PopupStashEventParams& params) = 0;
    virtual void setPopup(ChatPopup* popup) = 0;
};

/// A tab's page of the chat window.
class ChatTabContentClip : public TabContentClip, public IChatTabContent {};

/// What every tab of a channel shares: the list, the input and the send button, the author's card.
class ChatContentBase : public ChatTabContentClip {
public:
    explicit ChatContentBase(const ChatType* chatType, bool withModel = false);

    OptionalChild<SpecialClipLabel> title_tf{this, "title_tf"};
    Child<ChatListClip> chat_list_message{this, "chat_list_message"};
    OptionalChild<SpecialClipLabel> tf_typing{this, "tf_typing"};
    Child<ClipInput> tf_message_input{this, "tf_message_input"};
    Child<GuiClipScale9Image> message_bg{this, "message_bg"};
    Child<ClipButtonLabeled> button_send{this, "button_send"};
    OptionalChild<ClipButton> button_rate{this, "button_rate"};

    DisplayObject* graphics() override { return TabContentClip::graphics(); }
    void setNode(const Node& node) override;
    void setAsset(RsxGameAsset* asset) override;
    // Keeps a copy, so later changes to the caller's params do not reach the page.
    void setStashParams(const PopupStashEventParams& params) override { _stashParams = params; }
    void setPopup(ChatPopup* popup) override { _popup = popup; }
    void show(ITabData& tab) override;
    void hide() override;
    void destroy() override;

    const ChatType* chatType() const { return _chatType; }

protected:
    virtual void update();
    virtual void addListeners();
    virtual void removeListeners();
    // By default closing the chat just blocks the input; the list and its messages stay in view.
    // Channels that need more override it.
    virtual void onCloseChat() { setInputEnabled(false); }
    void setInputEnabled(bool enabled);
    virtual void handler_sendClick();
    bool isValidText() const;
    void setPrompt(const std::string& text);
    void showUserInfo(UserInfo& user);
    ChatPopup* popup() const { return _popup.get(); }

    // Channels are told apart by the address of their ChatType, not by its contents, so this must
    // be one of the shared chat_type objects.
    const ChatType* _chatType;
    ChatModel* _chatModel = nullptr;
    PopupStashEventParams _stashParams;
    bool _betaVisible = false;

private:
    void onHeaderClick(ChatPopupLogValueObject& entry);
    void onLogChanged(const ChatType* chatType);
    void scrollToMaxPosition();
    void scrollToLast();
    void clearInput();

    WeakRef<RsxGameAsset> _asset;
    // Weak, because the popup holds its pages through the tabs and a strong reference back would
    // close an ownership cycle. popup() can thus give null once the window is gone.
    WeakRef<ChatPopup> _popup;
    Timer _clearInput;
};

} // namespace velmora
