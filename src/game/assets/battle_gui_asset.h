#pragma once

#include "game/assets/rsx_game_asset.h"

namespace velmora {

class BattleGUIHeroPortrait;
class BattleGUIProgressbarBlock;
class BattleGUIWaveCounter;
class BattleGuiReplayControlsClip;
class BattleGuiReplayTeamsClip;
class BattleGuiReplayUsersClip;
class BattleGuiSpeedUpButton;
class BattleGuiToggleButton;
class BattleGuiYourTeamTextBlockClip;
class BattleHpBarClip;
class BattlePausePopupClip;
class BattlePreloaderPopupClip;
class BattleSpeechBubble;
class BattleTeamEffectIconClip;
class BitmapFont;
class ClipAsset;
class GuiAnimation;
class GuiClipNestedContainer;
class UltTitleView;

/// The fonts of the numbers that rise over a battle. It has nothing to load, and completes when asked.
class BattleFonts : public RequestableAsset {
public:
    void prepare(AssetProvider& provider) override { provider.request(*this, {}); }
    bool completed() const override { return _completed; }
    void complete() override { _completed = true; }
    /// Takes its fonts once the battle interface has loaded, after the font storage.
    void completeRsx(const ClipAsset& data);

    /// The outlined numbers have no letters beyond ASCII; other texts take the plain font.
    BitmapFont* forText(std::string_view text) const;

private:
    bool _completed = false;
    BitmapFont* _numbers = nullptr;
    BitmapFont* _plain = nullptr;
};

/// The battle screen's controls, windows and plates. A mandatory asset, complete before any battle.
/// The factories that make the battle feature's own clips are defined beside those clips, in
/// `features/battles/ui/hud/battle_gui_asset.cpp`, since this layer cannot see them.
class BattleGUIAsset : public RsxGameAsset {
public:
    static constexpr std::string_view IDENT = "battle_interface";

    const Ref<BattleFonts> fonts = make<BattleFonts>();

    using RsxGameAsset::RsxGameAsset;

    void prepare(AssetProvider& provider) override;
    /// Only once its own completion has run, which comes after the file has loaded.
    bool completed() const override { return _completed; }

    Ref<BattleGUIWaveCounter> create_waveCounter() const;
    Ref<BattleGUIProgressbarBlock> create_progressbarBlock() const;
    Ref<BattleGUIHeroPortrait> create_portrait_hero() const;
    Ref<BattleGUIHeroPortrait> create_portrait_titan() const;
    Ref<GuiAnimation> create_portrait_back_glow() const;
    Ref<BattleGuiToggleButton> create_toggleLabeledButton() const;
    Ref<BattleGuiSpeedUpButton> create_toggleSpeedUpButton() const;
    Ref<BattleGuiToggleButton> create_toggleSoundButton() const;
    Ref<BattleGuiToggleButton> create_togglePlayPauseButton() const;
    Ref<BattlePausePopupClip> create_pausePopup() const;
    Ref<BattlePreloaderPopupClip> create_preloaderPopup() const;
    Ref<BattleHpBarClip> create_battleBarRed() const;
    Ref<BattleHpBarClip> create_battleBarGreen() const;
    Ref<BattleHpBarClip> create_battleBarYellow() const;
    Ref<UltTitleView> create_ultTitle() const;
    Ref<BattleSpeechBubble> create_speechBubbleGreen() const;
    Ref<BattleSpeechBubble> create_speechBubbleRed() const;
    Ref<GuiClipNestedContainer> create_heroBrownBG() const;
    Ref<BattleTeamEffectIconClip> createTeamEffectIcon() const;
    Ref<BattleGuiYourTeamTextBlockClip> create_your_team_text_block() const;
    void init_block_replay_teams(BattleGuiReplayTeamsClip& block) const;
    void init_block_replay_users(BattleGuiReplayUsersClip& block) const;
    void init_block_users(BattleGuiReplayUsersClip& block) const;
    void init_block_replay_controls(BattleGuiReplayControlsClip& block) const;

protected:
    void doComplete() override;

private:
    bool _completed = false;
};

} // namespace velmora
