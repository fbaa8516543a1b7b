#pragma once

#include "game/data/inventory.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

/// Lets the player choose a new nickname.
class PlayerNicknameChangePopupMediator : public PopupMediator {
public:
    /// After every check.
    Signal<> signal_changeAvailable;

    PlayerNicknameChangePopupMediator();

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    const std::string& nickname() const;
    /// Null when the rule names no price. It is not charged while `freeAttemptsLeft`.
    InventoryItem* cost() const { return _cost; }
    int freeAttemptsLeft() const;
    /// Seconds until the cooldown lets a rename through; 0 when it does now.
    int cooldownLeft() const;
    bool isValidInput() const { return _isValidInput; }
    /// Empty for a valid name, and for the present one.
    const std::string& validateResultMessage() const { return _validateResultMessage; }

    void action_checkInput(const std::string& value);
    std::string action_generate() const;
    /// Closes the window without waiting for the answer.
    void action_changeNickname(const std::string& value);

private:
    Ref<InventoryItem> _cost;
    int _minLength;
    int _maxLength;
    /// As "/pattern/flags".
    std::string _forbidden;
    std::string _validateResultMessage;
    bool _isValidInput = false;
};

class PlayerNicknameChangePopupClip;

/// The window in which the player picks a new name.
Ref<PlayerNicknameChangePopupClip> create_popup_player_nickname_change();

} // namespace velmora
