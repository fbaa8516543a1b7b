#pragma once

#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class BattleStatisticsPopupClip;
class BattleStatisticsValueObject;

Ref<BattleStatisticsPopupClip> create_popup_battle_statistics();

/// Shows, for both sides of a battle, who dealt the damage, who took it and who healed.
class BattleStatisticsPopupMediator : public PopupMediator {
public:
    const Ref<BattleStatisticsValueObject> vo;

    explicit BattleStatisticsPopupMediator(Ref<BattleStatisticsValueObject> statistics)
        : vo(std::move(statistics)) {}

    Ref<PopupBase> createPopup() override;
};

} // namespace velmora
