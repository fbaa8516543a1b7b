#pragma once

#include "features/heroes/ui/reward_handler.h"
#include "game/tutorial/actions.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/popups/stackable_popup.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_layout.h"

namespace velmora {

class GuiAnimation;
class HeroDescription;
class HeroPreviewWithSpinner;
class PlayerInventoryItemTile;
class ShareButton;
class UnitDescription;

/// Presents a hero or a titan that the player has gained, or its soul stones: a `<unit_reward>`.
class RewardHeroPopupClip : public PopupClipBase {
public:
    RewardHeroPopupClip();

    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_caption{this, "tf_caption"};
    Child<ClipLabel> tf_hero_name{this, "tf_hero_name"};
    Child<ShareButton> okButton{this, "okButton"};
    Child<GuiClipLayoutContainer> hero_container{this, "hero_container"};
    Child<PlayerInventoryItemTile> fragment_tile{this, "fragment_tile"};
    Child<GuiAnimation> rays_inst0{this, "rays_inst0"};
    Child<GuiAnimation> star_epic{this, "star_epic"};
    Child<ClipLayout> star_layout_container{this, "star_layout_container",
                                            ClipLayout::horizontalMiddleCentered(0)};

    /// Its name and its figure, which is returned.
    HeroPreviewWithSpinner* showUnit(const UnitDescription& unit);
    // One of these two follows.
    void showStars(int count);
    void showFragments(const UnitDescription& unit, int count);
};

Ref<RewardHeroPopupClip> create_dialog_reward_hero();

/// Greets a new hero, or soul stones that came in its place. Closing it lets the next such window out.
class RewardHeroPopup : public ReleasesHeldRewards<ThemePopup<RewardHeroPopupClip>>,
                        public IEscClosable,
                        public IStackablePopup,
                        public ITutorialNodePresenter {
public:
    /// 0 shards is the whole hero.
    explicit RewardHeroPopup(const HeroDescription* heroDesc, int shards = 0)
        : ReleasesHeldRewards(nullptr, create_dialog_reward_hero), _heroDesc(heroDesc), _shards(shards) {}

    const HeroDescription* heroDesc() const { return _heroDesc; }
    int shards() const { return _shards; }
    TutorialNode tutorialNode() const override { return TutorialNodes::REWARD_HERO; }
    void close() override;

private:
    void build() override;
    void showHero();
    void showFragments();
    void onActivate() override;
    void onScreenResize() override;

    const HeroDescription* _heroDesc;
    int _shards;
    Ref<HeroPreviewWithSpinner> _heroPreview;
};

} // namespace velmora
