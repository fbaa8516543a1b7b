#pragma once

#include "game/ui/shell/startup_dialogs.h"

#include <set>

namespace velmora {

class SpecialOfferModel;

/// The start-up dialog of offer presentations: at most once a server day, the presentation window of the
/// first running offer that the row admits and that asks for one.
class StartupDialogController_SpecialOffer : public IStartupDialogController {
public:
    static constexpr const char* ALIAS = "specialOffer";

    explicit StartupDialogController_SpecialOffer(const Json& payload);

    void reset() override { _picked = nullptr; }
    IExpectant ready() override;
    bool isReadyToShow() override;
    void showDialog() override;

private:
    bool qualifies(const SpecialOfferModel& offer) const;

    /// A row without "included" admits no offer.
    std::set<int> _included;
    std::set<int> _excluded;
    WeakRef<SpecialOfferModel> _picked;
};

} // namespace velmora
