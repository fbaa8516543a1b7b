/*
 * Shows each unit's state as a panel with bars and a glow, and lines the panels of a team up by
 * battle order. The update method reads the unit through its controller, decides whether a tap
 * would do something and reports a change of that answer. A tap runs the use method, which asks
 * again instead of relying on the last update. Both choose among the registered actions with
 * availableAction, so icon and tap follow one rule.
 */
#include "features/battles/ui/hud/hero_panel.h"

#include "battle/data/hero_description.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/view/manual_action.h"
#include "clip/gui/gui_animation.h"
#include "controls/layout.h"
#include "features/battles/ui/hud/hud_elements.h"
#include "features/battles/ui/scene/battle_hero.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/data/data_storage.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/tiles/hero_portrait.h"

#include <algorithm>
#include <cmath>

namespace velmora {

// Its glow says when it can act, and its bars stay readable while it cannot.
BattleHeroPanelClip::BattleHeroPanelClip(Ref<BattleHeroControllerWithPanel> hero) : _hero(std::move(hero)) {
    keepColoursWhenDisabled();
}

void BattleHeroPanelClip::setNode(const Node& node) {
    ClipButton::setNode(node);
    const int heroId = _hero->hero->desc->heroId;
    graphics()->setName(concat("panel_", heroId));
    if (_hero->unit)
        portrait->setData(_hero->unit);
    else
        portrait->setDataDesc(DataStorage::hero().getUnitById(heroId));
    flash->hide();
    signal_click.add(this, &BattleHeroPanelClip::use);
    _hero->signal_ultCast.add(this, &BattleHeroPanelClip::onUltCast);
    // The unit is still being built, so the bars get their values with the first frame.
    icon_dead->graphics()->setVisible(false);
}

void BattleHeroPanelClip::update(double seconds, bool interactive) {
    _time += seconds;
    const bool dead = _hero->isDead();
    // The portrait is touched only on a change. _shownDead starts as false, which matches the icon
    // that setNode hides.
    if (dead != std::exchange(_shownDead, dead)) {
        portrait->setDisabled(dead);
        icon_dead->graphics()->setVisible(dead);
    }
    slideBar(*hp, dead ? 0 : _hero->health(), seconds);
    slideBar(_energyAltered ? *energy_altered : *energy, dead ? 0 : _hero->energy(), seconds);
    energy->graphics()->setVisible(!_energyAltered);
    energy_altered->graphics()->setVisible(_energyAltered);

    const bool hasAction = interactive && availableAction();
    const bool ready = interactive && (hasAction || _hero->userActionAvailable());
    icon_action->graphics()->setVisible(hasAction);
    glow->graphics()->setVisible(ready || (!dead && _hero->energy() >= 1));
    // A ready panel pulses between 0.6 and 1.0. A living unit with full energy that cannot act
    // glows at a steady 0.4.
    glow->graphics()->setAlpha(ready ? 0.8 + 0.2 * std::sin(_time * 8) : 0.4);
    setEnabled(ready);
    if (ready == std::exchange(_wasReady, ready))
        return;
    // Sent after setEnabled, so a listener that looks at the button finds its new state.
    signal_readyChanged.dispatch();
    if (ready)
        Tutorial::events().triggerEvent_battle_userActionAvailable(battle::Context::engine().timeline.time);
}

const battle::CustomManualAction* BattleHeroPanelClip::availableAction() const {
    const battle::CustomManualAction* best = nullptr;
    for (const battle::CustomManualAction* action : _actions) {
        // Those of earlier waves belong to the unit as it was then.
        const bool usable = action->hero == _hero->hero && !_hero->isDead() && action->condition->isEnabled();
        // Among equals the action added last wins: priorities 1, 3, 3 give the third.
        if (usable && (!best || action->priority >= best->priority))
            best = action;
    }
    return best;
}

void BattleHeroPanelClip::use() {
    const battle::CustomManualAction* action = availableAction();
    const bool ultimate = _hero->userActionAvailable();
    // The action must beat the ultimate's priority outright, so at an equal one the ultimate is
    // cast. With neither at hand, the tutorial is told nothing.
    if (action && (!ultimate || action->priority > battle::CustomManualAction::PRIORITY_ULT))
        action->manualTrigger();
    else if (ultimate)
        _hero->action_userInput();
    else
        return;
    Tutorial::events().triggerEvent_battle_userAction();
}

void BattleHeroPanelClip::onUltCast() {
    flash->show(container());
    flash->playOnceAndHide();
}

BattleHeroPanelRow::BattleHeroPanelRow(int direction, double gap)
    : graphics(make<LayoutGroup>(
          Layout::horizontal(gap).aligned(direction > 0 ? HAlign::Right : HAlign::Left, VAlign::Bottom))),
      _gap(gap),
      _direction(direction) {}

BattleHeroPanelClip& BattleHeroPanelRow::add(BattleHeroControllerWithPanel& hero) {
    const auto panel = battleInterface().create<BattleHeroPanelClip>("hero_panel", &hero);
    const auto placeOf = [this](const Ref<BattleHeroPanelClip>& other) {
        // With direction 1, orders 10, 20 and 30 stand as 30, 20, 10 from left to right; with -1,
        // as 10, 20, 30.
        return -_direction * other->hero().hero->desc->battleOrder;
    };
    // The search needs _panels to stay sorted, and puts a unit after those of equal order. The
    // same index serves graphics, which holds one cell per panel.
    const auto place = _panels.insert(std::ranges::upper_bound(_panels, placeOf(panel), {}, placeOf), panel);
    // In a cell of its own, so that its glow and its flash do not move its neighbours.
    const auto cell = make<LayoutGroup>();
    cell->setSize(PANEL_WIDTH, PANEL_HEIGHT);
    cell->addChild(panel->graphics());
    graphics->addChildAt(cell, static_cast<int>(place - _panels.begin()));
    return *panel;
}

double BattleHeroPanelRow::scaleToFit(double width, double most) const {
    const double count = static_cast<double>(_panels.size());
    // Five panels with a gap of 10 take 5 * 96 + 4 * 10 = 520, so a width of 390 gives 0.75. An
    // empty row comes to 0 and gets the upper limit instead of a division by zero.
    const double natural = count * PANEL_WIDTH + std::max(count - 1, 0.0) * _gap;
    return natural > 0 ? std::min(most, width / natural) : most;
}

} // namespace velmora
