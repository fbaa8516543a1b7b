#pragma once

#include "base/signal.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class CommandNYGiftSend;
class GameScrollBar;
class InventoryItem;
class List;
class NYGiftDescription;
class NYPopupCloseControler;
class PlayerFriendEntry;
class SelectFriendToSendNYGiftPopupClip;
class ToggleGroup;
class UserInfo;

/// One who may receive a gift: the player, a friend or a clan member.
struct FriendToSendNYGiftVO : public Object {
    enum Type { SELF = 0, FRIEND = 1, CLAN_MEMBER = 2 };

    FriendToSendNYGiftVO(Ref<PlayerFriendEntry> entry, int kind) : player(std::move(entry)), type(kind) {}

    const UserInfo& user() const;

    Ref<PlayerFriendEntry> player;
    int type;
    /// Another candidate of the same user stands earlier in the list.
    bool repeated = false;
};

/// Who receives a gift box, and how many: the player and the clan's members under three tabs, with the
/// price and the sender's reward for the amount. The window stays open for the next sending.
class SelectFriendToSendNYGiftPopup : public AsyncClipBasedPopup {
public:
    static constexpr const char* WINDOW_NAME = "SelectFriendToSendNYGiftPopup";
    static constexpr const char* TAB_ALL = "tab_all";
    static constexpr const char* TAB_FRIENDS = "tab_friends";
    static constexpr const char* TAB_GUILD = "tab_guild";

    Signal<> signal_giftAmountChange;
    Signal<> signal_receiverChange;

    explicit SelectFriendToSendNYGiftPopup(const NYGiftDescription& gift);

    unsigned giftAmount() const { return _giftAmount; }
    void setGiftAmount(unsigned amount);
    FriendToSendNYGiftVO* selectedFriend() const { return _selectedFriend; }
    void setSelectedFriend(FriendToSendNYGiftVO* candidate);

    void incrementPresentAmount() { setGiftAmount(_giftAmount + 1); }
    void decrementPresentAmount();
    void action_sendGift();
    void action_tabSelect(int index);
    bool getTabVisibleByID(const std::string&) const { return false; }

    std::string giftTitle() const;
    /// The box's first price, for the amount; null for a box without a price.
    Ref<InventoryItem> presentPrice() const;
    /// The fragments of the day's hero and of the season's, for the amount; null where the box gives none.
    Ref<InventoryItem> dailyHeroReward() const;
    Ref<InventoryItem> eventHeroReward() const;
    bool selectedSelf() const;
    int playerServerId() const;

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    Texture* backdrop() const override;
    void dispose() override;

protected:
    void onAssetLoaded() override;

private:
    void makeCandidates();
    /// The list of candidates under the bar, filled by the search as it stands.
    void buildList(GameScrollBar& bar);
    /// A tab for each way of choosing: all, friends and, in a clan, its members.
    void buildTabs();
    std::vector<Ref<FriendToSendNYGiftVO>> filterData() const;
    void updateListData();
    void onSearchChange();
    void updateReceiver();
    void updateAmount();
    void onTabChange();
    void onSent(CommandNYGiftSend& command);
    void onClanUpdate();

    const NYGiftDescription& _gift;
    std::vector<Ref<FriendToSendNYGiftVO>> _valueObjectsAll;
    std::vector<Ref<FriendToSendNYGiftVO>> _valueObjects;
    Ref<FriendToSendNYGiftVO> _selectedFriend;
    std::vector<std::string> _tabs;
    int _selectedTab = 0;
    unsigned _giftAmount = 1;
    Ref<ToggleGroup> _tabGroup;
    Ref<NYPopupCloseControler> _closer;
    Ref<CommandNYGiftSend> _sending;
    Ref<SelectFriendToSendNYGiftPopupClip> _clip;
    Ref<List> _list;
};

} // namespace velmora
