#pragma once

#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/ui/window/hero_tab.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_list.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

/// One skin of an owned hero.
struct HeroPopupSkinValueObject {
    Ref<PlayerHeroEntry> hero;
    const SkinDescription* skin;

    /// 0 while the hero does not have it.
    int level() const;
    bool isWorn() const;
    bool canBeWorn() const;
    bool operator==(const HeroPopupSkinValueObject&) const = default;
};

/// The hero window's page on which skins are tried on, raised and put on.
class HeroPopupSkinList : public HeroPopupTab {
public:
    Ref<ClipLabel> result_tf;
    Ref<SpecialClipLabel> tf_total;
    Ref<GuiClipLayoutContainer> skin_list_container;
    Ref<GameScrollBar> scroll_slider_container;
    Ref<ClipSpriteUntouchable> gradient_top;
    Ref<ClipSpriteUntouchable> gradient_bottom;
    Ref<ClipDataProvider> dataProvider;

    void bind(ClipBinder& clip) override;
    void setMediator(HeroPopupMediator& owner) override;
    void update() override;

    /// Null when the skin's row is not in view.
    ItemRenderer* getSkinRendererBySkinID(int skinId) const;

private:
    void showTotalBonus();

    Ref<GameScrolledList> _list;
};

Ref<HeroPopupTab> createSkinsTab(RsxGameAsset& asset);

} // namespace velmora
