#pragma once

#include "features/refills/ui/refill_popup.h"

namespace velmora {

struct ArenaDescription;

/// Sells a set of tries of one arena.
class ArenaBattlesRefillPopupMediator : public RefillPopupMediator {
public:
    /// The classic arena's.
    ArenaBattlesRefillPopupMediator();

protected:
    explicit ArenaBattlesRefillPopupMediator(const ArenaDescription& arena);

private:
    Ref<RPCCommandBase> sendPurchase() override;
    /// A purchase fills the tries: a second would find them full.
    bool buysWhileWaiting() const override { return false; }
    bool _grand;
};

class GrandBattlesRefillPopupMediator : public ArenaBattlesRefillPopupMediator {
public:
    GrandBattlesRefillPopupMediator();
};

/// Ends the wait before an arena's next attack: its time left, the price and the button that pays it.
class ArenaCooldownAlertPopupMediator : public RefillPopupMediator {
public:
    /// The classic arena's.
    ArenaCooldownAlertPopupMediator();

    Ref<PopupBase> createPopup() override;
    bool grand() const { return _grand; }

protected:
    explicit ArenaCooldownAlertPopupMediator(const ArenaDescription& arena);

private:
    Ref<RPCCommandBase> sendPurchase() override;
    /// A purchase ends the wait: a second would find it over.
    bool buysWhileWaiting() const override { return false; }
    bool _grand;
};

class GrandCooldownAlertPopupMediator : public ArenaCooldownAlertPopupMediator {
public:
    GrandCooldownAlertPopupMediator();
};

class ArenaCooldownAlertPopupClip;

/// The offer to skip the arena's wait between battles.
Ref<ArenaCooldownAlertPopupClip> create_dialog_arena_cd_alert();

} // namespace velmora
