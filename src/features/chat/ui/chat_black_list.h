#pragma once

#include "game/server/command.h"
#include "game/ui/popups/popup_mediator.h"

#include <string>
#include <vector>

namespace velmora {

class UserInfo;

/// The players whose messages the chat hides, each of whom may be shown again, or all at once.
class BlackListPopUpMediator : public PopupMediator {
public:
    using PopupMediator::PopupMediator;

    Ref<PopupBase> createPopup() override;

    /// In the order of their ids.
    std::vector<std::string> userIds() const;
    /// Null for a player not met in the chat since the login.
    Ref<UserInfo> user(const std::string& id) const;

    void action_remove(const std::string& id);
    void action_clear();

private:
    /// Whether a change to the list is still on its way: two taps can land before it leaves and locks the
    /// screen, and the second would ask again for what the first asked.
    bool changing() const { return _change && !_change->isAnswered(); }

    Ref<RPCCommandBase> _change;
};

class BlackListPopUpClip;

/// The chat's black list.
Ref<BlackListPopUpClip> create_dialog_black_list();

} // namespace velmora
