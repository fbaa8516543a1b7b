#pragma once

#include "features/chat/model/chat_types.h"
#include "features/chat/ui/chat_content.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"

#include <map>
#include <optional>

namespace velmora {

class ChatPopupClip;
class ChatTabNotifyIconController;

/// What the chat window opens on.
struct ChatPopupData {
    const ChatType* selectedTab = nullptr;
    std::optional<PopupBgData> bgData;
};

/// The chat: a side tab for each channel, one shared list of the shown channel's newest messages.
class ChatPopup : public AsyncPopupBase {
public:
    static constexpr const char* WINDOW_NAME = "chats";
    static constexpr const char* WINDOW_NAME_VIP = "vipChat";
    static constexpr const char* WINDOW_NAME_ANNOUNCEMENT = "announcementChat";
    static constexpr const char* SETTINGS_SELECTED_TAB = "chatSelectedTab";
    static constexpr int MAX_MESSAGES = 50;
    static constexpr int MIN_MESSAGES = 10;

    /// Opens the window; with a channel, on that channel whatever the caller passes.
    static NavigateExecutor getExecutor(const ChatType* chatType = nullptr);

    explicit ChatPopup(std::optional<ChatPopupData> data = {});

    /// For the tabs: rebuilds the shared list from the channel, and marks the channel read.
    void writeInChatLog(const ChatType* chatType);
    const Ref<ChatLogCollection>& chatLog() const { return _chatLog; }
    void setBetaPanelVisible(bool visible);
    const ChatType* selectedTab() const { return _selectedTab; }
    void dispose() override;

protected:
    void onAssetLoaded() override;

private:
    static bool isClanRoom(const ChatType* chatType);
    bool inClan() const;
    bool checkVipTabAvailable() const;
    void onStatusChanged();
    void chooseFirstTab();
    void onTabsUpdate();
    void addTab(const ChatType* chatType);
    void onSelectedTab();
    ITabData* getValidTab(ITabData* tab) const;
    void showClanLockMessage();
    void stopFilling();
    void addOlderMessage();
    void keepNewestShown();
    void onChatMessage(ChatLogMessage& message);
    void onUpdateChatLog(const ChatType* chatType);
    void onBanAnotherUser(const std::string& userId, double banUntil);
    ChatLogEntry entryOf(const Ref<ChatLogMessage>& message) const;
    bool hidden(const ChatLogMessage& message) const;

    std::optional<ChatPopupData> _data;
    const ChatType* _selectedTab = nullptr;
    std::vector<const ChatType*> _tabs;
    std::map<const ChatType*, Ref<DefaultTabData>> _tabsData;
    std::map<const ChatType*, Ref<ChatTabNotifyIconController>> _notifyControllers;
    Ref<ChatLogCollection> _chatLog = make<ChatLogCollection>();
    std::vector<Ref<ChatLogMessage>> _log;
    int _currentIndex = 0;
    int _virtualCount = 0;
    bool _filling = false;
    Ref<ChatPopupClip> _clip;
};

/// "chats", "vipChat", "announcementChat", "sendChallenge" and "vipChatRate".
void registerChatWindows(KeyNavigator& keys);

} // namespace velmora
