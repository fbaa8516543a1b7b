#pragma once

#include "base/property.h"
#include "base/scheduler.h"
#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class ClanWarDefenderValueObject;
class ClanWarParticipantValueObject;
class ClanWarStartScreenTutorClip;
class PlayerClanWarCurrentInfo;
class TeamGatherPopupMediator;

/// The war's main screen: the war under way with both sides, or the time to the next one, and the ways to the
/// plan, the war map, the log, the leagues, the rules and the war's shop.
class ClanWarStartScreenMediator : public ClanPopupMediatorBase {
public:
    Signal<> signal_updatePlayerSlotPosition;
    Signal<> signal_updateDefenseTeams;
    Signal<> signal_timer;
    Signal<> signal_updateOccupiedSlotsCount;

    explicit ClanWarStartScreenMediator(Player& player);
    Ref<PopupBase> createPopup() override;
    void dispose() override;

    /// Both null without a war.
    ClanWarParticipantValueObject* participant_us() const;
    ClanWarParticipantValueObject* participant_them() const;
    /// Null until a status answer has brought a war.
    const IntProperty* tries_me() const { return _triesMe ? &*_triesMe : nullptr; }
    const IntProperty* tries_clan() const { return _triesClan ? &*_triesClan : nullptr; }
    const BooleanProperty& property_serverDataReady() const { return _serverDataReady; }

    UnitValueObjects defenders_hero() const { return defenders(false); }
    UnitValueObjects defenders_titan() const { return defenders(true); }
    std::string playerHeroTeamPositionString() const { return positionOf(true); }
    std::string playerTitanTeamPositionString() const { return positionOf(false); }
    int occupiedSlotCount_current() const;
    std::string timeLeft_warEnd() const;
    std::string timeLeft_warStart() const;
    std::string timeLeft_defenseLock() const;
    bool defenseLocked() const;
    bool showClanTries() const;

    void action_navigateToWar();
    void action_navigateToPlan();
    void action_openMemberList_our();
    void action_openMemberList_enemy();
    void action_gatherHeroTeam() { gather(false); }
    void action_gatherTitanTeam() { gather(true); }
    void action_navigateToLeagues();
    void action_navigateToLog();
    void action_rules();
    void action_rewards();

private:
    UnitValueObjects defenders(bool titans) const;
    std::string positionOf(bool hero) const;
    void onCurrentWarInfo();
    void followTries(PlayerClanWarCurrentInfo& war);
    void unfollowTries();
    void copyTries();
    void followPlacedDefenders();
    void gather(bool titans);
    void onGathered(TeamGatherPopupMediator& gathering);
    void openWarMap();

    std::vector<Ref<ClanWarDefenderValueObject>> _placed;
    std::optional<IntProperty> _triesMe;
    std::optional<IntProperty> _triesClan;
    /// The war whose tries the two copies follow.
    Ref<PlayerClanWarCurrentInfo> _triesOf;
    Timer _timer;
    BooleanProperty _serverDataReady{false};
};

/// The time to the next war, on its plate.
class ClanWarNoWarPanelClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf{this, "tf"};

    ClanWarNoWarPanelClip();
    ~ClanWarNoWarPanelClip() override;
};

class ClanWarStartScreenMiddleClip : public GuiClipNestedContainer {
public:
    Child<ClanFlagHolder> defense_icon{this, "defense_icon"};
    Child<ClipButtonLabeled> button_defense_blue{this, "button_defense_blue"};
    Child<ClipButtonLabeled> button_defense_green{this, "button_defense_green"};
    Child<GuiClipLayoutContainer> button_defense_icon{this, "button_defense_icon"};
    Child<ClanWarNoWarPanelClip> panel_no_war{this, "panel_no_war"};
    Child<ClipButtonLabeled> button_leagues{this, "button_leagues"};
    Child<ClipButtonLabeled> button_log{this, "button_log"};
    Child<ClipButtonLabeled> button_shop{this, "button_shop"};
    Child<ClipButtonLabeled> button_rules{this, "button_rules"};
    Child<ClipButtonLabeled> button_rewards{this, "button_rewards"};
    Child<ClanWarStartScreenAttackBlockClip> attack_block{this, "attack_block"};
    Child<ClipLabel> tf_no_war_header{this, "tf_no_war_header"};
    Child<ClipLabel> tf_defense_header{this, "tf_defense_header"};
    Child<ClipLabel> tf_defense_lock{this, "tf_defense_lock"};
    Child<ClipLabel> tf_tries{this, "tf_tries"};
    Child<ClipLayout> layout_defense_lock{this, "layout_defense_lock",
                                          ClipLayout::verticalMiddleCenter(0, tf_defense_lock)};
    /// The player's two defence teams, which lead to their gathering.
    Child<ClanWarDefenderTeamClip> hero_team{this, "hero_team"};
    Child<ClanWarDefenderTeamClip> titan_team{this, "titan_team"};

    ClanWarStartScreenMiddleClip();
    ~ClanWarStartScreenMiddleClip() override;

    void setNode(const Node& node) override;
    /// At war the attack block; in peace the time to the next war and the tries in its place.
    void showWar(bool war);
};

class ClanWarStartScreenClip : public GuiClipNestedContainer {
public:
    Child<ClipSprite> bg{this, "bg"};
    Child<ClanWarScreenTopClip> top{this, "top"};
    Child<ClanWarStartScreenMiddleClip> middle{this, "middle"};

    ClanWarStartScreenClip();
    ~ClanWarStartScreenClip() override;
};

/// The start view that the wars of this server and between servers share, made on the whole screen of its
/// window: the siege bar half full, the player's clan flag on the defence.
Ref<ClanWarStartScreenClip> addClanWarStartView(AsyncClipBasedPopup& screen);

class ClanWarStartScreen : public AsyncPopupBase {
public:
    static constexpr const char* WINDOW_NAME = "clan_war_start";
    static constexpr const char* ASSET = "dialog_clan_war_start_view.rsx";

    explicit ClanWarStartScreen(ClanWarStartScreenMediator* mediator);
    ~ClanWarStartScreen() override;

    /// The key "clan_war_start": the way into the war, past the clan's gate.
    static NavigateExecutor getExecutor();
    /// The key "clanWar": the war's shop.
    static NavigateExecutor getShopExecutor();

    void onActivate() override;
    /// The team's gathering and the others opened here stand on the war's field, not on the clan's town.
    Texture* backdrop() const override;
    bool hidesStage() const override;
    void dispose() override;

    void setupTeamRenderer(ClanWarDefenderTeamClip& panel, bool isHeroTeam);
    void setTeamRendererData(ClanWarDefenderTeamClip& panel, const UnitValueObjects& team,
                             bool defenseLocked);

private:
    /// Asks the other heavy screens for the memory first.
    void load() override;
    void onAssetLoaded() override;
    void build();
    /// The middle block's buttons and captions, each with what it opens.
    void labelButtons(ClanWarStartScreenMiddleClip& middle);
    void onShop();
    void followTries();
    void showTries();
    void showTimers();
    void applyWarState();
    void showPeaceHint();
    void applyDefenceState();
    void applyPlanButtons();
    void showPoints();
    void followPoints();
    void showAttackLabel(int tries);
    void onNextWarStart();

    Ref<ClanWarStartScreenMediator> _mediator;
    Ref<ClanWarStartScreenClip> _clip;
    Ref<ClanWarStartScreenTutorClip> _tutor;
    /// The war map's, which comes up at once from here.
    Ref<ClanWarMapAssetHold> _mapAsset;
    Ref<NotifyIconComponent> _defenceDot;
    Ref<NotifyIconComponent> _attackDot;
    std::vector<Ref<ClanWarParticipantValueObject>> _followedSides;
    Timer _statusTimeout;
    bool _built = false;
};

} // namespace velmora
