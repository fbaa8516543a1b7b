/*
 * Runs values through prioritised listeners, computes numbers from a base and modifiers, and keeps
 * switches that stay off while a reason blocks them. Listeners, modifiers and blocks can be tied
 * to an owner, whose end signal takes them out again. Numbers and switches tell their own
 * listeners about changes, and a switch does so only when it really flips.
 */
#include "battle/engine/hooks.h"

#include "battle/skills/effect.h"
#include "battle/skills/skill_cast.h"

#include <algorithm>

namespace velmora::battle {

void HookBase::insert(const AnyCallback& callback, int priority) {
    Listener** link = &_listeners;
    // Passing equal priorities keeps listeners of one priority in the order they were added; lower
    // numbers run first.
    while (*link && (*link)->priority <= priority)
        link = &(*link)->next;
    *link = &Context::make<Listener>(Listener{callback, priority, *link});
}

void HookBase::insertFor(BattleEntity& owner, const AnyCallback& callback, int priority) {
    // The removal signal of a disposed owner has already gone by, so its listener would stay for
    // good.
    if (owner.disposed)
        return;
    insert(callback, priority);
    owner.onRemove.add([this, callback] { erase(callback); });
}

void HookBase::erase(const AnyCallback& callback) {
    for (Listener** link = &_listeners; *link; link = &(*link)->next) {
        if ((*link)->callback == callback) {
            // The listener keeps its `next`, so a running call can walk on from it.
            *link = (*link)->next;
            return;
        }
    }
}

void HookBase::dispatch(void* value) const {
    for (const Listener* listener = _listeners; listener; listener = listener->next) {
        listener->callback.invoke(&value);
    }
}

double HookableNumber::value() const {
    double sum = _initialValue;
    double product = 1;
    // Flat multipliers add up their distances from 1: 1.2 and 1.3 give 1 - 2 + 2.5 = 1.5, where
    // plain multiplying would give 1.56.
    double flat = 1 - static_cast<double>(_modifiers.size());
    for (const Modifier& modifier : _modifiers) {
        sum += modifier.addition;
        product *= modifier.multiplier;
        flat += modifier.flatMultiplier;
    }
    return sum * product * flat;
}

void HookableNumber::setValue(double value) {
    if (value == _initialValue)
        return;
    _initialValue = value;
    onChange.fire(*this);
}

void HookableNumber::append(Modifier modifier, Effect* effect) {
    if (effect)
        effect->onRemove.add({this, &HookableNumber::onOwnerRemoved});
    modifier.owner = effect;
    _previousValue = value();
    _modifiers.push_back(modifier);
    onChange.fire(*this);
}

void HookableNumber::remove(Effect* effect) {
    if (effect)
        effect->onRemove.remove({this, &HookableNumber::onOwnerRemoved});
    removeEffectInfluence(effect);
}

void HookableNumber::removeEffectInfluence(const BattleEntity* owner) {
    const double before = value();
    const std::size_t count = _modifiers.size();
    // Walking backwards means the last modifier, moved into the gap, has already been checked.
    for (std::size_t i = count; i-- > 0;) {
        if (_modifiers[i].owner != owner)
            continue;
        _modifiers[i] = _modifiers.back();
        _modifiers.pop_back();
    }
    if (_modifiers.size() == count)
        return;
    _previousValue = before;
    onChange.fire(*this);
}

bool Disabler::isBlockedBy(const void* reason) const {
    return std::ranges::find(_reasons, reason) != _reasons.end();
}

void Disabler::block(const void* reason) {
    if (isBlockedBy(reason))
        return;
    _reasons.push_back(reason);
    if (_reasons.size() == 1)
        setEnabled(false);
}

void Disabler::blockByEffect(Effect& effect) {
    // Tested before connecting, so that a repeated block does not listen to the effect twice.
    if (isBlockedBy(&effect))
        return;
    effect.onRemove.add({this, &Disabler::onEffectRemoved});
    block(&effect);
}

void Disabler::blockBySkillCast(SkillCast& cast) {
    if (isBlockedBy(&cast))
        return;
    cast.addOnStop({this, &Disabler::onCastStopped});
    block(&cast);
}

void Disabler::unblock(const void* reason) {
    // An unknown reason changes nothing, and with two reasons the first unblock leaves the switch
    // off.
    if (std::erase(_reasons, reason) > 0 && _reasons.empty())
        setEnabled(true);
}

void Disabler::setEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    (enabled ? onEnable : onDisable).fire();
}

void Disabler::dispose() {
    // Listeners go first and the flag is written directly, so nothing fires. A late unblock finds
    // no reason to erase and leaves the switch off.
    onDisable.removeAll();
    onEnable.removeAll();
    _enabled = false;
    _reasons.clear();
}

} // namespace velmora::battle
