#pragma once

#include "battle/view/idents.h"

#include <variant>

namespace velmora::battle {

class CustomAbilityProxy;
class CustomManualAction;
class Hero;
class SkillCast;
class Team;
class TeamEffect;

/// Replaces the clip of one element of the battle GUI, such as "heroPanel.energyBar".
struct AlterGuiEvent {
    const Team* team;
    const Hero* hero;
    std::string elementType;
    std::string clip;
};

/// Offers a new manual action on a hero's panel.
struct CustomManualActionEvent {
    CustomManualAction* action;
    const BattleHeroDescription* hero;
};

struct SmashGroundEvent {
    double x;
    double width;
    int direction;
};

/// Shows a short text over a hero.
struct BattleTextEvent {
    const Hero* hero;
    std::string text;
};

/// Plays one fx on `targetHero`, or without one at `position` on the battle line.
struct SimpleFxEvent {
    EffectAnimationIdent fx;
    int explicitDirection = 0;
    double position = 0;
    double zOffset = 0;
    const Hero* targetHero = nullptr;
    bool playOnPause = false;
};

/// Takes the camera to a zoom and an offset in `duration` seconds.
struct CameraControlEvent {
    double duration;
    double scale;
    double x;
    double y;
};

/// Offers a team's ability in the GUI.
struct CustomAbilityEvent {
    CustomAbilityProxy* ability;
};

struct TeamEffectEvent {
    const TeamEffect* effect;
    std::string fx;
};

struct TeamUltAnimationEvent {
    const Team* team;
    const SkillCast* skillCast;
};

struct TitanArtifactGuiFxEvent {
    std::string element;
    double multiplier;
    const Team* team;
};

/// A message to the view that has no answer and no bearing on the battle.
struct BattleDisplayEvent
    : std::variant<AlterGuiEvent, CustomManualActionEvent, SmashGroundEvent, BattleTextEvent, SimpleFxEvent,
                   CameraControlEvent, CustomAbilityEvent, TeamEffectEvent, TeamUltAnimationEvent,
                   TitanArtifactGuiFxEvent> {
    using variant::variant;
};

} // namespace velmora::battle
