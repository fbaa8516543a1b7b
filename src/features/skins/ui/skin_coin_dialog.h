#pragma once

#include "game/ui/shell/startup_dialogs.h"

namespace velmora {

/// The start-up dialog of skin coins bought while no skin purchase was under way, as a purchase that the
/// store finished at the next start: once the other dialogs are done, it presents the coins and leads to the
/// skin that was saved in the skin shop.
class StartupDialogController_SkinShopCoin : public IStartupDialogController {
public:
    static constexpr const char* ALIAS = "skinShopCoin";

    explicit StartupDialogController_SkinShopCoin(const Json& payload);

    bool isReadyToShow() override { return _billingId != 0; }
    void showDialog() override;

private:
    void onSkinCoinBought(int billingId);

    int _billingId = 0;
};

} // namespace velmora
