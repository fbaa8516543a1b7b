#pragma once

#include <string>

namespace velmora {

class BattleHero;
class BattleHeroControllerWithPanel;
class RewardData;

namespace battle {
class CustomAbilityProxy;
struct AlterGuiEvent;
struct CustomManualActionEvent;
struct TeamEffectEvent;
struct TitanArtifactGuiFxEvent;
} // namespace battle

/// What the battlefield asks of the controls that lie over it.
class IBattleHud {
public:
    /// Where the name of an ultimate stands under the top of the screen and how far down it reaches, in the
    /// design's units, and how long it stays from its slide-in to the end of its fade.
    static constexpr double ULT_TITLE_TOP = 92;
    static constexpr double ULT_TITLE_BOTTOM = ULT_TITLE_TOP + 52;
    static constexpr double ULT_TITLE_SECONDS = 1.55;

    /// Once for each unit with a panel, in team order, however many waves it fights.
    virtual void attachHeroPanel(BattleHeroControllerWithPanel& hero) = 0;
    virtual void addCustomManualActionEvent(const battle::CustomManualActionEvent& event) = 0;
    virtual void addTeamSkill(battle::CustomAbilityProxy& ability) = 0;
    virtual void alterGuiElement(const battle::AlterGuiEvent& event) = 0;
    /// Shows the name of an ultimate that begins.
    virtual void startUlt(const std::string& text) = 0;
    virtual void addTeamEffect(const battle::TeamEffectEvent& event) = 0;
    virtual void addTitanArtifactFx(const battle::TitanArtifactGuiFxEvent& event) = 0;
    virtual void addDroppedReward(const RewardData& reward) = 0;
    virtual void addBossHpBar(BattleHero& hero) = 0;

protected:
    ~IBattleHud() = default;
};

} // namespace velmora
