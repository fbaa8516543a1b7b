#pragma once

#include "features/runes/ui/forge_tabs.h"
#include "game/server/stash_params.h"

namespace velmora {

class HeroElementPopupCircleClip;
class HeroElementPopupMediator;
class HeroElementTabClip;
class HeroPreviewWithSpinner;
class TouchHoverContoller;
struct BattleStatValueObject;
template <class T>
class TimerQueueDispenser;

/// The forge's elements page: the hero's gift, raised a level at a time or reset, on a circle whose pieces
/// light up one a level. Hovering over the action button previews the next level.
class HeroElementTabContent : public ForgeHeroPage<HeroElementPopupMediator> {
public:
    HeroElementTabContent(const HeroDescription* hero, PopupStashEventParams source);

    void initialize(RsxGameAsset& asset, bool showHeroList) override;
    std::string header() const override;
    std::string getRequiredAsset() const override;
    void destroy() override;

    double statGlowFilterAlpha() const { return _statGlowFilterAlpha; }
    void setStatGlowFilterAlpha(double alpha);

private:
    void buildCircle();
    void onHeroUpdated(const HeroDescription* hero);
    void onGiftLevelChanged();
    void updateContent();
    void showStatLines();
    void showLevel(int level, int top, bool preview);
    void glowStats(bool preview);
    void showStatChange(const BattleStatValueObject& change);

    PopupStashEventParams _source;
    Ref<HeroElementTabClip> _clip;
    Ref<HeroElementPopupCircleClip> _circle;
    Ref<HeroPreviewWithSpinner> _preview;
    Ref<TouchHoverContoller> _actionHover;
    Ref<TimerQueueDispenser<BattleStatValueObject>> _statChanges;
    /// Animations wait for it, and it goes with the page.
    Ref<Object> _animations;
    double _statGlowFilterAlpha = 0;
};

} // namespace velmora
