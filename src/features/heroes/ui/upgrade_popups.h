#pragma once

#include "features/heroes/model/hero_entry.h"
#include "game/device/social.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/popup_clip_base.h"

#include <functional>

namespace velmora {

class DisplayObject;
class PopupBase;

/// Puts a hero's result window's close button in the screen's top right corner, whatever the window's
/// size: `popup` is the window, `button` its close button.
void placeCloseInScreenCorner(const DisplayObject& popup, DisplayObject& button);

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
    ShareButton();

    Child<ClipSprite> icon_social{this, "icon_social"};

    /// `close` follows an "OK", read from `okKey`, and a post. The story is asked for only when it is posted.
    void setup(const std::string& okKey, std::function<StoryPostParams()> story, const Delegate<>& close);

private:
    void share();
    void postIfConnected();

    std::function<StoryPostParams()> _story;
    Delegate<> _close;
};

/// One line of a result window: a label, the value before, an arrow, the value after and the total gain.
class UpgradeStatGroupClip : public GuiClipNestedContainer {
public:
    UpgradeStatGroupClip();

    Child<ClipLabel> tf_stat_per_lvl{this, "tf_stat_per_lvl"};
    Child<ClipLabel> tf_stat_scale_before{this, "tf_stat_scale_before"};
    Child<ClipLabel> tf_stat_scale_after{this, "tf_stat_scale_after"};
    Child<ClipLabel> tf_stat_total{this, "tf_stat_total"};

    void setValues(std::string label, double before, double after);
    void setTotal(const std::string& name, double gain);
};

/// What every `<upgrade_result>` has.
class UpgradeResultClip : public PopupClipBase {
public:
    UpgradeResultClip();

    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_hero_name{this, "tf_hero_name"};
    Child<HeroPortrait> hero_portrait_1{this, "hero_portrait_1"};
    Child<HeroPortrait> hero_portrait_2{this, "hero_portrait_2"};
    Child<ShareButton> shareButton{this, "shareButton"};
    Children<UpgradeStatGroupClip> stat{this, "stat"};

    void setUnits(UnitEntry& before, UnitEntry& after);
};

/// A hero's new star: the growth of its main stats and its power.
class HeroStarUpPopupClip : public UpgradeResultClip {};

Ref<HeroStarUpPopupClip> create_dialog_hero_star_up();

} // namespace velmora
