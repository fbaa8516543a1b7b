#pragma once

#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class ClanPrivateInfoValueObject;

/// Posts a stored battle to the clan chat with a comment, or plays it first.
class SendReplayPopUpMediator : public PopupMediator {
public:
    SendReplayPopUpMediator(Player& player, std::string replayID);

    Ref<PopupBase> createPopup() override;

    const std::string& replayID() const { return _replayID; }
    ClanPrivateInfoValueObject* playerClan() const;
    /// Too long or too early a comment is refused with a message, and the window keeps it.
    void sendReplay(const std::string& message);
    void replay();

private:
    std::string _replayID;
};

} // namespace velmora
