/*
 * Fills and animates the small parts of the battle HUD: toggles, bars, effect plates, the team
 * ability's button and the title of an ultimate. Those that change over time keep a reference to a
 * battle object and read it afresh on each update, so they need no event when a value changes.
 * Bars move through slideBar, which eases them by the time passed. Clicks on the ability's button
 * go straight to its action, while a toggle reports to its handler and to the property it is tied
 * to.
 */
#include "features/battles/ui/hud/hud_elements.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "base/translate.h"
#include "battle/data/hero_description.h"
#include "battle/engine/hero.h"
#include "battle/skills/effect.h"
#include "battle/view/manual_action.h"
#include "controls/layout_group.h"
#include "display/tween.h"
#include "features/battles/ui/scene/battle_hero.h"
#include "features/battles/ui/scene/battle_hud.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/player/user_info.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/player_portrait.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

/// The picture of that name, or the plain one where the interface has none.
Texture* pictureOr(const std::string& name, const char* plain) {
    // The clip is looked up first, so that a name the interface lacks is never asked for as a
    // texture.
    return battleInterface().getTexture(battleInterface().getClip(name) ? name : plain);
}

} // namespace

BattleGUIAsset& battleInterface() {
    return *AssetStorage::rsx().battle_interface();
}

void slideBar(ClipProgressBar& bar, double value, double seconds) {
    const double gap = value - bar.value();
    // A bar without a value yields NaN here, which no easing could ever leave, so it jumps to the
    // target. Closing the last 0.005 at once ends an approach that would otherwise go on in ever
    // smaller steps.
    const bool arrives = std::isnan(gap) || std::abs(gap) < 0.005;
    // A frame of 0.05 seconds covers 0.6 of the gap: from 1.0 towards 0.5 the bar gets to 0.7. The
    // limit of 1 keeps a frame longer than 1/12 second from overshooting.
    bar.setValue(arrives ? value : bar.value() + gap * std::min(1.0, seconds * 12));
}

Ref<BattleGUIProgressbarBlock> create_hero_state_bars_block() {
    return popupTheme().create<BattleGUIProgressbarBlock>("hero_state_bars_block");
}

// The view fades a toggle that cannot act.
BattleGuiToggleButton::BattleGuiToggleButton() {
    keepColoursWhenDisabled();
}

void BattleGuiToggleButton::initialize(std::string text, const Delegate<IToggleElement&>& onToggle,
                                       bool initialValue) {
    // The starting value is set silently and before the handler is added, so onToggle hears only
    // of later changes.
    setIsSelectedSilently(initialValue);
    if (label)
        label->setText(std::move(text));
    signal_updateSelectedState.add(onToggle);
}

void BattleGuiToggleButton::setProperty(BooleanProperty* property) {
    if (property == _property)
        return;
    // The old property must let go of this toggle first, or it would go on changing the toggle's
    // state after a new one is tied.
    if (_property)
        _property->signal_update.removeAll(this);
    _property = property;
    // Changes of the property come in through the silent setter, while setSelected is the way that
    // writes back to it.
    if (property)
        property->onValue(this, &BattleGuiToggleButton::setIsSelectedSilently);
}

void BattleGuiToggleButton::setSelected(bool selected) {
    ClipToggleButton::setSelected(selected);
    if (_property)
        _property->setValue(selected);
}

void BattleGuiToggleButton::updateViewState() {
    if (toggle_on)
        toggle_on->graphics()->setVisible(isSelected());
    if (toggle_off)
        toggle_off->graphics()->setVisible(!isSelected());
}

void BattleGuiToggleButton::dispose() {
    // Unties the property, which may outlive the toggle and would otherwise keep a listener that
    // is gone.
    setProperty(nullptr);
    ClipToggleButton::dispose();
}

BattleGuiUserPanel::BattleGuiUserPanel() = default;

void BattleGuiUserPanel::setUser(const UserInfo* user) {
    graphics()->setVisible(user != nullptr);
    if (!user)
        return;
    portrait->setData(user);
    tf_name->setText(user->nickname());
}

BattleBossHpBar::BattleBossHpBar(Ref<BattleHero> boss) : _boss(std::move(boss)) {}

void BattleBossHpBar::advanceTime(double seconds) {
    const battle::Hero& boss = *_boss->hero;
    // A dead boss counts as 0 whatever its state holds, and negative health is not shown.
    const int hp = boss.isDead() ? 0 : std::max(0, boss.state->hp);
    tf_name->setText(boss.desc->name);
    tf_hp->setText(NumberUtils::numberToString(hp));
    // The maximum is taken as at least 1, so the division never meets a zero. Health of 300 out of
    // 1200 gives 0.25, and 1300 out of 1200 is held at a full bar although the text shows 1300.
    slideBar(*bar, std::min(1.0, hp / std::max(1.0, 1.0 * boss.getVisibleMaxHp())), seconds);
}

BattleTeamEffectBar::BattleTeamEffectBar() : graphics(LayoutFactory::vertical(6)) {
    graphics->setTouchable(false);
}

void BattleTeamEffectBar::add(const battle::TeamEffect& effect, const std::string& fx) {
    const auto entry = battleInterface().createTeamEffectIcon();
    entry->icon->image()->setTexture(pictureOr(fx, "team_effect"));
    graphics->addChild(entry->graphics());
    // Only the address of the effect is kept, so the effect must stay alive until update has seen
    // it disposed or cleanUpBattle has dropped the entry.
    _entries.push_back({&effect, entry});
}

void BattleTeamEffectBar::update() {
    std::erase_if(_entries, [](const Entry& entry) {
        if (entry.effect->disposed)
            entry.icon->graphics()->removeFromParent(true);
        return entry.effect->disposed;
    });
    for (const Entry& entry : _entries) {
        // Rounded up, so 2.1 seconds read as 3 and the last fraction as 1. At zero or below, the
        // plate stays without a number until the effect is disposed.
        const int secondsLeft = toInt32(std::ceil(entry.effect->getDurationLeft()));
        entry.icon->tf_text->setText(secondsLeft > 0 ? toText(secondsLeft) : "");
    }
}

void BattleTeamEffectBar::cleanUpBattle() {
    _entries.clear();
    graphics->removeChildren(true);
}

// Its glow says when it is ready, and its bar fills in colour until then.
BattleTeamSkillIcon::BattleTeamSkillIcon(const battle::CustomAbilityProxy& ability) : _ability(ability) {
    keepColoursWhenDisabled();
}

void BattleTeamSkillIcon::setNode(const Node& node) {
    ClipButton::setNode(node);
    icon->image()->setTexture(pictureOr(_ability.type, "team_effect"));
    signal_click.add(this, &BattleTeamSkillIcon::tryToActivate);
    // Off until the first update has checked the condition.
    setEnabled(false);
}

void BattleTeamSkillIcon::update(double seconds, bool interactive) {
    slideBar(*progress, MathUtil::clamp(_ability.getProgress(), 0, 1), seconds);
    setEnabled(interactive && _ability.action->condition->isEnabled());
    glow->graphics()->setVisible(isEnabled());
}

void BattleTeamSkillIcon::tryToActivate() {
    // The button's state dates from the last update and includes whether the HUD was interactive;
    // the condition is asked again because it may have changed since.
    if (isEnabled() && _ability.action->condition->isEnabled())
        _ability.action->manualTrigger();
}

BattleGuiSpeedUpButton::BattleGuiSpeedUpButton() = default;

BattleGuiTopRight::BattleGuiTopRight() = default;

void BattleGUIWaveCounter::setWaveNumber(int wave, int waveCount) {
    tf_text->setText(Translate::translateArgs("UI_BATTLE_WAVE", wave, waveCount));
}

UltTitleView::UltTitleView() : _clock(make<AnimationClock>()) {}

void UltTitleView::addTitle(const std::string& text) {
    DisplayObject* title = graphics();
    tf_text->setText(text);
    title->setVisible(true);
    title->setAlpha(0);
    title->setX(-60);
    // Drops the tweens of an earlier title, whose delayed fade would otherwise hide the new one
    // too soon.
    _clock->removeTweens(title);
    _clock->tween(title, 0.2, Ease::OutCubic)->xTo(0)->fadeTo(1);
    constexpr double FADE = 0.25;
    // The delay counts from now, not from the end of the slide in, so the title is gone exactly at
    // ULT_TITLE_SECONDS. That constant must be at least 0.2 + 0.25 = 0.45, or both tweens would
    // move the title at once.
    _clock->tween(title, FADE, Ease::InCubic)
        ->delay(IBattleHud::ULT_TITLE_SECONDS - FADE)
        ->xTo(60)
        ->fadeTo(0);
}

void UltTitleView::advanceTime(double seconds) {
    _clock->advanceTime(seconds);
}

void BattleGuiYourTeamTextBlockClip::setNode(const Node& node) {
    BattleGuiCaption::setNode(node);
    tf_text->setText(Translate::translate("UI_BATTLE_YOUR_TEAM"));
}

BattleGUIHeroPortrait::BattleGUIHeroPortrait() = default;

BattleGuiReplayTeamsClip::BattleGuiReplayTeamsClip() = default;

BattleGuiReplayUsersClip::BattleGuiReplayUsersClip() = default;

BattleGuiReplayControlsClip::BattleGuiReplayControlsClip() = default;

} // namespace velmora
