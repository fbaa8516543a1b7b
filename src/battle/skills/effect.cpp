/*
 * Carries effects on units and teams from creation to their end, and calls their hooks in between.
 * A new effect parses the parameters written in its ident; apply or applyToTeam then sets the
 * carrier once, and init hands the effect to the engine and counts it on its cast. updateDuration
 * plans the end on the timeline, and that event, cancel and remove all lead to dispose, which
 * lowers the count, fires onRemove and takes the effect off its container. The hook walks run over
 * those containers and lend a team effect the unit as its target for one call.
 */
#include "battle/skills/effect.h"

#include "base/numbers.h"
#include "battle/core/exception.h"
#include "battle/core/version.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/team.h"
#include "battle/log/battle_log.h"
#include "battle/skills/skill_cast.h"
#include "battle/view/empty_proxies.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velmora::battle {

namespace {

/// The decimal number that the text begins with, after any blanks; NaN when there is none.
double leadingNumber(std::string_view text) {
    // For an empty or blank text the search gives npos; the clamp to size() turns that into an
    // empty rest.
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    if (text.starts_with('+'))
        text.remove_prefix(1);
    // from_chars leaves this NaN in place when no number follows or the number overflows, while
    // trailing letters are ignored: "12abc" gives 12.
    double number = NaN;
    std::from_chars(text.data(), text.data() + text.size(), number);
    // Words such as "infantry" stay words.
    return std::isfinite(number) ? number : NaN;
}

void appendWrittenParams(EffectParams& params, std::string_view list) {
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view piece = list.substr(0, comma);
        const double number = leadingNumber(piece);
        // "12, armor" adds the number 12 and the text " armor" with its blank, since leadingNumber
        // trims only its own view. An empty list still adds one empty text.
        params.append(std::isnan(number) ? EffectParam(piece) : EffectParam(number));
        if (comma == std::string_view::npos)
            return;
        list.remove_prefix(comma + 1);
    }
}

/// Calls the effect's slot, with `member` as its target for the call when one is given.
template <class Slot, class... Args>
void callSlot(Effect& effect, Hero* member, Slot EffectHooks::* slot, Args&... args) {
    const Slot& hook = effect.hooks.*slot;
    if (!hook)
        return;
    // Saved rather than cleared afterwards, so a walk nested in the hook gives the outer call its
    // member back.
    Hero* const ownTarget = effect.target;
    if (member)
        effect.target = member;
    hook(args...);
    if (member)
        effect.target = ownTarget;
}

/// Walks the list as it is at each step: an effect that a removal moves down is visited again.
template <class Slot, class... Args>
void walk(const EffectContainer& container, Hero* member, Slot EffectHooks::* slot, Args&... args) {
    const auto& effects = container.effects;
    // When a hook at index 3 of 4 ends three effects, i is 3 but the size is 1, so the clamp leads
    // to index 0 and not past the end.
    for (std::size_t i = effects.size(); i > 0; i = std::min(i, effects.size())) {
        callSlot(*effects[--i], member, slot, args...);
    }
}

template <class Slot, class... Args>
void walkUnitAndTeam(Hero& unit, Slot EffectHooks::* slot, Args&... args) {
    walk(unit.effects, nullptr, slot, args...);
    walk(unit.team->effects, &unit, slot, args...);
}

/// One for all calls, so a level asked from inside a level hook overwrites the outer one.
struct SkillLevelHolder {
    int value = 0;
};

} // namespace

EffectParams::EffectParams(std::initializer_list<EffectParam> values)
    : _list(&Context::make<RecycledVector<EffectParam>>(values)) {}

// Appending shows in every copy that already shares the list; a copy taken while the list was null
// stays empty.
void EffectParams::append(EffectParam value) {
    if (!_list)
        _list = &Context::make<RecycledVector<EffectParam>>();
    _list->push_back(std::move(value));
}

const EffectParam& EffectParams::operator[](std::size_t index) const {
    static const EffectParam none;
    return index < size() ? (*_list)[index] : none;
}

void EffectHooks::hook_updateHeroStats(Hero& unit, HeroStats& stats) {
    walkUnitAndTeam(unit, &EffectHooks::updateHeroStats, stats);
}

void EffectHooks::hook_updateHeroProcessedStats(Hero& unit, HeroStats& stats) {
    walkUnitAndTeam(unit, &EffectHooks::updateHeroProcessedStats, stats);
}

void EffectHooks::hook_applyDamage(Hero& unit, DamageValue& damage) {
    walkUnitAndTeam(unit, &EffectHooks::applyDamage, damage);
}

void EffectHooks::hook_takeDamage(Hero& unit, DamageValue& damage) {
    if (Version::current() < 152) {
        walkUnitAndTeam(unit, &EffectHooks::takeDamage, damage);
        return;
    }
    // Gathered first, so that an effect which an earlier hook ends still has its turn.
    RecycledVector<Effect*> hooked;
    for (const EffectContainer* container : {&unit.effects, &unit.team->effects}) {
        std::copy_if(container->effects.rbegin(), container->effects.rend(), std::back_inserter(hooked),
                     [](const Effect* effect) { return static_cast<bool>(effect->hooks.takeDamage); });
    }
    for (Effect* effect : hooked) {
        // An effect carried by the unit keeps its own target; a team effect borrows the unit for
        // the call.
        callSlot(*effect, effect->target == &unit ? nullptr : &unit, &EffectHooks::takeDamage, damage);
    }
}

void EffectHooks::hook_applyHeal(Hero& unit, SkillCast& source, double& amount) {
    walkUnitAndTeam(unit, &EffectHooks::applyHeal, source, amount);
}

void EffectHooks::hook_applyBonusEnergy(Hero& unit, SkillCast& source, double& amount) {
    walkUnitAndTeam(unit, &EffectHooks::applyBonusEnergy, source, amount);
}

void EffectHooks::hook_applyEffect(EffectContainer& container, Effect& newEffect) {
    walk(container, nullptr, &EffectHooks::applyEffect, newEffect);
}

void EffectHooks::hook_applyEffectToTeamMember(Hero& unit, EffectContainer& container, Effect& newEffect) {
    walk(container, &unit, &EffectHooks::applyEffect, newEffect);
}

void EffectHooks::hook_addHeroToEffects(Hero& unit, EffectContainer& container) {
    walk(container, &unit, &EffectHooks::add);
}

int EffectHooks::hook_getSkillLevel(EffectContainer& container, BattleSkillDescription& skill, int level) {
    int& held = Context::local<SkillLevelHolder>().value;
    // Set on every call, since the holder still has the last result; the hooks then change it
    // through the reference, each seeing what the previous one left.
    held = level;
    walk(container, nullptr, &EffectHooks::getSkillLevel, skill, held);
    return held;
}

Effect::Effect(SkillCast& source, std::string_view ident, EffectParams params, bool environmental)
    : BattleEntity(source.timeline, "Effect.onRemove"),
      ident(ident.substr(0, ident.find('('))),
      dynamicParams(params),
      skillCast(&source),
      viewProxy(&EmptyEffectProxy::instance()),
      environmental(environmental) {
    if (this->ident.size() == ident.size())
        return;
    // Skips the opening parenthesis; the last character is then dropped as the closing one. For
    // "Buff(12,armor)" this leaves "12,armor".
    std::string_view written = ident.substr(this->ident.size() + 1);
    if (!written.empty())
        written.remove_suffix(1);
    appendWrittenParams(dynamicParams, written);
}

void Effect::apply(Hero& unit) {
    if (target)
        return;
    // Set before init, since a script may already use its target in its constructor, as
    // EffectTitanWaterMeleeUlt does.
    target = &unit;
    init(*unit.engine);
}

void Effect::init(BattleEngine& engine) {
    engine.createEffect(*this);
    skillCast->incrementCreatedObjects();
}

double Effect::readParamNumber() {
    const EffectParam& param = nextParam();
    if (const double* number = param.as<double>())
        return *number;
    if (const std::string* text = param.as<std::string>())
        return parseNumber(*text);
    if (!param.isNone())
        failParam();
    return 0;
}

int Effect::readParamInt() {
    const double* number = nextParam().as<double>();
    return number ? toInt32(*number) : 0;
}

std::string Effect::readParamText() {
    const EffectParam& param = nextParam();
    if (const std::string* text = param.as<std::string>())
        return *text;
    // A written "12" was stored as a number, so it has to be turned back into text here.
    if (const double* number = param.as<double>())
        return numberText(*number);
    if (!param.isNone())
        failParam();
    return {};
}

void Effect::failParam() const {
    // nextParam has already moved the index on, so the first parameter is reported as 1.
    throw Exception(ExceptionType::ArgumentError, "parameter " + std::to_string(dynamicParamsIndex) +
                                                      " of the effect " + ident +
                                                      " is missing or of the wrong kind");
}

void Effect::updateDuration(double duration) {
    if (!_removeEvent) {
        _removeEvent = &Context::make<EffectRemoveEvent>(*this);
        timeline.add(*_removeEvent);
    }
    // At time 10 a duration of 4 with a multiplier of 0.5 ends the effect at 12, whatever end was
    // planned before.
    timeline.update(*_removeEvent, now() + duration * durationMultiplier);
}

double Effect::getDurationLeft() const {
    return !_removeEvent || _removeEvent->time == INFINITY_TIME ? 0 : _removeEvent->time - now();
}

void Effect::deferredActionIfNotDisposed(double delay, const Callback<>& callback) {
    if (!disposed)
        deferredAction(delay, callback);
}

void Effect::listen(SignalBase& signal, const Callback<>& callback) {
    // After dispose, onRemove has already fired, so a listener added now would not be taken off
    // the signal.
    if (disposed)
        return;
    signal.add(callback);
    onRemove.add([&signal, callback] { signal.remove(callback); });
}

bool Effect::sameTeam(const Hero* unit) const {
    return unit && skillCast->hero && skillCast->hero->team == unit->team;
}

void Effect::dispose() {
    if (disposed)
        return;
    skillCast->decrementCreatedObjects();
    // Raised before onRemove fires, so a listener that ends the effect again returns at the guard
    // above.
    disposed = true;
    Scheduler::dispose();
    onRemove.fire(*this);
    if (!target)
        return;

    Hero& unit = *target;
    unit.effects.removeEffect(*this);
    BattleLog::heroEffectRemove(unit, *this);
    // Runs once the effect is off the unit's list, so hooks walked from here no longer include it.
    if (hooks.removed)
        hooks.removed(unit);
}

void Effect::cancel() {
    // Marked first, so that the onRemove listeners already see it.
    canceled = true;
    dispose();
}

void Effect::remove() {
    dispose();
    if (_removeEvent)
        timeline.remove(*_removeEvent);
}

std::string Effect::toString() const {
    const double left = time - now();
    const bool known = left != 0 && std::isfinite(left);
    return "`" + ident + "` for " + (known ? Timeline::timeToString(left) + "s" : "?");
}

TeamEffect& TeamEffect::from(Effect& effect) {
    auto* teamEffect = dynamic_cast<TeamEffect*>(&effect);
    if (!teamEffect) {
        throw Exception(ExceptionType::ArgumentError,
                        "the effect " + effect.ident + " needs a team to carry it");
    }
    return *teamEffect;
}

void TeamEffect::applyToTeam(Team& team) {
    if (targetTeam)
        return;
    targetTeam = &team;
    init(*team.engine);
}

bool TeamEffect::sameTeam(const Hero* unit) const {
    // For an effect that a caster puts on the enemy team, the old rule counts the caster's side
    // and the new one the carrier's.
    if (Version::current() < 137)
        return Effect::sameTeam(unit);
    return unit && unit->team == targetTeam;
}

void TeamEffect::dispose() {
    // Checked here too, because Effect::dispose returns silently the second time and the team's
    // list would be asked to remove the effect again.
    if (disposed)
        return;
    Effect::dispose();
    if (targetTeam)
        targetTeam->effects.removeEffect(*this);
}

Effect& EffectFactory::normal(SkillCast& cast, std::string_view ident, EffectParams params,
                              bool environmental) {
    return Context::make<Effect>(cast, ident, params, environmental);
}

Effect& EffectFactory::disable(SkillCast& cast) {
    return normal(cast, cast.skill->effect);
}

// Needs a damage with a source: the stun belongs to the cast that dealt it.
Effect& EffectFactory::ministunEffect(const DamageValue& damage) {
    return normal(*damage.source, "stun");
}

} // namespace velmora::battle
