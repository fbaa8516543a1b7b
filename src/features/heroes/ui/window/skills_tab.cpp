/*
 * Builds the skills page of the hero window: a scrolled column of skill rows under a counter of
 * skill points, and the value object behind each row. The page takes the skills from the mediator
 * and creates new rows on each update, so a row must not be kept across one. A row repaints its
 * own level, price and lock when its skill or the player's means change, while the page refreshes
 * the counter and the glows from the mediator's signals. Clicks go back to the mediator. The
 * mediator must be set before the first update, which reads it.
 */
#include "features/heroes/ui/window/skills_tab.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "features/heroes/ui/hero_markers.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/images/spinner.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_effects.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

int skillsTeamLevel() {
    const MechanicDescription* skills = MechanicStorage::SKILLS;
    // Without a description of the mechanic the required level is 0, so the team level does not
    // hold skills back.
    return skills ? skills->teamLevel : 0;
}

bool skillsAreOpen() {
    return GameModel::player().teamLevel() >= skillsTeamLevel();
}

class HeroPopupSkillListItemRenderer : public GuiClipNestedContainer {
public:
    Child<SkillIconClip> icon{this, "icon"};
    Child<ClipSprite> icon_lock{this, "icon_lock"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ClipLabel> tf_note{this, "tf_note"};
    Child<SpecialClipLabel> tf_locked{this, "tf_locked"};
    Child<ClipSprite> hint_area{this, "hint_area"};
    Child<GuiAnimation> glow{this, "glow"};
    Child<CostButton> button_upgrade{this, "button_upgrade"};
    Child<GuiAnimation> flash{this, "flash"};

    HeroPopupSkillValueObject& data() const { return *_data; }

    // Call it once per row, before `data()`, which dereferences the pointer set here. It adds
    // subscriptions and removes none, so a row given a second skill would still listen to the
    // first.
    void setData(HeroPopupSkillValueObject& skill) {
        _data = &skill;
        skill.updateSignal.add(this, &HeroPopupSkillListItemRenderer::update);
        // What the player spends or gets, as on another skill, can make this price payable or not.
        Player& player = GameModel::player();
        player.signal_spendCost.add(this, [this](const ResourceListData&) { update(); });
        player.signal_takeReward.add(this, [this](const RewardData&) { update(); });
        icon->setData(*skill.skill());
        tf_name->setText(skill.skill()->name());
        tf_name->adjustSizeToFitWidth();
        tf_locked->setText(skill.lockedTextDesc());
        TooltipHelper::setTooltip(hint_area->graphics(), skill.tooltipValueObject().tooltip());
        // The two effects let touches through, so they cannot catch a tap meant for the button or
        // the hint area beneath them.
        glow->graphics()->setTouchable(false);
        flash->graphics()->setTouchable(false);
        flash->gotoAndStop(0);
        update();
    }

    void updateGlow(bool on) { glow->graphics()->setVisible(on); }

private:
    // Shows one of three states: locked, with the lock and the text on what opens it; open but not
    // offered, with the level and a note; offered, with the level and the button.
    void update() {
        const bool open = _data->available();
        // The price plays no part here: a skill that the player cannot pay for keeps its button,
        // which `showAffordable` then marks.
        const bool offered = open && _data->canUpgrade() && !_data->maxPossibleLevel();
        RsxPopupTheme::setDisabledFilter(icon->icon_image->graphics(), !open);
        icon_lock->graphics()->setVisible(!open);
        tf_locked->setVisible(!open);
        tf_level->setVisible(open);
        tf_level->setText(translateArgs("UI_COMMON_LEVEL", _data->level()));
        tf_note->setVisible(open && !offered);
        tf_note->setText(obstacle());
        button_upgrade->graphics()->setVisible(offered);
        const ResourceListData* cost = _data->upgradeCost();
        // Only the first item of the price is drawn, but the whole cost decides whether it is
        // affordable. A null cost, or one with nothing to display, leaves the button as it was.
        if (const Ref<InventoryItem> price = cost ? cost->outputDisplayFirst() : nullptr) {
            button_upgrade->setCost(*price);
            button_upgrade->showAffordable(GameModel::player().canSpend(*cost));
        }
    }

    // The order matters: the level limit comes first, then the team level, and what remains is put
    // down to the hero's level. The text means something only while the note is visible, though it
    // is computed in every state.
    std::string obstacle() const {
        if (_data->maxPossibleLevel())
            return translate("UI_DIALOG_HERO_SKILL_MAX_LEVEL");
        return skillsAreOpen() ? translate("UI_DIALOG_HERO_SKILL_NEEDS_HERO_LEVEL")
                               : translateArgs("UI_DIALOG_HERO_SKILL_NEEDS_TEAM_LEVEL", skillsTeamLevel());
    }

    Ref<HeroPopupSkillValueObject> _data;
};

class HeroPopupSkillList : public HeroPopupTab {
public:
    using Row = HeroPopupSkillListItemRenderer;

    Child<ClipLabel> pointsNameLabel{this, "pointsNameLabel", make<ClipLabel>(true)};
    Child<ClipLabel> pointCountLabel{this, "pointCountLabel", make<ClipLabel>(true)};
    Child<ClipLabel> pointTimerLabel{this, "pointTimerLabel", make<ClipLabel>(true)};
    // The three labels must stay declared above this member: members are initialised in order of
    // declaration, and the layout takes them as arguments.
    Child<ClipLayout> header_layout{
        this, "header_layout",
        ClipLayout::horizontalMiddleLeft(8, pointsNameLabel, pointCountLabel, pointTimerLabel)};
    Child<ClipButton> button_points_plus{this, "button_points_plus"};
    Child<GameScrolledContainerClip> skills{this, "skills"};

    explicit HeroPopupSkillList(RsxGameAsset& asset) : _asset(asset) {}

    void setMediator(HeroPopupMediator& owner) override {
        HeroPopupTab::setMediator(owner);
        pointsNameLabel->setText(translate("UI_DIALOG_HERO_SKILL_POINTS"));
        button_points_plus->signal_click.add(mediator, &HeroPopupMediator::action_skillPointsRefill);
        skills->scrollContainer->setLayout(Layout::vertical(4).padded(3));
        _floatingTexts = container()->add<HeroPopupFloatingTextContainer>();
        _floatingTexts->setTouchable(false);

        owner.signal_skillPointsUpdate.add(this, &HeroPopupSkillList::updatePoints);
        owner.signal_skillPointTimerUpdate.add(this, &HeroPopupSkillList::updatePoints);
        owner.signal_skillUpgrade.add(this, &HeroPopupSkillList::onUpgrade);
        // Glows are refreshed by the page and not in the row's own update, because they also
        // depend on the shown hero and on which upgrade the window was opened for.
        for (const Signal<>* signal :
             {&owner.signal_skillPointsUpdate, &owner.signal_powerUpdate, &owner.signal_skillWatchUpdate,
              &GameModel::player().signal_update.gold})
            signal->add(this, &HeroPopupSkillList::updateGlows);
    }

    void update() override {
        Sprite& column = skills->scrollContainer->viewPort();
        column.removeChildren(true);
        _rows.clear();
        for (const Ref<HeroPopupSkillValueObject>& skill : mediator->skillList()) {
            const Ref<Row> row = _rows.emplace_back(_asset.create<Row>("hero_skill_row"));
            // The row is already in the list, so the names count from 1: the first is
            // "skill_item_1".
            row->graphics()->setName(concat("skill_item_", _rows.size()));
            row->setData(*skill);
            // The lambda copies the reference, so the skill lives as long as the listener, even if
            // the mediator replaces its list.
            row->button_upgrade->signal_click.add(this,
                                                  [this, skill] { mediator->action_skillUpgrade(*skill); });
            // The row's sparks must not count towards its size.
            const Rect card = row->hint_area->graphics()->bounds();
            column.add<FixSizeSprite>(card.width, card.height)->addChild(row->graphics());
        }
        updatePoints();
        // New rows have not had their glow set by `setData`, so this must follow the loop.
        updateGlows();
    }

    // The skill is the key, which lets a tutorial step point at one particular row. The buttons
    // are those of the latest update.
    void addTutorialActions(TutorialActionsHolder& actions) override {
        for (const Ref<Row>& row : _rows)
            actions.addButtonWithKey(TutorialNavigator::ACTION_UPGRADE_SKILL, row->button_upgrade,
                                     row->data().skill());
    }

private:
    void updatePoints() {
        // Full points give -1, and that hides the timer just as 0 does.
        const int seconds = mediator->skillPointsRegenTimer();
        pointCountLabel->setText(concat(mediator->skillPointsAvailable(), "/", mediator->skillPointsMax()));
        pointTimerLabel->setVisible(seconds > 0);
        pointTimerLabel->setText(
            seconds > 0 ? concat("(", TimeFormatter::toMS2(seconds, TimeFormatter::MS), ")") : "");
    }

    void updateGlows() {
        for (const Ref<Row>& row : _rows)
            row->updateGlow(
                mediator->allowsGlow(HeroUpgradeType::SKILLS) &&
                HeroesWindowNotifyIconUtil::canUpgradeSkill(*row->data().skill(), &mediator->hero()));
    }

    // The page stays subscribed while another tab is selected, hence the stage check: effects are
    // played only when the page can be seen. The row is found by the identity of its value object,
    // not by the skill's description.
    void onUpgrade(HeroPopupSkillValueObject& skill) {
        for (const Ref<Row>& row : _rows) {
            if (&row->data() != &skill || !graphics()->stage())
                continue;
            row->flash->playOnce();
            _floatingTexts->fromObject_horizontalCentered(
                row->hint_area->graphics(), skill.tooltipValueObject().getUpgradeMessage(), 0, 20, 700);
        }
    }

    RsxGameAsset& _asset;
    std::vector<Ref<Row>> _rows;
    Ref<HeroPopupFloatingTextContainer> _floatingTexts;
};

} // namespace

// The hint is filled in the body, once the hero, the skill and the tooltip that it reads are all
// set.
HeroPopupSkillValueObject::HeroPopupSkillValueObject(PlayerHeroEntry& hero, const SkillDescription* skill)
    : _hero(&hero), _skill(skill), _tooltip(make<SkillTooltipValueObject>(&hero, skill)) {
    updateTooltipData();
}

// Compares the stored level, not the visible one, with the highest team level: if that were 100, a
// stored 99 would give false and 100 true. The hero's own level is left to `canUpgrade`.
bool HeroPopupSkillValueObject::maxPossibleLevel() const {
    return state().level >= DataStorage::level().getMaxTeamLevel();
}

bool HeroPopupSkillValueObject::canUpgrade() const {
    return skillsAreOpen() && _hero->canUpgradeSkill(*_skill);
}

// The text depends on the tier alone, even for an open skill; the row decides whether to show it.
// Other tiers give an empty text.
std::string HeroPopupSkillValueObject::lockedTextDesc() const {
    switch (_skill->tier) {
    case SkillDescription::TIER_SKILL_GREEN: return translate("SKILL_LOCKED_GREEN");
    case SkillDescription::TIER_SKILL_BLUE: return translate("SKILL_LOCKED_BLUE");
    case SkillDescription::TIER_SKILL_PURPLE: return translate("SKILL_LOCKED_PURPLE");
    default: return {};
    }
}

// The hint is rewritten before the signal, so listeners that read it get the new state.
void HeroPopupSkillValueObject::updateTooltipData() {
    _tooltip->setup(state().level, available() && !maxPossibleLevel(), false);
    updateSignal.dispatch();
}

Ref<HeroPopupTab> createSkillsTab(RsxGameAsset& asset) {
    return asset.create<HeroPopupSkillList>("hero_page_skills", asset);
}

} // namespace velmora
