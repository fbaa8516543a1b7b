// The factories of the battle interface that make the battle feature's own clips.

#include "game/assets/battle_gui_asset.h"

#include "clip/gui/gui_animation.h"
#include "features/battles/ui/hud/hud_elements.h"

namespace velmora {

// The string names the clip and the template argument the type that wraps it, so a change to one
// has to be checked against the other.
Ref<BattleGUIWaveCounter> BattleGUIAsset::create_waveCounter() const {
    return create<BattleGUIWaveCounter>("mission_wave_counter");
}

Ref<BattleGUIProgressbarBlock> BattleGUIAsset::create_progressbarBlock() const {
    return create<BattleGUIProgressbarBlock>("progressbar_block");
}

Ref<BattleGUIHeroPortrait> BattleGUIAsset::create_portrait_hero() const {
    return create<BattleGUIHeroPortrait>("hero_portrait");
}

// Titans share the heroes' portrait type and differ only in the clip, so a change to
// BattleGUIHeroPortrait reaches both.
Ref<BattleGUIHeroPortrait> BattleGUIAsset::create_portrait_titan() const {
    return create<BattleGUIHeroPortrait>("titan_portrait");
}

Ref<GuiAnimation> BattleGUIAsset::create_portrait_back_glow() const {
    return create<GuiAnimation>("animation_SuperRays");
}

Ref<BattleGuiToggleButton> BattleGUIAsset::create_toggleLabeledButton() const {
    return create<BattleGuiToggleButton>("toggleLabeledButton");
}

// Unlike the other toggles this one needs its own type: BattleGuiView calls speedUpIsAvailblele on
// it to show whether the speed-up is locked.
Ref<BattleGuiSpeedUpButton> BattleGUIAsset::create_toggleSpeedUpButton() const {
    return create<BattleGuiSpeedUpButton>("ButtonToggleSpeedBase");
}

Ref<BattleGuiToggleButton> BattleGUIAsset::create_toggleSoundButton() const {
    return create<BattleGuiToggleButton>("toggleSoundButton");
}

Ref<BattleGuiToggleButton> BattleGUIAsset::create_togglePlayPauseButton() const {
    return create<BattleGuiToggleButton>("togglePlayPauseButton");
}

Ref<BattlePausePopupClip> BattleGUIAsset::create_pausePopup() const {
    return create<BattlePausePopupClip>("popup_battle_pause");
}

// The three bars have one type and differ only in the clip, so whoever holds a bar can treat the
// colours alike.
Ref<BattleHpBarClip> BattleGUIAsset::create_battleBarRed() const {
    return create<BattleHpBarClip>("battle_bar_red");
}

Ref<BattleHpBarClip> BattleGUIAsset::create_battleBarGreen() const {
    return create<BattleHpBarClip>("battle_bar_green");
}

Ref<BattleHpBarClip> BattleGUIAsset::create_battleBarYellow() const {
    return create<BattleHpBarClip>("battle_bar_yellow");
}

Ref<UltTitleView> BattleGUIAsset::create_ultTitle() const {
    return create<UltTitleView>("ult_decor");
}

Ref<BattleSpeechBubble> BattleGUIAsset::create_speechBubbleGreen() const {
    return create<BattleSpeechBubble>("speechBubbleGreen");
}

Ref<BattleSpeechBubble> BattleGUIAsset::create_speechBubbleRed() const {
    return create<BattleSpeechBubble>("speechBubbleRed");
}

Ref<GuiClipNestedContainer> BattleGUIAsset::create_heroBrownBG() const {
    return create<GuiClipNestedContainer>("heroBrownBG");
}

Ref<BattleTeamEffectIconClip> BattleGUIAsset::createTeamEffectIcon() const {
    return create<BattleTeamEffectIconClip>("team_effect_icon");
}

Ref<BattleGuiYourTeamTextBlockClip> BattleGUIAsset::create_your_team_text_block() const {
    return create<BattleGuiYourTeamTextBlockClip>("your_team_text_block");
}

// The init_ methods fill a block that the caller has already made and still owns, instead of
// returning a new one.
void BattleGUIAsset::init_block_replay_teams(BattleGuiReplayTeamsClip& block) const {
    initGuiClip(&block, "block_replay_teams");
}

// Takes the same type as init_block_users but another clip; the view's virtual bindUsers chooses
// between the two.
void BattleGUIAsset::init_block_replay_users(BattleGuiReplayUsersClip& block) const {
    initGuiClip(&block, "block_replay_users");
}

void BattleGUIAsset::init_block_users(BattleGuiReplayUsersClip& block) const {
    initGuiClip(&block, "block_users");
}

// BattleReplayGuiView reaches for the block's buttons straight after this call, so the call has to
// stay ahead of them.
void BattleGUIAsset::init_block_replay_controls(BattleGuiReplayControlsClip& block) const {
    initGuiClip(&block, "block_replay_controls");
}

} // namespace velmora
