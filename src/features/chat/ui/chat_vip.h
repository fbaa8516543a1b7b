#pragma once

#include "features/chat/ui/chat_content.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class BillingVipLevelBlock;
class VipChatRatePopupClip;
class GuiClipScale3Image;

/// The conversation with the support staff.
class ChatContentVip : public ChatContentBase {
public:
    static constexpr std::string_view UNSENT_VIP_CHAT_MESSAGE = "unsentVipChatMessage";

    ChatContentVip();

    void setNode(const Node& node) override;
    void hide() override;
    void destroy() override;

protected:
    void update() override;
    void addListeners() override;
    void removeListeners() override;
    void onCloseChat() override;
    void handler_sendClick() override;

private:
    void onStatus();
    void onTyping();
    void onInputChange();
    void stopTyping();
    void updateRateButton();
    void onSupportMessage(ChatLogMessage& message);
    void onRatingRequest();
    void openRating();

    bool _typing = false;
    Timer _typingTimer;
    Timer _rateButtonTimer;
};

/// Tells at which VIP level the personal assistant comes.
class ChatVipGetAssistantClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_description{this, "tf_description"};

    void setVipLevel(int level);
};

/// What the VIP chat offers a player who has not reached it yet.
class ChatContentVipPromo : public GuiClipNestedContainer {
public:
    Child<BillingVipLevelBlock> vip_level{this, "vip_level"};
    Child<GuiClipScale3Image> progress_bar{this, "progress_bar"};
    Child<GuiClipScale3Image> layout_progress_bar{this, "layout_progress_bar"};
    Child<ClipLabel> tf_progress_value{this, "tf_progress_value"};
    Child<ClipLabel> points_needed_block{this, "points_needed_block"};
    Child<ChatVipGetAssistantClip> get_assistant_block{this, "get_assistant_block"};
    Child<ClipButtonLabeled> button_buy{this, "button_buy"};

    void setNode(const Node& node) override;
    void update();
    void dispose() override;
};

/// Support is off, or outside its hours.
class ChatContentVipNotAvailable : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_description{this, "tf_description"};
    Child<ClipButtonLabeled> supportBtn{this, "supportBtn"};

    void setNode(const Node& node) override;
};

/// The VIP tab: the conversation, the promotion or the notice, chosen by the status and the hours.
class ChatContentVipStates : public ChatTabContentClip {
public:
    Child<ChatContentVip> availableState{this, "availableState"};
    Child<ChatContentVipPromo> promoState{this, "promoState"};
    Child<ChatContentVipNotAvailable> notAvailableState{this, "notAvailableState"};

    ChatContentVipStates();

    void setAsset(RsxGameAsset* asset) override { availableState->setAsset(asset); }
    void setStashParams(const PopupStashEventParams& params) override {
        availableState->setStashParams(params);
    }
    void setPopup(ChatPopup* popup) override;
    void show(ITabData& tab) override;
    void hide() override;
    void destroy() override;

private:
    void chooseState();
    void onStatusChanged();
    void onAvailable();

    ITabData* _tab = nullptr;
    WeakRef<ChatPopup> _popup;
    bool _promoMetAtStart = false;
    /// The conversation's requirements were met at the start, or have been since.
    bool _availableMet = false;
    const ChatStatus* _chosenStatus = nullptr;
    std::string _shown;
};

/// One to five stars for the support member's help.
class VipChatRatePopup : public AsyncPopupBase {
public:
    static constexpr const char* WINDOW_NAME = "vipChatRate";

    static NavigateExecutor getExecutor();

    explicit VipChatRatePopup(Ref<ChatLogMessage> supportMessage);

    int selected() const { return _selected; }

protected:
    void onAssetLoaded() override;

private:
    void tapStar(int index);
    void confirm();

    int _selected = -1;
    int64_t _createdAt;
    std::string _supportMemberId;
    Ref<ChatLogMessage> _supportMessage;
    Timer _closeTimer;
    Ref<VipChatRatePopupClip> _clip;
};

} // namespace velmora
