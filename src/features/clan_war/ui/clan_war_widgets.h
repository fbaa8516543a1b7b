#pragma once

// The parts that the war's windows share: a side's banner, the attack block, the defence-team panel, the
// red dots and the countdowns.

#include "features/clan/ui/clan_widgets.h"
#include "features/clan_war/ui/clan_war_clips.h"
#include "game/markers/notify_icons.h"
#include "game/markers/red_markers.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

class ClanWarParticipantValueObject;
class PlayerClanWarData;
class RequestableAsset;
class RsxGameAsset;

namespace clan_war {
class ClanWarType;
}

PlayerClanWarData& clanWarData();
/// Seconds from now to the time, never below 0: over a day "05d 03h 10m", else "hh:mm:ss".
std::string clanWarTimeLeft(int64_t targetTime);
/// Always "hh:mm:ss", the hours counting past a day.
std::string clanWarClock(int64_t targetTime);
/// Where the balance bar of a start screen stands, from 0 (every point the enemy's) to 100 (every point the
/// clan's), 50 while neither has any.
double clanWarBalance(int ours, int theirs);
/// The attack block's tries line of either war: the player's tries and the clan's that are left.
std::string clanWarTriesText(int mine, int clan);
/// Stretches a screen's background over the whole application area, now and after every resize.
void fillScreen(DisplayObject& background);

/// A dot while the player has tries left in the war under way.
class ClanWarTriesIconController : public INotifyIconController {
public:
    ClanWarTriesIconController();
    NotifyIcon icon() const override;
};

/// A dot while the player is in a clan and lacks one of the two defence teams.
class ClanWarDefenceTeamsIconController : public INotifyIconController {
public:
    ClanWarDefenceTeamsIconController();
    NotifyIcon icon() const override;
};

/// A dot for whom may name champions while one more can be named: the clan has room for another, and a member
/// who is none has a defence team.
class ClanWarChampionsIconController : public INotifyIconController {
public:
    ClanWarChampionsIconController();
    NotifyIcon icon() const override;
};

/// A kind of war's dot while its brief info says the player has tries left and the clan's points are not all
/// taken.
class ClanWarHaveTriesNotifyIconController : public INotifyIconController {
public:
    explicit ClanWarHaveTriesNotifyIconController(const clan_war::ClanWarType& type);
    NotifyIcon icon() const override;

private:
    const clan_war::ClanWarType& _type;
};

/// A kind of war's dot while the clan takes part in it and the player's defenders are not set.
class ClanWarSetDefenderTeamsNotifyIconController : public INotifyIconController {
public:
    explicit ClanWarSetDefenderTeamsNotifyIconController(const clan_war::ClanWarType& type);
    NotifyIcon icon() const override;

private:
    const clan_war::ClanWarType& _type;
};

/// The red dot of the clan town's War button: lit while the Attack button of either war behind it would be.
class ClanWarButtonMarker : public Object {
public:
    ClanWarButtonMarker();

    RedMarkerState state;

    void dispose() override;

private:
    Ref<NotifyIconComponent> _notify;
};

/// One side of a war: its clan's name, server, flag and points, and the button to its members.
class ClanWarFlagRenderer : public GuiClipNestedContainer {
public:
    Child<SpecialClipLabel> tf_name{this, "tf_name", make<SpecialClipLabel>(true)};
    Child<ClipLabel> tf_server{this, "tf_server"};
    Child<SpecialClipLabel> tf_points{this, "tf_points", make<SpecialClipLabel>(true)};
    Child<ClanFlagHolder> clan_icon{this, "clan_icon"};
    Child<ClipButton> button_list{this, "button_list"};
    Child<ClipSprite> icon_VP{this, "icon_VP"};
    Child<ClipLayout> layout_points{this, "layout_points", ClipLayout::horizontalMiddleCentered(6)};
    Child<ClipLayout> layout_title{this, "layout_title", ClipLayout::horizontalMiddleCentered(16)};

    /// A banner on the right-hand side puts its icon and button after the texts.
    explicit ClanWarFlagRenderer(bool right = false, bool buttonListIgnoreInLayout = false);
    ~ClanWarFlagRenderer() override;

    void setData(const ClanWarParticipantValueObject& side);
    void setData(const ClanBasicInfoValueObject& clan, int points);

private:
    void layOutTitle();
    /// Lays the parts out in a row that leans to the banner's outer edge.
    void layOut(ClipLayout& layout, int gap, const std::vector<DisplayObject*>& parts) const;

    bool _right;
    bool _buttonListIgnoreInLayout;
};

class ClanWarLeftFlagRenderer : public ClanWarFlagRenderer {
public:
    ClanWarLeftFlagRenderer() : ClanWarFlagRenderer(false) {}
};

class ClanWarRightFlagRenderer : public ClanWarFlagRenderer {
public:
    ClanWarRightFlagRenderer() : ClanWarFlagRenderer(true) {}
};

/// The war part of a start screen: the balance of points, both banners, the time left, the tries and the
/// way to the war map.
class ClanWarStartScreenAttackBlockClip : public GuiClipNestedContainer {
public:
    Child<ClipProgressBar> progress{this, "progress"};
    Child<ClanWarLeftFlagRenderer> attacker_info{this, "attacker_info"};
    Child<ClanWarRightFlagRenderer> defender_info{this, "defender_info"};
    Child<ClipLabel> tf_state{this, "tf_state"};
    Child<ClipLabel> tf_tries{this, "tf_tries"};
    Child<ClipButtonLabeled> button_attack{this, "button_attack"};
    Child<GuiClipLayoutContainer> button_attack_icon{this, "button_attack_icon"};

    ClanWarStartScreenAttackBlockClip();
    ~ClanWarStartScreenAttackBlockClip() override;

    /// A player who is no champion of the war under way follows it without tries of his own, and the tries
    /// line says why: a champion named since it began fights from the next war.
    void isPlayerWarrior(bool warrior);
    /// The player's tries, shown while he is a champion of the war.
    void showTries(std::string text);

private:
    void showTriesLine();

    bool _warrior = false;
    std::string _tries;
};

/// One of the player's two defence teams, with the button that gathers it.
class ClanWarDefenderTeamClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_label_defenders{this, "tf_label_defenders"};
    Child<MiniHeroTeamRenderer> team{this, "team"};
    Child<ClipButtonLabeled> button_gather{this, "button_gather"};
    Children<ClipSprite> empty{this, "empty"};
    /// The row of a slot's second team, in the panels whose slots hold two.
    OptionalChild<MiniHeroTeamRenderer> team_second{this, "team_second"};
    Children<ClipSprite, false> empty_second{this, "empty_second"};

    ClanWarDefenderTeamClip();
    ~ClanWarDefenderTeamClip() override;

    void setNode(const Node& node) override;
    /// Each row fills from its last portrait backwards; the portraits left over show their empty place. A
    /// panel without a second row shows the first team alone.
    void setUnitTeams(const UnitValueObjects& first, const UnitValueObjects& second = {});

private:
    static void fillRow(MiniHeroTeamRenderer& row, const std::vector<Ref<ClipSprite>>& places,
                        const UnitValueObjects& units);
};

/// The war map's asset, asked for while a start screen is read, so that the map comes up at once from there.
/// Whenever a heavy screen asks for the memory, the start screen's own asking included, it is let go; loaded
/// again, it is held again.
class ClanWarMapAssetHold : public Object {
public:
    ClanWarMapAssetHold();
    ~ClanWarMapAssetHold() override;

    void dispose() override;

private:
    void onLoaded(RequestableAsset&);
    void release();

    Ref<RsxGameAsset> _asset;
};

} // namespace velmora
