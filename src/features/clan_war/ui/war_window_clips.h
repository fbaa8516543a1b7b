#pragma once

// The clips of the windows that both kinds of war draw alike: the war map's pages, a building's plan, the
// choice of a defender and a side's members.

#include "base/translate.h"
#include "clip/gui/gui_animation.h"
#include "controls/layout.h"
#include "features/clan/ui/clan_widgets.h"
#include "features/clan_war/ui/fortification_map.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/clip_list.h"
#include "game/ui/widgets/popup_clip_base.h"
#include "game/ui/widgets/scrolled_list.h"

#include <functional>
#include <optional>

namespace velmora {

class ClanPrivateInfoValueObject;
class PopupBase;
struct UnitSourceData;

/// The portraits of a team as a war's records hold it.
UnitValueObjects unitPortraits(const std::vector<UnitSourceData>& units);
/// The same of a team that may be missing, such as a slot's or a plan's first: none without it.
UnitValueObjects unitPortraits(const std::vector<UnitSourceData>* units);
/// How a unit that fell, or a team that an attack has beaten already, is drawn.
constexpr double FALLEN_ALPHA = 0.4;

/// A champions window's counter, "(5/10)": the count green once it reaches the most, red below it.
std::string championCounter(int count, int most);

/// Lays the rows out one below the other, each made by the factory, and shows the text in their place while
/// there are none.
template <class Row, class Factory>
void showRows(GameScrolledListClip& list, ClipLabel& empty, const std::vector<Row>& rows, Factory factory,
              std::string emptyText, double gap = 4) {
    GameScrolledList& scrolled = *list.list;
    scrolled.setLayout(Layout::vertical(gap).aligned(HAlign::Center));
    scrolled.setItemRendererFactory(std::move(factory));
    scrolled.setItems(rows);
    empty.setText(std::move(emptyText));
    empty.setVisible(rows.empty());
}

/// The war map's header: the enemy clan on the left, the own clan on the right, each with its points and the
/// button to its members.
class ClanWarScreenView_VSClip : public GuiClipNestedContainer {
public:
    Child<ClanWarRightFlagRenderer> defender_info{this, "defender_info"};
    Child<ClanWarLeftFlagRenderer> attacker_info{this, "attacker_info"};

    ClanWarScreenView_VSClip();
    ~ClanWarScreenView_VSClip() override;
};

/// A bar that turns the war map to the other page.
class ClanWarScreenView_AttackUIClip : public ClipButton {
public:
    Child<GuiClipScale3Image> bg{this, "bg"};
    Child<ClipLabel> label{this, "label"};

    ClanWarScreenView_AttackUIClip();
    ~ClanWarScreenView_AttackUIClip() override;

    /// Stretches the bar, its label keeping its distance from the right edge.
    void setBarWidth(double width);
};

/// Both sides' maps in one strip, each where the clip puts it; `size` gives the strip's size.
class ClanWarMapsClip : public GuiClipNestedContainer {
public:
    Child<ClanWarMapClip> enemy_map{this, "enemy_map"};
    Child<ClanWarMapClip> my_map{this, "my_map"};
    Child<ClipSprite> size{this, "size"};

    ClanWarMapsClip();
    ~ClanWarMapsClip() override;

    ClanWarMapClip& map(bool ours) { return ours ? *my_map : *enemy_map; }
};

class StopScrollContainer;

/// The war map: the clan's own fortifications on the first page and the enemy's on the second, which the
/// player swipes between or turns with the page bars; both clans in the header band.
class ClanWarScreenClip : public GuiClipNestedContainer {
public:
    static constexpr int PAGE_OURS = 0;
    static constexpr int PAGE_THEIRS = 1;

    Child<ClipSprite> bg{this, "bg"};
    Child<ClipTiledImage> header_bg{this, "header_bg"};
    Child<ClipButton> button_close{this, "button_close"};
    OptionalChild<GuiAnimation> sky_anim{this, "sky_anim"};
    Child<ClanWarMapsClip> maps{this, "maps"};
    Child<ClanWarScreenView_VSClip> vs_header{this, "vs_header"};
    /// Shown on the own page, it leads to the enemy's.
    Child<ClanWarScreenView_AttackUIClip> defense_ui{this, "defense_ui"};
    /// Shown on the enemy's page, it leads to the own.
    Child<ClanWarScreenView_AttackUIClip> attack_ui{this, "attack_ui"};

    /// A turn of the page began, or ended on the page given.
    Signal<> signal_turnStart;
    Signal<int> signal_turnComplete;

    ClanWarScreenClip();
    ~ClanWarScreenClip() override;

    void setNode(const Node& node) override;
    void dispose() override;

    ClanWarScreenView_AttackUIClip& pageButton(int page) {
        return page == PAGE_OURS ? *defense_ui : *attack_ui;
    }
    /// Fills the screen, puts each map in the middle of its page, and sends its clicks: the close button, the
    /// page bars (with the page they lead to), a side's members and a building by its position on a map.
    void connect(PopupBase& screen, const std::function<void(int page)>& turn,
                 const std::function<void(bool ours)>& members,
                 const std::function<void(bool ours, int position)>& building);
    /// Scrolls to the page: at once for 0 seconds, in the usual page turn for NaN.
    void turnTo(int page, double seconds);
    /// The page in view, or that a turn under way ends on.
    int page() const;

private:
    /// Lays the band, the header, the buttons and the pages out along the screen's edges, from where the
    /// layout puts them; again after every resize.
    void place();
    void createPages();
    void placeMaps(const FullScreenPopupParams& screen);
    void onTurnComplete();

    Ref<StopScrollContainer> _pages;
    LayoutPlaces _layout;
    double _bandHeight = 0;
    /// One map's width as drawn, taken before the strip is stretched over two pages.
    double _mapWidth = 0;
};

/// The plan screen's own panel: the champions' button with its count and red dot, and in the war between
/// servers the player's champion status, how many of his teams stand in a slot and the way to his defence
/// teams.
class ClanWarPlanChampionClip : public GuiClipNestedContainer {
public:
    Child<ClipButtonLabeled> button_champions{this, "button_champions"};
    OptionalChild<GuiClipLayoutContainer> button_champions_icon{this, "button_champions_icon"};
    OptionalChild<ClipLabel> tf_champions{this, "tf_champions"};
    OptionalChild<ClipLabel> tf_champion_status{this, "tf_champion_status"};
    OptionalChild<ClipLabel> tf_champion_state{this, "tf_champion_state"};
    OptionalChild<ClipLabel> tf_champion_count{this, "tf_champion_count"};
    OptionalChild<ClipButtonLabeled> button_apply{this, "button_apply"};
    OptionalChild<GuiClipLayoutContainer> button_apply_icon{this, "button_apply_icon"};

    ClanWarPlanChampionClip();
    ~ClanWarPlanChampionClip() override;

    void setChampionStatus(bool isChampion);
};

/// The defence plan of either war: the field with the clan's fortifications, which the screen scrolls
/// sideways, and over it the band, the hint and the champions' panel.
class ClanWarPlanScreenClip : public GuiClipNestedContainer {
public:
    Child<ClipSprite> bg{this, "bg"};
    Child<ClanWarScreenTopClip> top{this, "top"};
    Child<ClanWarMapClip> map{this, "map"};
    Child<ClanWarPlanChampionClip> champion_panel{this, "champion_panel"};
    Child<SpecialClipLabel> tf_hint{this, "tf_hint", make<SpecialClipLabel>()};

    ClanWarPlanScreenClip();
    ~ClanWarPlanScreenClip() override;
};

/// A slot of a building's plan: the slot, its defender with his power and team, and the buttons that change
/// who stands there.
class ClanWarPlanSlotRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_slot{this, "tf_slot"};
    Child<ClipLabel> tf_defender{this, "tf_defender"};
    Child<ClipLabel> tf_power{this, "tf_power"};
    Child<MiniHeroTeamRenderer> team{this, "team", MiniHeroTeamRenderer::atStart()};
    /// A slot of two teams, one above the other, in place of `team`.
    Child<MiniHeroTeamRenderer> team_first{this, "team_first", MiniHeroTeamRenderer::atStart()};
    Child<MiniHeroTeamRenderer> team_second{this, "team_second", MiniHeroTeamRenderer::atStart()};
    Child<ClipButtonLabeled> button_place{this, "button_place"};
    Child<ClipButtonLabeled> button_choose{this, "button_choose"};
    Child<ClipButtonLabeled> button_remove{this, "button_remove"};
    /// The buttons that a slot offers keep to the row's right edge, with no gap for those it does not.
    Child<ClipLayout> layout_buttons{
        this, "layout_buttons",
        ClipLayout::horizontalMiddleRight(12, button_place, button_choose, button_remove)};

    ClanWarPlanSlotRowClip();
    ~ClanWarPlanSlotRowClip() override;

    /// Placing the player's own team, choosing a champion, taking the defender away.
    void setActions(const Delegate<>& place, const Delegate<>& choose, const Delegate<>& remove);
    /// None for an empty slot, whose team and power stay hidden.
    void setDefender(const std::string& slot, const std::optional<std::string>& defender, int power);
    /// The defender's team; a second one, where the slot holds it, shows both teams in the smaller rows.
    void setTeams(const UnitValueObjects& first, const UnitValueObjects& second);
    void setButtons(bool place, bool choose, bool remove);

private:
    bool _defended = false;
};

/// A fortification's plan: its name and reward, and a list of its slots whose rows are made from the template
/// row, `itemProvider`.
class ClanWarPlanPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    Child<ClipLabel> tf_warning{this, "tf_warning"};
    Child<GameScrolledListClip> list_clip{this, "list_clip"};
    Child<ClipDataProvider> itemProvider{this, "itemProvider"};

    /// The war's title, the fortification's name with what taking all of it is worth, and that the plan
    /// holds for the next war. The war is named as its texts' keys name it, "LOCAL" or "GLOBAL".
    void setFortification(std::string_view war, const std::string& name, int pointReward);
};

/// A champion who may stand in a slot: his name, power, team and where he stands now.
class ClanWarDefenderRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_power{this, "tf_power"};
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<MiniHeroTeamRenderer> team{this, "team", MiniHeroTeamRenderer::atStart()};
    Child<ClipButtonLabeled> button_select{this, "button_select"};

    ClanWarDefenderRowClip();
    ~ClanWarDefenderRowClip() override;

    void setSelect(const Delegate<>& select);
    /// An empty place for one who stands nowhere.
    void setDefender(const std::string& name, int power, const std::string& place);
};

/// A champions window of either war: the clan's flag and name with the count of its champions, what a
/// champion is in this war, and its members under the column labels.
class ClanWarChampionsPopupClip : public PopupClipBase {
public:
    Child<ClanFlagHolder> flag{this, "flag"};
    Child<ClipLabel> tf_clan{this, "tf_clan"};
    Child<SpecialClipLabel> tf_desc{this, "tf_desc", make<SpecialClipLabel>(true)};
    Child<SpecialClipLabel> tf_counter{this, "tf_counter", make<SpecialClipLabel>(true)};
    Child<ClipLabel> tf_column_member{this, "tf_column_member"};
    Child<ClipLabel> tf_column_status{this, "tf_column_status"};
    Child<ClipLabel> tf_column_teams{this, "tf_column_teams"};
    Child<GameScrolledListClip> list{this, "list"};

    /// The title, the clan, the description and the column labels; the flag follows the clan's for `window`,
    /// which stops following it with `unfollow`.
    void show(Object& window, ClanPrivateInfoValueObject* clan, std::string description);
    static void unfollow(Object& window, ClanPrivateInfoValueObject* clan);
};

class ClanWarDefenderSelectPopupClip : public PopupClipBase {
public:
    Child<GameScrolledListClip> list{this, "list"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};

    /// The window's title, and the champions or the text that there are none.
    template <class Defender, class Factory>
    void show(const std::vector<Defender>& defenders, Factory factory, double gap) {
        setTitle(Translate::translate("UI_CLAN_WAR_PLAN_CHOOSE_DEFENDER"));
        showRows(*list, *tf_empty, defenders, std::move(factory),
                 Translate::translate("UI_CLAN_WAR_PLAN_NO_DEFENDERS"), gap);
    }
};

/// A member of the clan with his champion status and defence teams, and the button that changes the status.
class ClanWarChampionRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_role{this, "tf_role"};
    Child<ClipLabel> tf_status{this, "tf_status"};
    Child<ClipLabel> tf_status_not{this, "tf_status_not"};
    Child<ClipLabel> tf_heroes{this, "tf_heroes"};
    Child<ClipLabel> tf_titans{this, "tf_titans"};
    Child<ClipButtonLabeled> button_toggle{this, "button_toggle"};

    /// The member's status and each kind's power; a member without a team of a kind says so.
    void show(bool champion, std::optional<int> heroes, std::optional<int> titans);
};

/// A member of a side in the war: his tries, his defence's power and both his teams.
class ClanWarMemberRowClip : public GuiClipNestedContainer {
public:
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_tries{this, "tf_tries"};
    Child<ClipLabel> tf_heroes{this, "tf_heroes"};
    Child<MiniHeroTeamRenderer> heroes{this, "heroes", MiniHeroTeamRenderer::atStart()};
    Child<ClipLabel> tf_titans{this, "tf_titans"};
    Child<MiniHeroTeamRenderer> titans{this, "titans", MiniHeroTeamRenderer::atStart()};

    /// His portrait and name.
    void setMember(const UserInfo& member);
    /// His tries left of the most he has.
    void setTries(int left, int most);
    /// Each kind's power over its team; a member without a team of a kind says so.
    void setPower(std::optional<int> heroes, std::optional<int> titans);
    /// Each kind's teams: the row shows the first of each, and its hint all of them, or that he has none.
    void setTeams(std::vector<UnitValueObjects> heroes, std::vector<UnitValueObjects> titans);
};

class ActiveClanWarMembersPopupClip : public PopupClipBase {
public:
    Child<ClanFlagHolder> flag{this, "flag"};
    Child<ClipLabel> tf_clan{this, "tf_clan"};
    Child<ClipLabel> tf_points{this, "tf_points"};
    Child<ClipLabel> tf_tries{this, "tf_tries"};
    Child<ClipLabel> tf_column_member{this, "tf_column_member"};
    Child<ClipLabel> tf_column_tries{this, "tf_column_tries"};
    Child<ClipLabel> tf_column_teams{this, "tf_column_teams"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
    Child<GameScrolledListClip> list{this, "list"};

    /// The side's clan, when it is known, its points, and its members or the text that there are none.
    template <class Member, class Factory>
    void show(const ClanBasicInfoValueObject* clan, int points, const std::vector<Member>& members,
              Factory factory) {
        setTitle(Translate::translate("UI_CLAN_WAR_MEMBERS_TITLE"));
        tf_column_member->setText(Translate::translate("UI_CLAN_WAR_MEMBERS_MEMBER"));
        tf_column_tries->setText(Translate::translate("UI_CLAN_WAR_MEMBERS_ATTEMPTS"));
        tf_column_teams->setText(Translate::translate("UI_CLAN_WAR_MEMBERS_DESENSE_COMMANDS"));
        if (clan) {
            flag->setFlag(clan->icon(), 56);
            tf_clan->setText(clan->title());
        }
        tf_points->setText(Translate::translateArgs("UI_CLAN_WAR_MEMBERS_POINTS", points));
        showRows(*list, *tf_empty, members, std::move(factory),
                 Translate::translate("UI_CLAN_WAR_MEMBERS_EMPTY"));
    }
};

} // namespace velmora
