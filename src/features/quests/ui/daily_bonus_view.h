#pragma once

#include "controls/layout_group.h"
#include "features/quests/ui/special_quest_event_view.h"
#include "game/server/stash_params.h"

#include <optional>

namespace velmora {

class DailyBonusMediator;
class DailyBonusPopupList;
class RewardAnimations;
class DailyBonusViewClip;

/// The month's calendar of the daily bonus, in the event window: a tap on today's tile takes its reward.
class DailyBonusView : public LayoutGroup, public ISpecialQuestEventView {
public:
    DailyBonusView(DailyBonusMediator& mediator, PopupStashEventParams stashParams,
                   Ref<RewardAnimations> rewardAnimations);

    void setDeltaHeight(double delta) override;
    void show() override {}
    void hide() override {}
    void dispose() override;

private:
    void initialize() override;
    void update();

    Ref<DailyBonusMediator> _mediator;
    PopupStashEventParams _stashParams;
    Ref<RewardAnimations> _rewardAnimations;
    Ref<DailyBonusViewClip> _clip;
    Ref<DailyBonusPopupList> _list;
    /// How many days the list shows; none before the first showing.
    std::optional<size_t> _shownDays;
    double _deltaHeight = 0;
};

/// Opens the window that says which VIP level a day's second reward needs.
void openDailyBonusVipNeeded(int vipLevel, const PopupStashEventParams& source = {});

class DailyBonusPopupTileClip;
class DailyBonusPopupVipNeededClip;

/// A day's tile of the daily bonus.
Ref<DailyBonusPopupTileClip> create_renderer_daily_bonus();
/// The notice that a day's double reward needs a VIP level.
Ref<DailyBonusPopupVipNeededClip> create_popup_daily_bonus_vip_needed();

} // namespace velmora
