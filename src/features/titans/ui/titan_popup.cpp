#include "base/formatters.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/heroes/ui/hero_widgets.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/ui/titan_popup_mediator.h"
#include "features/titans/ui/titan_widgets.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_effects.h"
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

constexpr int STAT_GAIN_PACE_MS = 400;
constexpr int STATS_PER_ROW = 2;
constexpr double STAT_GAP = 8;

class TitanPopupClip : public PopupClipBase {
public:
    Ref<ClipLabel> tf_title;
    Ref<ClipLabel> tf_element;
    Ref<GuiClipLayoutContainer> hero_position;
    Ref<HeroStarDisplay> stars;
    Ref<ClipLabel> tf_power_label;
    Ref<ClipLabel> tf_power;
    Ref<ClipLabel> tf_label_level;
    Ref<ClipLabel> tf_level;
    Ref<ClipProgressBar> progressbar_xp;
    Ref<ClipLabel> tf_label_xp;
    Ref<ClipLabel> tf_level_max;
    Ref<ClipLabel> tf_potions;
    Ref<CostButton> button_potions;
    Ref<ClipLabel> tf_gems;
    Ref<CostButton> button_gems;
    Ref<GuiClipLayoutContainer> stat_list;
    Ref<ClipLabel> tf_label_fragments;
    Ref<ClipProgressBar> progressbar_fragments;
    Ref<ClipLabel> tf_fragments;
    Ref<ClipButtonLabeledGlow> button_evolve;
    Ref<ClipButtonLabeled> button_circle;
    Ref<ClipButtonLabeled> button_forge;
    Ref<ListClip> titan_list;

    void bind(ClipBinder& clip) override {
        PopupClipBase::bind(clip);
        clip.member("tf_title", tf_title);
        clip.member("tf_element", tf_element);
        clip.member("hero_position", hero_position);
        clip.member("stars", stars);
        clip.member("tf_power_label", tf_power_label);
        clip.member("tf_power", tf_power);
        clip.member("tf_label_level", tf_label_level);
        clip.member("tf_level", tf_level);
        clip.member("progressbar_xp", progressbar_xp);
        clip.member("tf_label_xp", tf_label_xp);
        clip.member("tf_level_max", tf_level_max);
        clip.member("tf_potions", tf_potions);
        clip.member("button_potions", button_potions);
        clip.member("tf_gems", tf_gems);
        clip.member("button_gems", button_gems);
        clip.member("stat_list", stat_list);
        clip.member("tf_label_fragments", tf_label_fragments);
        clip.member("progressbar_fragments", progressbar_fragments);
        clip.member("tf_fragments", tf_fragments);
        clip.member("button_evolve", button_evolve);
        clip.member("button_circle", button_circle);
        clip.member("button_forge", button_forge);
        clip.member("titan_list", titan_list);
    }
};

void fillBar(ClipProgressBar& bar, int from, int to, int value) {
    const bool full = to <= from;
    bar.setMinValue(full ? 0 : from);
    bar.setMaxValue(full ? 1 : to);
    bar.setValue(full ? 1 : value);
}

class TitanPopup : public AssetPopup<TitanPopupClip, Mediator>, public IEscClosable {
public:
    explicit TitanPopup(Mediator* owner) : AssetPopup(owner, "dialog_titan.rsx", "dialog_titan", "titan") {}

private:
    void build() override {
        clip->stat_list->layoutGroup()->setLayout(
            Layout::tiledRows(STAT_GAP).withTilesPerLine(STATS_PER_ROW).aligned(VAlign::Middle));
        _preview = clip->hero_position->container()->add<HeroPreviewWithSpinner>();
        _preview->setTouchable(false);
        _power = make<HeroPopupPowerAnimation>(clip->tf_power);
        _floatingTexts = add<HeroPopupFloatingTextContainer>();
        _floatingTexts->setTouchable(false);
        _statGains->signal_onElement.add(this, &TitanPopup::showStatGain);

        clip->tf_power_label->setText(translate("UI_COMMON_HERO_POWER_COLON"));
        clip->tf_label_level->setText(translate("UI_DIALOG_HERO_LEVEL_LABEL"));
        clip->tf_potions->setText(translate("UI_DIALOG_TITAN_LEVEL_BY_POTIONS"));
        clip->tf_gems->setText(translate("UI_DIALOG_TITAN_LEVEL_BY_GEMS"));
        clip->tf_label_fragments->setText(translate("UI_DIALOG_HERO_FRAGMENTS"));
        clip->button_potions->signal_click.add(this, [this] { mediator->action_levelUpByConsumable(); });
        clip->button_gems->signal_click.add(this, [this] { mediator->action_levelUpByStarMoney(); });
        clip->button_evolve->initialize(translate("UI_DIALOG_HERO_BUTTON_EVOLVE"),
                                        {mediator, &Mediator::action_evolveTitan});
        clip->button_circle->initialize(translate("UI_DIALOG_TITAN_SUMMONING_CIRCLE"),
                                        {mediator, &Mediator::action_navigateToSummoningCircle});
        clip->button_forge->initialize(translate("UI_DIALOG_TITAN_FORGE"),
                                       {mediator, &Mediator::action_navigateToForge});

        List& titans = *clip->titan_list->list;
        titans.setItemRenderer<TitanMiniListItem>();
        titans.setSelectable(true);
        titans.signal_change.add(this, [this] {
            if (const Tile* tile = clip->titan_list->list->selectedItem<Tile>())
                mediator->action_miniListSelectionUpdate(*tile);
        });
        showTitanList();

        mediator->signal_titanChanged.add(this, &TitanPopup::showTitan);
        mediator->signal_experienceUpdate.add(this, &TitanPopup::showLevel);
        mediator->signl_fragmentCountUpdate.add(this, &TitanPopup::showFragments);
        mediator->signal_evolvableStatusUpdate.add(this, &TitanPopup::showFragments);
        mediator->signal_powerUpdate.add(this, &TitanPopup::showPower);
        mediator->signal_statsUpdate.add(this, [this](const BattleStatList& gains) {
            _statGains->add(gains);
            showStats();
        });
        mediator->signal_titanEvolve.add(this, &TitanPopup::showTitan);
        mediator->signal_titanListUpdate.add(this, &TitanPopup::showTitanList);
        showTitan();
    }

    void showTitanList() {
        List& titans = *clip->titan_list->list;
        titans.setItems(mediator->miniTitanListDataProvider());
        if (PlayerTitanListValueObject* selected = mediator->miniTitanListSelectedItem())
            titans.setSelectedItem(Tile(selected));
    }

    void showTitan() {
        _statGains->reset();
        clip->tf_title->setText(mediator->titanName());
        clip->tf_element->setText(translate("UI_TITAN_ELEMENT_" + toUpper(mediator->titanElement())));
        _preview->loadHero(*mediator->titan().titan());
        clip->stars->setValue(mediator->starCount());
        _power->setValueWithoutAnimation(mediator->power());
        showLevel();
        showStats();
        showFragments();
    }

    void showLevel() {
        const bool limited = mediator->atLevelLimit();
        const int next = mediator->xpNextLevel();
        fillBar(*clip->progressbar_xp, mediator->xpCurrentLevel(), next, mediator->xpCurrent());
        clip->tf_label_xp->setText(
            next > 0 ? concat(numberToString(mediator->xpCurrent()), "/", numberToString(next))
                     : numberToString(mediator->xpCurrent()));
        clip->tf_level->setText(concat(mediator->level(), "/", mediator->levelMax()));
        clip->tf_level_max->setVisible(limited);
        clip->tf_level_max->setText(
            mediator->xpNextLevel() == 0
                ? translate("UI_COMMON_LEVEL_MAX")
                : translateArgs("UI_DIALOG_TITAN_LEVEL_TEAM_CAP", mediator->levelMaxByTeam()));
        for (ClipLabel* label : {clip->tf_potions.get(), clip->tf_gems.get()})
            label->setVisible(!limited);
        clip->button_potions->graphics()->setVisible(!limited);
        clip->button_gems->graphics()->setVisible(!limited);
        if (limited)
            return;
        clip->button_potions->setCost(*mediator->expComsumableCost());
        clip->button_gems->setCost(*mediator->levelUpCost());
    }

    // The lines of the hero window's stats, two abreast so that the window stays low.
    void showStats() {
        LayoutGroup& lines = *clip->stat_list->layoutGroup();
        lines.removeChildren(true);
        for (const BattleStatValueObject& stat : mediator->statList()) {
            const auto line = clipAsset().create<HeroPopupStatListItemRenderer>("titan_stat_line");
            line->setData(stat);
            line->setStriped(lines.numChildren() / STATS_PER_ROW % 2 == 0);
            lines.addChild(line->graphics());
        }
    }

    void showPower() { _power->setValue(mediator->power()); }

    void showFragments() {
        const int count = mediator->soulstoneCount();
        const int needed = mediator->soulstoneMaxCount();
        fillBar(*clip->progressbar_fragments, 0, needed, count);
        clip->tf_fragments->setText(mediator->soulstoneMax() ? toText(count) : concat(count, "/", needed));
        clip->button_evolve->graphics()->setVisible(!mediator->soulstoneMax());
        clip->button_evolve->setGlow(mediator->actionAvailable_evolve());
        clip->stars->setValue(mediator->starCount());
    }

    void showStatGain(const BattleStatValueObject& gain) {
        const std::string text = concat(gain.name(), gain.statValue < 0 ? " " : " +", gain.value());
        _floatingTexts->fromObject_horizontalCentered(clip->hero_position->graphics(), text, 0, -260, 300);
    }

    Ref<HeroPreviewWithSpinner> _preview;
    Ref<HeroPopupPowerAnimation> _power;
    Ref<HeroPopupFloatingTextContainer> _floatingTexts;
    Ref<TimerQueueDispenser<BattleStatValueObject>> _statGains =
        make<TimerQueueDispenser<BattleStatValueObject>>(STAT_GAIN_PACE_MS);
};

} // namespace

Ref<PopupBase> TitanPopupMediator::createPopup() {
    return make<TitanPopup>(this);
}

} // namespace velmora
