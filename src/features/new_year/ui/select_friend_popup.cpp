/*
 * Lets the player choose a receiver and a number of gift boxes, then sends them. Candidates are
 * gathered once when the asset has loaded, narrowed by tab into _valueObjects and then by the
 * search text into the list. A tap in the list or on the amount buttons changes the stored
 * receiver or amount, and a signal then redraws the panel that depends on it. Sending reads those
 * same two values, and the answer plays the reward animations. Most methods use _clip, so they may
 * run only after onAssetLoaded has set it up.
 */
#include "features/new_year/ui/select_friend_popup.h"

#include "controls/layout.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/new_year/model/new_year_commands.h"
#include "features/new_year/model/new_year_data.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/new_year/ui/ny_popup_base.h"
#include "features/social/model/player_friends.h"
#include "game/assets/asset_storage.h"
#include "game/assets/font_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/game_model.h"
#include "game/player/user_info.h"
#include "game/ui/popups/message_popups.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/text/clip_input.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/tabs.h"
#include "game/ui/widgets/toggle_group.h"

#include <set>

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

constexpr const char* ASSET = "dialog_select_friend_to_send_gift.rsx";
constexpr int SEARCH_FONT_SIZE = 16;

/// A gift box's price, or its sender reward's item at that place, for so many boxes; null without one.
Ref<InventoryItem> times(const InventoryItemList& items, size_t index, unsigned amount) {
    // A place past the end is an ordinary case, not an error: a gift with one sender reward has
    // nothing at index 1, and the caller gets null.
    if (index >= items.size())
        return nullptr;
    const InventoryItem& item = *items[index];
    // The listed amount is for one box, so an item of 20 for 3 boxes becomes 60. The count is cast
    // to int first to keep the product signed.
    const int total = item.amount() * static_cast<int>(amount);
    // A fragment must be rebuilt as a fragment, or it would turn into the whole item.
    if (item.isFragment())
        return make<InventoryFragmentItem>(item.item(), total);
    return make<InventoryItem>(item.item(), total);
}

} // namespace

const UserInfo& FriendToSendNYGiftVO::user() const {
    // The entry must hold a server user. makeCandidates sees to it by building entries from the
    // player's own record or from a member it has checked for null.
    return *player->serverUser();
}

/// One candidate: the portrait, the nickname and the level; a tap chooses it.
class SelectFriendToSendNYGiftItemClip : public GuiClipNestedContainer {
public:
    Child<ClipButton> bg{this, "bg"};
    Child<GuiClipScale9Image> selection{this, "selection"};
    Child<PlayerPortraitClip> avatar{this, "avatar"};
    Child<ClipLabel> tf_nickname{this, "tf_nickname"};
    Child<ClipLabel> tf_level{this, "tf_level"};
};

class SelectFriendToSendNYGiftItemRenderer : public ListItemRenderer<Ref<FriendToSendNYGiftVO>> {
public:
    explicit SelectFriendToSendNYGiftItemRenderer(RsxGameAsset* asset)
        : _clip(asset->create<SelectFriendToSendNYGiftItemClip>("select_friend_to_send_gift_renderer")) {
        addChild(_clip->graphics());
        // The portrait must not take touches, so that a tap on it can reach the button that
        // selects the row.
        _clip->avatar->graphics()->setTouchable(false);
        _clip->bg->signal_click.add(this, [this] { select(); });
    }

    void dispose() override {
        _clip->dispose();
        ListItemRenderer::dispose();
    }

private:
    void commitData() override {
        const UserInfo& user = data()->user();
        _clip->avatar->setData(&user);
        _clip->tf_nickname->setText(user.nickname());
        _clip->tf_level->setText(translateArgs("UI_DIALOG_SELECT_FRIEND_TO_SEND_GIFT_LEVEL", user.level()));
        // The selection mark is set again along with the data, so that it fits the candidate now
        // shown.
        commitSelection();
    }
    void commitSelection() override { _clip->selection->graphics()->setVisible(isSelected()); }

    Ref<SelectFriendToSendNYGiftItemClip> _clip;
};

class SelectFriendToSendNYGiftPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<GuiClipLayoutContainer> layout_tabs{this, "layout_tabs"};
    Child<ClipLabel> tf_search{this, "tf_search"};
    Child<ClipInput> tf_name_input{this, "tf_name_input"};
    Child<GuiClipLayoutContainer> list_container{this, "list_container"};
    Child<GuiClipLayoutContainer> scroll_slider_container{this, "scroll_slider_container"};
    Child<ClipSpriteUntouchable> gradient_top{this, "gradient_top"};
    Child<ClipSpriteUntouchable> gradient_bottom{this, "gradient_bottom"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
    Child<ClipLabel> tf_receiver{this, "tf_receiver"};
    Child<ClipLabel> tf_warning{this, "tf_warning"};
    Child<ClipLabel> tf_receiver_chosen{this, "tf_receiver_chosen"};
    Child<ClipLabel> tf_amount{this, "tf_amount"};
    Child<ClipButton> btn_minus{this, "btn_minus"};
    Child<ClipButton> btn_plus{this, "btn_plus"};
    Child<ClipLabel> tf_price{this, "tf_price"};
    Child<ClipLabel> tf_reward{this, "tf_reward"};
    Child<CostButton> btn_send{this, "btn_send"};
    Child<InventoryItemRenderer> reward1{this, "reward1"};
    Child<InventoryItemRenderer> reward2{this, "reward2"};
    std::vector<InventoryItemRenderer*> rewards;

    // The reward cells are gathered here rather than in the constructor, after the base has
    // handled the node.
    void setNode(const Node& node) override {
        PopupClipBase::setNode(node);
        // The order matters: updateAmount fills the first cell with dailyHeroReward and the second
        // with eventHeroReward.
        rewards = {reward1.get(), reward2.get()};
    }
};

// Only the asset and the backdrop are named here. The controls are built in onAssetLoaded.
SelectFriendToSendNYGiftPopup::SelectFriendToSendNYGiftPopup(const NYGiftDescription& gift)
    : AsyncClipBasedPopup(nullptr, AssetStorage::rsx().getByName(ASSET), WINDOW_NAME), _gift(gift) {
    setBgData(newYearBackdrop("ny_fireplace_bg"));
}

Ref<ResourcePanelValueObjectGroup> SelectFriendToSendNYGiftPopup::resourcePanelList() {
    const auto group = make<ResourcePanelValueObjectGroup>(GameModel::player());
    group->require_item(DataStorage::coin().getByIdent("ny_gift_coin"), false);
    return group;
}

Texture* SelectFriendToSendNYGiftPopup::backdrop() const {
    return backdropFrom(newYearAsset("ny_fireplace_bg.rsx"), "ny_fireplace_back_picture");
}

void SelectFriendToSendNYGiftPopup::setGiftAmount(unsigned amount) {
    // The new amount is stored before the signal goes out, so updateAmount already reads it.
    // Setting 3 over 3 sends nothing. No range is checked here, so callers must pass a sensible
    // amount.
    if (std::exchange(_giftAmount, amount) != amount)
        signal_giftAmountChange.dispatch();
}

void SelectFriendToSendNYGiftPopup::decrementPresentAmount() {
    // One box is the least that can be sent: 2 goes down to 1, and 1 stays.
    if (_giftAmount > 1)
        setGiftAmount(_giftAmount - 1);
}

void SelectFriendToSendNYGiftPopup::setSelectedFriend(FriendToSendNYGiftVO* candidate) {
    // Candidates are compared by identity, not by user id. Null clears the choice, and choosing
    // the same candidate again is silent.
    if (std::exchange(_selectedFriend, Ref<FriendToSendNYGiftVO>(candidate)) != candidate)
        signal_receiverChange.dispatch();
}

std::string SelectFriendToSendNYGiftPopup::giftTitle() const {
    return _gift.name();
}

Ref<InventoryItem> SelectFriendToSendNYGiftPopup::presentPrice() const {
    // Only the first item of the cost is used, so this is the whole price only for a gift that
    // costs one kind of item.
    return times(_gift.cost().outputDisplay(), 0, _giftAmount);
}

Ref<InventoryItem> SelectFriendToSendNYGiftPopup::dailyHeroReward() const {
    return times(_gift.senderReward().outputDisplay(), 0, _giftAmount);
}

Ref<InventoryItem> SelectFriendToSendNYGiftPopup::eventHeroReward() const {
    // The second place in the sender's reward; null when the reward has a single item, and
    // updateAmount then hides the cell.
    return times(_gift.senderReward().outputDisplay(), 1, _giftAmount);
}

bool SelectFriendToSendNYGiftPopup::selectedSelf() const {
    // With no one chosen this is false, so updateReceiver must tell that case apart by itself.
    return _selectedFriend && _selectedFriend->user().id() == GameModel::player().getUserInfo()->id();
}

int SelectFriendToSendNYGiftPopup::playerServerId() const {
    return GameModel::player().serverId();
}

// Puts the player first and then the clan's members. Without a clan the player is the only
// candidate.
void SelectFriendToSendNYGiftPopup::makeCandidates() {
    Player& player = GameModel::player();
    const Ref<UserInfo> self = player.getUserInfo();
    // The platform's user of the desktop is nobody: the player is known by the game's own record.
    _valueObjectsAll = {make<FriendToSendNYGiftVO>(make<PlayerFriendEntry>(Json(), std::nullopt, self),
                                                   FriendToSendNYGiftVO::SELF)};
    // The player's id is noted from the start, since his entry is already in the list.
    std::set<std::string> noted{self->id()};
    const ClanPrivateInfoValueObject* clan = player.clan->clan();
    if (!clan)
        return;
    for (const Ref<ClanMemberValueObject>& member : clan->members()) {
        if (!member || member->id() == self->id())
            continue;
        auto candidate =
            make<FriendToSendNYGiftVO>(make<PlayerFriendEntry>(Json(), std::nullopt, Ref<UserInfo>(member)),
                                       FriendToSendNYGiftVO::CLAN_MEMBER);
        // insert reports false in second when the id was there before. If id "7" came twice, the
        // first entry would have repeated false and the second true, and the first tab would show
        // only the first.
        candidate->repeated = !noted.insert(member->id()).second;
        _valueObjectsAll.push_back(candidate);
    }
}

// Narrows the candidates by tab alone; the search is applied later, in updateListData.
std::vector<Ref<FriendToSendNYGiftVO>> SelectFriendToSendNYGiftPopup::filterData() const {
    const auto kept = [this](const FriendToSendNYGiftVO& candidate) {
        // The case numbers are positions in _tabs: 0 is everyone, 1 friends, 2 the clan. A change
        // to the order in onAssetLoaded must be made here too.
        switch (_selectedTab) {
        case 1: return candidate.type == FriendToSendNYGiftVO::FRIEND;
        case 2: return candidate.type == FriendToSendNYGiftVO::CLAN_MEMBER;
        // Repeats are hidden only here, where the kinds are mixed; the other tabs go by type
        // alone.
        default: return !candidate.repeated;
        }
    };
    std::vector<Ref<FriendToSendNYGiftVO>> shown;
    for (const Ref<FriendToSendNYGiftVO>& candidate : _valueObjectsAll)
        if (kept(*candidate))
            shown.push_back(candidate);
    return shown;
}

void SelectFriendToSendNYGiftPopup::updateListData() {
    // The search keeps the nicknames that hold its text, whatever the case.
    const std::string search = _clip ? toLower(_clip->tf_name_input->text()) : std::string();
    std::vector<Ref<FriendToSendNYGiftVO>> shown;
    // Both sides are lowered, so "RAG" finds "Dragon". An empty search is found at position 0 of
    // any nickname and keeps the whole tab.
    for (const Ref<FriendToSendNYGiftVO>& candidate : _valueObjects)
        if (toLower(candidate->user().nickname()).find(search) != std::string::npos)
            shown.push_back(candidate);
    // This is read before the move below, after which shown can no longer be relied on.
    const bool empty = shown.empty();
    _list->setItems(std::move(shown));
    _clip->tf_empty->setVisible(empty);
    // A search that matches no one says so, rather than that the tab has no one.
    if (empty)
        _clip->tf_empty->setText(
            search.empty() || _valueObjects.empty()
                ? translateArgs("UI_DIALOG_SELECT_FRIEND_TO_SEND_GIFT_LIST_EMPTY", playerServerId())
                : translateArgs("UI_DIALOG_SELECT_FRIEND_TO_SEND_GIFT_SEARCH_EMPTY",
                                _clip->tf_name_input->text()));
}

void SelectFriendToSendNYGiftPopup::onSearchChange() {
    // The receiver stays chosen while the search still shows him.
    const Ref<FriendToSendNYGiftVO> chosen = _selectedFriend;
    updateListData();
    if (chosen)
        _list->setSelectedItem(chosen);
}

// Builds the window in dependent steps: candidates, tabs and filtered data first, then the clip,
// then the list, which needs the clip and the data, and then the tab buttons, whose listener
// refills the list.
void SelectFriendToSendNYGiftPopup::onAssetLoaded() {
    Player& player = GameModel::player();
    player.clan->signal_clanUpdate.add(this, &SelectFriendToSendNYGiftPopup::onClanUpdate);
    _rewardAnimations = make<RewardAnimations>();
    makeCandidates();
    _tabs = {TAB_ALL, TAB_FRIENDS};
    // The clan tab comes last, so leaving it out does not shift the numbers of the others.
    if (player.clan->clan())
        _tabs.push_back(TAB_GUILD);
    _valueObjects = filterData();
    // Both listeners draw on _clip, so the amount and the receiver must not change before
    // setupClip below.
    signal_giftAmountChange.add(this, &SelectFriendToSendNYGiftPopup::updateAmount);
    signal_receiverChange.add(this, &SelectFriendToSendNYGiftPopup::updateReceiver);

    _clip = setupClip<SelectFriendToSendNYGiftPopupClip>("dialog_select_friend_to_send_gift");
    SelectFriendToSendNYGiftPopupClip& ui = *_clip;
    // This window's earlier listeners on the button are dropped first, so that one click calls
    // close once.
    ui.button_close->signal_click.removeAll(this);
    ui.button_close->signal_click.add(this, &SelectFriendToSendNYGiftPopup::close);
    auto* bar = ui.scroll_slider_container->container()->add<GameScrollBar>();
    bar->setHeight(ui.scroll_slider_container->graphics()->height());

    ClipInput& search = *ui.tf_name_input;
    search.setText("");
    search.setEditable(true);
    // Typing is limited to the symbols the bitmap font of this size has.
    search.setRestrict(
        FontAssetStorage::getFontSymbols(AssetStorage::font().getBitmapFont(SEARCH_FONT_SIZE)));
    search.setPrompt(translate("UI_DIALOG_SEARCHABLE_FRIENDS_PROMPT"));
    search.signal_change.add(this, &SelectFriendToSendNYGiftPopup::onSearchChange);

    buildList(*bar);

    ui.btn_send->signal_click.add(this, &SelectFriendToSendNYGiftPopup::action_sendGift);
    ui.btn_minus->signal_click.add(this, &SelectFriendToSendNYGiftPopup::decrementPresentAmount);
    ui.btn_plus->signal_click.add(this, &SelectFriendToSendNYGiftPopup::incrementPresentAmount);

    ui.tf_header->setText(translateArgs("UI_DIALOG_SELECT_FRIEND_TO_SEND_GIFT_CAPTION", giftTitle()));
    ui.tf_search->setText(translate("UI_DIALOG_SELECT_FRIEND_TO_SEND_GIFT_SEARCH"));
    ui.tf_price->setText(translate("UI_DIALOG_SELECT_FRIEND_TO_SEND_GIFT_PRICE"));
    ui.tf_reward->setText(translate("UI_DIALOG_SELECT_FRIEND_TO_SEND_GIFT_REWARD"));
    ui.tf_receiver->setText(translate("UI_DIALOG_SELECT_FRIEND_TO_SEND_GIFT_RECEIVER_NOT_FOUND"));
    ui.tf_warning->setText(translate("UI_DIALOG_SELECT_FRIEND_TO_SEND_GIFT_TF_WARNING"));

    buildTabs();

    ui.setTitle(translate("UI_DIALOG_NY_GIFTS_HEADER"));
    // Neither signal has to fire during opening, so both panels are drawn once by hand.
    updateReceiver();
    updateAmount();
    // A present is sent only in the season, so the window ends with it, as the gifts window it came from
    // does. Last: it may close the window at once.
    _closer = make<NYPopupCloseControler>(*this);
}

void SelectFriendToSendNYGiftPopup::buildList(GameScrollBar& bar) {
    SelectFriendToSendNYGiftPopupClip& ui = *_clip;
    const auto list =
        make<GameScrolledList>(&bar, ui.gradient_top->graphics(), ui.gradient_bottom->graphics());
    list->matchContainer(ui.list_container->container());
    showBarWhileScrollable(*list, bar);
    _list = list;
    _list->setLayout(Layout::tiledRows(10).padded({.top = 20, .right = 10, .bottom = 20, .left = 10}));
    _list->setItemRenderer<SelectFriendToSendNYGiftItemRenderer>(asset());
    // The listener is in place before the first fill, so a selection change made by filling is not
    // missed. When nothing is selected the pointer is null, and the receiver is cleared.
    _list->signal_change.add(this, [this] {
        const Ref<FriendToSendNYGiftVO>* chosen = _list->selectedItem<Ref<FriendToSendNYGiftVO>>();
        setSelectedFriend(chosen ? chosen->get() : nullptr);
    });
    updateListData();
}

void SelectFriendToSendNYGiftPopup::buildTabs() {
    _tabGroup = make<ToggleGroup>();
    LayoutGroup& column = *_clip->layout_tabs->layoutGroup();
    column.setLayout(Layout::vertical(4));
    // Buttons are added in the order of _tabs, so the group's index is also the tab number
    // filterData expects. The id in upper case ends the label's key: "abc" would give a key ending
    // in _ABC.
    for (const std::string& id : _tabs) {
        const auto button = create_side_dialog_tab();
        button->setNewIcon(false);
        button->setLabel(translate("UI_DIALOG_SELECT_FRIEND_TO_SEND_GIFT_" + toUpper(id)));
        button->marker_icon->graphics()->setVisible(getTabVisibleByID(id));
        column.addChild(button->graphics());
        _tabGroup->addItem(button);
    }
    _tabGroup->setSelectedIndex(0);
    // Listening starts after the first selection, so that selection does not run onTabChange;
    // buildList has already filled the list.
    _tabGroup->signal_updateSelectedItem.add(this, &SelectFriendToSendNYGiftPopup::onTabChange);
}

void SelectFriendToSendNYGiftPopup::action_tabSelect(int index) {
    // Only the button group is told. The data follow through onTabChange, which listens to the
    // group.
    _tabGroup->setSelectedIndex(index);
}

void SelectFriendToSendNYGiftPopup::onTabChange() {
    // The text is cleared before the refill, so the new tab opens with all its candidates rather
    // than those matching the old search.
    _clip->tf_name_input->setText("");
    // filterData reads _selectedTab, so it must be set first. Unlike onSearchChange, this method
    // does not select the earlier receiver again.
    _selectedTab = _tabGroup->selectedIndex();
    _valueObjects = filterData();
    updateListData();
}

// Shows one of three labels: tf_receiver with no one chosen, tf_warning when the player chose
// himself, and tf_receiver_chosen for anyone else.
void SelectFriendToSendNYGiftPopup::updateReceiver() {
    const bool self = selectedSelf();
    _clip->tf_warning->setVisible(self);
    _clip->tf_receiver->setVisible(!_selectedFriend);
    // The panel's caption names whom the present goes to, rather than standing blank.
    ClipLabel& chosen = *_clip->tf_receiver_chosen;
    chosen.setVisible(_selectedFriend && !self);
    if (_selectedFriend)
        chosen.setText(translateArgs("UI_DIALOG_SELECT_FRIEND_TO_SEND_GIFT_RECEIVER",
                                     _selectedFriend->user().nickname()));
}

void SelectFriendToSendNYGiftPopup::updateAmount() {
    SelectFriendToSendNYGiftPopupClip& ui = *_clip;
    ui.tf_amount->setText(translateArgs("UI_DIALOG_SELECT_FRIEND_TO_SEND_GIFT_AMOUNT", _giftAmount));
    // Without a price the button keeps the cost it had.
    if (const Ref<InventoryItem> price = presentPrice())
        ui.btn_send->setCost(*price);
    // The places match the clip's reward cells, so a cell added there needs an entry here, or the
    // loop would read past the array.
    const Ref<InventoryItem> rewards[] = {dailyHeroReward(), eventHeroReward()};
    for (size_t n = 0; n < ui.rewards.size(); ++n) {
        ui.rewards[n]->graphics()->setVisible(rewards[n] != nullptr);
        if (rewards[n])
            ui.rewards[n]->setData(rewards[n]);
    }
}

void SelectFriendToSendNYGiftPopup::action_sendGift() {
    // A second click before the answer would send and pay twice; the window stays open for the next sending.
    if (_sending && !_sending->isAnswered())
        return;
    // Nothing is sent without a receiver; the player gets a message and the window stays as it
    // was.
    if (!_selectedFriend) {
        const auto message = make<MessageWideButtonPopup>(
            "", translate("UI_DIALOG_SELECT_FRIEND_TO_SEND_GIFT_RECEIVER_NOT_FOUND"), true,
            translate("UI_COMMON_OK"));
        message->setBgData({&popupTheme(), "dark_bg"});
        GamePopupManager::instance().addPopUp(message, false);
        return;
    }
    Player& player = GameModel::player();
    // The price already covers all the boxes chosen. It is null for a gift without a cost, and the
    // cost list then stays empty.
    const Ref<InventoryItem> price = presentPrice();
    ResourceListData cost;
    if (price)
        cost.addItem(*price);
    if (!player.canSpend(cost) && !player.ny->offer()) {
        make<MessageWideButtonPopup>(translate("UI_POPUP_MESSAGE_NOTENOUGH_17_2"),
                                     translate("UI_POPUP_MESSAGE_NOTENOUGH_COIN"), true,
                                     translate("UI_COMMON_OK"))
            ->open();
        return;
    }
    // The command is kept so that the check at the top can see whether it has been answered.
    _sending = sendCommand<CommandNYGiftSend>(_selectedFriend->user(), _gift, static_cast<int>(_giftAmount));
    _sending->onClientExecute(this, &SelectFriendToSendNYGiftPopup::onSent);
}

void SelectFriendToSendNYGiftPopup::onSent(CommandNYGiftSend& command) {
    // The answer can come after the window has closed, when there are no cells left to animate
    // from, or without a reward.
    if (!command.reward() || !active())
        return;
    const RewardData& reward = *command.reward();
    _rewardAnimations->showAndLockPanels(reward);
    for (const Ref<InventoryItem>& item : reward.outputDisplay())
        for (InventoryItemRenderer* view : _clip->rewards)
            if (view->item() && view->item()->item() == item->item())
                _rewardAnimations->animItem(*view->graphics(), *item, reward);
}

void SelectFriendToSendNYGiftPopup::onClanUpdate() {
    // Other clan updates change nothing here: the candidates stay those gathered at opening.
    if (!GameModel::player().clan->clan())
        close();
}

void SelectFriendToSendNYGiftPopup::dispose() {
    AsyncClipBasedPopup::dispose();
    // The player's clan outlives this window, so its signal must not keep a listener to it.
    GameModel::player().clan->signal_clanUpdate.removeAll(this);
    signal_giftAmountChange.removeAll(this);
    signal_receiverChange.removeAll(this);
    // Both are still null if the window goes before its asset has loaded.
    if (_tabGroup)
        _tabGroup->dispose();
    if (_closer)
        _closer->dispose();
}

} // namespace velmora
