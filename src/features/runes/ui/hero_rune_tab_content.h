#pragma once

#include "features/runes/ui/forge_tabs.h"
#include "game/server/stash_params.h"

namespace velmora {

class HeroRunePopupMediator;
class HeroRuneEnchantProgress;
class HeroRuneTabClip;
class TouchHoverContoller;
class UnitShowcase;

/// The forge's symbols page: the hero's five rune slots, the materials to put into the chosen one, and an
/// enchant with gems. Hovering over the gem button previews its enchant.
class HeroRuneTabContent : public ForgeHeroPage<HeroRunePopupMediator> {
public:
    HeroRuneTabContent(const HeroDescription* hero, PopupStashEventParams source);

    void initialize(RsxGameAsset& asset, bool showHeroList) override;
    std::string header() const override;
    void show(ITabData&) override;
    void hide() override;
    void destroy() override;

    void advanceTime(double seconds);

private:
    void followMediator();
    void buildMaterials(RsxGameAsset& asset);
    void initializeEnchanting();
    void onHeroUpdated(const HeroDescription* hero);
    void onRunesUpdated();
    void onRuneUpdated();
    void onSelectionUpdated();
    void onRuneEnchanted();
    void showCosts();
    void updateActionBlock();
    void showStat(const HeroRuneEnchantProgress& progress);
    bool gemHovered() const;

    PopupStashEventParams _source;
    Ref<HeroRuneTabClip> _clip;
    Ref<UnitShowcase> _showcase;
    Ref<TouchHoverContoller> _gemHover;
    double _currentProgress = 0;
    double _projectedProgress = 0;
    double _smoothedProgress = 0;
};

} // namespace velmora
