#pragma once

#include "features/teams/ui/gather_mediator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class PlayerArenaEnemy;
class SendChallengePopupClip;
class UserInfo;

/// What the comment window of a new challenge posts.
struct ChallengePopupData {
    std::vector<int> unitsIds;
    bool isTitanBattle = false;
};

/// Asks whether the challenge is a hero or a titan battle.
class ChatChallengeTypeSelectPopup : public ClipBasedPopup {
public:
    /// True for a titan battle.
    Signal<bool> signal_battleType;

    ChatChallengeTypeSelectPopup() : ClipBasedPopup(nullptr, "chat_challenge_type") {}

protected:
    void load() override;

private:
    void choose(bool titans);
};

/// Gathers the team that a challenge offers; a hero that has fallen in the clan dungeon stays out.
class ChatChallengeDefenceTeamGatherPopupMediator : public TeamGatherPopupMediator {
public:
    explicit ChatChallengeDefenceTeamGatherPopupMediator(bool isTitanTeam);

    bool isTitanTeam() const { return _isTitanTeam; }
    void action_pick(TeamGatherTile& tile, double animationDuration = ANIMATION_DURATION_SELECT) override;
    void action_complete() override;
    std::optional<std::string> getWindowName() const override { return "team_gather:arena_defense"; }

protected:
    UnitList getAllHeroes() const override;
    TeamGatherTiles createHeroList() override;
    Ref<TeamGatherTile> createTile(Ref<UnitEntryValueObject> unit) override;
    BlockReason isHeroUnavailable(const TeamGatherTile& tile) const override;

private:
    bool _isTitanTeam;
};

/// Gathers the team that accepts a challenge, beside the challenger's. It starts empty and saves nothing.
class ChatChallengeAttackTeamGatherPopupMediator : public SingleTeamGatherWithEnemyPopupMediator {
public:
    ChatChallengeAttackTeamGatherPopupMediator(bool isTitanBattle, Ref<PlayerArenaEnemy> enemy,
                                               Ref<UserInfo> enemyUser);

    bool isTitanBattle() const { return _isTitanBattle; }
    const Ref<PlayerArenaEnemy>& enemy() const { return _enemy; }
    const Ref<UserInfo>& enemyUser() const { return _enemyUser; }
    std::vector<Ref<UnitEntryValueObject>> enemyTeam() const override;
    int enemyTeamPower() const override;
    void action_complete() override;

protected:
    UnitList initialTeam() const override { return {}; }
    UnitList getAllHeroes() const override;
    TeamGatherTiles createHeroList() override;

private:
    bool _isTitanBattle;
    Ref<PlayerArenaEnemy> _enemy;
    Ref<UserInfo> _enemyUser;
};

/// The comment of a new challenge, posted to the training room.
class SendChallengePopup : public AsyncPopupBase {
public:
    static constexpr const char* WINDOW_NAME = "sendChallenge";

    static NavigateExecutor getExecutor();

    explicit SendChallengePopup(ChallengePopupData data);

protected:
    void onAssetLoaded() override;

private:
    void send();

    ChallengePopupData _data;
    Ref<SendChallengePopupClip> _clip;
};

/// The units of a finished gathering, in team order.
std::vector<int> unitIdsOf(const TeamGatherPopupMediator& gather);

} // namespace velmora
