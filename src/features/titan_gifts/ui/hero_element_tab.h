#pragma once

#include "battle/data/stats.h"
#include "features/heroes/ui/window/hero_tab.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class HeroElementPopupCircleClip;
class PlayerHeroEntry;
class PlayerHeroWatcherEntry;

/// What the hero window's page of the gift knows of the shown hero.
class PlayerHeroElementMediator : public Object {
public:
    /// The hero's gift may now be raised, or no longer.
    Signal<> signal_updateTitanGiftLevelUpAvaliable;

    void setHero(PlayerHeroEntry* hero);
    PlayerHeroEntry* hero() const { return _hero; }

    int heroTitanGiftLevel() const;
    int heroGiftLevelMin() const { return 0; }
    int heroGiftLevelMax() const;
    /// The bonus of the hero's level; level 1's before the gift is awake. Null without one.
    const battle::BattleStats* battleStatsCurrent() const;
    bool actionAvailable_titanGiftLevelUp() const;

    void action_navigate_to_clan();
    void action_navigate_to_titan();

private:
    Ref<PlayerHeroEntry> _hero;
    Ref<PlayerHeroWatcherEntry> _watch;
};

/// The hero window's page of the titans' gift, which leads to the forge and to the titans.
class HeroPopupElementTab : public HeroPopupTab {
public:
    Ref<SpecialClipLabel> tf_title;
    std::array<Ref<ClipLabel>, 3> tf_skill;
    std::array<Ref<SpecialClipLabel>, 3> tf_skill_value;
    std::array<Ref<GuiClipLayoutContainer>, 3> skill_container;
    Ref<ClipLabel> tf_label1;
    Ref<ClipLabel> tf_label2;
    Ref<ClipButtonLabeled> btn_action_1;
    Ref<ClipButtonLabeled> btn_action_2;
    Ref<ClipSprite> red_marker;
    Ref<GuiClipLayoutContainer> circle_container;

    void bind(ClipBinder& clip) override;
    void setMediator(HeroPopupMediator& owner) override;
    void update() override;
    void dispose() override;

private:
    void onCircleLoaded();
    void updateRedMarker();

    Ref<PlayerHeroElementMediator> _gift = make<PlayerHeroElementMediator>();
    Ref<HeroElementPopupCircleClip> _circle;
    bool _pendingUpdate = false;
};

Ref<HeroPopupTab> createElementsTab(RsxGameAsset& asset);

} // namespace velmora
