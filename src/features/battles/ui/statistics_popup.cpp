/*
 * Fills the battle statistics window, which compares the units of both sides by one kind of value
 * at a time. clipFor() picks the layout from the statistics when the window is constructed, and
 * build() then sets what stays the same on every tab. showTab() rewrites the header and both
 * teams, once at the start and again whenever the selected tab changes. From there the chosen kind
 * passes through the team clips down to each unit's slot.
 */
#include "features/battles/ui/statistics_popup.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "features/battles/model/battle_statistics.h"
#include "features/battles/ui/hud/hud_elements.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/assets/popup_theme.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/tabs.h"

namespace velmora {
namespace {

using Kind = BattleStatisticKind;
using Translate::translate;

// The label goes on the tab's button and the title into the window's header while that tab is
// selected.
struct StatisticTab {
    Kind kind;
    const char* label;
    const char* title;
};

// Buttons are added in this order and showTab() uses the selected index to look up this table, so
// position ties a button to its kind.
constexpr StatisticTab TABS[] = {
    {Kind::Damage, "UI_DIALOG_BATTLE_STATISTIC_TAB_DAMAGE", "UI_DIALOG_BATTLE_STATISTIC_TAB_DAMAGE"},
    {Kind::Hits, "UI_DIALOG_BATTLE_STATISTIC_TAB_HITS", "UI_DIALOG_BATTLE_STATISTIC_TAB_HITS"},
    {Kind::Heal, "UI_DIALOG_BATTLE_STATISTIC_TAB_HEAL", "UI_DIALOG_BATTLE_STATISTIC_TITLE_HEAL"},
};

class BattleStatisticsPopupTeamMemberClip : public GuiClipNestedContainer {
public:
    /// Null leaves the slot empty.
    void show(const BattleStatisticsBaseValueObject* row, Kind kind) {
        // A hidden slot keeps its former texts, which is harmless because the next row shown in it
        // overwrites them all.
        graphics()->setVisible(row != nullptr);
        if (!row)
            return;
        portrait->setData(row->unit());
        tf_name->setText(row->name());
        tf_value->setText(NumberUtils::numberToString(row->value(kind)));
        const int maximum = row->maximum(kind);
        // The kind's numeric value is the index of its bar, so the order of the clip's bars has to
        // match that of BattleStatisticKind.
        for (size_t i = 0; i < bars.size(); ++i) {
            bars[i]->graphics()->setVisible(i == static_cast<size_t>(kind));
            // The factor 1.0 avoids integer division: 30 of 120 fills a quarter rather than
            // nothing. A maximum of 0 leaves the bar empty instead of dividing by zero.
            bars[i]->setValue(maximum > 0 ? 1.0 * row->value(kind) / maximum : 0);
        }
    }

private:
    Child<HeroPortraitBase> portrait{this, "portrait"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_value{this, "tf_value"};
    /// One colour for each kind.
    Children<ClipProgressBar> bars{this, "bar"};
};

class BattleStatisticsPopupTeamClip : public GuiClipNestedContainer {
public:
    /// A side of more units than slots shows those that dealt the most damage.
    void show(const BattleStatisticsValueObject::Rows& rows, const BattleStatisticsBaseValueObject* spiritRow,
              Kind kind) {
        // The layout fixes the number of slots. With five slots and three rows the last two get
        // null and hide, while rows past the last slot are not read, so the order of the rows
        // decides who is shown.
        for (size_t i = 0; i < panels.size(); ++i)
            panels[i]->show(i < rows.size() ? rows[i].get() : nullptr, kind);
        if (spirit)
            spirit->show(spiritRow, kind);
    }

private:
    Children<BattleStatisticsPopupTeamMemberClip> panels{this, "panels"};
    OptionalChild<BattleStatisticsPopupTeamMemberClip> spirit{this, "spirit"};
};

} // namespace

class BattleStatisticsPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<GuiClipLayoutContainer> tab_layout_container{this, "tab_layout_container"};
    // Optional because one clip class serves all four layouts, and not every layout has to carry
    // this child.
    OptionalChild<BattleGuiReplayUsersClip> header_view{this, "header_view"};
    Child<SpecialClipLabel> tf_win{this, "tf_win"};
    Child<SpecialClipLabel> tf_loose{this, "tf_loose"};
    Child<BattleStatisticsPopupTeamClip> player_1{this, "player_1"};
    Child<BattleStatisticsPopupTeamClip> player_2{this, "player_2"};
};

// The plain layout, without players or spirits; clipFor() falls back on it.
Ref<BattleStatisticsPopupClip> create_popup_battle_statistics() {
    return popupTheme().create<BattleStatisticsPopupClip>("popup_battle_statistics");
}

namespace {

std::string verdictText(bool won) {
    return won ? ColorUtils::colored(translate("UI_DIALOG_BATTLE_STATISTIC_WIN"), 0x9BE95E)
               : ColorUtils::colored(translate("UI_DIALOG_BATTLE_STATISTIC_DEFEAT"), 0xFF7D6B);
}

/// The window has a layout with and without the players, and with and without the spirits.
ThemePopup<BattleStatisticsPopupClip>::Factory clipFor(const BattleStatisticsValueObject& statistics) {
    using Clip = BattleStatisticsPopupClip;
    // The case with both has to be tested first, since either of the single tests below would also
    // match it and choose a layout that lacks the other part.
    if (statistics.needHeader() && statistics.hasSpirits())
        return [] { return popupTheme().create<Clip>("popup_battle_statistics_users_spirits"); };
    if (statistics.needHeader())
        return [] { return popupTheme().create<Clip>("popup_battle_statistics_users"); };
    if (statistics.hasSpirits())
        return [] { return popupTheme().create<Clip>("popup_battle_statistics_spirits"); };
    return create_popup_battle_statistics;
}

class BattleStatisticsPopup : public ThemePopup<BattleStatisticsPopupClip, BattleStatisticsPopupMediator>,
                              public IEscClosable {
public:
    // The layout is chosen while the base is being constructed, so the mediator must already hold
    // its statistics by then.
    explicit BattleStatisticsPopup(BattleStatisticsPopupMediator* owner)
        : ThemePopup(owner, clipFor(*owner->vo)) {}

private:
    void build() override {
        const BattleStatisticsValueObject& statistics = *mediator->vo;
        if (clip->header_view) {
            clip->header_view->attacker->setUser(statistics.attacker);
            clip->header_view->defender->setUser(statistics.defender);
        }
        // Despite their names, the two labels belong to sides and not to outcomes: tf_win carries
        // the attacker's verdict, even a defeat, and tf_loose the defender's, which is the
        // opposite one.
        clip->tf_win->setText(verdictText(statistics.attackerWin));
        clip->tf_loose->setText(verdictText(!statistics.attackerWin));

        LayoutGroup& column = *clip->tab_layout_container->layoutGroup();
        column.setLayout(Layout::vertical(4));
        for (const StatisticTab& tab : TABS) {
            const auto button = create_side_dialog_tab();
            button->setLabel(translate(tab.label));
            column.addChild(button->graphics());
            _toggle->addItem(button);
        }
        // Connected after the tabs are added; the direct call below then fills the window for its
        // opening tab without waiting for a change of selection.
        _toggle->signal_updateSelectedItem.add(this, &BattleStatisticsPopup::showTab);
        showTab();
    }

    void showTab() {
        const BattleStatisticsValueObject& statistics = *mediator->vo;
        // A negative index, meaning that nothing is selected, falls back to the first tab.
        const StatisticTab& tab = TABS[std::max(0, _toggle->selectedIndex())];
        clip->tf_header->setText(translate(tab.title));
        // A null spirit row hides the spirit's slot, and a layout without that slot ignores the
        // row.
        clip->player_1->show(statistics.attackerTeamStats(), statistics.attackerSpiritStats().get(),
                             tab.kind);
        clip->player_2->show(statistics.defenderTeamStats(), statistics.defenderSpiritStats().get(),
                             tab.kind);
    }

    const Ref<ToggleGroup> _toggle = make<ToggleGroup>();
};

} // namespace

Ref<PopupBase> BattleStatisticsPopupMediator::createPopup() {
    return make<BattleStatisticsPopup>(this);
}

} // namespace velmora
