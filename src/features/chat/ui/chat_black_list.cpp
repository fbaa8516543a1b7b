#include "features/chat/ui/chat_black_list.h"

#include "base/translate.h"
#include "controls/layout.h"
#include "features/chat/model/chat_commands.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chats_model.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/scrolled_list.h"

#include <optional>
#include <utility>

namespace velmora {

using Translate::translate;

class BlackListPopUpClip : public PopupClipBase {
public:
    Child<GameScrolledListClip> list_clip{this, "list_clip"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
    Child<ClipButtonLabeled> button_clear{this, "button_clear"};
};

Ref<BlackListPopUpClip> create_dialog_black_list() {
    return popupTheme().create<BlackListPopUpClip>("popup_black_list");
}

namespace {

class BlackListRowClip : public GuiClipNestedContainer {
public:
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<ClipLabel> tf_nickname{this, "tf_nickname"};
    Child<ClipLabel> tf_id{this, "tf_id"};
    Child<ClipButtonLabeled> button_show{this, "button_show"};
};

class BlackListRow : public ListItemRenderer<std::string> {
public:
    explicit BlackListRow(BlackListPopUpMediator* mediator) : _mediator(mediator) {}

private:
    void initialize() override {
        _clip = popupTheme().create<BlackListRowClip>("black_list_row");
        _clip->portrait->setEnabled(false);
        _clip->button_show->initialize(translate("UI_CHAT_USER_INFO_UNBLOCK"),
                                       {this, [this] { _mediator->action_remove(data()); }});
        addChild(_clip->graphics());
    }

    void commitData() override {
        const Ref<UserInfo> user = _mediator->user(data());
        _clip->portrait->graphics()->setVisible(user != nullptr);
        if (user)
            _clip->portrait->setData(user.get());
        _clip->tf_nickname->setText(user ? user->nickname() : translate("UI_CHAT_BLACK_LIST_NOT_MET"));
        _clip->tf_id->setText(Translate::translateArgs("UI_CHAT_USER_INFO_ID", data()));
    }

    Ref<BlackListPopUpMediator> _mediator;
    Ref<BlackListRowClip> _clip;
};

class BlackListPopUp : public ThemePopup<BlackListPopUpClip, BlackListPopUpMediator>, public IEscClosable {
public:
    explicit BlackListPopUp(BlackListPopUpMediator* owner)
        : ThemePopup(owner, create_dialog_black_list, "chat_black_list") {}

private:
    void build() override {
        clip->setTitle(translate("UI_CHAT_BLACK_LIST"));
        clip->tf_empty->setText(translate("UI_CHAT_BLACK_LIST_EMPTY"));
        clip->button_clear->initialize(translate("UI_CHAT_BLACK_LIST_CLEAR"),
                                       {mediator, &BlackListPopUpMediator::action_clear});
        List& list = *clip->list_clip->list;
        list.setLayout(Layout::vertical(6).padded({.top = 6, .bottom = 6}).aligned(HAlign::Center));
        list.setItemRenderer<BlackListRow>(mediator.get());
        core().chat->model().signal_blackListUpdate().add(this, &BlackListPopUp::showUsers);
        showUsers();
    }

    void dispose() override {
        core().chat->model().signal_blackListUpdate().removeAll(this);
        ThemePopup::dispose();
    }

    /// A player hides a few others at most: the list is as tall as its rows, or without rows as its words,
    /// so that the window does not stand mostly empty, and it grows with each one hidden. Without hidden
    /// players the band of the button that shows them all goes too.
    void showUsers() {
        const std::vector<std::string> ids = mediator->userIds();
        const bool empty = ids.empty();
        clip->list_clip->list->setItems(ids);
        clip->tf_empty->setVisible(empty);
        // The band comes back before the list's room, as it went after it.
        if (!empty && _clearFold)
            unfold(*clip, {clip->button_clear->graphics()}, *std::exchange(_clearFold, std::nullopt));
        _listShortened = fitListToRows(*clip, *clip->list_clip, *clip->tf_empty, _listShortened);
        if (empty && !_clearFold)
            _clearFold = foldAway(*clip, {clip->button_clear->graphics()});
    }

    std::optional<double> _clearFold;
    double _listShortened = 0;
};

} // namespace

Ref<PopupBase> BlackListPopUpMediator::createPopup() {
    return make<BlackListPopUp>(this);
}

std::vector<std::string> BlackListPopUpMediator::userIds() const {
    const std::set<std::string>& hidden = core().chat->model().blackList();
    return {hidden.begin(), hidden.end()};
}

Ref<UserInfo> BlackListPopUpMediator::user(const std::string& id) const {
    return core().chat->model().metUser(id);
}

void BlackListPopUpMediator::action_remove(const std::string& id) {
    if (changing())
        return;
    stashClick("black_list_remove");
    _change = core().commandManager->chat->chatBlackListRemove(id);
}

void BlackListPopUpMediator::action_clear() {
    if (changing())
        return;
    stashClick("black_list_clear");
    _change = core().commandManager->chat->chatBlackListDrop();
}

} // namespace velmora
