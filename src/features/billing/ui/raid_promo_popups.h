#pragma once

#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class RaidPromoPopupClip;

/// What VIP brings for raids, on one clip with three texts, the art and a button.
class GoldRaidTicketPromoPopup : public ClipBasedPopup {
public:
    explicit GoldRaidTicketPromoPopup(std::string windowName = "GoldRaidTicketPromo")
        : ClipBasedPopup(nullptr, std::move(windowName)) {}

protected:
    virtual std::string topText() const { return {}; }
    virtual std::string middleText() const;
    virtual std::string bottomText() const;
    virtual std::string buttonLabel() const;
    virtual void buttonAction() { close(); }

private:
    void load() override;

    Ref<RaidPromoPopupClip> _clip;
};

/// The same, when a cost lacks raid tickets: its button leads to the bank.
class GoldRaidTicketInfoPopup : public GoldRaidTicketPromoPopup {
public:
    using GoldRaidTicketPromoPopup::GoldRaidTicketPromoPopup;

private:
    void buttonAction() override;
};

/// Tells a player who has just reached VIP 1 that raids are open.
class GoldRaidTicketRewardPopup : public GoldRaidTicketPromoPopup {
public:
    GoldRaidTicketRewardPopup() : GoldRaidTicketPromoPopup("GoldRaidTicketReward") {}

private:
    std::string topText() const override;
    std::string middleText() const override;
    std::string bottomText() const override;
    std::string buttonLabel() const override;
};

} // namespace velmora
