/*
 * Builds the two windows that celebrate a hero's promotion and its new star. The hero passed in
 * has already been upgraded, so its new state is read from it, while the old one comes from the
 * caller's earlier power and stats and from counting one grade or star back. A shared base fills
 * the portraits, the header and the share button, and each window adds its own stat lines. The
 * share button either closes the window or first connects to the social network, posts the story
 * and then closes.
 */
#include "features/heroes/ui/upgrade_popups.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "features/heroes/model/battle_stat_line.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/heroes/ui/hero_widgets.h"
#include "features/heroes/ui/skill_tooltip.h"
#include "game/assets/asset_storage.h"
#include "game/assets/game_sounds.h"
#include "game/assets/popup_theme.h"
#include "game/assets/sound_player.h"
#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/stat.h"
#include "game/device/platform_facade.h"
#include "game/device/posting.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup.h"
#include "game/ui/screen_data.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

// The corner is measured from the popup's origin, then divided by the scale to get the popup's own
// units; button width and inset are already in those. With left 0, width 1000, scale 2, popup x
// 300 and a button 40 wide, x is 700 / 2 - 40 - 12 = 298. The result may lie outside the popup,
// and y is negative when the popup sits well below the top.
void placeCloseInScreenCorner(const DisplayObject& popup, DisplayObject& button) {
    constexpr double INSET = 12;
    const UiScreenArea& area = screenData().uiArea();
    const Point corner(area.left + area.width - popup.x(), area.top - popup.y());
    button.setPosition(corner.x / area.scale - button.width() - INSET, corner.y / area.scale + INSET);
}

namespace {

PlatformFacade& platform() {
    return *core().context->platformFacade;
}

/// What the two result windows share: the hero before and after, and the ways out.
template <class ResultClip>
class HeroUpgradePopup : public ThemePopup<ResultClip>, public ITutorialNodePresenter {
public:
    /// The clip comes from its factory, or by its name.
    template <class ClipSource>
    HeroUpgradePopup(ClipSource clip, std::string windowName, HeroEntry& hero, int prevPower)
        : ThemePopup<ResultClip>(nullptr, std::move(clip), std::move(windowName)),
          _hero(&hero),
          _prevPower(prevPower) {}

    // The base goes first, since the corner is measured from the popup's position, which a resize
    // may change. The clip can still be null here.
    void onScreenResize() override {
        ThemePopup<ResultClip>::onScreenResize();
        if (!this->clip)
            return;
        placeCloseInScreenCorner(*this, *this->clip->button_close->graphics());
    }

protected:
    // The earlier hero is a stand-alone entry with the same id and level but the old star and
    // colour. It serves the portrait alone, so its other data is left at the defaults; take power
    // and stats from the caller's values instead.
    void showHero(std::string_view titleKey, int starsBefore, int colorBefore, ActionType action, int grade) {
        HeroEntrySourceData before;
        before.id = _hero->id();
        before.level = _hero->levelNumber();
        before.star = starsBefore;
        before.color = colorBefore;
        this->clip->setUnits(*make<HeroEntry>(_hero->hero(), before), *_hero);
        this->clip->tf_header->setText(translate(titleKey));
        this->clip->shareButton->setup(
            "UI_POPUP_HERO_UPGRADE_OK",
            [=, id = _hero->id()] { return PostUtils::fillHeroPostParams(id, action, grade); },
            {this, &PopupBase::close});
    }

    // Callers subtract 1 from this to get the grade before, so the ids of neighbouring grades must
    // follow one another without a gap.
    int colorId() const { return _hero->color()->color->id; }

    // Held by reference count, so the hero stays valid as long as the window does.
    Ref<HeroEntry> _hero;
    // Has to be taken before the upgrade, because `getPower` already returns the new value.
    int _prevPower;
};

class HeroColorUpPopupClip : public UpgradeResultClip {
public:
    // Its height also tells `leaveSkillOut` how much room the skill's part takes up.
    Child<GuiClipScale9Image> skill_bg{this, "skill_bg"};
    Child<ClipLabel> tf_skill_name{this, "tf_skill_name"};
    Child<SkillIconClip> skillIcon{this, "skillIcon"};
    // Two grades of one colour share a frame, so each portrait has its grade's name under it.
    Child<GuiClipLayoutContainer> rank_before{this, "rank_before"};
    Child<GuiClipLayoutContainer> rank_after{this, "rank_after"};
};

class HeroColorUpPopup : public HeroUpgradePopup<HeroColorUpPopupClip>, public ITutorialActionProvider {
public:
    HeroColorUpPopup(HeroEntry& hero, int prevPower)
        : HeroUpgradePopup("dialog_hero_upgrade_color", "hero_color_up", hero, prevPower) {}

    TutorialNode tutorialNode() const override { return TutorialNavigator::HERO_COLOR_UP; }

    // The share button counts as the close button here: while a tutorial runs,
    // `ShareButton::setup` gives it the plain "OK" that closes the window. Without a clip there is
    // nothing to point at, so the holder stays empty.
    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        TutorialActionsHolder actions = TutorialActionsHolder::create(this);
        return clip ? actions.addCloseButton(clip->shareButton) : actions;
    }

private:
    void build() override {
        showHero("UI_POPUP_HERO_PROMOTE_TITLE", _hero->starCount(), colorId() - 1, ActionType::PROMOTE,
                 colorId());
        clip->stat[0]->setValues(translate("UI_COMMON_HERO_POWER_COLON"), _prevPower, _hero->getPower());
        nameRank(*clip->rank_before, DataStorage::enums().getById_HeroColor(colorId() - 1));
        nameRank(*clip->rank_after, _hero->color()->color);

        // Tier 0 means that this grade opens no skill, so nothing is looked up. A tier for which
        // the hero has no skill ends in the same branch.
        const int tier = _hero->color()->color->skillTierUnlock;
        if (const auto* skill = tier ? DataStorage::skill().getByHeroAndTier(_hero->id(), tier) : nullptr)
            showSkill(*skill);
        else
            leaveSkillOut();
        // The sound waits until the window is displayed instead of playing while it is being
        // built.
        whenDisplayed({this, [] { AssetStorage::sound().heroUp()->play(); }});
    }

    // Clears the place first, so naming it again replaces the label. A grade for which no label is
    // created leaves the place empty.
    static void nameRank(GuiClipLayoutContainer& place, const HeroColor* color) {
        place.layoutGroup()->setLayout(Layout::horizontal().centered());
        place.layoutGroup()->removeChildren();
        if (Ref<GameLabel> name = HeroColorNumberClip::createAutoSize(color, false))
            place.layoutGroup()->addChild(name);
    }

    void showSkill(const SkillDescription& skill) {
        clip->tf_skill_name->setText(translateArgs("UI_POPUP_HERO_UPGRADE_NEW_SKILL", skill.name()));
        clip->skillIcon->setData(skill);
        const auto texts = make<SkillTooltipValueObject>(_hero.get(), &skill);
        // Level 0 has the skill described at the level where it opens. The hint shows its name and
        // no next level.
        texts->setup(0, false, true);
        TooltipHelper::setTooltip(clip->skillIcon->graphics(), texts->tooltip());
    }

    // Hiding the three parts leaves a gap, so the button moves up and the window shrinks by the
    // card's height. With a card of 90, a button at 400 goes to 310 and a height of 480 becomes
    // 390. Both are relative changes, so this must run once per window.
    void leaveSkillOut() {
        DisplayObject& card = *clip->skill_bg->graphics();
        card.setVisible(false);
        clip->tf_skill_name->setVisible(false);
        clip->skillIcon->graphics()->setVisible(false);
        DisplayObject& button = *clip->shareButton->graphics();
        button.setY(button.y() - card.height());
        setHeight(height() - card.height());
    }
};

class HeroStarUpPopup : public HeroUpgradePopup<HeroStarUpPopupClip> {
public:
    HeroStarUpPopup(HeroEntry& hero, const battle::BattleStats& prevBattleStats, int prevPower)
        : HeroUpgradePopup(create_dialog_hero_star_up, "hero_star_up", hero, prevPower),
          _prevBattleStats(prevBattleStats) {}

    TutorialNode tutorialNode() const override { return TutorialNavigator::HERO_STAR_UP; }

private:
    // Needs four stat lines in the clip, in this order: three main stats, then power. The sound
    // plays right here, during the build, which is why the window should be opened as soon as it
    // is created.
    void build() override {
        const int stars = _hero->starCount();
        showHero("UI_POPUP_HERO_EVOLVE_TITLE", stars - 1, colorId(), ActionType::EVOLVE, stars);
        showGrowth(*clip->stat[0], Stat::strength);
        showGrowth(*clip->stat[1], Stat::intelligence);
        showGrowth(*clip->stat[2], Stat::agility);

        const std::string power = translate("UI_COMMON_HERO_POWER_COLON");
        clip->stat[3]->setValues(power, _prevPower, _hero->getPower());
        clip->stat[3]->setTotal(power, _hero->getPower() - _prevPower);
        AssetStorage::sound().evolutionHero()->play();
    }

    // The line mixes two measures: before and after are the growth per level at the old and the
    // new star, while the total is what the hero's basic stats gained at its present level.
    void showGrowth(UpgradeStatGroupClip& line, Stat stat) {
        const HeroStarEvolutionData& star = *_hero->star();
        const std::string name = translate("LIB_BATTLESTATDATA_" + toUpper(toString(stat)));
        line.setValues(translateArgs("UI_POPUP_HERO_UPGRADE_STAT_PER_LEVEL", name),
                       statValue((star.prev ? *star.prev : star).statGrowthData, stat),
                       statValue(star.statGrowthData, stat));
        line.setTotal(name,
                      statValue(_hero->getBasicBattleStats(), stat) - statValue(_prevBattleStats, stat));
    }

    // A copy, so the caller's stats may go away. It must hold basic stats, since it is subtracted
    // from `getBasicBattleStats`.
    battle::BattleStats _prevBattleStats;
};

/// Without the dust that sums of fractions leave in the last digits.
std::string plainNumber(double value) {
    // 0.1 + 0.2 is stored as 0.30000000000000004; six decimals make it "0.300000", and parsing
    // that again leaves "0.3".
    return NumberUtils::groupDigits(numberText(parseNumber(toFixed(value, 6))));
}

} // namespace

Ref<PopupBase> createHeroColorUpPopup(HeroEntry& hero, int prevPower) {
    return make<HeroColorUpPopup>(hero, prevPower);
}

Ref<PopupBase> createHeroStarUpPopup(HeroEntry& hero, const battle::BattleStats& prevBattleStats,
                                     int prevPower) {
    return make<HeroStarUpPopup>(hero, prevBattleStats, prevPower);
}

ShareButton::ShareButton() = default;

void ShareButton::setup(const std::string& okKey, std::function<StoryPostParams()> story,
                        const Delegate<>& close) {
    _story = std::move(story);
    _close = close;
    // Decided once, at setup: a change in the network's availability, or the end of a tutorial,
    // doesn't alter a button that is already shown.
    const bool offered = !Tutorial::tutorialInProgress() && platform().socialAvailable().isReady();
    icon_social->graphics()->setVisible(offered);
    if (!offered)
        return initialize(translate(okKey), close);
    initialize(translate(platform().isConnectedToSocial() ? "UI_DIALOG_REWARD_HERO_SHARE"
                                                          : "UI_DIALOG_REWARD_HERO_CONNECT_AND_SHARE"),
               {this, &ShareButton::share});
}

void ShareButton::share() {
    if (platform().isConnectedToSocial())
        return postIfConnected();
    // Subscribes before connecting, so a state change reported during the call itself isn't
    // missed.
    platform().socialStateUpdate.addOnce(this, &ShareButton::postIfConnected);
    platform().connectToSocial();
}

// Also runs as the listener for a state change, which may be a failed login or come after the
// window is gone. It then does nothing; a window that is still open stays so, and another press
// starts a new attempt.
void ShareButton::postIfConnected() {
    if (!platform().isConnectedToSocial() || graphics()->isDisposed())
        return;
    // The post goes out before closing, since closing may end the window that this button and its
    // story belong to.
    platform().storyPost(_story());
    _close();
}

UpgradeStatGroupClip::UpgradeStatGroupClip() = default;

void UpgradeStatGroupClip::setValues(std::string label, double before, double after) {
    tf_stat_per_lvl->setText(std::move(label));
    tf_stat_scale_before->setText(plainNumber(before));
    tf_stat_scale_after->setText(plainNumber(after));
}

// The plus sign is part of the text, so `gain` is expected to be 0 or more: 12.5 gives the name
// followed by " +12.5", in brackets.
void UpgradeStatGroupClip::setTotal(const std::string& name, double gain) {
    tf_stat_total->setText(concat("(", name, " +", plainNumber(gain), ")"));
}

UpgradeResultClip::UpgradeResultClip() = default;

Ref<HeroStarUpPopupClip> create_dialog_hero_star_up() {
    return popupTheme().create<HeroStarUpPopupClip>("dialog_hero_upgrade_star");
}

// The first portrait shows the old state and the second the new one. The name is taken from the
// upgraded unit.
void UpgradeResultClip::setUnits(UnitEntry& before, UnitEntry& after) {
    tf_hero_name->setText(after.name());
    hero_portrait_1->setData(UnitUtils::createEntryValueObject(before));
    hero_portrait_2->setData(UnitUtils::createEntryValueObject(after));
}

} // namespace velmora
