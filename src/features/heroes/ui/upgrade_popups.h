#pragma once

#include "features/heroes/model/hero_entry.h"
#include "game/device/social.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/popup_clip_base.h"

#include <functional>

namespace velmora {

class PopupBase;

/// Celebrates a promotion, which the hero has behind it. Open it at once:
/// `createHeroColorUpPopup(..)->open()`.
Ref<PopupBase> createHeroColorUpPopup(HeroEntry& hero, int prevPower);
/// The same for a new star; the stats are the basic ones from before.
Ref<PopupBase> createHeroStarUpPopup(HeroEntry& hero, const battle::BattleStats& prevBattleStats,
                                     int prevPower);

/// The button of a result window, which shares the news where that is offered and else reads "OK":
/// `<share_button>`.
class ShareButton : public ClipButtonLabeled {
public:
    Ref<ClipSprite> icon_social;

    void bind(ClipBinder& clip) override;
    /// `close` follows an "OK" and a post. The story is asked for only when it is posted.
    void setup(std::function<StoryPostParams()> story, const Delegate<>& close);

private:
    void share();
    void postIfConnected();

    std::function<StoryPostParams()> _story;
    Delegate<> _close;
};

/// One line of a result window: a label, the value before, an arrow, the value after and the total gain.
class UpgradeStatGroupClip : public GuiClipNestedContainer {
public:
    Ref<ClipLabel> tf_stat_per_lvl;
    Ref<ClipLabel> tf_stat_scale_before;
    Ref<ClipLabel> tf_stat_scale_after;
    Ref<ClipLabel> tf_stat_total;

    void bind(ClipBinder& clip) override;
    void setValues(std::string label, double before, double after);
    void setTotal(const std::string& name, double gain);
};

/// What every `<upgrade_result>` has.
class UpgradeResultClip : public PopupClipBase {
public:
    Ref<ClipLabel> tf_header;
    Ref<ClipLabel> tf_hero_name;
    Ref<HeroPortrait> hero_portrait_1;
    Ref<HeroPortrait> hero_portrait_2;
    Ref<ShareButton> shareButton;
    std::vector<Ref<UpgradeStatGroupClip>> stat;

    void bind(ClipBinder& clip) override;
    void setUnits(UnitEntry& before, UnitEntry& after);
};

} // namespace velmora
