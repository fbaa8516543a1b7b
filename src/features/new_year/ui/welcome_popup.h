#pragma once

#include "features/new_year/ui/ny_popup_base.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

/// The New Year's front page: the countdown, and the ways to its quests, the clan's tree, the gifts, the
/// ratings, the clan raid's boss and the season's hero.
class NYWelcomePopupMediator : public NYPopupMediatorBase {
public:
    static constexpr const char* WINDOW_NAME = "NYWelcomePopup";

    explicit NYWelcomePopupMediator(Player& player) : NYPopupMediatorBase(player) {}

    static NavigateExecutor getExecutor();
    /// A new welcome window, for the player.
    static void openFor(const PopupStashEventParams& source);

    Ref<PopupBase> createPopup() override;
    /// The offer's client data: "raidId", "raidStageId" and "heroId".
    Json getOffersClientData() const;

    void action_showSpecialQuests();
    void action_showNYTreeUpgrade();
    void action_showNYGifts();
    void action_showRating();
};

} // namespace velmora
