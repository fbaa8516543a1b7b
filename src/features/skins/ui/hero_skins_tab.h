#pragma once

#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/ui/window/hero_tab.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_list.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

class SkinListItemClip;

Ref<SkinListItemClip> create_dialog_skin_list_item();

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
    HeroPopupSkinList();

    Child<ClipLabel> result_tf{this, "result_tf"};
    Child<SpecialClipLabel> tf_total{this, "tf_total"};
    Child<GuiClipLayoutContainer> skin_list_container{this, "skin_list_container"};
    Child<GameScrollBar> scroll_slider_container{this, "scroll_slider_container"};
    Child<ClipSpriteUntouchable> gradient_top{this, "gradient_top"};
    Child<ClipSpriteUntouchable> gradient_bottom{this, "gradient_bottom"};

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
