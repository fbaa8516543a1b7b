/*
 * Draws the window of one owned titan: figure, power, level, stats, soul stones and a strip of
 * titans to switch between. build() ties the buttons to the mediator's actions and the mediator's
 * signals to the show methods, each of which redraws its part from the mediator's current values.
 * A pick in the strip goes to the mediator, which takes the new titan and signals back, and
 * showTitan() then redraws everything. The window keeps no figures of the titan itself, so the
 * mediator must have updated its own before it signals.
 */
#include "base/formatters.h"
#include "base/numbers.h"
#include "controls/layout.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/heroes/ui/hero_widgets.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/ui/titan_popup_mediator.h"
#include "features/titans/ui/titan_widgets.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/clip_list.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

using NumberUtils::numberToString;
using Translate::translate;
using Translate::translateArgs;

namespace {

using Mediator = TitanPopupMediator;
using Tile = Ref<PlayerTitanListValueObject>;

// Serves both as the number of stats in a row and as the limit above which rows are shared at all.
constexpr int STATS_PER_ROW = 2;
constexpr double STAT_GAP = 8;

// Each member is bound by its string to a child of the dialog's asset, so renaming a child there
// means changing the string here.
class TitanPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_element{this, "tf_element"};
    Child<GuiClipLayoutContainer> hero_position{this, "hero_position"};
    Child<HeroStarDisplay> stars{this, "stars"};
    Child<ClipLabel> tf_power_label{this, "tf_power_label"};
    Child<ClipLabel> tf_power{this, "tf_power"};
    Child<ClipLabel> tf_label_level{this, "tf_label_level"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ClipProgressBar> progressbar_xp{this, "progressbar_xp"};
    Child<ClipLabel> tf_label_xp{this, "tf_label_xp"};
    Child<ClipLabel> tf_level_max{this, "tf_level_max"};
    Child<ClipLabel> tf_potions{this, "tf_potions"};
    Child<CostButton> button_potions{this, "button_potions"};
    Child<ClipLabel> tf_gems{this, "tf_gems"};
    Child<CostButton> button_gems{this, "button_gems"};
    Child<GuiClipLayoutContainer> stat_list{this, "stat_list"};
    Child<ClipLabel> tf_label_fragments{this, "tf_label_fragments"};
    Child<ClipProgressBar> progressbar_fragments{this, "progressbar_fragments"};
    Child<ClipLabel> tf_fragments{this, "tf_fragments"};
    Child<ClipButtonLabeledGlow> button_evolve{this, "button_evolve"};
    Child<ClipButtonLabeled> button_circle{this, "button_circle"};
    Child<ClipButtonLabeled> button_forge{this, "button_forge"};
    Child<ListClip> titan_list{this, "titan_list"};
};

class TitanPopup : public AssetPopup<TitanPopupClip, Mediator>,
                   public IEscClosable,
                   public ITutorialNodePresenter,
                   public ITutorialActionProvider {
public:
    explicit TitanPopup(Mediator* owner) : AssetPopup(owner, "dialog_titan.rsx", "dialog_titan", "titan") {}

    TutorialNode tutorialNode() const override { return TutorialNavigator::TITAN; }
    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        TutorialActionsHolder holder = TutorialActionsHolder::create(this);
        // The tutorial may ask before the clip exists; it then gets a holder without the potion
        // button.
        if (clip)
            holder.addButtonWithKey(TutorialNavigator::ACTION_TITAN_LEVEL_UP_POTION, clip->button_potions,
                                    mediator->titan().titan());
        return holder;
    }

    void dispose() override {
        // The showcase is made in build(), so a window disposed before that has none. It goes
        // before the base class because it works on parts of the clip.
        if (_showcase)
            _showcase->dispose();
        AssetPopup::dispose();
    }

private:
    void build() override {
        // Must come before the rest of build(): showTitan(), showPower() and the stats handler use
        // the showcase without checking for it.
        _showcase = make<UnitShowcase>(*clip->hero_position->container(), clip->tf_power, *this,
                                       UnitShowcase::Gains{clip->hero_position->graphics(), -260, gainText});

        clip->tf_power_label->setText(translate("UI_COMMON_HERO_POWER_COLON"));
        clip->tf_label_level->setText(translate("UI_DIALOG_HERO_LEVEL_LABEL"));
        clip->tf_potions->setText(translate("UI_DIALOG_TITAN_LEVEL_BY_POTIONS"));
        clip->tf_gems->setText(translate("UI_DIALOG_TITAN_LEVEL_BY_GEMS"));
        clip->tf_label_fragments->setText(translate("UI_DIALOG_HERO_FRAGMENTS"));
        // Both level-up actions return their command, which a click has no use for, so these
        // lambdas drop it.
        clip->button_potions->signal_click.add(this, [this] { mediator->action_levelUpByConsumable(); });
        clip->button_gems->signal_click.add(this, [this] { mediator->action_levelUpByStarMoney(); });
        clip->button_evolve->initialize(translate("UI_DIALOG_HERO_BUTTON_EVOLVE"),
                                        {mediator, &Mediator::action_evolveTitan});
        clip->button_circle->initialize(translate("UI_DIALOG_TITAN_SUMMONING_CIRCLE"),
                                        {mediator, &Mediator::action_navigateToSummoningCircle});
        clip->button_forge->initialize(translate("UI_DIALOG_TITAN_FORGE"),
                                       {mediator, &Mediator::action_navigateToForge});

        List& titans = *clip->titan_list->list;
        // A strip of fewer titans than it holds stands in the middle of the window.
        titans.setLayout(Layout::horizontal().aligned(HAlign::Center));
        titans.setItemRenderer<TitanMiniListItem>();
        titans.setSelectable(true);
        titans.signal_change.add(this, [this] {
            // With nothing selected the mediator is not told, so a cleared selection leaves the
            // present titan in the window. Selecting the titan already shown does no harm either,
            // as setTitan() returns at once for it.
            if (const Tile* tile = clip->titan_list->list->selectedItem<Tile>())
                mediator->action_miniListSelectionUpdate(*tile);
        });
        showTitanList();

        mediator->signal_titanChanged.add(this, &TitanPopup::showTitan);
        mediator->signal_experienceUpdate.add(this, &TitanPopup::showLevel);
        mediator->signl_fragmentCountUpdate.add(this, &TitanPopup::showFragments);
        // Shares showFragments() with the signal above because the glow of the evolve button is
        // set there along with the count.
        mediator->signal_evolvableStatusUpdate.add(this, &TitanPopup::showFragments);
        mediator->signal_powerUpdate.add(this, &TitanPopup::showPower);
        // The signal carries only the differences, for the floating texts. The full stats are read
        // from the mediator, which has stored the new list by then.
        mediator->signal_statsUpdate.add(this, [this](const BattleStatList& gains) {
            _showcase->showGains(gains);
            showStats();
        });
        mediator->signal_titanEvolve.add(this, &TitanPopup::showTitan);
        mediator->signal_titanListUpdate.add(this, &TitanPopup::showTitanList);
        mediator->signal_titanSparkUpdate.add(this, &TitanPopup::showAffordable);
        // The mediator took its titan in its constructor, before this window could listen, so the
        // first drawing has to be asked for here.
        showTitan();
    }

    void showTitanList() {
        List& titans = *clip->titan_list->list;
        titans.setItems(mediator->miniTitanListDataProvider());
        // A rebuilt strip holds new tiles, so the selection is set again from the mediator's
        // titan. If no tile stands for that titan, nothing is selected.
        if (PlayerTitanListValueObject* selected = mediator->miniTitanListSelectedItem())
            titans.setSelectedItem(Tile(selected));
    }

    void showTitan() {
        // Gains still on show belong to what the window displayed before, so they go before the
        // new values come in.
        _showcase->dropGains();
        clip->tf_title->setText(mediator->titanName());
        clip->tf_element->setText(translate("UI_TITAN_ELEMENT_" + toUpper(mediator->titanElement())));
        _showcase->figure().loadHero(*mediator->titan().titan());
        clip->stars->setValue(mediator->starCount());
        // The step from one titan's power to another's is not a gain, so it is set without
        // animation. showPower() is the one for a change in the same titan.
        _showcase->power().setValueWithoutAnimation(mediator->power());
        showLevel();
        showStats();
        showFragments();
    }

    void showLevel() {
        const bool limited = mediator->atLevelLimit();
        const int next = mediator->xpNextLevel();
        // Experience is a running total, not a count from the start of the level. If the level
        // begins at 100, the next at 250 and the titan has 175, the bar stands half full while the
        // label counts 175 of 250.
        clip->progressbar_xp->setRange(mediator->xpCurrentLevel(), next, mediator->xpCurrent());
        clip->tf_label_xp->setText(next > 0 ? NumberUtils::countOf(mediator->xpCurrent(), next)
                                            : numberToString(mediator->xpCurrent()));
        clip->tf_level->setText(concat(mediator->level(), "/", mediator->levelMax()));
        clip->tf_level_max->setVisible(limited);
        // There are two ways to be at the limit: no next level exists, or the player's team level
        // holds the titan back. The second text names the cap, so the player knows that it can
        // rise.
        clip->tf_level_max->setText(
            mediator->xpNextLevel() == 0
                ? translate("UI_COMMON_LEVEL_MAX")
                : translateArgs("UI_DIALOG_TITAN_LEVEL_TEAM_CAP", mediator->levelMaxByTeam()));
        for (ClipLabel* label : {clip->tf_potions.get(), clip->tf_gems.get()})
            label->setVisible(!limited);
        clip->button_potions->graphics()->setVisible(!limited);
        clip->button_gems->graphics()->setVisible(!limited);
        // At the limit computeLevelUpCosts() leaves both prices null, so the lines below, which
        // dereference them, must not be reached.
        if (limited)
            return;
        clip->button_potions->setCost(*mediator->expComsumableCost());
        clip->button_gems->setCost(*mediator->levelUpCost());
        showAffordable();
    }

    // Followed as the player spends and gains, so that a price turns red once it is more than he holds.
    void showAffordable() {
        // May also be called at the level limit, when the player spends or gains something:
        // without a price both checks simply return false.
        clip->button_potions->showAffordable(mediator->potionsSuffice());
        clip->button_gems->showAffordable(mediator->starmoneySuffices());
    }

    // A titan's stats are written whole, as its star-up window writes them.
    static BattleStatValueObject whole(const BattleStatValueObject& stat) {
        // Gives back a rounded copy, 12.5 becoming 13 and 12.4 becoming 12. The mediator's list
        // keeps its fractions, from which the next differences are worked out.
        return {stat.ident, roundHalfUp(stat.statValue), stat.unitType};
    }

    // The lines of the hero window's stats, two abreast so that the window stays low; a titan with no more
    // than two fills the box's two rows with one line each.
    void showStats() {
        LayoutGroup& lines = *clip->stat_list->layoutGroup();
        lines.removeChildren(true);
        const bool abreast = std::ssize(mediator->statList()) > STATS_PER_ROW;
        const int perRow = abreast ? STATS_PER_ROW : 1;
        lines.setLayout(Layout::tiledRows(STAT_GAP).withTilesPerLine(perRow).aligned(VAlign::Middle));
        for (const BattleStatValueObject& stat : mediator->statList()) {
            const auto line = clipAsset().create<HeroPopupStatListItemRenderer>(
                abreast ? "titan_stat_line" : "titan_stat_line_wide");
            line->setData(whole(stat));
            line->setStriped(lines.numChildren() / perRow % 2 == 0);
            lines.addChild(line->graphics());
        }
    }

    void showPower() { _showcase->power().setValue(mediator->power()); }

    void showFragments() {
        const int count = mediator->soulstoneCount();
        const int needed = mediator->soulstoneMaxCount();
        clip->progressbar_fragments->setRange(0, needed, count);
        // At the last star the needed number is 0, so the label gives the bare count, such as 35,
        // instead of 35 out of 0. The evolve button is hidden in the same case.
        clip->tf_fragments->setText(mediator->soulstoneMax() ? numberToString(count)
                                                             : NumberUtils::countOf(count, needed));
        clip->button_evolve->graphics()->setVisible(!mediator->soulstoneMax());
        clip->button_evolve->setGlow(mediator->actionAvailable_evolve());
        clip->stars->setValue(mediator->starCount());
    }

    static std::string gainText(const BattleStatValueObject& gain) {
        // A negative value brings its own minus sign, so it gets only a space, while others get a
        // plus: 12.5 ends in " +13" and -4 in " -4".
        return concat(gain.name(), gain.statValue < 0 ? " " : " +", whole(gain).value());
    }

    Ref<UnitShowcase> _showcase;
};

} // namespace

Ref<PopupBase> TitanPopupMediator::createPopup() {
    return make<TitanPopup>(this);
}

} // namespace velmora
