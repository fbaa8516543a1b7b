/*
 * Runs the forge page on which one hero's gift is raised or reset: a ring around the hero's
 * figure, three bonus lines, the price and the buttons. The mediator holds the state, and the page
 * redraws when it signals. A new hero and a new gift level both go through updateContent, which
 * refreshes the price, the ring and, through showStatLines, the bonus, while hovering over the
 * action button redraws the bonus and level text alone. The handlers do nothing until initialize
 * has built the clip, and destroy ends the timers and tweens that could still call back.
 */
#include "features/titan_gifts/ui/hero_element_tab_content.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "base/translate.h"
#include "display/filters.h"
#include "display/tween.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/ui/hero_widgets.h"
#include "features/titan_gifts/model/titan_gift_description.h"
#include "features/titan_gifts/ui/gift_circle.h"
#include "features/titan_gifts/ui/hero_element_popup_mediator.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/player/game_model.h"
#include "game/ui/popups/popup_effects.h"
#include "game/ui/text/floating_text.h"
#include "game/ui/text/markup.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/touch_controllers.h"

namespace velmora {

using Translate::translate;

namespace {

constexpr uint32_t VALUE_COLOR = 0xFDFDFA;
constexpr uint32_t NEXT_COLOR = 0x86E94E;
constexpr uint32_t LEVEL_COLOR = 0xF9F6E3;
constexpr int STAT_CHANGE_PACE_MS = 400;
constexpr double CHEER_DELAY = 2.9166666666666665;
constexpr double GLOW_START = 1.3;
constexpr double GLOW_SECONDS = 1.2;
constexpr size_t STAT_LINES = 3;

// The delayed cheer belongs to this object and not to the page, because showStatLines calls
// removeTweens on the page at each redraw and that call should not be aimed at a waiting cheer.
class AnimationOwner : public Object {};

/// One bonus stat: its icon, its name and its value.
struct StatLine {
    ClipLabel* name;
    SpecialClipLabel* value;
    GuiClipLayoutContainer* icon;
};

/// The non-zero stats of a bonus, in the order in which they are written down.
std::vector<std::pair<std::string, double>> bonusStats(const battle::BattleStats* bonus) {
    // A null bonus gives an empty list, which makes showStatLines hide all three lines.
    std::vector<std::pair<std::string, double>> stats;
    if (bonus)
        for (const auto& [name, value] : bonus->serialize().members())
            if (value.asNumber() != 0)
                stats.emplace_back(name, value.asNumber());
    return stats;
}

// Reads from the same serialized form that bonusStats lists, so a name found in the current bonus
// can be looked up in the next one.
double statOf(const battle::BattleStats* bonus, const std::string& name) {
    return bonus ? bonus->serialize()[name].asNumber() : 0;
}

void showLine(const StatLine& line, bool shown) {
    line.name->setVisible(shown);
    line.value->setVisible(shown);
    line.icon->graphics()->setVisible(shown);
}

/// The stat's icon, from the runes' icons where they have one, its name and the value as written.
void fillStatLine(const StatLine& line, const std::string& stat, const std::string& value) {
    // A line is filled again at each redraw, so the old icon has to go first or icons would pile
    // up.
    line.icon->container()->removeChildren(true);
    // Clips are named in lower case, while the translation key below takes upper case. A stat
    // without a clip still gets its name and value.
    if (RsxGameAsset* icons = AssetStorage::rsx().rune_icons(); icons && icons->getClip(toLower(stat))) {
        DisplayObject* icon = icons->create<ClipSprite>(toLower(stat))->graphics();
        // Scaling by width alone keeps the icon's proportions: a 60 wide icon in a 30 wide holder
        // gets a scale of 0.5.
        icon->setScale(line.icon->graphics()->width() / icon->width());
        line.icon->container()->addChild(icon);
    }
    line.name->setText(translate("LIB_BATTLESTATDATA_" + toUpper(stat)));
    line.value->setText(value);
}

} // namespace

/// The clip of the elements page, "dialog_hero_elements".
class HeroElementTabClip : public GuiClipNestedContainer {
public:
    Child<GuiClipLayoutContainer> hero_position{this, "hero_position"};
    Child<GuiClipLayoutContainer> circle_scale{this, "circle_scale"};
    Child<GuiClipLayoutContainer> circle_container{this, "circle_container"};
    Child<SpecialClipLabel> tf_activate{this, "tf_activate", make<SpecialClipLabel>(true)};
    std::array<Child<ClipLabel>, STAT_LINES> tf_skill{
        {{this, "tf_skill1"}, {this, "tf_skill2"}, {this, "tf_skill3"}}};
    std::array<Child<SpecialClipLabel>, STAT_LINES> tf_skill_value{
        {{this, "tf_skill1_value", make<SpecialClipLabel>(true)},
         {this, "tf_skill2_value", make<SpecialClipLabel>(true)},
         {this, "tf_skill3_value", make<SpecialClipLabel>(true)}}};
    std::array<Child<GuiClipLayoutContainer>, STAT_LINES> skill_container{
        {{this, "skill1_container"}, {this, "skill2_container"}, {this, "skill3_container"}}};
    Child<QuestRewardItemRenderer> price_1{this, "price_1"};
    Child<QuestRewardItemRenderer> price_2{this, "price_2"};
    Child<ClipButtonLabeled> btn_action{this, "btn_action"};
    // Hiding this layout at the top level hides the action button along with the prices. Members
    // are initialised in the order of declaration, so it must stay below the three children that
    // it is given.
    Child<ClipLayout> layout_price_action{
        this, "layout_price_action", ClipLayout::horizontalMiddleCentered(10, price_1, price_2, btn_action)};
    Child<SpecialClipLabel> tf_desc{this, "tf_desc"};
    Child<ClipButtonLabeled> btn_reset{this, "btn_reset"};
    Child<GuiClipLayoutContainer> minilist_layout_container{this, "minilist_layout_container"};
    Child<ClipButton> miniList_leftArrow{this, "miniList_leftArrow"};
    Child<ClipButton> miniList_rightArrow{this, "miniList_rightArrow"};
    Child<ClipButton> leftArrow{this, "leftArrow"};
    Child<ClipButton> rightArrow{this, "rightArrow"};

    // The three arrays run in step: index 1 gives tf_skill2, tf_skill2_value and skill2_container.
    // The index must be below STAT_LINES.
    StatLine line(size_t index) const {
        return {tf_skill[index], tf_skill_value[index], skill_container[index]};
    }
};

HeroElementTabContent::HeroElementTabContent(const HeroDescription* hero, PopupStashEventParams source)
    : ForgeHeroPage(make<HeroElementPopupMediator>(GameModel::player(), hero)),
      _source(std::move(source)),
      _animations(make<AnimationOwner>()) {
    // The mediator's signals are joined before there is a clip or a queue, so each handler checks
    // for what it needs.
    _mediator->signal_heroUpdated.add(this, &HeroElementTabContent::onHeroUpdated);
    _mediator->signal_heroChangeTitanGiftLevel.add(this, &HeroElementTabContent::onGiftLevelChanged);
    _mediator->signal_statsUpdate.add(this, [this](const BattleStatList& changes) {
        if (_statChanges)
            _statChanges->add(changes);
    });
}

void HeroElementTabContent::initialize(RsxGameAsset& asset, bool showHeroList) {
    _clip = asset.create<HeroElementTabClip>("dialog_hero_elements");
    addChild(_clip->graphics());
    // The queue must exist before the first onHeroUpdated below, which resets it without a check.
    _statChanges = make<TimerQueueDispenser<BattleStatValueObject>>(STAT_CHANGE_PACE_MS);
    _statChanges->signal_onElement.add(this, &HeroElementTabContent::showStatChange);
    _clip->hero_position->graphics()->setTouchable(false);
    _clip->tf_desc->setText(
        Translate::translateArgs("UI_DIALOG_ELEMENTS_DESC", ColorUtils::hexToRGBFormat(VALUE_COLOR)));
    // The hero is read from the mediator at the click, so the reset applies to the one shown then,
    // not to the one the page was opened with.
    _clip->btn_reset->initialize(
        translate("UI_DIALOG_ELEMENTS_ACTION_RESET"),
        {this, [this] {
             make<HeroTitanGiftLevelDropPopUpMediator>(GameModel::player(), _mediator->hero())->open(_source);
         }});
    // The click goes straight to the mediator. The page redraws only when
    // signal_heroChangeTitanGiftLevel comes back.
    _clip->btn_action->signal_click.add(_mediator, &HeroElementPopupMediator::action_heroGiftLevelUpgrade);
    _actionHover = make<TouchHoverContoller>(_clip->btn_action->graphics());
    _actionHover->signal_hoverChanger.add(this, &HeroElementTabContent::showStatLines);

    addHeroSwitch(*_clip, showHeroList);
    buildCircle();
    // The first draw is made by hand, after the parts that it fills. Null does no harm to the
    // drawing, which takes the hero from the mediator; the argument is only passed on to
    // heroPicked.
    onHeroUpdated(nullptr);
}

void HeroElementTabContent::buildCircle() {
    // Without a circle the page still works: the figure keeps its place in the clip, and later
    // uses of the circle are skipped.
    _circle = HeroElementPopupCircleClip::create();
    if (!_circle)
        return;
    _clip->circle_container->container()->addChild(_circle->graphics());
    // The circle and the figure scale together.
    DisplayObject& figure = *_clip->hero_position->graphics();
    DisplayObject& circle = *_clip->circle_container->graphics();
    // The figure keeps its offset from the circle, which becomes the origin of their common
    // parent. A figure at (300, 200) and a circle at (250, 150) end up at (50, 50) and (0, 0). The
    // offset must be taken before the circle is moved.
    figure.setPosition(figure.x() - circle.x(), figure.y() - circle.y());
    circle.setPosition(0, 0);
    _clip->circle_scale->container()->addChild(&circle);
    _clip->circle_scale->container()->addChild(&figure);
    _circle->setLevel(_mediator->heroTitanGiftLevel());
}

std::string HeroElementTabContent::header() const {
    return translate("UI_DIALOG_ELEMENTS_NAME");
}

// The page draws the gift's circle, so it loads the circle's own asset.
std::string HeroElementTabContent::getRequiredAsset() const {
    return HeroElementPopupCircleClip::ASSET;
}

void HeroElementTabContent::destroy() {
    // The parts are checked one by one, since a page may be destroyed without having been
    // initialized.
    if (_actionHover)
        _actionHover->dispose();
    if (_circle)
        _circle->dispose();
    if (_statChanges)
        _statChanges->dispose();
    if (_preview)
        _preview->dispose();
    disposeHeroSwitch();
    // Letting go of the owner drops the cheer that may still wait, and the next line stops the
    // glow, which is tied to the page itself.
    _animations = nullptr;
    animationClock().removeTweens(this);
    heroChange.clear();
    _mediator->close();
    _mediator->dispose();
}

void HeroElementTabContent::setStatGlowFilterAlpha(double alpha) {
    _statGlowFilterAlpha = alpha;
    if (!_clip)
        return;
    // At zero the filter is taken off altogether, so that labels without a glow are drawn without
    // one.
    for (size_t line = 0; line < STAT_LINES; ++line) {
        DisplayObject& label = *_clip->tf_skill_value[line];
        if (alpha <= 0)
            label.setFilter(nullptr);
        else
            label.setFilter(make<GlowFilter>(NEXT_COLOR, alpha, 2, 1));
    }
}

void HeroElementTabContent::onHeroUpdated(const HeroDescription* hero) {
    if (!_clip)
        return;
    // Changes still queued belong to the hero shown before and must not float over the new one.
    _statChanges->reset();
    // The preview is made once and then loaded with each further hero.
    if (!_preview) {
        _preview = _clip->hero_position->container()->add<HeroPreviewWithSpinner>();
        _preview->setTouchable(false);
    }
    _preview->loadHero(*_mediator->hero().hero(), _mediator->hero().currentSkin());
    updateContent();
    heroPicked(hero);
}

void HeroElementTabContent::onGiftLevelChanged() {
    if (!_clip)
        return;
    // The redraw sets the circle's new level before its insert animation starts.
    updateContent();
    if (_circle)
        _circle->showInsertAnimation();
    // Two quick raises leave two calls waiting, so the busy check keeps the later one from
    // breaking into what the figure is playing.
    animationClock().delayCall(CHEER_DELAY, _animations.get(), [this] {
        if (_preview && !_preview->preview().isBusy())
            _preview->preview().win();
    });
}

void HeroElementTabContent::updateContent() {
    const int level = _mediator->heroTitanGiftLevel();
    // At the top there is no next level to pay for, so titanGiftNext is read only below it.
    const bool atTop = level >= _mediator->heroGiftLevelMax();
    showStatLines();
    _clip->btn_reset->graphics()->setVisible(level != 0);
    _clip->layout_price_action->setVisible(!atTop);
    if (!atTop) {
        const InventoryItemList cost = _mediator->titanGiftNext()->cost.outputDisplay();
        // The cost may hold fewer than two items, and a renderer without one is given null.
        _clip->price_1->setData(cost.size() > 0 ? cost[0] : nullptr);
        _clip->price_2->setData(cost.size() > 1 ? cost[1] : nullptr);
    }
    if (_circle)
        _circle->setLevel(level);
}

void HeroElementTabContent::showStatLines() {
    const int level = _mediator->heroTitanGiftLevel();
    const int top = _mediator->heroGiftLevelMax();
    // Level 0 has no preview, because its lines show the bonus of the next level anyway.
    const bool preview = level != 0 && _actionHover && _actionHover->hover();
    showLevel(level, top, preview);

    const battle::BattleStats* current =
        level == 0 ? _mediator->battleStatsNext() : _mediator->battleStatsCurrent();
    // With +120 now and +150 at the next level, the line reads +120, and +150 in NEXT_COLOR while
    // the button is hovered over. At the top next stays null and the current values remain.
    const battle::BattleStats* next = preview && level < top ? _mediator->battleStatsNext() : nullptr;
    const auto stats = bonusStats(current);
    // A glow still fading from the last hover would put its filter back after glowStats has
    // cleared it.
    animationClock().removeTweens(this);
    for (size_t index = 0; index < STAT_LINES; ++index) {
        const StatLine line = _clip->line(index);
        // Lines beyond the bonus's stats are hidden, and stats beyond the third are not shown.
        showLine(line, index < stats.size());
        if (index >= stats.size())
            continue;
        const auto& [stat, value] = stats[index];
        fillStatLine(line, stat,
                     next ? ColorUtils::colored(concat("+", numberText(statOf(next, stat))), NEXT_COLOR)
                          : ColorUtils::colored(concat("+", numberText(value)), VALUE_COLOR));
    }
    glowStats(next != nullptr);
}

void HeroElementTabContent::showLevel(int level, int top, bool preview) {
    if (level == 0) {
        _clip->tf_activate->setText(translate("UI_DIALOG_ELEMENTS_ACTIVATE"));
        _clip->btn_action->setLabel(translate("UI_DIALOG_ELEMENTS_ACTION_ACTIVATE"));
    } else if (level >= top) {
        _clip->tf_activate->setText(translate("UI_COMMON_LEVEL_MAX"));
    } else {
        // At level 4 of 30 this gives "4/30", and "5/30" with a coloured 5 in the preview.
        const std::string next = preview ? ColorUtils::colored(toText(level + 1), NEXT_COLOR) : toText(level);
        _clip->tf_activate->setText(ColorUtils::colored(
            Translate::translateArgs("UI_COMMON_LEVEL",
                                     concat(next, ColorUtils::colored("/" + toText(top), LEVEL_COLOR))),
            LEVEL_COLOR));
        _clip->btn_action->setLabel(translate("UI_DIALOG_ELEMENTS_ACTION_UPGRADE"));
    }
}

/// The previewed values glow at first, and fade.
void HeroElementTabContent::glowStats(bool preview) {
    if (!preview)
        return setStatGlowFilterAlpha(0);
    setStatGlowFilterAlpha(GLOW_START);
    tween(this, GLOW_SECONDS, Ease::OutQuad)->onUpdate(this, [this, start = animationClock().elapsedTime()] {
        // The strength follows the clock in a straight line: 1.3 at the start, 0.65 after 0.6
        // seconds and 0 after 1.2, where the filter comes off. The minimum keeps a late step from
        // going below zero.
        const double t = std::min(1.0, (animationClock().elapsedTime() - start) / GLOW_SECONDS);
        setStatGlowFilterAlpha(GLOW_START * (1 - t));
    });
}

void HeroElementTabContent::showStatChange(const BattleStatValueObject& change) {
    // Changes float up from the figure, so without one there is nowhere to show them.
    if (!_preview)
        return;
    FloatingTextContainer::showInDisplayObjectCenter(*_preview, 0, 30, statGainText(change), _mediator.get(),
                                                     300);
}

} // namespace velmora
