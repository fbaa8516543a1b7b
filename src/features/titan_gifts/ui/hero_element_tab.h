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
    HeroPopupElementTab();

    Child<SpecialClipLabel> tf_title{this, "tf_title"};
    std::array<Child<ClipLabel>, 3> tf_skill{{{this, "tf_skill1"}, {this, "tf_skill2"}, {this, "tf_skill3"}}};
    std::array<Child<SpecialClipLabel>, 3> tf_skill_value{
        {{this, "tf_skill1_value"}, {this, "tf_skill2_value"}, {this, "tf_skill3_value"}}};
    std::array<Child<GuiClipLayoutContainer>, 3> skill_container{
        {{this, "skill1_container"}, {this, "skill2_container"}, {this, "skill3_container"}}};
    Child<ClipLabel> tf_label1{this, "tf_label1"};
    Child<ClipLabel> tf_label2{this, "tf_label2"};
    Child<ClipButtonLabeled> btn_action_1{this, "btn_action_1"};
    Child<ClipButtonLabeled> btn_action_2{this, "btn_action_2"};
    Child<ClipSprite> red_marker{this, "red_marker"};
    Child<GuiClipLayoutContainer> circle_container{this, "circle_container"};
    /// Inside the ring while no piece of it is lit, which says why.
    Child<ClipLabel> tf_circle_empty{this, "tf_circle_empty"};

    void setMediator(HeroPopupMediator& owner) override;
    void update() override;
    void dispose() override;

private:
    void onCircleLoaded();
    void updateRedMarker();

    Ref<PlayerHeroElementMediator> _gift = make<PlayerHeroElementMediator>();
    Ref<HeroElementPopupCircleClip> _circle;
    RsxGameAsset* _circleAsset = nullptr;
    bool _pendingUpdate = false;
};

Ref<HeroPopupTab> createElementsTab(RsxGameAsset& asset);

} // namespace velmora
