#pragma once

#include "base/scheduler.h"
#include "controls/list.h"
#include "features/battles/model/battle_results.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/inventory/model/reward_lists.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_effects.h"
#include "game/ui/popups/popup_mediator.h"
#include "game/ui/text/clip_label.h"

namespace velmora {

class HeroPortrait;
class MissionDescription;
class PlayableData;
class PlayerHeroEntry;

/// A hero who fought, and the experience that the victory brought it.
class RewardHeroExpDisplayValueObject : public HeroEntryValueObject {
public:
    /// Asks its row to show the experience coming in.
    Signal<> signal_xpTween;

    RewardHeroExpDisplayValueObject(const HeroDescription* hero, PlayerHeroEntry* entry, int xp);

    int xp() const { return _xp; }
    /// Shares of the level's bar, before and after the victory.
    double progressBefore() const { return _before; }
    double progressAfter() const { return _after; }
    bool levelUp() const { return _levelUp; }
    void startXPTween() { signal_xpTween.dispatch(); }

private:
    int _xp;
    double _before = 0;
    double _after = 0;
    bool _levelUp = false;
};

/// Counts the stars of a victory out one at a time.
class RewardPopupStarAnimator : public Object {
public:
    /// Carries the star's number, from 1.
    Signal<int> signal_star;
    Signal<> signal_complete;

    RewardPopupStarAnimator(int64_t delayMs, int stars) : _delayMs(delayMs), _stars(stars) {}

    /// A victory without stars completes at once.
    void start();
    void dispose() override;

private:
    void next();

    int64_t _delayMs;
    int _stars;
    int _shown = 0;
    Timer _timer;
};

/// The victory of a mission: its stars, the heroes' experience and what it brought.
class MissionRewardPopupMediator : public PopupMediator {
public:
    MissionRewardPopupMediator(Player& player, Ref<MissionBattleResultValueObject> result);

    /// Takes a `MissionVictory`.
    static NavigateExecutor getExecutor();
    Ref<PopupBase> createPopup() override;
    void dispose() override;

    ISignal<int>& signal_starAnimation() { return _stars->signal_star; }
    const MissionBattleResultValueObject& missionResult() const { return *_result; }
    const RewardData& reward() const { return _result->reward; }
    const std::vector<RewardHeroExpValueObject>& heroExperience() const { return _heroExperience; }
    const std::vector<Ref<RewardHeroExpDisplayValueObject>>& heroExpReward() const { return _heroExpReward; }
    int stars() const { return _result->stars; }
    InventoryItemList itemRewardList() const { return reward().outputDisplay(); }
    int gold() const { return reward().gold; }
    int teamXp() const { return reward().experience; }
    int teamLevel() const;

    /// A playable that the victory has brought; null when there is none.
    void setPlayable(Ref<PlayableData> playable) { _playable = std::move(playable); }
    PlayableData* playable() const { return _playable; }
    /// A replay brings the map back on the mission's world.
    void setReplayed(const MissionDescription* mission) { _replayed = mission; }

    void action_animateStars() { _stars->start(); }
    void action_animateExperience();
    void action_showStats();
    /// Brings the map back under this window when the tutorial allows it.
    void action_finish();

private:
    Ref<MissionBattleResultValueObject> _result;
    std::vector<RewardHeroExpValueObject> _heroExperience;
    std::vector<Ref<RewardHeroExpDisplayValueObject>> _heroExpReward;
    Ref<TimerQueueDispenser<Ref<RewardHeroExpDisplayValueObject>>> _dispenser;
    Ref<RewardPopupStarAnimator> _stars;
    Ref<PlayableData> _playable;
    const MissionDescription* _replayed = nullptr;
};

/// The panel under a hero's portrait.
class RewardDialogHeroPanelBase : public GuiClipNestedContainer {
public:
    Child<GuiClipContainer> heroBrownBG_inst0{this, "heroBrownBG_inst0"};
    Child<GuiClipContainer> hero_portrait{this, "hero_portrait"};
    Child<ClipLabel> tf_hero_name{this, "tf_hero_name"};
};

/// The panel of a mission's result.
class MissionRewardDialogHeroPanel : public RewardDialogHeroPanelBase {};
/// The panel of an arena victory.
class ArenaVictoryPopupHeroPanelClip : public RewardDialogHeroPanelBase {};

Ref<MissionRewardDialogHeroPanel> create_hero_list_panel();
Ref<ArenaVictoryPopupHeroPanelClip> create_hero_list_panel_pvp();

/// A hero of a battle result's strip: the portrait on its panel, and the name.
class RewardDialogHeroItemRendererBase : public ListItemRenderer<Ref<UnitEntryValueObject>> {
protected:
    void initialize() override;
    virtual void createPanelClip();
    void commitData() override;

    Ref<HeroPortrait> _portrait;
    Ref<RewardDialogHeroPanelBase> _panel;
    Ref<DisplayObject> _background;
};

/// The strip of heroes under a battle result, side by side.
class RewardPopupHeroList : public List {
public:
    explicit RewardPopupHeroList(RendererFactory factory);
};

class MissionRewardDialogClip;

/// The victory window of a mission.
Ref<MissionRewardDialogClip> create_dialog_victory();

} // namespace velmora
